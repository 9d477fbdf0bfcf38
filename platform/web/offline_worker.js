// The capture's offline run away from the page: the page posts the show's code and files, the worker
// runs the whole show at once on the virtual clock and posts its progress line as it goes and the
// files it made at the end.
'use strict';

// The capture draws its progress line as a terminal would: each one after a carriage return and an
// erase to the end of the line. Read here one character at a time.
function progressReader(post) {
  let text = [];
  const decoder = new TextDecoder();
  const kLine = /position (\d+) row (\d+) {2}frames (\d+) {2}([\d.]+)x real time(?: {2}(\d+):(\d+) left)?/;
  return (value) => {
    if (value === null) return;
    if (value !== 10 && value !== 13) {
      text.push(value);
      return;
    }
    const line = decoder.decode(Uint8Array.from(text)).replace(/\x1b\[K/g, '');
    text = [];
    const progress = kLine.exec(line);
    if (progress !== null) {
      post({progress: {position: Number(progress[1]), row: Number(progress[2]), frames: Number(progress[3]),
                       speed: Number(progress[4]),
                       secondsLeft: progress[5] === undefined ? null : Number(progress[5]) * 60 + Number(progress[6])}});
    } else if (value === 10 && line !== '') {
      post({line: line});
    }
  };
}

self.onmessage = async ({data}) => {
  importScripts(URL.createObjectURL(new Blob([data.script], {type: 'text/javascript'})));
  const lines = [];
  let summary = '';
  const post = (message) => {
    if (message.line !== undefined) {
      lines.push(message.line);
      summary = message.line;
    }
    self.postMessage(message);
  };
  const instance = await createDemo3({wasmBinary: data.wasm, print: (line) => lines.push(line)});
  const reader = progressReader(post);
  instance.TTY.default_tty1_ops.put_char = (tty, value) => reader(value);
  instance.FS.mkdir('/show');
  for (const [name, bytes] of Object.entries(data.files)) instance.FS.writeFile('/show/' + name, bytes);
  const status = instance.ccall('demo3_capture', 'number', ['number', 'number', 'string', 'string'],
                                [data.seed, data.frames, data.trace ? '/trace.txt' : '', data.wav ? '/music.wav' : '']);
  reader(10);
  const files = {};
  if (status === 0 && data.trace) files.trace = instance.FS.readFile('/trace.txt');
  if (status === 0 && data.wav) files.wav = instance.FS.readFile('/music.wav');
  self.postMessage({done: true, status: status, files: files, lines: lines, summary: summary},
                   Object.values(files).map((bytes) => bytes.buffer));
};

// The page around the show: loads its code and files with a progress line, starts the show on a click
// (browsers play sound only after one) and again after it ended, draws its pictures, plays its music,
// passes keys, clicks and taps to it, and saves it as a video. ?seed=N reproduces a show; ?offline=1 opens the form of the
// capture's offline run, whose files come out as downloads; with &frames=K (or &run=1 for the whole show)
// it runs at once, for scripts: ?offline=1&seed=N&frames=K[&wav=1]. window.demo3 tells a test, a script or
// a curious reader what happened.
'use strict';

(function () {
  const kShowFiles = ['compomu6.it', 'KIVI.PCX', 'ERROR.PCX', 'EARTH.PCX', 'FONTMAP.PCX', 'TEDDY1.PCX',
                      'TEDDY2.PCX', 'TEDDY3.PCX'];
  const kCodeFiles = ['vga_font.js', 'demo3.js', 'demo3.wasm', 'painter.js', 'painter.wasm', 'music_worklet.js'];
  const params = new URLSearchParams(location.search);
  const state = {
    phase: 'loading',  // loading, ready, playing, ended, recording, capturing, captured, failed
    load: {bytes: 0, total: null, lineShownMs: null, readyMs: null},
    lines: [],
    runs: 0,  // shows started since the page loaded
    status: null,  // the last play status the show polled: position, pattern, row
    // Where the music plays ('worklet' or 'script processor'), the rate and channels played, the output
    // latency the browser reports (seconds), the music queue's reports (one as each chunk of 85 ms
    // begins, or each block of the script processor) and those that were not silent, the peaks of all
    // and of the last, and the output blocks the song did not arrive in time for.
    audio: {output: null, sampleRate: null, channels: null, latency: null, reports: 0, audibleReports: 0,
            peak: 0, lastPeak: 0, underruns: 0},
    pictures: 0,  // pictures the show gave the screen: frames and palette changes
    // Of those, the ones drawn into the canvas, the last of each refresh of the monitor (told by the
    // painter now and then; demo3.picture() tells the count at once, with the canvas's pixels).
    paints: 0,
    painter: null,  // where the picture is drawn: 'worker' or 'page'
    startDelayMs: null,  // from the click to the first picture on the canvas
    border: null,  // the colour around the picture: palette entry 0
    exitStatus: null,
    serviceWorker: null,  // 'ready' once the page's files are kept for a visit without the network
    offline: null,  // the offline run: its exit status and its files (name, bytes, sha256, url)
    trace: null,  // the last offline run's trace, as text
    wavSha256: null,  // and the SHA-256 of its WAV, where the browser computes one
    // The last video saved: exit status, file name, bytes and URL, the show's seconds in it and the
    // seconds it took.
    video: null,
  };
  window.demo3 = state;

  const screen = document.getElementById('screen');
  const canvas = document.getElementById('picture');
  const panel = document.getElementById('console');
  const form = document.getElementById('setup');
  const offlineForm = document.getElementById('offline');
  const startButton = document.getElementById('start');
  const fullScreenButton = document.getElementById('full-screen');
  const videoButton = document.getElementById('save-video');
  const videoStatus = form.querySelector('.video-status');
  let clickTime = null;
  let module = null;  // the show's compiled code, once loaded
  const loaded = {};  // the bytes of each file the page loaded, for the offline run's worker

  function showStatus(target, text, failure = false) {
    const line = target.querySelector('.status');
    line.textContent = text;
    line.classList.toggle('failure', failure);
  }

  // The text mode the show prints to: 80 by 25 cells of 9 by 16 pixels in the VGA's font, light grey
  // on black, scrolling up as lines are added.
  const textScreen = {
    kColumns: 80,
    kRows: 25,
    cells: [],
    glyphs: null,
    codes: null,
    context: panel.getContext('2d'),
    add(line) {
      if (this.glyphs === null) {
        this.glyphs = Uint8Array.from(atob(kVgaFont.glyphs), (c) => c.charCodeAt(0));
        this.codes = new Map(Array.from(kVgaFont.chars, (c, code) => [c, code]));
      }
      let row = [];
      for (const c of line) {
        if (row.length === this.kColumns) {
          this.cells.push(row);
          row = [];
        }
        row.push(this.codes.has(c) ? this.codes.get(c) : 0x3F);
      }
      this.cells.push(row);
      this.cells.splice(0, Math.max(0, this.cells.length - this.kRows));
      this.draw();
    },
    clear() {
      this.cells = [];
      this.context.clearRect(0, 0, panel.width, panel.height);
    },
    draw() {
      const image = this.context.createImageData(panel.width, panel.height);
      const pixels = new Uint32Array(image.data.buffer);
      const kLit = 0xFFAAAAAA;  // light grey, opaque, as the little-endian bytes of RGBA
      pixels.fill(0xFF000000);
      this.cells.forEach((row, y) => row.forEach((code, x) => {
        for (let line = 0; line < 16; ++line) {
          const bits = this.glyphs[code * 16 + line];
          // The ninth column repeats the eighth for the line-drawing characters, as the VGA does.
          const ninth = code >= 0xC0 && code <= 0xDF ? bits & 1 : 0;
          const start = (y * 16 + line) * panel.width + x * 9;
          for (let column = 0; column < 8; ++column) {
            if ((bits >> (7 - column)) & 1) pixels[start + column] = kLit;
          }
          if (ninth) pixels[start + 8] = kLit;
        }
      }));
      this.context.putImageData(image, 0, 0);
    },
  };

  function printLine(text) {
    state.lines.push(text);
    textScreen.add(text);
  }

  // Every failure says what to do about it, in the form that is showing.
  function fail(text) {
    state.phase = 'failed';
    const shown = offlineForm.hidden ? form : offlineForm;
    shown.hidden = false;
    showStatus(shown, text, true);
  }

  function seedFromPage() {
    const seed = params.get('seed');
    return seed !== null && /^\d+$/.test(seed) ? Number(seed) : Math.floor(Date.now() / 1000);
  }

  // A task of its own without the clamping that nested timers get: for waits shorter than a timer's tick.
  const nextTask = (function () {
    const channel = new MessageChannel();
    const waiting = [];
    channel.port1.onmessage = () => waiting.shift()();
    return (callback) => {
      waiting.push(callback);
      channel.port2.postMessage(0);
    };
  })();

  // The show's music: rendered here a chunk at a time, kept this far ahead of what is heard, and played
  // by the music queue (music_worklet.js): in an audio worklet on the browser's audio thread, or where
  // the browser gives the page none (plain http from another machine), in a script processor.
  const audio = {
    kChunkFrames: 4096,
    kAheadSeconds: 0.3,
    kScriptProcessorFrames: 2048,
    context: null,
    node: null,
    queue: null,  // the music queue itself, when it runs in the page
    channels: 2,
    queued: 0,  // frames posted to the queue that it has not begun
    render: null,
    began: null,
    // Called from the click, so that the browser lets the context play.
    async create(sampleRate) {
      const Context = window.AudioContext || window.webkitAudioContext;
      try {
        this.context = new Context({sampleRate: sampleRate, latencyHint: 'interactive'});
      } catch (e) {
        this.context = new Context({latencyHint: 'interactive'});
      }
      this.context.resume();
      const worklet = window.AudioWorkletNode && this.context.audioWorklet;
      state.audio.output = worklet ? 'worklet' : 'script processor';
      if (worklet) {
        const code = URL.createObjectURL(new Blob([loaded['music_worklet.js']], {type: 'text/javascript'}));
        await this.context.audioWorklet.addModule(code);
        URL.revokeObjectURL(code);
      } else if (typeof MusicQueue === 'undefined') {
        await loadScript(loaded['music_worklet.js']);
      }
    },
    open(sampleRate, channels) {
      if (this.context === null) return 0;
      this.channels = channels;
      state.audio.sampleRate = this.context.sampleRate;
      state.audio.channels = channels;
      return this.context.sampleRate;
    },
    start(render, began) {
      this.render = render;
      this.began = began;
      this.queued = 0;
      if (state.audio.output === 'worklet') {
        this.node = new AudioWorkletNode(this.context, 'demo3-music', {
          numberOfInputs: 0, outputChannelCount: [2], processorOptions: {channels: this.channels},
        });
        this.node.port.onmessage = (event) => this.report(event.data);
      } else {
        const queue = new MusicQueue(this.channels);
        this.queue = queue;
        this.node = this.context.createScriptProcessor(this.kScriptProcessorFrames, 0, 2);
        this.node.onaudioprocess = ({outputBuffer, playbackTime}) => {
          queue.play(outputBuffer.getChannelData(0), outputBuffer.getChannelData(1), playbackTime,
                     this.context.sampleRate);
          this.report(queue.report());
        };
      }
      this.node.connect(this.context.destination);
    },
    post(message, transfer) {
      if (this.queue !== null) {
        this.queue.take(message);
      } else {
        this.node.port.postMessage(message, transfer);
      }
    },
    report({began, peak, underruns}) {
      // Heard at its playback time plus the context's own and the device's latency.
      const latency = (this.context.baseLatency || 0) + (this.context.outputLatency || 0);
      state.audio.latency = latency;
      for (const [frames, time] of began) {
        this.queued -= frames;
        this.began(frames, time, latency);
      }
      state.audio.reports += 1;
      if (peak > 0) state.audio.audibleReports += 1;
      state.audio.peak = Math.max(state.audio.peak, peak);
      state.audio.lastPeak = peak;
      state.audio.underruns = underruns;
      this.fill();
    },
    fill() {
      const ahead = this.kAheadSeconds * this.context.sampleRate;
      while (this.node !== null && this.queued < ahead) {
        const samples = this.render(this.kChunkFrames);
        if (samples === null) return;
        const copy = samples.slice();
        this.post({samples: copy}, [copy.buffer]);
        this.queued += this.kChunkFrames;
      }
    },
    // The song is attached: the queue fills from the page's next task on, not within the show's step.
    songBegun() {
      nextTask(() => this.fill());
    },
    songEnded() {
      if (this.node !== null) this.post({songEnded: true});
    },
    time() {
      return this.context.currentTime;
    },
    stop() {
      if (this.node !== null) this.node.disconnect();
      this.node = null;
      this.queue = null;
    },
  };

  // The painter draws the pictures: in a worker that owns the canvas where the browser can hand one
  // over, in the page otherwise (painter.js).
  const painter = {
    port: null,  // its worker, or the painter itself in the page
    size: null,
    reads: [],  // the callers of demo3.picture() waiting for its answer
    async start(script, wasm) {
      if (canvas.transferControlToOffscreen && window.Worker) {
        const offscreen = canvas.transferControlToOffscreen();
        this.port = new Worker(URL.createObjectURL(new Blob([script], {type: 'text/javascript'})));
        this.port.onmessage = ({data}) => this.told(data);
        this.port.postMessage({canvas: offscreen, wasm: wasm}, [offscreen]);
        state.painter = 'worker';
      } else {
        await loadScript(script);
        const inPage = new Painter(canvas, (message) => this.told(message));
        await inPage.load(wasm);
        this.port = {postMessage: (message) => inPage.take(message)};
        state.painter = 'page';
      }
      if (this.size !== null) this.port.postMessage({size: this.size});
    },
    told({paints, border, first, picture}) {
      if (picture) {
        state.paints = picture.paints;
        this.reads.shift()(picture);
        return;
      }
      state.paints = paints;
      if (first && state.startDelayMs === null && clickTime !== null) state.startDelayMs = performance.now() - clickTime;
      if (border) {
        state.border = border;
        screen.style.backgroundColor = `rgb(${border[0]}, ${border[1]}, ${border[2]})`;
      }
    },
    resize(width, height) {
      if (this.size !== null && this.size[0] === width && this.size[1] === height) return;
      this.size = [width, height];
      if (this.port !== null) this.port.postMessage({size: this.size});
    },
    show(frame, palette) {
      const [indices, colours] = [frame.slice(), palette.slice()];
      this.port.postMessage({frame: indices, palette: colours}, [indices.buffer, colours.buffer]);
    },
    run() { this.port.postMessage({run: true}); },
    read() {
      return new Promise((resolve) => {
        this.reads.push(resolve);
        this.port.postMessage({read: true});
      });
    },
  };
  // What the canvas shows, as the painter last drew it: {width, height, pixels (RGBA), paints}.
  state.picture = () => painter.read();

  // The picture's rectangle: the largest 4:3 one in whole device pixels, centred; the screen's own
  // colour shows around it.
  function placeCanvas() {
    const ratio = window.devicePixelRatio || 1;
    const width = Math.max(1, Math.round(screen.clientWidth * ratio));
    const height = Math.max(1, Math.round(screen.clientHeight * ratio));
    const pictureWidth = width * 3 > height * 4 ? Math.round(height * 4 / 3) : width;
    const pictureHeight = width * 3 > height * 4 ? height : Math.round(width * 3 / 4);
    canvas.style.left = `${Math.floor((width - pictureWidth) / 2) / ratio}px`;
    canvas.style.top = `${Math.floor((height - pictureHeight) / 2) / ratio}px`;
    canvas.style.width = `${pictureWidth / ratio}px`;
    canvas.style.height = `${pictureHeight / ratio}px`;
    painter.resize(pictureWidth, pictureHeight);
  }
  window.addEventListener('resize', placeCanvas);

  let videoExport = null;  // while a video is being saved

  const page = {
    audio: audio,
    video: {
      begin: (wavPath, expectedSeconds) => videoExport.begin(wavPath, expectedSeconds),
      picture: (rgba, width, height, start, duration) => videoExport.picture(rgba, width, height, start, duration),
    },
    wait(milliseconds, wakeUp) {
      if (milliseconds >= 1) {
        setTimeout(wakeUp, milliseconds);
      } else {
        nextTask(wakeUp);
      }
    },
    showCanvas(shown) {
      screen.classList.toggle('graphics', shown);
      if (shown) {
        placeCanvas();
      } else {
        screen.style.backgroundColor = '';
      }
    },
    // A picture the show presented, or a new palette for the one shown: the painter draws the newest
    // at the monitor's next refresh.
    showPicture(frame, palette) {
      state.pictures += 1;
      painter.show(frame, palette);
    },
    status(position, pattern, row) {
      state.status = {position: position, pattern: pattern, row: row};
    },
  };

  // The bytes of each file, counted on the progress line as they arrive.
  class LoadFailure extends Error {}

  async function fetchCounted(name, counted) {
    let response;
    try {
      response = await fetch(name);
    } catch (e) {
      throw new LoadFailure(`Cannot load ${name}: the server does not answer. Is it still running?`);
    }
    if (!response.ok) {
      throw new LoadFailure(`The server has no ${name} (${response.status}): serve the whole folder the ` +
                            'build made, build/web/site, as it is.');
    }
    const reader = response.body.getReader();
    const parts = [];
    for (;;) {
      const {done, value} = await reader.read();
      if (done) break;
      parts.push(value);
      counted(value.length);
    }
    const bytes = new Uint8Array(parts.reduce((sum, part) => sum + part.length, 0));
    let at = 0;
    for (const part of parts) {
      bytes.set(part, at);
      at += part.length;
    }
    return bytes;
  }

  function loadScript(bytes) {
    return new Promise((resolve, reject) => {
      const script = document.createElement('script');
      script.src = URL.createObjectURL(new Blob([bytes], {type: 'text/javascript'}));
      script.onload = resolve;
      script.onerror = () => reject(new LoadFailure('This browser cannot run the page\'s code.'));
      document.head.appendChild(script);
    });
  }

  async function loadPage(target) {
    const kilobytes = (bytes) => Math.round(bytes / 1000).toLocaleString('en');
    const sizes = JSON.parse(new TextDecoder().decode(await fetchCounted('site.json', () => {}))).files;
    const names = [...kCodeFiles, ...kShowFiles];
    state.load.total = names.reduce((sum, name) => sum + (sizes[name] || 0), 0);
    const showProgress = () => {
      showStatus(target, `Loading: ${kilobytes(state.load.bytes)} of ${kilobytes(state.load.total)} KB`);
      if (state.load.lineShownMs === null) state.load.lineShownMs = performance.now();
    };
    showProgress();
    await Promise.all(names.map(async (name) => {
      loaded[name] = await fetchCounted(name, (count) => {
        state.load.bytes += count;
        showProgress();
      });
    }));
    if (typeof WebAssembly !== 'object') {
      throw new LoadFailure('This browser runs no WebAssembly; a current Chromium, Firefox or Safari does.');
    }
    await loadScript(loaded['vga_font.js']);
    await loadScript(loaded['demo3.js']);
    module = await createDemo3({
      page: page,
      wasmBinary: loaded['demo3.wasm'],
      print: printLine,
      printErr: (text) => console.error(text),
    });
    await painter.start(loaded['painter.js'], loaded['painter.wasm']);
    module.FS.mkdir('/show');
    module.FS.mkdir('/video');
    for (const name of kShowFiles) module.FS.writeFile('/show/' + name, loaded[name]);
    state.load.readyMs = performance.now();
  }

  // As on the desktop, modifiers and locks alone are no key press, and F11 (here the browser's own)
  // and Alt+Enter switch to full screen instead.
  const kNotKeyPresses = ['Shift', 'Control', 'Alt', 'AltGraph', 'Meta', 'OS', 'CapsLock', 'NumLock',
                          'ScrollLock', 'F11'];

  function endShow(event) {
    if (state.phase !== 'playing' || module === null) return;
    event.preventDefault();
    module._demo3_press_key();
  }

  function switchFullScreen() {
    const request = screen.requestFullscreen || screen.webkitRequestFullscreen;
    const exit = document.exitFullscreen || document.webkitExitFullscreen;
    const current = document.fullscreenElement || document.webkitFullscreenElement;
    // The browser may refuse; the show goes on in the page.
    Promise.resolve(current ? exit.call(document) : request.call(screen)).catch(() => {});
  }

  document.addEventListener('keydown', (event) => {
    if (event.key === 'Enter' && event.altKey) {
      event.preventDefault();
      if (!event.repeat) switchFullScreen();
    } else if (!kNotKeyPresses.includes(event.key)) {
      endShow(event);
    }
  });
  screen.addEventListener('pointerdown', endShow);
  if (screen.requestFullscreen || screen.webkitRequestFullscreen) {
    fullScreenButton.addEventListener('click', switchFullScreen);
    const label = () => {
      const current = document.fullscreenElement || document.webkitFullscreenElement;
      fullScreenButton.textContent = current ? 'Leave full screen' : 'Full screen';
    };
    document.addEventListener('fullscreenchange', label);
    document.addEventListener('webkitfullscreenchange', label);
  } else {
    fullScreenButton.disabled = true;
    fullScreenButton.title = 'This browser shows pages full screen only from its own menu';
  }

  async function play() {
    clickTime = performance.now();
    const choice = new FormData(form);
    const rate = Number(choice.get('rate'));
    form.hidden = true;
    state.phase = 'playing';
    state.runs += 1;
    state.status = null;
    state.startDelayMs = null;
    state.border = null;
    state.audio.underruns = 0;
    painter.run();
    textScreen.clear();
    await audio.create(rate);
    const status = await module.ccall('demo3_play', 'number', ['number', 'number', 'number', 'number'],
                                      [seedFromPage(), rate, Number(choice.get('channels')),
                                       Number(choice.get('quality'))], {async: true});
    audio.context.close();
    audio.context = null;
    state.exitStatus = status;
    state.phase = 'ended';
    startButton.textContent = 'Play again';
    form.classList.add('after-show');
    showStatus(form, '');
    form.hidden = false;
    startButton.focus();
  }

  // The show rendered on the virtual clock into a WebM file, as fast as the browser's encoders go; the
  // button stops it early, as a key stops the show.
  async function saveVideo() {
    if (state.phase === 'recording') {
      module._demo3_press_key();
      return;
    }
    videoButton.disabled = true;
    videoStatus.textContent = 'Loading the video encoder...';
    const exporter = await import('./video_export.mjs');
    const reason = await exporter.unsupported();
    if (reason !== null) {
      videoStatus.textContent = reason;
      return;
    }
    const seed = seedFromPage();
    state.phase = 'recording';
    startButton.disabled = true;
    videoButton.textContent = 'Stop saving';
    videoButton.disabled = false;
    const started = performance.now();
    videoExport = new exporter.VideoExport(module.FS, (done, expected) => {
      const wall = (performance.now() - started) / 1000;
      videoStatus.textContent = `Saving the video: ${done.toFixed(0)} of ${expected.toFixed(0)} s of the show, ` +
                                `${(done / wall).toFixed(1)}x real time`;
    });
    await videoExport.start();
    const status = await module.ccall('demo3_record', 'number', ['number', 'number', 'number'],
                                      [seed, exporter.kWidth, exporter.kHeight], {async: true});
    const {bytes, pictureSeconds, soundSeconds} = await videoExport.finish();
    videoExport = null;
    const seconds = (performance.now() - started) / 1000;
    const name = `demo3-seed-${seed}.webm`;
    const url = URL.createObjectURL(new Blob([bytes], {type: 'video/webm'}));
    state.video = {status, name, bytes: bytes.length, url, pictureSeconds, soundSeconds, seconds,
                   speed: soundSeconds / seconds};
    videoStatus.textContent = '';
    const link = document.createElement('a');
    link.href = url;
    link.download = name;
    link.textContent = `${name} (${(bytes.length / 1e6).toFixed(1)} MB)`;
    videoStatus.append('Saved: ', link, ` made at ${state.video.speed.toFixed(1)}x real time.`);
    link.click();
    state.phase = 'ready';
    videoButton.textContent = 'Save as video';
    startButton.disabled = false;
  }

  // The capture's offline run in a worker of its own, so that the page stays alive to show its
  // progress; each file it made becomes a download with its SHA-256.
  async function sha256(bytes) {
    if (!crypto.subtle) return null;
    const digest = await crypto.subtle.digest('SHA-256', bytes);
    return Array.from(new Uint8Array(digest), (byte) => byte.toString(16).padStart(2, '0')).join('');
  }

  function runOffline() {
    const choice = new FormData(offlineForm);
    const seed = Number(choice.get('seed'));
    const frames = choice.get('frames') === '' ? -1 : Number(choice.get('frames'));
    const outputs = [];
    if (choice.get('trace')) outputs.push({kind: 'trace', name: `demo3-seed-${seed}-trace.txt`});
    if (choice.get('wav')) outputs.push({kind: 'wav', name: `demo3-seed-${seed}-music.wav`});
    if (outputs.length === 0) {
      showStatus(offlineForm, 'Choose the trace, the WAV or both.', true);
      return;
    }
    const bar = offlineForm.querySelector('progress');
    const results = offlineForm.querySelector('.results');
    const makeButton = document.getElementById('make');
    makeButton.disabled = true;
    results.textContent = '';
    bar.value = 0;
    const frameText = frames < 0 ? 'the whole show' : `${frames} frame${frames === 1 ? '' : 's'}`;
    showStatus(offlineForm, `Seed ${seed}, ${frameText}: starting`);
    state.phase = 'capturing';
    state.offline = {status: null, files: []};
    const started = performance.now();
    const worker = new Worker('offline_worker.js');
    worker.onmessage = async ({data}) => {
      if (data.progress) {
        const {position, frames: made, speed, secondsLeft} = data.progress;
        const elapsed = (performance.now() - started) / 1000;
        if (secondsLeft !== null) bar.value = elapsed / (elapsed + secondsLeft);
        showStatus(offlineForm, `Seed ${seed}, ${frameText}: position ${position}, ${made} frames, ` +
                                `${speed.toFixed(1)}x real time`);
      } else if (data.done) {
        worker.terminate();
        bar.value = 1;
        state.offline.status = data.status;
        for (const output of outputs) {
          const bytes = data.files[output.kind];
          if (!bytes) continue;
          const file = {name: output.name, bytes: bytes.length, sha256: await sha256(bytes),
                        url: URL.createObjectURL(new Blob([bytes]))};
          state.offline.files.push(file);
          const item = document.createElement('li');
          const link = document.createElement('a');
          link.href = file.url;
          link.download = file.name;
          link.textContent = `${file.name} (${file.bytes.toLocaleString('en')} bytes)`;
          const digest = document.createElement('span');
          digest.className = 'digest';
          digest.textContent = file.sha256 !== null ? `SHA-256 ${file.sha256}`
                                                    : 'SHA-256: only on a page from https:// or this machine';
          item.append(link, digest);
          results.appendChild(item);
        }
        state.exitStatus = data.status;
        state.trace = data.files.trace ? new TextDecoder().decode(data.files.trace) : null;
        const wav = state.offline.files.find((file) => file.name.endsWith('.wav'));
        state.wavSha256 = wav ? wav.sha256 : null;
        state.phase = 'captured';
        const seconds = ((performance.now() - started) / 1000).toFixed(1);
        showStatus(offlineForm, data.status === 0 ? `Done in ${seconds} s: ${data.summary}`
                                                  : `The run failed (status ${data.status}): ${data.lines.join(' ')}`,
                   data.status !== 0);
        makeButton.disabled = false;
      }
    };
    worker.onerror = (event) => {
      fail(`The offline run stopped: ${event.message}`);
      makeButton.disabled = false;
    };
    const files = {};
    for (const name of kShowFiles) files[name] = loaded[name];
    worker.postMessage({script: loaded['demo3.js'], wasm: loaded['demo3.wasm'], files: files, seed: seed,
                        frames: frames, trace: outputs.some((o) => o.kind === 'trace'),
                        wav: outputs.some((o) => o.kind === 'wav')});
  }

  function registerServiceWorker() {
    if (!('serviceWorker' in navigator)) return;
    navigator.serviceWorker.register('service_worker.js').then(() => navigator.serviceWorker.ready)
      .then(() => { state.serviceWorker = 'ready'; })
      .catch(() => { state.serviceWorker = 'refused'; });
  }

  function start() {
    const offline = params.get('offline') === '1';
    const target = offline ? offlineForm : form;
    target.hidden = false;
    if (location.protocol === 'file:') {
      const folder = decodeURIComponent(location.pathname.replace(/\/[^/]*$/, '')) || '/';
      fail('This page has to come from a web server: a browser does not let a page opened as a file load ' +
           `its code. Serve its folder, for example with  python3 -m http.server --directory '${folder}' ` +
           '--bind 127.0.0.1 8000  and open http://127.0.0.1:8000/');
      return;
    }
    if (!offline && !(window.AudioContext || window.webkitAudioContext)) {
      fail('This browser plays no sound from a page (it has no Web Audio): a current Chromium, Firefox or ' +
           'Safari does.');
      return;
    }
    // Over plain http from another machine the browser keeps a few things from the page.
    if (!window.isSecureContext) {
      const notice = target.querySelector('.notice');
      notice.textContent = offline
        ? 'Served over plain http from another machine, the page gets no SHA-256 of its files from the ' +
          'browser; over https://, or opened on this machine, it has them.'
        : 'Served over plain http from another machine, the page plays its music from its own thread, ' +
          'where a busy moment can break it up, and is not kept for a visit without the network; over ' +
          'https://, or opened on this machine, it has neither limit.';
      notice.hidden = false;
    }
    registerServiceWorker();
    // The form as the address fills it; with frames or run=1 it runs once loaded.
    const number = (name) => (/^\d+$/.test(params.get(name) || '') ? params.get(name) : null);
    const runAtOnce = offline && (params.has('frames') || params.get('run') === '1');
    if (offline) {
      if (number('seed') !== null) offlineForm.elements.seed.value = number('seed');
      if (number('frames') !== null) offlineForm.elements.frames.value = number('frames');
      if (runAtOnce) offlineForm.elements.wav.checked = params.get('wav') === '1';
    }
    loadPage(target).then(() => {
      state.phase = 'ready';
      showStatus(target, offline ? 'Ready.' : 'Ready: press Start.');
      if (offline) {
        document.getElementById('make').disabled = false;
        offlineForm.addEventListener('submit', (event) => {
          event.preventDefault();
          runOffline();
        });
        if (runAtOnce) runOffline();
        return;
      }
      startButton.disabled = false;
      if ('VideoEncoder' in window && 'AudioEncoder' in window) {
        videoButton.disabled = false;
        videoButton.addEventListener('click', () => saveVideo().catch((e) => {
          videoStatus.textContent = `The video could not be saved: ${e}`;
          state.phase = 'ready';
          videoButton.textContent = 'Save as video';
          videoButton.disabled = false;
          startButton.disabled = false;
        }));
      } else {
        videoStatus.textContent = window.isSecureContext
          ? 'Save as video needs WebCodecs, which this browser lacks (a current Chromium or Safari has it).'
          : 'Save as video needs WebCodecs, which browsers give only to a page from https:// or this machine.';
      }
      form.addEventListener('submit', (event) => {
        event.preventDefault();
        if (state.phase === 'playing' || state.phase === 'recording') return;
        play().catch((e) => fail(`The show stopped: ${e}`));
      });
    }).catch((e) => fail(e instanceof LoadFailure ? e.message : `The page could not start: ${e}`));
  }

  start();
})();

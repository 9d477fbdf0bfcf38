// The page around the show: loads the module and the show's files, starts the show on a click (browsers
// play sound only after one), draws its frames, plays its music, and passes keys and clicks to it.
// ?seed=N reproduces a show; ?offline=1&seed=N&frames=K runs the capture's offline show instead and
// leaves its trace in window.demo3.trace (and with &wav=1 the SHA-256 of its music in wavSha256).
// window.demo3 tells a test or a curious reader what happened.
'use strict';

(function () {
  const kShowFiles = ['compomu6.it', 'KIVI.PCX', 'ERROR.PCX', 'EARTH.PCX', 'FONTMAP.PCX', 'TEDDY1.PCX',
                      'TEDDY2.PCX', 'TEDDY3.PCX'];
  const params = new URLSearchParams(location.search);
  const state = {
    phase: 'loading',  // loading, ready, playing, ended, captured, failed
    lines: [],
    status: null,  // the last play status the show polled: position, pattern, row
    // The rate and channels played, the output latency the browser reports (seconds), and the peaks
    // of all buffers and of the last.
    audio: {sampleRate: null, channels: null, latency: null, buffers: 0, audibleBuffers: 0, peak: 0,
            lastPeak: 0},
    pictures: 0,  // pictures the show gave the canvas: frames, palette changes, redraws after a resize
    startDelayMs: null,  // from the click to the first picture on the canvas
    border: null,  // the colour drawn around the picture: palette entry 0
    exitStatus: null,
    trace: null,
    wavSha256: null,
  };
  window.demo3 = state;

  const screen = document.getElementById('screen');
  const canvas = document.getElementById('picture');
  const panel = document.getElementById('console');
  const form = document.getElementById('setup');
  const startButton = document.getElementById('start');
  const context2d = canvas.getContext('2d');
  // The frame at its own size, and enlarged by whole pixels before the last, smooth step.
  const frameCanvas = document.createElement('canvas');
  frameCanvas.width = 320;
  frameCanvas.height = 200;
  const frameContext = frameCanvas.getContext('2d');
  const frameImage = frameContext.createImageData(320, 200);
  const upscaleCanvas = document.createElement('canvas');
  const upscaleContext = upscaleCanvas.getContext('2d');
  let clickTime = null;
  let module = null;  // the show's compiled code, once loaded

  // The text mode the show prints to: 80 by 25 cells of 9 by 16 pixels in the VGA's font, light grey
  // on black, scrolling up as lines are added.
  const textScreen = {
    kColumns: 80,
    kRows: 25,
    cells: [],
    glyphs: Uint8Array.from(atob(kVgaFont.glyphs), (c) => c.charCodeAt(0)),
    codes: new Map(Array.from(kVgaFont.chars, (c, code) => [c, code])),
    context: panel.getContext('2d'),
    add(line) {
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

  function fail(text) {
    state.phase = 'failed';
    printLine(text);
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

  const audio = {
    context: null,
    node: null,
    channels: 2,
    // Called from the click, so that the browser lets the context play.
    create(sampleRate) {
      const Context = window.AudioContext || window.webkitAudioContext;
      try {
        this.context = new Context({sampleRate: sampleRate, latencyHint: 'interactive'});
      } catch (e) {
        this.context = new Context({latencyHint: 'interactive'});
      }
      this.context.resume();
    },
    open(sampleRate, channels) {
      if (this.context === null) return 0;
      this.channels = channels;
      state.audio.sampleRate = this.context.sampleRate;
      state.audio.channels = channels;
      return this.context.sampleRate;
    },
    start(fill) {
      this.node = this.context.createScriptProcessor(2048, 0, 2);
      this.node.onaudioprocess = (event) => {
        const output = event.outputBuffer;
        const frames = output.length;
        // Heard at its playback time plus the context's own and the device's latency.
        const latency = (this.context.baseLatency || 0) + (this.context.outputLatency || 0);
        state.audio.latency = latency;
        const samples = fill(frames, event.playbackTime, latency);
        const left = output.getChannelData(0);
        const right = output.getChannelData(1);
        let peak = 0;
        for (let i = 0; i < frames; ++i) {
          const l = samples === null ? 0 : samples[i * this.channels] / 32768;
          const r = samples === null ? 0 : samples[i * this.channels + this.channels - 1] / 32768;
          left[i] = l;
          right[i] = r;
          peak = Math.max(peak, Math.abs(l), Math.abs(r));
        }
        state.audio.buffers += 1;
        if (peak > 0) state.audio.audibleBuffers += 1;
        state.audio.peak = Math.max(state.audio.peak, peak);
        state.audio.lastPeak = peak;
      };
      this.node.connect(this.context.destination);
    },
    time() {
      return this.context.currentTime;
    },
    stop() {
      if (this.node !== null) this.node.disconnect();
      this.node = null;
    },
  };

  const page = {
    audio: audio,
    wait(milliseconds, wakeUp) {
      if (milliseconds >= 1) {
        setTimeout(wakeUp, milliseconds);
      } else {
        nextTask(wakeUp);
      }
    },
    showCanvas(shown) {
      screen.classList.toggle('graphics', shown);
      if (shown) resizeCanvas();
    },
    canvasSize() {
      return {width: canvas.width, height: canvas.height};
    },
    // The picture waits for the browser's next paint: of the frames within one refresh of the
    // monitor only the last is scaled and drawn.
    draw(rgba, picture, upscale, border) {
      frameImage.data.set(rgba);
      waitingPicture = {picture: picture, upscale: upscale, border: border};
      state.pictures += 1;
      if (!paintRequested) {
        paintRequested = true;
        requestAnimationFrame(paint);
      }
    },
    status(position, pattern, row) {
      state.status = {position: position, pattern: pattern, row: row};
    },
  };

  let waitingPicture = null;  // where the frame waiting in frameImage goes, and the border around it
  let paintRequested = false;

  function paint() {
    paintRequested = false;
    if (waitingPicture === null) return;
    const {picture, upscale, border} = waitingPicture;
    waitingPicture = null;
    frameContext.putImageData(frameImage, 0, 0);
    if (upscaleCanvas.width !== upscale.width || upscaleCanvas.height !== upscale.height) {
      upscaleCanvas.width = upscale.width;
      upscaleCanvas.height = upscale.height;
    }
    upscaleContext.imageSmoothingEnabled = false;
    upscaleContext.drawImage(frameCanvas, 0, 0, upscale.width, upscale.height);
    state.border = border;
    context2d.fillStyle = `rgb(${border[0]}, ${border[1]}, ${border[2]})`;
    context2d.fillRect(0, 0, canvas.width, canvas.height);
    context2d.imageSmoothingEnabled = true;
    context2d.imageSmoothingQuality = 'high';
    context2d.drawImage(upscaleCanvas, picture.x, picture.y, picture.width, picture.height);
    if (state.startDelayMs === null && clickTime !== null) state.startDelayMs = performance.now() - clickTime;
  }

  function resizeCanvas() {
    const ratio = window.devicePixelRatio || 1;
    const width = Math.max(1, Math.round(screen.clientWidth * ratio));
    const height = Math.max(1, Math.round(screen.clientHeight * ratio));
    if (canvas.width === width && canvas.height === height) return;
    canvas.width = width;
    canvas.height = height;
    if (module !== null) module._demo3_redraw();
  }
  window.addEventListener('resize', resizeCanvas);

  async function loadShowFiles(instance) {
    instance.FS.mkdir('/show');
    await Promise.all(kShowFiles.map(async (name) => {
      const response = await fetch(name);
      if (!response.ok) throw new Error(`cannot load ${name}: ${response.status}`);
      instance.FS.writeFile('/show/' + name, new Uint8Array(await response.arrayBuffer()));
    }));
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

  document.addEventListener('keydown', (event) => {
    if (event.key === 'Enter' && event.altKey) {
      event.preventDefault();
      if (event.repeat) return;
      // The browser may refuse; the show goes on in the page.
      const switched = document.fullscreenElement ? document.exitFullscreen() : screen.requestFullscreen();
      switched.catch(() => {});
    } else if (!kNotKeyPresses.includes(event.key)) {
      endShow(event);
    }
  });
  screen.addEventListener('pointerdown', endShow);

  async function play() {
    clickTime = performance.now();
    const choice = new FormData(form);
    const rate = Number(choice.get('rate'));
    audio.create(rate);
    form.hidden = true;
    state.phase = 'playing';
    const status = await module.ccall('demo3_play', 'number', ['number', 'number', 'number', 'number'],
                                      [seedFromPage(), rate, Number(choice.get('channels')),
                                       Number(choice.get('quality'))], {async: true});
    audio.context.close();
    state.exitStatus = status;
    state.phase = 'ended';
  }

  async function capture() {
    const asked = params.get('frames');
    const frames = asked !== null && /^\d+$/.test(asked) ? Number(asked) : -1;
    printLine(`Offline show, seed ${seedFromPage()}${frames >= 0 ? `, ${frames} frames` : ''}.`);
    // Let the line show before the whole run takes the page.
    await new Promise((resolve) => setTimeout(resolve, 0));
    const wav = params.get('wav') === '1' ? '/music.wav' : '';
    const status = module.ccall('demo3_capture', 'number', ['number', 'number', 'string', 'string'],
                                [seedFromPage(), frames, '/trace.txt', wav]);
    state.trace = module.FS.readFile('/trace.txt', {encoding: 'utf8'});
    if (wav !== '') {
      const digest = await crypto.subtle.digest('SHA-256', module.FS.readFile(wav));
      state.wavSha256 = Array.from(new Uint8Array(digest), (byte) => byte.toString(16).padStart(2, '0')).join('');
    }
    state.exitStatus = status;
    state.phase = 'captured';
  }

  createDemo3({
    page: page,
    print: printLine,
    printErr: (text) => console.error(text),
  }).then(async (instance) => {
    module = instance;
    await loadShowFiles(instance);
    if (params.get('offline') === '1') {
      form.hidden = true;
      await capture();
      return;
    }
    state.phase = 'ready';
    startButton.disabled = false;
    form.addEventListener('submit', (event) => {
      event.preventDefault();
      play().catch((e) => fail(String(e)));
    });
  }).catch((e) => fail(String(e)));
})();

// The picture's way onto the canvas: keeps the newest frame the show presented and, once per refresh of
// the monitor, scales it with the painter's WebAssembly (painter.cpp) and puts the rows that changed.
// The page runs it as a worker that owns the canvas, where the browser can hand a canvas to one: the
// canvas's frames then go to the screen without the page's thread. Elsewhere it runs in the page.
'use strict';

class Painter {
  // `canvas` an OffscreenCanvas or the page's own; `tell(message)` reaches the page.
  constructor(canvas, tell) {
    this.canvas = canvas;
    this.context = canvas.getContext('2d', {alpha: false});
    this.tell = tell;
    this.exports = null;
    this.size = [canvas.width, canvas.height];
    this.frame = null;  // the newest picture: 64000 indices, 768 palette components of 0..63
    this.palette = null;
    this.waiting = false;  // a picture has come since the last paint
    this.requested = false;
    this.paints = 0;
    this.reportFirst = false;
    this.border = null;
    const frameCallback = typeof requestAnimationFrame === 'function' ? requestAnimationFrame
                                                                       : (paint) => setTimeout(paint, 16);
    this.nextFrame = frameCallback.bind(globalThis);
  }

  async load(wasm) {
    const kImports = {env: {emscripten_notify_memory_growth: () => {}}, wasi_snapshot_preview1: {proc_exit: () => {}}};
    const {instance} = await WebAssembly.instantiate(wasm, kImports);
    this.exports = instance.exports;
    this.exports._initialize();
    if (this.waiting) this.request();
  }

  // A message from the page: the picture's size in canvas pixels, a new picture (the frame's indices
  // and its palette), the start of a run (whose first paint is told at once), or a request for what
  // the canvas shows.
  take(message) {
    if (message.size) {
      this.size = message.size;
      this.waiting = true;
    }
    if (message.frame) {
      this.frame = message.frame;
      this.palette = message.palette;
      this.waiting = true;
    }
    if (message.run) this.reportFirst = true;
    if (message.read) {
      const [width, height] = [this.canvas.width, this.canvas.height];
      const pixels = this.context.getImageData(0, 0, width, height).data;
      this.tell({picture: {width, height, pixels, paints: this.paints}}, [pixels.buffer]);
    }
    if (this.waiting) this.request();
  }

  request() {
    if (this.requested || this.exports === null || this.frame === null) return;
    this.requested = true;
    this.nextFrame(() => this.paint());
  }

  paint() {
    this.requested = false;
    if (!this.waiting) return;
    this.waiting = false;
    const [width, height] = this.size;
    // Set here, as the picture is drawn, since a new size clears the canvas.
    if (this.canvas.width !== width || this.canvas.height !== height) {
      this.canvas.width = width;
      this.canvas.height = height;
    }
    const memory = () => new Uint8Array(this.exports.memory.buffer);
    memory().set(this.frame, this.exports.painter_frame());
    memory().set(this.palette, this.exports.painter_palette());
    this.exports.painter_draw(width, height);
    const first = this.exports.painter_first_row();
    const end = this.exports.painter_end_row();
    if (end > first) {
      const pixels = new Uint8ClampedArray(this.exports.memory.buffer, this.exports.painter_pixels(), width * height * 4);
      this.context.putImageData(new ImageData(pixels, width, height), 0, 0, 0, first, width, end - first);
    }
    this.paints += 1;
    // The page hears of the paints now and then, and at once of the first of a run and of a new colour
    // around the picture, which it shows itself.
    const eight = (component) => Math.floor((component * 255 + 31) / 63);
    const border = [eight(this.palette[0]), eight(this.palette[1]), eight(this.palette[2])];
    const newBorder = this.border === null || border.some((c, i) => c !== this.border[i]);
    if (newBorder || this.reportFirst || this.paints % 16 === 0) {
      this.tell({paints: this.paints, border: newBorder ? border : undefined, first: this.reportFirst});
      this.border = border;
      this.reportFirst = false;
    }
  }
}

// As a worker, the first message brings the canvas and the painter's code.
if (typeof WorkerGlobalScope !== 'undefined' && self instanceof WorkerGlobalScope) {
  let painter = null;
  self.onmessage = ({data}) => {
    if (painter === null) {
      painter = new Painter(data.canvas, (message, transfer) => self.postMessage(message, transfer || []));
      painter.load(data.wasm);
    } else {
      painter.take(data);
    }
  };
}

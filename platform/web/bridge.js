// The calls the show's code makes into its page (linked in with --js-library). Each hands over to the
// page object that page.js gives the module as Module.page; heap views are taken here, where they
// are current even after the memory grew.
mergeInto(LibraryManager.library, {
  demo3_wait: function (milliseconds) {
    return Asyncify.handleSleep(function (wake_up) {
      Module.page.wait(milliseconds, wake_up);
    });
  },
  demo3_show_canvas: function (shown) {
    Module.page.showCanvas(shown !== 0);
  },
  demo3_canvas_width: function () {
    return Module.page.canvasSize().width;
  },
  demo3_canvas_height: function () {
    return Module.page.canvasSize().height;
  },
  demo3_draw: function (rgba, x, y, width, height, upscaleWidth, upscaleHeight, red, green, blue) {
    Module.page.draw(HEAPU8.subarray(rgba, rgba + 320 * 200 * 4), {x: x, y: y, width: width, height: height},
                     {width: upscaleWidth, height: upscaleHeight}, [red, green, blue]);
  },
  demo3_audio_open: function (sampleRate, channels) {
    return Module.page.audio.open(sampleRate, channels);
  },
  demo3_audio_start: function () {
    Module.page.audio.start(function (frames, playTime, latency) {
      var samples = Module._demo3_audio_fill(frames, playTime, latency);
      return samples === 0 ? null : HEAP16.subarray(samples >> 1, (samples >> 1) + frames * Module.page.audio.channels);
    });
  },
  demo3_audio_time: function () {
    return Module.page.audio.time();
  },
  demo3_audio_stop: function () {
    Module.page.audio.stop();
  },
  demo3_status: function (position, pattern, row) {
    Module.page.status(position, pattern, row);
  },
});

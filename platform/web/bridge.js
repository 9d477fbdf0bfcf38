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
  demo3_show_picture: function (frame, palette) {
    Module.page.showPicture(HEAPU8.subarray(frame, frame + 64000), HEAPU8.subarray(palette, palette + 768));
  },
  demo3_audio_open: function (sampleRate, channels) {
    return Module.page.audio.open(sampleRate, channels);
  },
  demo3_audio_start: function () {
    var channels = Module.page.audio.channels;
    Module.page.audio.start(function (frames) {
      var samples = Module._demo3_audio_render(frames);
      return samples === 0 ? null : HEAP16.subarray(samples >> 1, (samples >> 1) + frames * channels);
    }, Module._demo3_audio_began);
  },
  demo3_audio_song_begun: function () {
    Module.page.audio.songBegun();
  },
  demo3_audio_song_ended: function () {
    Module.page.audio.songEnded();
  },
  demo3_audio_time: function () {
    return Module.page.audio.time();
  },
  demo3_audio_stop: function () {
    Module.page.audio.stop();
  },
  demo3_video_begin: function (wavPath, expectedSeconds) {
    Module.page.video.begin(UTF8ToString(wavPath), expectedSeconds);
  },
  demo3_video_picture: function (rgba, width, height, start, duration) {
    return Asyncify.handleSleep(function (wake_up) {
      Module.page.video.picture(new Uint8Array(HEAPU8.buffer, rgba, width * height * 4), width, height, start,
                                duration).then(wake_up);
    });
  },
  demo3_status: function (position, pattern, row) {
    Module.page.status(position, pattern, row);
  },
});

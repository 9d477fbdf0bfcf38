// The music's last step: plays the chunks of the song the page posts ahead of time and tells the page
// when each chunk began to play, how loud the sound was and how often the song did not arrive in time.
// It runs as an audio worklet on the browser's audio thread, so that a busy page cannot open a gap; a
// page the browser gives no worklet (plain http from another machine) runs the same queue in a script
// processor on its own thread instead.
'use strict';

class MusicQueue {
  constructor(channels) {
    this.channels = channels;
    this.chunks = [];  // interleaved 16-bit samples, the first partly played
    this.played = 0;  // frames of the first chunk already played
    this.began = [];  // [frames, audio-clock time] of each chunk begun since the last report
    this.expecting = false;  // the song has begun and not ended: running dry is an underrun
    this.underruns = 0;  // output blocks that ran dry
    this.peak = 0;
    this.reportedUnderruns = 0;
  }

  take(message) {
    if (message.samples) {
      this.chunks.push(message.samples);
      this.expecting = true;
    } else if (message.songEnded) {
      this.expecting = false;
    }
  }

  // Fills the two channels of one output block that begins to play at `time` on the audio clock.
  play(left, right, time, rate) {
    const length = left.length;
    const last = this.channels - 1;
    let filled = 0;
    let peak = this.peak;
    while (filled < length && this.chunks.length > 0) {
      const chunk = this.chunks[0];
      const frames = chunk.length / this.channels;
      if (this.played === 0) this.began.push([frames, time + filled / rate]);
      const count = Math.min(length - filled, frames - this.played);
      for (let i = 0; i < count; ++i) {
        const at = (this.played + i) * this.channels;
        const l = chunk[at] / 32768;
        const r = chunk[at + last] / 32768;
        left[filled + i] = l;
        right[filled + i] = r;
        peak = Math.max(peak, Math.abs(l), Math.abs(r));
      }
      filled += count;
      this.played += count;
      if (this.played === frames) {
        this.chunks.shift();
        this.played = 0;
      }
    }
    // The rest of the block stays silent.
    left.fill(0, filled);
    right.fill(0, filled);
    if (filled < length && this.expecting) this.underruns += 1;
    this.peak = peak;
  }

  // Whether the page should hear at once: a chunk began (the playhead counts from there), or the song
  // ran dry.
  news() { return this.began.length > 0 || this.underruns !== this.reportedUnderruns; }

  // What the page hears since the last report.
  report() {
    const report = {began: this.began, peak: this.peak, underruns: this.underruns};
    this.began = [];
    this.peak = 0;
    this.reportedUnderruns = this.underruns;
    return report;
  }
}

if (typeof AudioWorkletGlobalScope !== 'undefined') {
  class MusicProcessor extends AudioWorkletProcessor {
    constructor(options) {
      super();
      this.queue = new MusicQueue(options.processorOptions.channels);
      this.quiet = 0;  // render quanta since the last report
      this.port.onmessage = ({data}) => this.queue.take(data);
    }

    process(inputs, outputs) {
      const [left, right] = outputs[0];
      this.queue.play(left, right, currentTime, sampleRate);
      // With news at once, else every 32 quanta (85 ms at 48 kHz) so that the page keeps the queue
      // full: a chunk of the song is as long, so while it plays that is one message per chunk.
      if (this.queue.news() || ++this.quiet >= 32) {
        this.port.postMessage(this.queue.report());
        this.quiet = 0;
      }
      return true;
    }
  }

  registerProcessor('demo3-music', MusicProcessor);
}

// The music's last step, on the browser's audio thread: plays the chunks of the song the page posts
// ahead of time, so that a busy page cannot open a gap, and tells the page when each chunk began to
// play, how loud the sound was and how often the song did not arrive in time.
'use strict';

class MusicProcessor extends AudioWorkletProcessor {
  constructor(options) {
    super();
    this.channels = options.processorOptions.channels;
    this.chunks = [];  // interleaved 16-bit samples, the first partly played
    this.played = 0;  // frames of the first chunk already played
    this.began = [];  // [frames, audio-clock time] of each chunk begun since the last report
    this.expecting = false;  // the song has begun and not ended: running dry is an underrun
    this.underruns = 0;  // render quanta that ran dry
    this.peak = 0;
    this.quanta = 0;
    this.port.onmessage = ({data}) => {
      if (data.samples) {
        this.chunks.push(data.samples);
        this.expecting = true;
      } else if (data.songEnded) {
        this.expecting = false;
      }
    };
  }

  process(inputs, outputs) {
    const [left, right] = outputs[0];
    const length = left.length;
    const last = this.channels - 1;
    let filled = 0;
    let peak = this.peak;
    while (filled < length && this.chunks.length > 0) {
      const chunk = this.chunks[0];
      const frames = chunk.length / this.channels;
      if (this.played === 0) this.began.push([frames, currentTime + filled / sampleRate]);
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
    // The rest of the quantum stays silent, as the browser gives it.
    if (filled < length && this.expecting) this.underruns += 1;
    this.peak = peak;
    // About every 21 ms: often enough for the page to keep the queue full and the playhead close.
    if (++this.quanta % 8 === 0) {
      this.port.postMessage({began: this.began, peak: this.peak, underruns: this.underruns});
      this.began = [];
      this.peak = 0;
    }
    return true;
  }
}

registerProcessor('demo3-music', MusicProcessor);

// "Save as video": the pictures and the music of the page's recording of the show, encoded as they are
// handed over with the browser's WebCodecs (VP9 and Opus) and put into a WebM file by Mediabunny, the
// muxer the build takes from the npm registry. Loaded only when a video is asked for.
import {AudioSample, AudioSampleSource, BufferTarget, canEncodeAudio, canEncodeVideo, Output, Quality,
        VideoSample, VideoSampleSource, WebMOutputFormat} from './vendor/mediabunny.min.mjs';

export const kWidth = 1280;
export const kHeight = 960;
const kSampleRate = 48000;  // the capture's music, as its WAV holds it
const kChannels = 2;
const kWavHeaderBytes = 44;

// Why this browser's WebCodecs cannot make the video, or null when it can.
export async function unsupported() {
  const video = await canEncodeVideo('vp9', {width: kWidth, height: kHeight});
  const sound = await canEncodeAudio('opus', {numberOfChannels: kChannels, sampleRate: kSampleRate});
  return video && sound ? null : 'This browser\'s WebCodecs cannot encode VP9 and Opus, which the video needs.';
}

export class VideoExport {
  // `fs`: the show's in-memory file system, where the recording writes its music.
  constructor(fs, onProgress) {
    this.fs = fs;
    this.onProgress = onProgress;
    this.output = new Output({format: new WebMOutputFormat(), target: new BufferTarget()});
    // One quantizer for every picture, so that the water and the stars, which change nearly every
    // pixel of every frame, get the bits they need while the still scenes cost little; at a fixed
    // bitrate the encoder starved them. On VP9's 0..255 scale of current Chromium; a browser without
    // quantizer mode falls back to the bitrate.
    this.video = new VideoSampleSource({codec: 'vp9', quality: new Quality({quantizer: 100, bitrate: 30000000}),
                                        keyFrameInterval: 2, latencyMode: 'realtime'});
    this.sound = new AudioSampleSource({codec: 'opus', bitrate: 160000});
    this.output.addVideoTrack(this.video, {frameRate: 70.086});
    this.output.addAudioTrack(this.sound);
    this.wavPath = null;
    this.read = kWavHeaderBytes;
    this.soundFrames = 0;
    this.expectedSeconds = 0;
    this.shownSeconds = 0;
  }

  start() { return this.output.start(); }

  begin(wavPath, expectedSeconds) {
    this.wavPath = wavPath;
    this.expectedSeconds = expectedSeconds;
  }

  // A picture of the recording (RGBA bytes in the module's memory, copied here) and the music the
  // recording has written since the last one.
  async picture(rgba, width, height, start, duration) {
    const frame = new VideoFrame(rgba, {format: 'RGBX', codedWidth: width, codedHeight: height,
                                        timestamp: Math.round(start * 1e6), duration: Math.round(duration * 1e6)});
    const sample = new VideoSample(frame, {timestamp: start, duration: duration});
    await this.video.add(sample);
    sample.close();
    await this.addSound();
    this.shownSeconds = start + duration;
    this.onProgress(this.shownSeconds, this.expectedSeconds);
  }

  async addSound() {
    const size = this.fs.stat(this.wavPath).size;
    const frames = Math.floor((size - this.read) / (2 * kChannels));
    if (frames <= 0) return;
    const bytes = new Uint8Array(frames * 2 * kChannels);
    const stream = this.fs.open(this.wavPath, 'r');
    this.fs.read(stream, bytes, 0, bytes.length, this.read);
    this.fs.close(stream);
    this.read += bytes.length;
    const sample = new AudioSample({data: new Int16Array(bytes.buffer), format: 's16', numberOfChannels: kChannels,
                                    sampleRate: kSampleRate, timestamp: this.soundFrames / kSampleRate});
    this.soundFrames += frames;
    await this.sound.add(sample);
    sample.close();
  }

  // The WebM file's bytes, and the length of its picture and its music in seconds.
  async finish() {
    await this.output.finalize();
    return {bytes: new Uint8Array(this.output.target.buffer), pictureSeconds: this.shownSeconds,
            soundSeconds: this.soundFrames / kSampleRate};
  }
}

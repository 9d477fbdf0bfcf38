// The --video output: the screen as H.264 (or FFV1 in RGB, lossless) at one frame per changed retrace
// tick or per tick (time base 1000/70086), and the music as AAC (or FLAC), in the container the file
// name's extension asks for.
#pragma once

#include <cstdint>
#include <future>
#include <memory>
#include <string>
#include <vector>

#include "platform/offline/encoded_stream.h"
#include "platform/offline/ordered_worker.h"
#include "platform/offline/picture_coder.h"
#include "platform/offline/screen_changes.h"
#include "platform/offline/sound_packet_queue.h"
#include "platform/offline/video_settings.h"
#include "platform/platform.h"

namespace demo3 {

class VideoFile {
 public:
  VideoFile();
  VideoFile(const VideoFile&) = delete;
  VideoFile& operator=(const VideoFile&) = delete;
  ~VideoFile();

  // Creates the file and sets up both encoders; false with a reason.
  bool open(const std::string& path, const VideoSettings& settings, int sample_rate, int channels,
            std::string& error);
  // The drawing run of the show (see SoundShowRecord), on its thread. The screen's changes at the
  // retrace tick in which they happen; the frames of sound the mixing run renders at this point.
  void palette_set(std::int64_t tick, const Palette& palette) { screen_.palette_set(tick, palette); }
  void presented(std::int64_t tick, const Frame& frame) { screen_.presented(tick, frame); }
  void sound_due(std::size_t frames);
  // The mixing run, on its own thread: its sound, for the sound's thread to encode; then the end of it,
  // or that it failed.
  void write_audio(const std::int16_t* interleaved, std::size_t frames);
  void finish_audio();
  void audio_failed();
  // Once the drawing run is done: holds the last picture up to the end tick and, once the mixing run
  // has finished its sound, finishes the file; false with the first failure since open.
  bool close(std::int64_t end_tick, std::string& error);
  // The file will not be finished: the mixing run's sound is no longer waited for.
  void abandon() { sound_.abandon(); }

 private:
  // A picture or a frame of sound as its thread encoded it, for the file's thread to write in turn.
  struct Encoded {
    Packets packets;
    std::string error;  // why it could not be encoded, if it could not
  };
  struct Pending {
    EncodedStream* stream;
    std::future<Encoded> encoded;
  };

  bool open_video(const VideoSettings& settings, std::string& error);
  bool open_audio(int sample_rate, int channels, std::string& error);
  // The picture encoder's settings, the same for each coder.
  bool set_up_video(const VideoSettings& settings, AVCodecContext& codec, AVDictionary*& options,
                    std::string& error);
  // On the show's thread: hands a copy of the work to the encoding threads. Their packets reach the
  // muxer from the file's thread, in the order the show gave the work, so that the file's bytes do
  // not depend on which thread is ahead, and no encoder waits for another.
  void queue_picture(std::int64_t tick, const Frame& frame, const Palette& palette);
  void queue_coding(std::int64_t tick, const PictureCoder::Input& input);
  // The next frame of the mixing run's sound, in the file's order.
  void queue_sound();
  // The file's thread writes the packets to `stream` in turn; a frame of sound comes without a future.
  void add_write(EncodedStream& stream, std::future<Encoded> encoded);
  // Gives the file's thread the work queued since the last batch.
  void hand_over_writes();
  // On the file's thread, which alone writes to the muxer.
  void write(EncodedStream& stream, std::future<Encoded>& encoded);
  void fail(std::string error);
  // From the mixing run's thread to the sound's, which puts the packets in the sound's queue.
  void queue_sound_encoding(const std::int16_t* interleaved, int frames);
  void encode_sound(const std::int16_t* interleaved, int frames);
  EncodedStream& video() { return coders_.front()->stream(); }

  std::string path_;
  AVFormatContext* muxer_ = nullptr;
  // x264's one coder, or FFV1's several taking turns, each on a thread of its own. The first one's
  // stream is the video's.
  std::vector<std::unique_ptr<PictureCoder>> coders_;
  std::size_t next_coder_ = 0;
  EncodedStream audio_;
  bool lossless_ = false;
  bool every_retrace_ = false;
  std::int64_t last_tick_ = -1;  // of the last picture queued
  PictureCoder::Input last_input_;  // with every_retrace_, to repeat
  ScreenChanges screen_;
  AVFrame* sound_frame_ = nullptr;
  int channels_ = 2;
  std::vector<std::int16_t> pending_sound_;  // less than one encoder frame
  std::int64_t sound_sent_ = 0;
  bool sound_failed_ = false;  // the sound thread's
  std::size_t sound_due_ = 0;  // the drawing run's count of frames not yet a whole encoder frame
  SoundPacketQueue sound_;
  std::vector<Pending> writes_;  // for the file's thread's next batch
  bool ok_ = true;  // the file thread's, and anyone's once all are idle
  std::string error_;
  // Last, so that they stop before the rest goes; the file's first, as its jobs wait on the others'.
  OrderedWorker sound_thread_;
  std::vector<std::unique_ptr<OrderedWorker>> coder_threads_;
  OrderedWorker file_thread_;
};

}  // namespace demo3

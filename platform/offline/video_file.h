// The --video output: the screen as H.264 (or FFV1 in RGB, lossless) at one frame per changed retrace
// tick or per tick (time base 1000/70086), and the music as AAC (or FLAC), in the container the file
// name's extension asks for.
#pragma once

#include <cstdint>
#include <future>
#include <optional>
#include <string>
#include <vector>

#include "platform/offline/encoded_stream.h"
#include "platform/offline/ordered_worker.h"
#include "platform/offline/screen_changes.h"
#include "platform/offline/screen_scaler.h"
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
  // The screen's changes at the retrace tick in which they happen.
  void palette_set(std::int64_t tick, const Palette& palette) { screen_.palette_set(tick, palette); }
  void presented(std::int64_t tick, const Frame& frame) { screen_.presented(tick, frame); }
  void write_audio(const std::int16_t* interleaved, std::size_t frames);
  // Holds the last picture up to the end tick and finishes the file; false with the first failure
  // since open.
  bool close(std::int64_t end_tick, std::string& error);

 private:
  // One frame of sound as the sound's thread encoded it, for the picture's thread to write in turn.
  struct EncodedSound {
    Packets packets;
    std::string error;  // why it could not be encoded, if it could not
  };

  bool open_video(const VideoSettings& settings, std::string& error);
  bool open_audio(int sample_rate, int channels, std::string& error);
  bool set_up_x264(const VideoSettings& settings, AVDictionary*& options, std::string& error);
  // On the show's thread: hands a copy of the work to the encoding threads. The sound's packets reach
  // the muxer from the picture's thread, in the order the show gave them, so that the file's bytes do
  // not depend on which thread is ahead.
  void queue_picture(std::int64_t tick, const Frame& frame, const Palette& palette);
  void queue_sound(const std::int16_t* interleaved, int frames);
  // On the picture's thread, which alone writes to the muxer.
  void encode_picture(std::int64_t tick, const Frame& frame, const Palette& palette);
  void write_sound(std::future<EncodedSound>& sound);
  void fail(std::string error);
  // On the sound's thread.
  EncodedSound encode_sound(const std::int16_t* interleaved, int frames);

  std::string path_;
  AVFormatContext* muxer_ = nullptr;
  EncodedStream video_;
  EncodedStream audio_;
  std::optional<ScreenScaler> scaler_;
  bool lossless_ = false;
  bool every_retrace_ = false;
  std::int64_t last_tick_ = -1;  // of the last picture sent
  ScreenChanges screen_;
  AVFrame* picture_ = nullptr;
  AVFrame* sound_ = nullptr;
  int channels_ = 2;
  std::vector<std::int16_t> pending_sound_;  // less than one encoder frame
  std::int64_t sound_sent_ = 0;
  bool sound_failed_ = false;  // the sound thread's
  bool ok_ = true;  // the picture thread's, and anyone's once both are idle
  std::string error_;
  // Last, so that they stop before the rest goes; the picture's first, as its jobs wait on the sound's.
  OrderedWorker sound_thread_;
  OrderedWorker picture_thread_;
};

}  // namespace demo3

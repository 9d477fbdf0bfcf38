// One stream of the video file: an encoder and the muxer stream that its packets go to.
#pragma once

#include <string>

struct AVCodecContext;
struct AVDictionary;
struct AVFormatContext;
struct AVFrame;
struct AVPacket;
struct AVStream;

namespace demo3 {

// libav's text for one of its error codes.
std::string av_error_text(int code);

class EncodedStream {
 public:
  EncodedStream() = default;
  EncodedStream(const EncodedStream&) = delete;
  EncodedStream& operator=(const EncodedStream&) = delete;
  ~EncodedStream();

  // Finds the encoder by name; false with a reason when this libavcodec has none of that name.
  bool create(const char* encoder_name, std::string& error);
  // Set the codec's fields between create() and open().
  AVCodecContext& codec() { return *codec_; }
  // Opens the encoder (with bit-exact output) and adds its stream to the muxer.
  bool open(AVFormatContext& muxer, AVDictionary** options, std::string& error);
  // Encodes one frame, or drains the encoder on null, and hands every packet to the muxer.
  bool send(const AVFrame* frame, std::string& error);

 private:
  // The encoder's name for messages: a failed open clears the context's own.
  std::string name_;
  AVCodecContext* codec_ = nullptr;
  AVFormatContext* muxer_ = nullptr;
  AVStream* stream_ = nullptr;
  AVPacket* packet_ = nullptr;
};

}  // namespace demo3

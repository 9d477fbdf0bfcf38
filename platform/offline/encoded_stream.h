// One stream of the video file: an encoder and the muxer stream that its packets go to.
#pragma once

#include <memory>
#include <string>
#include <vector>

struct AVCodecContext;
struct AVDictionary;
struct AVFormatContext;
struct AVFrame;
struct AVPacket;
struct AVStream;

namespace demo3 {

// libav's text for one of its error codes.
std::string av_error_text(int code);

struct PacketDeleter {
  void operator()(AVPacket* packet) const;
};
using Packets = std::vector<std::unique_ptr<AVPacket, PacketDeleter>>;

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
  // Whether open() adds a stream to the muxer, or the packets go out through the write() of another
  // EncodedStream set up the same way.
  enum class Output { own_stream, another_stream };
  // Opens the encoder (with bit-exact output) and adds its stream to the muxer.
  bool open(AVFormatContext& muxer, AVDictionary** options, Output output, std::string& error);
  // Encodes one frame, or drains the encoder on null, and adds the packets that come out to `packets`.
  // Touches only the encoder, so it may run on another thread than the muxer's.
  bool encode(const AVFrame* frame, Packets& packets, std::string& error);
  // Hands the packets to the muxer, in their order, and empties the list.
  bool write(Packets& packets, std::string& error);
  // Both at once.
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

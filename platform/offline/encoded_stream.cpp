// Encoder set-up and the send/receive loop shared by the picture and the sound of the video file.
#include "platform/offline/encoded_stream.h"

#include <utility>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

namespace demo3 {

// Wraps one libav encoder, from finding it by name to handing its packets to the muxer. The caller
// runs create(), sets the codec's fields, then calls open(), which fixes them and normally adds a
// muxer stream. After that encode() turns frames into packets that own their data, and write()
// stamps them for the stream and passes them on; send() does both. Keeping the two halves apart
// lets encoding run away from the muxer, which only open() and write() touch.
std::string av_error_text(int code) {
  char text[AV_ERROR_MAX_STRING_SIZE] = {};
  av_strerror(code, text, sizeof text);
  return text;
}

// Both calls accept null, so a half-finished create() is cleaned up too. The stream is not freed
// here, as it belongs to the muxer.
EncodedStream::~EncodedStream() {
  av_packet_free(&packet_);
  avcodec_free_context(&codec_);
}

bool EncodedStream::create(const char* encoder_name, std::string& error) {
  name_ = encoder_name;
  const AVCodec* encoder = avcodec_find_encoder_by_name(encoder_name);
  if (encoder == nullptr) {
    error = std::string("this libavcodec has no ") + encoder_name + " encoder";
    return false;
  }
  codec_ = avcodec_alloc_context3(encoder);
  packet_ = av_packet_alloc();
  if (codec_ == nullptr || packet_ == nullptr) {
    error = "out of memory for the video encoder";
    return false;
  }
  return true;
}

bool EncodedStream::open(AVFormatContext& muxer, AVDictionary** options, Output output, std::string& error) {
  muxer_ = &muxer;
  codec_->flags |= AV_CODEC_FLAG_BITEXACT;
  // Some containers keep the codec's headers once in the file header instead of in the packets;
  // the encoder must know this before it is opened.
  if ((muxer.oformat->flags & AVFMT_GLOBALHEADER) != 0) codec_->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
  int status = avcodec_open2(codec_, codec_->codec, options);
  if (status < 0) {
    error = "cannot open the " + name_ + " encoder: " + av_error_text(status);
    return false;
  }
  // stream_ stays null here, so write() and send() must not be called on this object.
  if (output == Output::another_stream) return true;
  stream_ = avformat_new_stream(&muxer, nullptr);
  if (stream_ == nullptr) {
    error = "out of memory for the video streams";
    return false;
  }
  stream_->time_base = codec_->time_base;
  stream_->sample_aspect_ratio = codec_->sample_aspect_ratio;
  if (codec_->framerate.num != 0) stream_->avg_frame_rate = stream_->r_frame_rate = codec_->framerate;
  status = avcodec_parameters_from_context(stream_->codecpar, codec_);
  if (status < 0) {
    error = "cannot describe the " + name_ + " stream: " + av_error_text(status);
    return false;
  }
  return true;
}

void PacketDeleter::operator()(AVPacket* packet) const { av_packet_free(&packet); }

bool EncodedStream::encode(const AVFrame* frame, Packets& packets, std::string& error) {
  int status = avcodec_send_frame(codec_, frame);
  // One frame may yield no packet or several, so the loop runs until the encoder wants more input
  // or is drained. A failed send skips it and reaches the error below.
  for (; status >= 0;) {
    status = avcodec_receive_packet(codec_, packet_);
    if (status == AVERROR(EAGAIN) || status == AVERROR_EOF) return true;
    if (status < 0) break;
    std::unique_ptr<AVPacket, PacketDeleter> packet(av_packet_alloc());
    if (packet == nullptr) {
      av_packet_unref(packet_);
      error = "out of memory for the " + name_ + " stream";
      return false;
    }
    av_packet_move_ref(packet.get(), packet_);
    packets.push_back(std::move(packet));
  }
  error = "cannot encode the " + name_ + " stream: " + av_error_text(status);
  return false;
}

bool EncodedStream::write(Packets& packets, std::string& error) {
  for (auto& packet : packets) {
    // The muxer may choose its own time base when it writes the header: a timestamp of 3 in 1/25 s
    // becomes 10800 in 1/90000 s.
    av_packet_rescale_ts(packet.get(), codec_->time_base, stream_->time_base);
    packet->stream_index = stream_->index;
    int status = av_interleaved_write_frame(muxer_, packet.get());  // takes the packet's data
    if (status < 0) {
      error = "cannot write the " + name_ + " stream: " + av_error_text(status);
      packets.clear();
      return false;
    }
  }
  packets.clear();
  return true;
}

bool EncodedStream::send(const AVFrame* frame, std::string& error) {
  Packets packets;
  return encode(frame, packets, error) && write(packets, error);
}

}  // namespace demo3

// Rendering in small stamped steps: the status answered for a frame is the one stamped at the start
// of the step holding it, at most one step (1.3 ms at 48 kHz) off what is heard.
#include "platform/common/music_stream.h"

#include <algorithm>

namespace demo3 {
namespace {

// About 5.5 s of history at 48 kHz: far more than any device's latency.
constexpr std::size_t kHistory = 4096;

}  // namespace

MusicStream::MusicStream(std::unique_ptr<ModulePlayer> player, int channels)
    : player_(std::move(player)), channels_(channels), history_(kHistory) {
  last_order_ = player_->position().order;
  stamp(0);
}

void MusicStream::stamp(std::int64_t frame) {
  PlayerPosition where = player_->position();
  // The song ran past its end and restarted: the order position went back.
  if (where.order < last_order_) ++loop_count_;
  last_order_ = where.order;
  PlayStatus status{where.order, where.pattern, where.row, -1, loop_count_};
  std::lock_guard lock(mutex_);
  history_[next_] = {frame, status};
  next_ = (next_ + 1) % history_.size();
  filled_ = std::min(filled_ + 1, history_.size());
}

void MusicStream::render(std::int16_t* interleaved, std::size_t frames) {
  std::size_t done = 0;
  while (done < frames) {
    int volume = volume_.load();
    if (volume != applied_volume_) {
      player_->set_volume(volume);
      applied_volume_ = volume;
    }
    // Steps end on multiples of kStepFrames, so the stamps do not depend on how the output
    // happens to slice its buffers.
    auto step = static_cast<std::size_t>(kStepFrames - rendered_ % kStepFrames);
    step = std::min(step, frames - done);
    player_->render(interleaved + done * channels_, step);
    done += step;
    rendered_ += static_cast<std::int64_t>(step);
    if (rendered_ % kStepFrames == 0) stamp(rendered_);
    rendered_public_.store(rendered_);
  }
}

std::size_t MusicStream::stamp_holding(std::int64_t frame, std::size_t& newer) const {
  // The ring is in ascending frame order from its oldest entry.
  std::size_t oldest = (next_ + history_.size() - filled_) % history_.size();
  for (std::size_t i = filled_; i > 0; --i) {
    std::size_t at = (oldest + i - 1) % history_.size();
    if (history_[at].frame <= frame) {
      newer = filled_ - i;
      return at;
    }
  }
  newer = filled_ - 1;
  return oldest;
}

PlayStatus MusicStream::status_at(std::int64_t frame) const {
  std::lock_guard lock(mutex_);
  std::size_t newer = 0;
  return history_[stamp_holding(frame, newer)].status;
}

std::int64_t MusicStream::next_change_after(std::int64_t frame) const {
  std::lock_guard lock(mutex_);
  std::size_t newer = 0;
  std::size_t at = stamp_holding(frame, newer);
  const PlayStatus& now = history_[at].status;
  for (std::size_t i = 1; i <= newer; ++i) {
    const Stamp& later = history_[(at + i) % history_.size()];
    if (later.status != now) return later.frame;
  }
  return std::max(rendered_public_.load(), frame + 1);
}

std::int64_t MusicStream::rendered_frames() const { return rendered_public_.load(); }

}  // namespace demo3

// The playing song as the audio output sees it: rendered in small steps, each step's start frame
// stamped with the order, pattern and row it begins at, so that a poll can answer for the frame
// being heard rather than the frame last mixed.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/common/module_player.h"
#include "platform/platform.h"

namespace demo3 {

class MusicStream {
 public:
  static constexpr int kStepFrames = 64;

  MusicStream(std::unique_ptr<ModulePlayer> player, int channels);

  // Audio thread: renders the next `frames` frames of the song.
  void render(std::int16_t* interleaved, std::size_t frames);
  // Any thread: the status at the frame with this index, counted from the start of play. Frames not
  // rendered yet answer with the newest status; frames older than the history with the oldest kept.
  PlayStatus status_at(std::int64_t frame) const;
  // Any thread: the first frame after this one whose status differs from its status, as far as the
  // song is rendered; when no change is rendered yet, the first frame not rendered.
  std::int64_t next_change_after(std::int64_t frame) const;
  std::int64_t rendered_frames() const;
  // Takes effect at the next render step.
  void set_volume(int volume) { volume_.store(volume); }

 private:
  struct Stamp {
    std::int64_t frame;
    PlayStatus status;
  };
  void stamp(std::int64_t frame);
  // Under the lock: the position in the ring of the newest stamp at or before the frame (the oldest
  // kept when all are newer), and how many stamps are newer than it.
  std::size_t stamp_holding(std::int64_t frame, std::size_t& newer) const;

  std::unique_ptr<ModulePlayer> player_;
  int channels_;
  std::atomic<int> volume_{64};
  int applied_volume_ = 64;
  std::int64_t rendered_ = 0;
  std::uint32_t loop_count_ = 0;
  std::uint32_t last_order_ = 0;

  mutable std::mutex mutex_;
  std::vector<Stamp> history_;  // a ring of the newest stamps
  std::size_t next_ = 0;
  std::size_t filled_ = 0;
  std::atomic<std::int64_t> rendered_public_{0};
};

}  // namespace demo3

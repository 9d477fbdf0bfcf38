// With a video, the show runs twice side by side: one run mixes the music and encodes its sound, the
// other draws and encodes the pictures. Both are the same show on the same virtual clock, so they make
// the same calls; what only the mixing run can know it records here for the drawing run: how the
// module load ended, where the song is at each rendered frame, and at which key poll a termination
// signal was first seen. The drawing run then keeps time without mixing, and the sound runs ahead.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/common/module_player.h"

namespace demo3 {

class SoundShowRecord {
 public:
  struct Load {
    int error_code = 0;  // the sound library's, 0 when the module loaded
    std::string detail;
    int channels = 0;
  };

  // The mixing run's side. Each load starts a song of its own, numbered from 0.
  int loaded(Load load);
  // The song's position once `frame` frames of it are rendered; asked in ascending frame order.
  void position(int song, std::int64_t frame, PlayerPosition where);
  void key_polled(bool signalled);
  // The mixing run ended (or failed): what the drawing run asks beyond it is answered from what there is.
  void finish();

  // The drawing run's side; each waits until the mixing run got as far, or finished.
  // The outcome of load number `index`; none when the mixing run ended before it.
  std::optional<Load> load(int index);
  PlayerPosition position_at(int song, std::int64_t frame);
  // Whether the key poll with this number (from 0) saw a termination signal.
  bool signalled_at(long long poll);

 private:
  struct Change {
    std::int64_t frame;
    PlayerPosition where;
  };
  struct Song {
    std::vector<Change> changes;  // the position where it differs from the one before
    std::int64_t through = -1;  // the last frame asked for
  };
  // Wakes the drawing run if it waits for what just came.
  void wake(std::unique_lock<std::mutex>& lock);
  void wait(std::unique_lock<std::mutex>& lock);

  std::mutex mutex_;
  std::condition_variable changed_;
  bool waiting_ = false;
  bool finished_ = false;
  std::vector<Load> loads_;
  std::vector<Song> songs_;
  long long key_polls_ = 0;
  long long signalled_from_ = -1;
};

}  // namespace demo3

// The timeline: the music is the show's only clock. Each pass of the loop polls the play status and
// runs the scene of the current order position; position 29 ends the show.
#include "demo/timeline.h"

#include "demo/demo3.h"
#include "effects/credits_scene.h"
#include "effects/picture_sequence_scene.h"
#include "effects/plasma_scene.h"
#include "effects/starfield_scene.h"
#include "effects/water_scene.h"

namespace demo3 {

void build_wave_tables(WaveTables& tables) {
  // 66 sin and 120 cos of i * 3.141592654 / 128 and 30 sin of twice that, truncated toward zero, as the
  // show computed them in x86 extended precision. Written out because long double is plain double or quad
  // elsewhere, which truncates some extremes one lower (30 sin at 32 would be 29).
  // Sixteen values a row.
  // clang-format off
  static constexpr WaveTables kTables = {
      // wave_sin66
      WaveTable{
          0, 1, 3, 4, 6, 8, 9, 11, 12, 14, 16, 17, 19, 20, 22, 23,
          25, 26, 28, 29, 31, 32, 33, 35, 36, 38, 39, 40, 41, 43, 44, 45,
          46, 47, 48, 49, 51, 52, 53, 53, 54, 55, 56, 57, 58, 58, 59, 60,
          60, 61, 62, 62, 63, 63, 64, 64, 64, 65, 65, 65, 65, 65, 65, 65,
          66, 65, 65, 65, 65, 65, 65, 65, 64, 64, 64, 63, 63, 62, 62, 61,
          60, 60, 59, 58, 58, 57, 56, 55, 54, 53, 53, 52, 51, 49, 48, 47,
          46, 45, 44, 43, 41, 40, 39, 38, 36, 35, 33, 32, 31, 29, 28, 26,
          25, 23, 22, 20, 19, 17, 16, 14, 12, 11, 9, 8, 6, 4, 3, 1,
          0, -1, -3, -4, -6, -8, -9, -11, -12, -14, -16, -17, -19, -20, -22, -23,
          -25, -26, -28, -29, -31, -32, -33, -35, -36, -38, -39, -40, -41, -43, -44, -45,
          -46, -47, -48, -49, -51, -52, -53, -53, -54, -55, -56, -57, -58, -58, -59, -60,
          -60, -61, -62, -62, -63, -63, -64, -64, -64, -65, -65, -65, -65, -65, -65, -65,
          -65, -65, -65, -65, -65, -65, -65, -65, -64, -64, -64, -63, -63, -62, -62, -61,
          -60, -60, -59, -58, -58, -57, -56, -55, -54, -53, -53, -52, -51, -49, -48, -47,
          -46, -45, -44, -43, -41, -40, -39, -38, -36, -35, -33, -32, -31, -29, -28, -26,
          -25, -23, -22, -20, -19, -17, -16, -14, -12, -11, -9, -8, -6, -4, -3, -1,
      },
      // wave_cos120
      WaveTable{
          120, 119, 119, 119, 119, 119, 118, 118, 117, 117, 116, 115, 114, 113, 112, 111,
          110, 109, 108, 107, 105, 104, 102, 101, 99, 98, 96, 94, 92, 90, 88, 86,
          84, 82, 80, 78, 76, 73, 71, 69, 66, 64, 61, 59, 56, 53, 51, 48,
          45, 43, 40, 37, 34, 32, 29, 26, 23, 20, 17, 14, 11, 8, 5, 2,
          0, -2, -5, -8, -11, -14, -17, -20, -23, -26, -29, -32, -34, -37, -40, -43,
          -45, -48, -51, -53, -56, -59, -61, -64, -66, -69, -71, -73, -76, -78, -80, -82,
          -84, -86, -88, -90, -92, -94, -96, -98, -99, -101, -102, -104, -105, -107, -108, -109,
          -110, -111, -112, -113, -114, -115, -116, -117, -117, -118, -118, -119, -119, -119, -119, -119,
          -119, -119, -119, -119, -119, -119, -118, -118, -117, -117, -116, -115, -114, -113, -112, -111,
          -110, -109, -108, -107, -105, -104, -102, -101, -99, -98, -96, -94, -92, -90, -88, -86,
          -84, -82, -80, -78, -76, -73, -71, -69, -66, -64, -61, -59, -56, -53, -51, -48,
          -45, -43, -40, -37, -34, -32, -29, -26, -23, -20, -17, -14, -11, -8, -5, -2,
          0, 2, 5, 8, 11, 14, 17, 20, 23, 26, 29, 32, 34, 37, 40, 43,
          45, 48, 51, 53, 56, 59, 61, 64, 66, 69, 71, 73, 76, 78, 80, 82,
          84, 86, 88, 90, 92, 94, 96, 98, 99, 101, 102, 104, 105, 107, 108, 109,
          110, 111, 112, 113, 114, 115, 116, 117, 117, 118, 118, 119, 119, 119, 119, 119,
      },
      // wave_sin30
      WaveTable{
          0, 1, 2, 4, 5, 7, 8, 10, 11, 12, 14, 15, 16, 17, 19, 20,
          21, 22, 23, 24, 24, 25, 26, 27, 27, 28, 28, 29, 29, 29, 29, 29,
          30, 29, 29, 29, 29, 29, 28, 28, 27, 27, 26, 25, 24, 24, 23, 22,
          21, 20, 19, 17, 16, 15, 14, 12, 11, 10, 8, 7, 5, 4, 2, 1,
          0, -1, -2, -4, -5, -7, -8, -10, -11, -12, -14, -15, -16, -17, -19, -20,
          -21, -22, -23, -24, -24, -25, -26, -27, -27, -28, -28, -29, -29, -29, -29, -29,
          -29, -29, -29, -29, -29, -29, -28, -28, -27, -27, -26, -25, -24, -24, -23, -22,
          -21, -20, -19, -17, -16, -15, -14, -12, -11, -10, -8, -7, -5, -4, -2, -1,
          0, 1, 2, 4, 5, 7, 8, 10, 11, 12, 14, 15, 16, 17, 19, 20,
          21, 22, 23, 24, 24, 25, 26, 27, 27, 28, 28, 29, 29, 29, 29, 29,
          29, 29, 29, 29, 29, 29, 28, 28, 27, 27, 26, 25, 24, 24, 23, 22,
          21, 20, 19, 17, 16, 15, 14, 12, 11, 10, 8, 7, 5, 4, 2, 1,
          0, -1, -2, -4, -5, -7, -8, -10, -11, -12, -14, -15, -16, -17, -19, -20,
          -21, -22, -23, -24, -24, -25, -26, -27, -27, -28, -28, -29, -29, -29, -29, -29,
          -29, -29, -29, -29, -29, -29, -28, -28, -27, -27, -26, -25, -24, -24, -23, -22,
          -21, -20, -19, -17, -16, -15, -14, -12, -11, -10, -8, -7, -5, -4, -2, -1,
      },
  };
  // clang-format on
  tables = kTables;
}

namespace {

// 26 to 28: nothing; the last presented frame stays on screen.
LoopEntry idle_scene(Stage&, Show&, const PlayStatus&) { return LoopEntry::poll; }

LoopEntry end_scene(Stage& stage, Show& show, const PlayStatus&) {
  stage.music.update_info();
  show.end_flag = 1;
  return LoopEntry::key_test;
}

struct ScenePositions {
  std::uint32_t first;
  std::uint32_t last;
  Scene scene;
};

constexpr ScenePositions kScenes[] = {
    {0, 2, plasma_scene},      {3, 11, water_scene},
    {12, 19, starfield_scene}, {20, 24, picture_sequence_scene},
    {25, 25, credits_scene},   {26, 28, idle_scene},
    {29, 29, end_scene},
};

}  // namespace

LoopEntry run_scene(Stage& stage, Show& show, const PlayStatus& status) {
  for (const ScenePositions& entry : kScenes) {
    if (status.position >= entry.first && status.position <= entry.last)
      return entry.scene(stage, show, status);
  }
  return LoopEntry::poll;
}

void run_timeline(Demo& demo) {
  LoopEntry entry = LoopEntry::poll;
  for (;;) {
    if (entry == LoopEntry::poll) demo.music.update_info();
    if (demo.platform.keyboard.key_waiting()) return;
    if (demo.show.end_flag != 0) return;
    // A copy: a scene that polls by itself still acts on the status that chose it.
    const PlayStatus status = demo.music.status();
    if (status.position > 29) {
      entry = LoopEntry::poll;
      continue;
    }
    entry = run_scene(demo.stage, demo.show, status);
  }
}

}  // namespace demo3

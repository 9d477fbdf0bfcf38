// The --video flags, parsed into the capture's video settings.
#include "tools/capture/video_options.h"

#include <charconv>
#include <string>
#include <vector>

#include "tools/capture/option_checks.h"

namespace demo3 {
namespace {

// Registers the video flags and turns their text into fields of CaptureOptions. CLI11 fills the
// fields that are bound directly; --size and --threads go through functions that throw
// CLI::ValidationError, which parse_command_line turns into the usage status. Bindings and
// callbacks hold references to the options, which must therefore outlive the parse. The names
// --quality accepts and its help both come from video_qualities().
constexpr int kMaxThreads = 64;

std::string quality_help() {
  std::string help = "x264 crf and preset:";
  for (const auto& quality : video_qualities()) {
    help += std::string("\n") + quality.name + ": crf " + std::to_string(quality.crf) + ", " + quality.preset;
    // The first character is read without a null test, so a quality with no extra parameters must
    // hold an empty string.
    if (*quality.x264_params != '\0') help += std::string(", ") + quality.x264_params;
    // Marks the first quality by its address, which needs each call of video_qualities() to give
    // the same elements and not a copy. The first entry must also be the one the options start
    // with.
    if (&quality == &video_qualities().front()) help += " (default)";
  }
  return help;
}

// Gives 0 for auto, which a typed number cannot produce since counts below 1 are refused.
// from_chars stops at the first character that is no digit, so "8x" reads 8 but fails the end
// test; "0", "65" and an empty text throw as well.
int parse_threads(const std::string& text) {
  if (text == "auto") return 0;
  int count = 0;
  auto [end, status] = std::from_chars(text.data(), text.data() + text.size(), count);
  if (status != std::errc{} || end != text.data() + text.size() || count < 1 || count > kMaxThreads) {
    throw CLI::ValidationError("--threads",
                               "takes a count from 1 to " + std::to_string(kMaxThreads) + " or auto");
  }
  return count;
}

}  // namespace

void add_video_options(CLI::App& app, CaptureOptions& options) {
  const std::string group = "Video";
  auto* video = app.add_option("--video", options.video_path,
                               "Write the show to FILE: one frame per retrace that changed the\n"
                               "screen, and its sound; the extension picks the container (.mp4,\n"
                               ".mkv, ...)")
                    ->type_name("FILE")
                    ->group(group);
  app.add_option_function<std::string>(
         "--size",
         [&options](const std::string& text) {
           std::string error;
           // An empty result is stored too, but the throw below then ends the parse with the
           // reason left in error.
           options.video.size = parse_video_size(text, error);
           if (!options.video.size) throw CLI::ValidationError("--size", error);
         },
         "Stored picture size: 320x200 is the screen exactly (pixels 5:6,\n"
         "shown at 4:3); a 4:3 size is scaled as the window scales (whole\n"
         "multiple, then linear): 1280x960 (default), 1440x1080, 1600x1200\n"
         "(exact 5x6 blocks)")
      ->type_name("WxH")
      ->needs(video)
      ->group(group);
  // one_of keeps its own copy of the names, so this list may go when the function returns, before
  // the app parses.
  std::vector<std::string> names;
  for (const auto& quality : video_qualities()) names.emplace_back(quality.name);
  auto* quality = app.add_option("--quality", options.video.quality, quality_help())
                      ->check(one_of(names))
                      ->type_name("NAME")
                      ->needs(video)
                      ->group(group);
  // CLI11 records an exclusion on both options, so the help notes it under --quality as well.
  app.add_flag("--lossless", options.video.lossless,
               "FFV1 in RGB and FLAC sound, in a Matroska file (.mkv); 320x200\n"
               "unless --size says otherwise")
      ->needs(video)
      ->excludes(quality)
      ->group(group);
  app.add_option_function<std::string>(
         "--threads", [&options](const std::string& text) { options.video.threads = parse_threads(text); },
         "Encoder threads, N or auto (default " + std::to_string(kDefaultEncoderThreads) +
             "); only a fixed count gives\nthe same bytes on every machine (a lossless video is the "
             "same\nwith any)")
      ->type_name("N|auto")
      ->needs(video)
      ->group(group);
  // Does not need --video: a contact sheet can be asked for by itself.
  app.add_option("--contact-sheet", options.contact_sheet_path,
                 "Write a PNG of each order position the show reached: the screen in\n"
                 "the middle of the position as the video shows it, labelled with the\n"
                 "position and the time it began")
      ->type_name("FILE")
      ->group(group);
  app.add_flag("--every-retrace", options.video.every_retrace,
               "A constant 70.086 frames a second, idle retraces repeating the\n"
               "picture before them")
      ->needs(video)
      ->group(group);
}

}  // namespace demo3

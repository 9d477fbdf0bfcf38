// A presented frame and its palette written out as PNG, raw indices and raw palette.
#include "platform/offline/frame_dump.h"

#include <png.h>

#include <functional>

#include "platform/common/vga_colour.h"
#include "platform/offline/checked_file.h"

namespace demo3 {
namespace {

// Writes one presented screen as three files sharing a stem: a PNG, the palette indices and the
// palette bytes. dump_frame() registers each output, then has a writer fill the path it was given;
// the PNG is built in memory first, so all three end in the same checked write. The writers return
// a bare reason, and dump_frame() adds the file name to it.
bool write_bytes(const std::filesystem::path& path, const std::uint8_t* data, std::size_t size,
                 std::string& error) {
  CheckedFile file;
  if (!file.open(path.string(), error)) return false;
  file.write(data, size);
  return file.close(error);
}

bool write_frame_png(const std::filesystem::path& path, const Frame& frame, const Palette& palette,
                     std::string& error) {
  std::vector<std::uint8_t> rgb(static_cast<std::size_t>(kFrameSize) * 3);
  for (int i = 0; i < kFrameSize; ++i) {
    // Each index selects three palette bytes: index 2 takes bytes 6, 7 and 8, each widened to 8
    // bits for the PNG.
    for (int c = 0; c < 3; ++c)
      rgb[static_cast<std::size_t>(i) * 3 + c] = vga_component_to_8bit(palette[frame[i] * 3 + c]);
  }
  return write_rgb_png(path, kScreenWidth, kScreenHeight, rgb, error);
}

}  // namespace

bool write_rgb_png(const std::filesystem::path& path, int width, int height,
                   const std::vector<std::uint8_t>& rgb, std::string& error) {
  // Zeroed because libpng's simplified API requires the opaque pointer to be null before the first
  // call.
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(width);
  image.height = static_cast<png_uint_32>(height);
  image.format = PNG_FORMAT_RGB;
  // Encoded in memory and written as any other output: libpng's own file writing says only "Write
  // Error" and removes the path it failed on, which may be a device or a link.
  std::vector<std::uint8_t> png(PNG_IMAGE_PNG_SIZE_MAX(image));
  // Goes in as the room in the buffer, sized for the worst case, and comes back as the length of
  // the PNG, so only that many bytes are written.
  png_alloc_size_t size = png.size();
  if (png_image_write_to_memory(&image, png.data(), &size, 0, rgb.data(), width * 3, nullptr) == 0) {
    error = image.message;
    return false;
  }
  return write_bytes(path, png.data(), size, error);
}

bool dump_frame(OutputFiles& outputs, const std::filesystem::path& directory, long long frame_number,
                const Frame& frame, const Palette& palette, std::string& error) {
  // A directory that cannot be made is not reported here; opening the file in it then fails with a
  // reason.
  std::error_code ignored;
  std::filesystem::create_directories(directory, ignored);
  std::string stem = "frame-" + std::to_string(frame_number);
  using Writer = std::function<bool(const std::filesystem::path&, std::string&)>;
  auto output = [&](const char* extension, const Writer& write) {
    OutputFile* file = outputs.add(directory / (stem + extension), error);
    if (file == nullptr) return false;
    std::string reason;
    // The bytes go to path(), while the message names target(), the name the user knows.
    if (write(file->path(), reason)) return true;
    error = "cannot write " + file->target().string() + ": " + reason;
    return false;
  };
  // The && chain stops at the first failure, so error keeps that one's text. Frame 12 gives
  // frame-12.png, frame-12.raw and frame-12.pal.
  return output(".png", [&](const auto& path,
                            auto& reason) { return write_frame_png(path, frame, palette, reason); }) &&
         output(".raw",
                [&](const auto& path, auto& reason) {
                  return write_bytes(path, frame.data(), frame.size(), reason);
                }) &&
         output(".pal", [&](const auto& path, auto& reason) {
           return write_bytes(path, palette.data(), palette.size(), reason);
         });
}

}  // namespace demo3

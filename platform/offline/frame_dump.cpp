// A presented frame and its palette written out as PNG, raw indices and raw palette.
#include "platform/offline/frame_dump.h"

#include <png.h>

#include <functional>
#include <optional>
#include <vector>

#include "platform/common/vga_colour.h"
#include "platform/offline/checked_file.h"

namespace demo3 {
namespace {

// Why the PNG could not be written, or nothing.
std::optional<std::string> png_failure(const std::filesystem::path& path, const Frame& frame,
                                       const Palette& palette) {
  std::vector<std::uint8_t> rgb(static_cast<std::size_t>(kFrameSize) * 3);
  for (int i = 0; i < kFrameSize; ++i) {
    for (int c = 0; c < 3; ++c)
      rgb[static_cast<std::size_t>(i) * 3 + c] = vga_component_to_8bit(palette[frame[i] * 3 + c]);
  }
  return rgb_png_failure(path, kScreenWidth, kScreenHeight, rgb);
}

std::optional<std::string> bytes_failure(const std::filesystem::path& path, const std::uint8_t* data,
                                         std::size_t size) {
  CheckedFile file;
  file.open(path.string());
  file.write(data, size);
  if (!file.close()) return file.error();
  return std::nullopt;
}

}  // namespace

std::optional<std::string> rgb_png_failure(const std::filesystem::path& path, int width, int height,
                                           const std::vector<std::uint8_t>& rgb) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(width);
  image.height = static_cast<png_uint_32>(height);
  image.format = PNG_FORMAT_RGB;
  // libpng checks the file's flush and close itself.
  if (png_image_write_to_file(&image, path.c_str(), 0, rgb.data(), width * 3, nullptr) == 0) {
    return std::string(image.message);
  }
  return std::nullopt;
}

bool write_png(const std::filesystem::path& path, const Frame& frame, const Palette& palette,
               std::string& error) {
  auto failure = png_failure(path, frame, palette);
  if (failure) error = "cannot write " + path.string() + ": " + *failure;
  return !failure;
}

bool dump_frame(OutputFiles& outputs, const std::filesystem::path& directory, long long frame_number,
                const Frame& frame, const Palette& palette, std::string& error) {
  std::error_code ignored;
  std::filesystem::create_directories(directory, ignored);
  std::string stem = "frame-" + std::to_string(frame_number);
  using Writer = std::function<std::optional<std::string>(const std::filesystem::path&)>;
  auto output = [&](const char* extension, const Writer& write) {
    OutputFile* file = outputs.add(directory / (stem + extension), error);
    if (file == nullptr) return false;
    auto failure = write(file->path());
    if (failure) error = "cannot write " + file->target().string() + ": " + *failure;
    return !failure;
  };
  return output(".png", [&](const auto& path) { return png_failure(path, frame, palette); }) &&
         output(".raw", [&](const auto& path) { return bytes_failure(path, frame.data(), frame.size()); }) &&
         output(".pal",
                [&](const auto& path) { return bytes_failure(path, palette.data(), palette.size()); });
}

}  // namespace demo3

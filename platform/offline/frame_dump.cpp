#include "platform/offline/frame_dump.h"

#include <png.h>

#include <cstdio>
#include <fstream>
#include <vector>

#include "platform/common/vga_colour.h"

namespace demo3 {
namespace {

bool write_bytes(const std::filesystem::path& path, const std::uint8_t* data, std::size_t size, std::string& error) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  if (!out) {
    error = "cannot write " + path.string();
    return false;
  }
  return true;
}

}  // namespace

bool write_png(const std::filesystem::path& path, const Frame& frame, const Palette& palette, std::string& error) {
  std::vector<std::uint8_t> rgb(static_cast<std::size_t>(kFrameSize) * 3);
  for (int i = 0; i < kFrameSize; ++i) {
    for (int c = 0; c < 3; ++c) rgb[static_cast<std::size_t>(i) * 3 + c] = vga_component_to_8bit(palette[frame[i] * 3 + c]);
  }
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = kScreenWidth;
  image.height = kScreenHeight;
  image.format = PNG_FORMAT_RGB;
  if (png_image_write_to_file(&image, path.c_str(), 0, rgb.data(), kScreenWidth * 3, nullptr) == 0) {
    error = "cannot write " + path.string() + ": " + image.message;
    return false;
  }
  return true;
}

bool dump_frame(const std::filesystem::path& directory, long long frame_number, const Frame& frame,
                const Palette& palette, std::string& error) {
  std::error_code ignored;
  std::filesystem::create_directories(directory, ignored);
  std::string stem = "frame-" + std::to_string(frame_number);
  return write_png(directory / (stem + ".png"), frame, palette, error) &&
         write_bytes(directory / (stem + ".raw"), frame.data(), frame.size(), error) &&
         write_bytes(directory / (stem + ".pal"), palette.data(), palette.size(), error);
}

}  // namespace demo3

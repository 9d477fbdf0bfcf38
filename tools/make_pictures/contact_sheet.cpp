// The contact sheet.
#include "contact_sheet.h"

#include <algorithm>
#include <string_view>

#include "pixel_font.h"

namespace pictures {

namespace {

// Lays pictures out in a grid on one RGB image, each with a centred caption under it. The list to
// show is built first, as pairs of caption and picture pointer, because its length sets the
// image's height. The image is then filled with the background, and each cell is drawn over it, so
// gaps and caption strips need no drawing of their own.
constexpr int kColumns = 4;
constexpr int kGap = 4;
constexpr int kLabelHeight = 12;
constexpr std::uint8_t kBackground = 24;
constexpr std::uint8_t kLabelInk = 200;

struct Cell {
  int left, top;
};

void put(RgbImage& image, int x, int y, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
  auto* p = &image.rgb[static_cast<std::size_t>((y * image.width + x) * 3)];
  p[0] = r;
  p[1] = g;
  p[2] = b;
}

void draw_picture(RgbImage& image, Cell cell, const Picture& picture) {
  for (int y = 0; y < picture.height; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      const Rgb c = picture.palette[picture.at(x, y)];
      put(image, cell.left + x, cell.top + y, widen(c.r), widen(c.g), widen(c.b));
    }
  }
}

void draw_label(RgbImage& image, Cell cell, std::string_view text) {
  const Mask mask = text_mask(text);
  // The caption hangs from kHeight, not from the picture's own height, so captions in a row line
  // up even under a shorter picture.
  const int left = cell.left + (kWidth - mask.width) / 2,
            top = cell.top + kHeight + (kLabelHeight - mask.height) / 2;
  for (int y = 0; y < mask.height; ++y) {
    for (int x = 0; x < mask.width; ++x) {
      if (mask.get(x, y)) put(image, left + x, top + y, kLabelInk, kLabelInk, kLabelInk);
    }
  }
}

}  // namespace

RgbImage contact_sheet(const std::vector<NamedPicture>& all) {
  std::vector<std::pair<std::string, const Picture*>> shown;
  for (const NamedPicture& p : all) shown.emplace_back(p.file_name, &p.picture);
  // The name must be in the list, since the iterator is dereferenced without a test for the end.
  const auto find = [&](std::string_view name) {
    return &std::find_if(all.begin(), all.end(), [&](const NamedPicture& p) {
              return p.file_name == name;
            })->picture;
  };
  // Kept in a named local because the list stores only its address, which must stay valid until
  // the drawing loop is done.
  const Picture overlaid = third_picture_with_logos(*find("TEDDY3.PCX"), *find("KIVI.PCX"));
  shown.emplace_back("TEDDY3.PCX + LOGOS", &overlaid);

  // Rounds up so that a partly filled row still gets its space: 8 pictures need 2 rows, 9 need 3.
  const int rows = (static_cast<int>(shown.size()) + kColumns - 1) / kColumns;
  RgbImage image;
  image.width = kColumns * (kWidth + kGap) + kGap;
  image.height = rows * (kHeight + kLabelHeight + kGap) + kGap;
  image.rgb.assign(static_cast<std::size_t>(image.width * image.height * 3), kBackground);
  for (std::size_t i = 0; i < shown.size(); ++i) {
    const int column = static_cast<int>(i) % kColumns, row = static_cast<int>(i) / kColumns;
    const Cell cell{kGap + column * (kWidth + kGap), kGap + row * (kHeight + kLabelHeight + kGap)};
    draw_picture(image, cell, *shown[i].second);
    draw_label(image, cell, shown[i].first);
  }
  return image;
}

}  // namespace pictures

// The bitmap sheet: our texts set in the pixel font, enlarged, outlined and shaded in the logo tones.
#include "sheet.h"

#include <algorithm>
#include <initializer_list>
#include <stdexcept>
#include <string_view>

#include "logo_ramp.h"
#include "pixel_font.h"

namespace pictures {

namespace {

// A line of a logo: its text, its enlargement, and how many pixels bolder than the font its strokes are.
struct TextLine {
  std::string_view text;
  int scale_x, scale_y, bold;
};

// Room for the one-pixel outline above and left, and outline plus drop shadow below and right.
constexpr int kLeadMargin = 1;
constexpr int kTrailMargin = 3;
constexpr int kLineGap = 3;
// Strokes narrower than this get no bevel: it would eat the whole face.
constexpr int kBevelScale = 3;

struct Layout {
  Mask ink;
  std::vector<double> depth;  // per pixel: 0 at the top of its text line, 1 at the bottom
  bool bevel = true;

  Layout(int w, int h) : ink(w, h), depth(static_cast<std::size_t>(w * h), 0.0) {}
};

Layout lay_out(SheetRect rect, std::initializer_list<TextLine> lines) {
  std::vector<Mask> masks;
  int height = -kLineGap;
  Layout layout(rect.width, rect.height);
  for (const TextLine& line : lines) {
    masks.push_back(embolden(smooth_scale(text_mask(line.text), line.scale_x, line.scale_y), line.bold));
    height += masks.back().height + kLineGap;
    layout.bevel = layout.bevel && std::min(line.scale_x, line.scale_y) >= kBevelScale;
  }
  const int room_h = rect.height - kLeadMargin - kTrailMargin;
  const int room_w = rect.width - kLeadMargin - kTrailMargin;
  if (height > room_h) throw std::logic_error("logo text too tall for its rectangle");
  int top = kLeadMargin + (room_h - height) / 2;
  for (const Mask& m : masks) {
    if (m.width > room_w) throw std::logic_error("logo text too wide for its rectangle");
    const int left = kLeadMargin + (room_w - m.width) / 2;
    for (int y = 0; y < m.height; ++y) {
      for (int x = 0; x < m.width; ++x) {
        if (!m.get(x, y)) continue;
        layout.ink.set(left + x, top + y);
        layout.depth[static_cast<std::size_t>((top + y) * rect.width + left + x)] = (y + 0.5) / m.height;
      }
    }
    top += m.height + kLineGap;
  }
  return layout;
}

int tone(const Layout& layout, const LogoTones& tones, int x, int y) {
  const Mask& ink = layout.ink;
  if (ink.get(x, y)) {
    if (layout.bevel && (!ink.get(x, y - 1) || !ink.get(x - 1, y))) return tones.highlight;
    if (layout.bevel && (!ink.get(x, y + 1) || !ink.get(x + 1, y))) return tones.shade;
    return layout.depth[static_cast<std::size_t>(y * ink.width + x)] < 0.5 ? tones.face : tones.face_low;
  }
  for (int dy = -1; dy <= 1; ++dy) {
    for (int dx = -1; dx <= 1; ++dx) {
      if (ink.get(x + dx, y + dy)) return tones.outline;
    }
  }
  return ink.get(x - 2, y - 2) ? tones.outline : 0;  // the drop shadow
}

void draw_logo(Picture& sheet, SheetRect rect, const LogoTones& tones,
               std::initializer_list<TextLine> lines) {
  const Layout layout = lay_out(rect, lines);
  for (int y = 0; y < rect.height; ++y) {
    for (int x = 0; x < rect.width; ++x)
      sheet.at(rect.x + x, rect.y + y) = static_cast<std::uint8_t>(tone(layout, tones, x, y));
  }
}

}  // namespace

Picture make_sheet() {
  Picture sheet;
  // Each as large and as bold as its rectangle takes.
  draw_logo(sheet, kMakersRect, kPlasmaTones, {{"G.R.U.M.B.L", 4, 5, 2}});
  draw_logo(sheet, kPresentsRect, kPlasmaTones, {{"PROUDLY", 3, 2, 1}, {"PRESENTS", 4, 5, 2}});
  draw_logo(sheet, kAssemblyRect, kPlasmaTones, {{"LIVE AT THE HARBOUR PARTY", 2, 2, 1}});
  draw_logo(sheet, kPitihanRect, kCyclingTones, {{"COSMIC TEDDY", 3, 3, 1}});
  // The show never reads this palette; it previews each value as the third picture will show its half.
  for (int i = 0; i < 256; ++i) sheet.palette[static_cast<std::size_t>(i)] = logo_colour(halved(i));
  return sheet;
}

void draw_halved(Picture& target, const Picture& sheet, SheetRect rect, int x, int y) {
  for (int j = 0; j < rect.height; ++j) {
    for (int i = 0; i < rect.width; ++i) {
      const int v = sheet.at(rect.x + i, rect.y + j);
      if (v != 0) target.at(x + i, y + j) = static_cast<std::uint8_t>(halved(v));
    }
  }
}

}  // namespace pictures

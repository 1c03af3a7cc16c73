#pragma once

// Checks on pictures the game wrote (screenshots): how many colours a part of the picture
// shows, and how much of it passes a test of colour. Regions are fractions of the picture,
// measured from its top left, so one list of regions serves any window size.

#include <stb_image.h>

#include <algorithm>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

namespace rl::test {

struct Rgb {
  int r = 0, g = 0, b = 0;
};

struct LoadedPicture {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgb;

  Rgb at(int x, int y) const {
    const size_t i = (static_cast<size_t>(y) * width + x) * 3;
    return Rgb{rgb[i], rgb[i + 1], rgb[i + 2]};
  }
};

/// A named part of the picture: left, top, right, bottom as fractions 0..1.
struct PictureRegion {
  const char* name;
  float left, top, right, bottom;
};

inline LoadedPicture loadPicture(const std::string& file) {
  LoadedPicture p;
  int channels = 0;
  if (stbi_uc* data = stbi_load(file.c_str(), &p.width, &p.height, &channels, 3)) {
    p.rgb.assign(data, data + static_cast<size_t>(p.width) * p.height * 3);
    stbi_image_free(data);
  }
  return p;
}

/// Calls `visit(Rgb)` for every pixel of the region.
template <class Visit>
void forEachPixel(const LoadedPicture& p, const PictureRegion& r, Visit visit) {
  const int x0 = std::clamp(static_cast<int>(r.left * p.width), 0, p.width);
  const int x1 = std::clamp(static_cast<int>(r.right * p.width), 0, p.width);
  const int y0 = std::clamp(static_cast<int>(r.top * p.height), 0, p.height);
  const int y1 = std::clamp(static_cast<int>(r.bottom * p.height), 0, p.height);
  for (int y = y0; y < y1; ++y) {
    for (int x = x0; x < x1; ++x) {
      visit(p.at(x, y));
    }
  }
}

/// Colours in the region told apart at 4 bits a channel (so noise does not count).
inline int distinctColours(const LoadedPicture& p, const PictureRegion& r) {
  std::set<int> seen;
  forEachPixel(p, r,
               [&seen](Rgb c) { seen.insert((c.r >> 4) << 8 | (c.g >> 4) << 4 | (c.b >> 4)); });
  return static_cast<int>(seen.size());
}

/// The share of the region's pixels for which `test(Rgb)` holds.
template <class Test>
float shareWhere(const LoadedPicture& p, const PictureRegion& r, Test test) {
  size_t all = 0, hits = 0;
  forEachPixel(p, r, [&](Rgb c) {
    ++all;
    hits += test(c) ? 1 : 0;
  });
  return all == 0 ? 0.0f : static_cast<float>(hits) / static_cast<float>(all);
}

}  // namespace rl::test

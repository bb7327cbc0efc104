// The mouse pointer's shape as a back end shows it: straight-alpha ARGB pixels (0xAARRGGBB),
// rows top-down, and the point of the shape that the pointer's position names.
#pragma once
#include <cstdint>
#include <vector>

namespace plat::display {

struct CursorImage {
  int width = 0, height = 0;
  int hotX = 0, hotY = 0;
  std::vector<uint32_t> argb;

  bool operator==(const CursorImage&) const = default;
};

}  // namespace plat::display

#include "SavedBits.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <mutex>
#include <vector>

#include "display/Screen.h"

namespace plat::user {
namespace {

struct Saved {
  RECT rect;  // on the screen, clipped to it
  std::vector<display::Pixel> pixels;
};

std::mutex g_savedMutex;

std::map<HWND, Saved>& Kept() {
  static std::map<HWND, Saved> kept;
  return kept;
}

}  // namespace

void SaveBitsUnder(HWND hwnd, const RECT& screenRect) {
  Saved s;
  s.pixels = display::Screen::Get().Copy(screenRect, &s.rect);
  std::lock_guard lock(g_savedMutex);
  if (s.pixels.empty())
    Kept().erase(hwnd);
  else
    Kept()[hwnd] = std::move(s);
}

void DropSavedBits(HWND hwnd) {
  std::lock_guard lock(g_savedMutex);
  Kept().erase(hwnd);
}

bool RestoreSavedBits(HWND hwnd, const gdi::Region& shown) {
  Saved s;
  {
    std::lock_guard lock(g_savedMutex);
    auto it = Kept().find(hwnd);
    if (it == Kept().end()) return false;
    s = std::move(it->second);
    Kept().erase(it);
  }
  const LONG width = s.rect.right - s.rect.left;
  auto access = display::Screen::Get().Lock();
  shown.ForEachClipped(s.rect, [&](const RECT& r) {
    for (LONG y = r.top; y < r.bottom; ++y)
      std::memcpy(access.Row(y) + r.left, &s.pixels[static_cast<size_t>(y - s.rect.top) * width + (r.left - s.rect.left)],
                  static_cast<size_t>(r.right - r.left) * sizeof(display::Pixel));
    access.MarkDirty(r);
  });
  return true;
}

}  // namespace plat::user

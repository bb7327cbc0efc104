/*
 * Keeps, for each window, a copy of the screen pixels under it in a map guarded by g_savedMutex,
 * and writes those pixels back through a locked screen access. SaveBitsUnder fills a window's
 * entry, MoveSavedBits rebuilds it for a new place, and RestoreSavedBits or DropSavedBits end it.
 * Every path that puts pixels back first removes the entry, so one copy is put back at most once.
 * The screen is read or locked without g_savedMutex held, and that mutex is held only around map
 * access.
 */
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
  // Screen coordinates of the kept area; it gives the row width and the first row of `pixels`.
  RECT rect;  // on the screen, clipped to it
  // Row-major pixels of `rect`: row y starts at index (y - rect.top) * width.
  std::vector<display::Pixel> pixels;
};

// Guards only the map from Kept(), not the screen.
std::mutex g_savedMutex;

// One entry per window; saving again replaces the older entry.
std::map<HWND, Saved>& Kept() {
  static std::map<HWND, Saved> kept;
  return kept;
}

}  // namespace

// The screen is copied before the mutex is taken, so the map lock is never held while the screen
// is read.
void SaveBitsUnder(HWND hwnd, const RECT& screenRect) {
  Saved s;
  s.pixels = display::Screen::Get().Copy(screenRect, &s.rect);
  std::lock_guard lock(g_savedMutex);
  // An empty copy also erases any older entry, so stale pixels from an earlier place are never put
  // back.
  if (s.pixels.empty())
    Kept().erase(hwnd);
  else
    Kept()[hwnd] = std::move(s);
}

void DropSavedBits(HWND hwnd) {
  std::lock_guard lock(g_savedMutex);
  Kept().erase(hwnd);
}

namespace {

// Takes what `hwnd` kept away from the list; false when it kept nothing.
bool TakeSaved(HWND hwnd, Saved& out) {
  // Removing the entry as it is taken means a copy is restored or moved once at most.
  std::lock_guard lock(g_savedMutex);
  auto it = Kept().find(hwnd);
  if (it == Kept().end()) return false;
  out = std::move(it->second);
  Kept().erase(it);
  return true;
}

// Copies the kept pixels within `where` back onto the screen.
void PutBack(display::Screen::Access& access, const Saved& s, const gdi::Region& where) {
  // The row stride of the kept pixels. For s.rect {100,50,300,150} the width is 200, so screen
  // pixel (120,60) is at index 10*200 + 20 = 2020.
  const LONG width = s.rect.right - s.rect.left;
  where.ForEachClipped(s.rect, [&](const RECT& r) {
    // `r` already lies within s.rect, so every row and column index stays inside the kept pixels.
    for (LONG y = r.top; y < r.bottom; ++y)
      std::memcpy(access.Row(y) + r.left, &s.pixels[static_cast<size_t>(y - s.rect.top) * width + (r.left - s.rect.left)],
                  static_cast<size_t>(r.right - r.left) * sizeof(display::Pixel));
    // Each rectangle written is reported to the screen as changed.
    access.MarkDirty(r);
  });
}

}  // namespace

void RestoreSavedBits(HWND hwnd, const gdi::Region& shown) {
  Saved s;
  if (!TakeSaved(hwnd, s)) return;
  // The screen stays locked while PutBack writes, and TakeSaved has already released g_savedMutex.
  auto access = display::Screen::Get().Lock();
  PutBack(access, s, shown);
}

void MoveSavedBits(HWND hwnd, const RECT& to, const gdi::Region& shown) {
  Saved old;
  if (!TakeSaved(hwnd, old)) return;
  Saved moved;
  {
    // A single screen lock covers both reading the new place and putting back the old one, so no
    // other drawing falls between them.
    auto access = display::Screen::Get().Lock();
    // The new place is clipped to the screen, as SaveBitsUnder's copy is; a place fully off screen
    // leaves `moved` empty.
    moved.rect = RECT{std::max<LONG>(to.left, 0), std::max<LONG>(to.top, 0), std::min<LONG>(to.right, access.Width()),
                      std::min<LONG>(to.bottom, access.Height())};
    if (moved.rect.right > moved.rect.left && moved.rect.bottom > moved.rect.top) {
      // Overlap columns of the old and new places: for old {100,100,200,200} and new
      // {150,100,250,200}, columns 150 to 200 come from the old copy and 200 to 250 from the
      // screen.
      const LONG width = moved.rect.right - moved.rect.left, oldWidth = old.rect.right - old.rect.left;
      moved.pixels.resize(static_cast<size_t>(width) * (moved.rect.bottom - moved.rect.top));
      const LONG left = std::max(moved.rect.left, old.rect.left), right = std::min(moved.rect.right, old.rect.right);
      for (LONG y = moved.rect.top; y < moved.rect.bottom; ++y) {
        display::Pixel* row = &moved.pixels[static_cast<size_t>(y - moved.rect.top) * width];
        // Each row first takes what the screen shows now.
        std::memcpy(row, access.Row(y) + moved.rect.left, static_cast<size_t>(width) * sizeof(display::Pixel));
        // Where the places overlap, the screen shows the window itself, so the old copy supplies
        // what lies under it there.
        if (y >= old.rect.top && y < old.rect.bottom && left < right)
          std::memcpy(row + (left - moved.rect.left),
                      &old.pixels[static_cast<size_t>(y - old.rect.top) * oldWidth + (left - old.rect.left)],
                      static_cast<size_t>(right - left) * sizeof(display::Pixel));
      }
    }
    // Only the part of the old place the window leaves, and where it showed, is restored; the new
    // place is drawn by the window.
    PutBack(access, old, gdi::Region::Combine(shown, gdi::Region(moved.rect), RGN_DIFF));
  }
  std::lock_guard lock(g_savedMutex);
  // With no new area on screen the window keeps nothing from here on.
  if (!moved.pixels.empty()) Kept()[hwnd] = std::move(moved);
}

}  // namespace plat::user

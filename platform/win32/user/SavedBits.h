// What lay on the screen under a window whose class has CS_SAVEBITS (menus, dialogs, message
// boxes, drop-down lists, tips): kept as the window shows, put back at once as it goes, so
// that a closed menu or box has left the screen before the command it chose runs, whether
// or not the windows below paint meanwhile.
#pragma once
#include "../WinUser.h"
#include "gdi/Region.h"

namespace plat::user {

// Keeps the screen's pixels in `screenRect`, where `hwnd` is about to show.
void SaveBitsUnder(HWND hwnd, const RECT& screenRect);
// What `hwnd` kept is no longer what lies under it (it moved, or went without its bits).
void DropSavedBits(HWND hwnd);
// Puts back what `hwnd` kept, within `shown` (screen coordinates: where it showed), and
// forgets it; false when it kept nothing.
bool RestoreSavedBits(HWND hwnd, const gdi::Region& shown);

}  // namespace plat::user

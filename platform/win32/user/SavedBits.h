// What lay on the screen under a window whose class has CS_SAVEBITS (menus, dialogs, message
// boxes, drop-down lists, tips): kept as the window shows, carried along as it moves, put
// back at once as it goes, so that a closed menu or box has left the screen before the
// command it chose runs, whether or not the windows below paint meanwhile.
#pragma once
#include "../WinUser.h"
#include "gdi/Region.h"

namespace plat::user {

// Keeps the screen's pixels in `screenRect`, where `hwnd` is about to show.
void SaveBitsUnder(HWND hwnd, const RECT& screenRect);
// What `hwnd` kept is no longer what lies under it (it went without its bits).
void DropSavedBits(HWND hwnd);
// `hwnd` moves or changes size to `to` (screen coordinates) and has not drawn there yet: what
// it uncovers of its old place (within `shown`, where it showed) is put back at once, and what
// it keeps becomes what lies under its new place (the bits kept where the two overlap, the
// screen elsewhere).
void MoveSavedBits(HWND hwnd, const RECT& to, const gdi::Region& shown);
// Puts back what `hwnd` kept, within `shown` (screen coordinates: where it showed), and
// forgets it.
void RestoreSavedBits(HWND hwnd, const gdi::Region& shown);

}  // namespace plat::user

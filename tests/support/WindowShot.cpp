/*
 * Saves window pictures as PNG files. When LUMORA_DISPLAY_SHOTS names a folder, the constructor
 * keeps pictures there and sets the FONT setting to empty until the destructor unsets it;
 * otherwise Shoot saves to the scratch folder and compares each picture with its reference.
 */
#include "WindowShot.h"

#include <cstdlib>

#include "Config.h"
#include "TestEnv.h"
#include "display/Png.h"

namespace testenv {

WindowShots::WindowShots() {
  const char* keep = std::getenv("LUMORA_DISPLAY_SHOTS");
  // An unset or empty variable leaves folder_ empty, so Kept() stays false and the FONT setting is
  // left untouched.
  if (!keep || !*keep) return;
  folder_ = keep;
  plat::config::Set("FONT", "");
}

WindowShots::~WindowShots() {
  if (Kept()) plat::config::Set("FONT", std::nullopt);
}

void WindowShots::Shoot(HWND window, const std::string& name, Tolerance tolerance) const {
  ::RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW | RDW_FRAME);
  RECT r{};
  ::GetWindowRect(window, &r);
  const std::string path = folder_.value_or(ScratchDir()) + "/" + name;
  // A failed save ends the test here, before any comparison.
  ASSERT_TRUE(plat::display::SavePng(path, &r)) << path;
  if (!Kept()) {
    EXPECT_TRUE(MatchesReference(path, name, tolerance));
  }
}

}  // namespace testenv

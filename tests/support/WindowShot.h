// A window's picture as the screen shows it, for the documentation's screenshots. With
// LUMORA_DISPLAY_SHOTS naming a folder the picture is kept there, drawn with the installed
// fonts; otherwise it goes to the scratch folder and, drawn with the test font, must match
// its reviewed reference.
#pragma once
#include <windows.h>

#include <optional>
#include <string>

#include "ReferencePicture.h"

namespace testenv {

class WindowShots {
 public:
  // Chooses the installed fonts while the pictures are kept; windows made after this draw
  // with them.
  WindowShots();
  ~WindowShots();
  WindowShots(const WindowShots&) = delete;
  WindowShots& operator=(const WindowShots&) = delete;

  bool Kept() const { return folder_.has_value(); }
  // `window` drawn afresh, frame and children, and saved as `name`; judged unless kept.
  void Shoot(HWND window, const std::string& name, Tolerance tolerance = {}) const;

 private:
  std::optional<std::string> folder_;
};

}  // namespace testenv

// What shows a screen somewhere: nothing (headless) or a real window (sdl).
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "WinTypes.h"
#include "display/CursorImage.h"

namespace plat::display {

class Screen;

class Backend {
 public:
  virtual ~Backend() = default;
  virtual const char* Name() const = 0;
  // Where it shows the screen, for a message ("the X display :0").
  virtual std::string Where() const = 0;
  // Shows the pixels handed on inside `dirty` (Screen::LockHanded). Called without the
  // screen's locks held.
  virtual void Present(const RECT& dirty) = 0;
  // What the back end actually shows, read back from it (false when it shows nothing).
  virtual bool ReadShown(std::vector<uint32_t>& out) { return false; }
  // The X window that shows the screen on a desktop shared with other processes (0: none).
  virtual uint32_t DesktopWindow() const { return 0; }
  // The pointer takes this shape over the screen from now on, at once (null: the desktop's
  // own pointer). Called from any thread, without the screen's lock held.
  virtual void SetCursor(std::shared_ptr<const CursorImage> cursor) {}
};

// Keeps the screen in memory only: tests, CI and screenshots. What it is handed it keeps as
// the picture it shows, which ReadShown answers. `name` "none" stands for a back end that
// could not show the screen, and keeps nothing.
std::unique_ptr<Backend> MakeHeadlessBackend(Screen& screen, const char* name = "headless");
// A real desktop window through SDL2, shown with the first picture presented; nullptr, with
// the reason in `why`, when it cannot be opened (no X display, a server that refuses or has
// gone).
std::unique_ptr<Backend> MakeSdlBackend(Screen& screen, std::string& why);

}  // namespace plat::display

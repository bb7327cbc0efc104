// A connection to an X server that acts as a user's hands and eyes: mouse and keys sent
// through the XTest extension, as a real keyboard and mouse make them, and pictures of
// the root window.
#pragma once
#include <memory>
#include <optional>
#include <string>

#include "display/Png.h"

struct _XDisplay;

namespace acceptance {

class XDisplay {
 public:
  explicit XDisplay(const std::string& name);
  ~XDisplay();
  XDisplay(const XDisplay&) = delete;
  XDisplay& operator=(const XDisplay&) = delete;

  // False when the server cannot be reached or has no XTest extension.
  bool Usable() const { return display_ != nullptr && xtest_; }

  // The top-left corner on the root of the top-level window with this title, once mapped.
  std::optional<POINT> WindowOrigin(const std::string& title);
  // Asks the top-level window with this title to close, as a window manager's close box
  // does (WM_DELETE_WINDOW). False when no such window shows.
  bool Close(const std::string& title);
  // The pixels (0x00RRGGBB) of the root's rectangle at (x, y), `width` x `height`; black
  // where it lies beyond the root.
  plat::display::PixelImage Grab(int x, int y, int width, int height);

  // Root coordinates; buttons as X numbers them (1 left, 2 middle, 3 right, 4 and 5 the wheel).
  void MoveTo(int x, int y);
  void Button(int button, bool down);
  // A key by its X key symbol name ("Return", "Tab", "Alt_L", "F10", "a").
  bool Key(const std::string& keysym, bool down);
  // Types each character by the key of the server's keyboard map that makes it, with
  // Shift where the map puts it on the shifted level. False when a character has no key.
  bool Type(const std::string& text);
  // Waits until the server has handled everything sent so far.
  void Sync();

  // Another program's window of one colour, mapped over the root's rectangle (x, y, w, h):
  // what a user puts over the program.
  void Cover(int x, int y, int width, int height, uint32_t rgb);
  // The mouse pointer's shape as the server shows it (read through XFIXES), laid over white
  // as a user sees it over a white page; empty when the server cannot say.
  plat::display::PixelImage Pointer();
  // The title of the top-level window that has the keyboard focus ("" for none).
  std::string FocusTitle();
  // Another client's window takes the keyboard focus and goes again, as a program's window
  // does on a display without a window manager: the focus goes with it, to nobody.
  void TakeFocusAndGo();

 private:
  bool KeyCode(unsigned long keysym, unsigned* code, bool* shift);
  void Stroke(unsigned code, bool shift);

  _XDisplay* display_ = nullptr;
  bool xtest_ = false;
  // The server's pixels come through memory shared with it when it offers that: scenarios
  // look at the screen many times a second, and the socket would carry megabytes each time.
  struct Shared;
  std::unique_ptr<Shared> shared_;
};

}  // namespace acceptance

/*
 * Acts on the X server as a user would, and reads back what it shows. Top-level windows are found
 * by title through a depth-first walk of the window tree. Input goes out through XTest and is
 * flushed at once. Screen pictures come from a shared-memory image that is kept while grabs keep
 * the same size, or over the socket when shared memory is missing or refused. The constructor
 * installs an error handler that ignores every X error, so a window that vanishes mid-query yields
 * an empty result rather than ending the process. Methods after the constructor use display_
 * without checking it.
 */
#include "XDisplay.h"

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <X11/extensions/Xfixes.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <sys/ipc.h>
#include <sys/shm.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace acceptance {
namespace {

// Checks w itself before its children and returns the first match in depth-first order, or 0 when
// nothing matches or XQueryTree fails.
Window FindNamed(Display* d, Window w, const std::string& title) {
  char* name = nullptr;
  if (XFetchName(d, w, &name) && name) {
    const bool match = title == name;
    XFree(name);
    if (match) return w;
  }
  Window root = 0, parent = 0, *children = nullptr;
  unsigned count = 0;
  if (!XQueryTree(d, w, &root, &parent, &children, &count)) return 0;
  Window found = 0;
  for (unsigned i = 0; i < count && !found; ++i) found = FindNamed(d, children[i], title);
  if (children) XFree(children);
  return found;
}

// A window that goes while it is looked at (the program's start makes and drops some) is
// no failure: the next look finds the state as it is.
int IgnoreError(Display*, XErrorEvent*) { return 0; }

}  // namespace

// The shared segment and the XImage bound to it, reused by Grab for as long as the grabbed size
// stays the same.
struct XDisplay::Shared {
  XShmSegmentInfo segment{};
  XImage* image = nullptr;

  // Order matters: the server detaches and XSync waits for it before the image is destroyed, and
  // data is cleared so XDestroyImage does not free segment memory; the local shmdt comes last.
  void Drop(Display* d) {
    if (!image) return;
    XShmDetach(d, &segment);
    XSync(d, False);
    image->data = nullptr;  // the segment's, not the heap's
    XDestroyImage(image);
    shmdt(segment.shmaddr);
    image = nullptr;
  }
};

XDisplay::XDisplay(const std::string& name) {
  // Set before the connection opens, so it also covers errors during the program's start; Xlib's
  // default handler would exit the process.
  XSetErrorHandler(IgnoreError);
  display_ = XOpenDisplay(name.c_str());
  if (!display_) return;
  int event = 0, error = 0, major = 0, minor = 0;
  xtest_ = XTestQueryExtension(display_, &event, &error, &major, &minor);
  // shared_ stays null without MIT-SHM, and Grab then reads over the socket.
  if (XShmQueryExtension(display_)) shared_ = std::make_unique<Shared>();
}

XDisplay::~XDisplay() {
  if (!display_) return;
  if (shared_) shared_->Drop(display_);
  XCloseDisplay(display_);
}

std::optional<POINT> XDisplay::WindowOrigin(const std::string& title) {
  Window root = DefaultRootWindow(display_);
  Window w = FindNamed(display_, root, title);
  if (!w) return std::nullopt;
  XWindowAttributes attributes{};
  // A window found but not viewable (unmapped, or an ancestor unmapped) counts as not shown.
  if (!XGetWindowAttributes(display_, w, &attributes) || attributes.map_state != IsViewable) return std::nullopt;
  int x = 0, y = 0;
  Window child = 0;
  // Translating the window's (0, 0) to root coordinates gives its place on the screen even when it
  // sits inside other windows.
  XTranslateCoordinates(display_, w, root, 0, 0, &x, &y, &child);
  return POINT{x, y};
}

// True means the request was sent, not that the window closed; its client decides.
bool XDisplay::Close(const std::string& title) {
  const Window w = FindNamed(display_, DefaultRootWindow(display_), title);
  if (!w) return false;
  XEvent ev{};
  ev.xclient.type = ClientMessage;
  ev.xclient.window = w;
  ev.xclient.message_type = XInternAtom(display_, "WM_PROTOCOLS", False);
  ev.xclient.format = 32;
  ev.xclient.data.l[0] = static_cast<long>(XInternAtom(display_, "WM_DELETE_WINDOW", False));
  ev.xclient.data.l[1] = CurrentTime;
  XSendEvent(display_, w, False, NoEventMask, &ev);
  XFlush(display_);
  return true;
}

namespace {

// Copies `image` (of the root's rectangle) into `out` at (left, top).
void CopyInto(XImage* image, plat::display::PixelImage& out, int left, int top) {
  // The servers the scenarios use keep 24-bit colour in 32-bit little-endian words: rows are
  // copied as they are; any other layout pixel by pixel.
  const bool direct = image->bits_per_pixel == 32 && image->byte_order == LSBFirst && image->red_mask == 0xFF0000 &&
                      image->green_mask == 0xFF00 && image->blue_mask == 0xFF && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__;
  // out must already be sized to hold the rectangle; Grab sizes it. The top byte is masked off, so
  // 0xFF123456 becomes 0x123456.
  for (int y = 0; y < image->height; ++y) {
    uint32_t* row = out.pixels.data() + static_cast<size_t>(top + y) * out.width + left;
    if (direct) {
      const auto* from = reinterpret_cast<const uint32_t*>(image->data + static_cast<size_t>(y) * image->bytes_per_line);
      for (int x = 0; x < image->width; ++x) row[x] = from[x] & 0xFFFFFF;
    } else {
      for (int x = 0; x < image->width; ++x) row[x] = static_cast<uint32_t>(XGetPixel(image, x, y)) & 0xFFFFFF;
    }
  }
}

}  // namespace

// Returns an empty image (width 0) when XFIXES is missing or gives no cursor.
plat::display::PixelImage XDisplay::Pointer() {
  plat::display::PixelImage out;
  int event = 0, error = 0;
  if (!XFixesQueryExtension(display_, &event, &error)) return out;
  XFixesCursorImage* image = XFixesGetCursorImage(display_);
  if (!image) return out;
  out.width = image->width;
  out.height = image->height;
  out.pixels.resize(static_cast<size_t>(out.width) * out.height);
  for (size_t i = 0; i < out.pixels.size(); ++i) {
    // Premultiplied ARGB in a long each.
    const auto argb = static_cast<uint32_t>(image->pixels[i]);
    const uint32_t a = argb >> 24;
    uint32_t px = 0;
    // Premultiplied over white adds 255 - a to each channel: a = 0, c = 0 gives 255 (white); a =
    // 255, c = 0x40 stays 0x40; a = 128, c = 64 gives 191.
    for (int shift : {16, 8, 0}) px |= std::min<uint32_t>(255, ((argb >> shift) & 0xFF) + (255 - a)) << shift;
    out.pixels[i] = px;
  }
  XFree(image);
  return out;
}

plat::display::PixelImage XDisplay::Grab(int x, int y, int width, int height) {
  plat::display::PixelImage out;
  out.width = width;
  out.height = height;
  out.pixels.assign(static_cast<size_t>(width) * height, 0);
  // The part of the rectangle on the root.
  const int screen = DefaultScreen(display_);
  // Clipped to the screen. Example: x = -10, width 100 gives left 0 and w 90, copied at column
  // left - x = 10 of out, so columns 0 to 9 stay black.
  const int left = std::max(x, 0), top = std::max(y, 0);
  const int right = std::min(x + width, DisplayWidth(display_, screen));
  const int bottom = std::min(y + height, DisplayHeight(display_, screen));
  if (right <= left || bottom <= top) return out;
  const int w = right - left, h = bottom - top;
  const Window root = DefaultRootWindow(display_);

  // A new size drops the old segment and builds a new one.
  if (shared_ && (!shared_->image || shared_->image->width != w || shared_->image->height != h)) {
    shared_->Drop(display_);
    XShmSegmentInfo& s = shared_->segment;
    XImage* image = XShmCreateImage(display_, DefaultVisual(display_, screen), static_cast<unsigned>(DefaultDepth(display_, screen)),
                                    ZPixmap, nullptr, &s, static_cast<unsigned>(w), static_cast<unsigned>(h));
    s.shmid = image ? shmget(IPC_PRIVATE, static_cast<size_t>(image->bytes_per_line) * h, IPC_CREAT | 0600) : -1;
    s.shmaddr = s.shmid >= 0 ? static_cast<char*>(shmat(s.shmid, nullptr, 0)) : reinterpret_cast<char*>(-1);
    if (s.shmaddr != reinterpret_cast<char*>(-1)) {
      image->data = s.shmaddr;
      s.readOnly = False;
      XShmAttach(display_, &s);
      // Waits until the server has attached before the segment is marked for removal below.
      XSync(display_, False);
      shared_->image = image;
    } else if (image) {
      XDestroyImage(image);
    }
    // Gone once both sides let go of it, however this process ends.
    if (s.shmid >= 0) shmctl(s.shmid, IPC_RMID, nullptr);
    // Any failed step leaves image null, so the socket path is used for the rest of the
    // connection.
    if (!shared_->image) shared_.reset();
  }
  if (shared_) {
    // Fills the whole shared image, w x h, from (left, top) of the root.
    if (XShmGetImage(display_, root, shared_->image, left, top, AllPlanes)) {
      CopyInto(shared_->image, out, left - x, top - y);
      return out;
    }
    // The server would not share (a remote one): the socket from now on.
    shared_->Drop(display_);
    shared_.reset();
  }
  XImage* image = XGetImage(display_, root, left, top, static_cast<unsigned>(w), static_cast<unsigned>(h), AllPlanes, ZPixmap);
  if (!image) return out;
  CopyInto(image, out, left - x, top - y);
  XDestroyImage(image);
  return out;
}

void XDisplay::MoveTo(int x, int y) {
  // Screen -1 moves the pointer on the screen it is already on.
  XTestFakeMotionEvent(display_, -1, x, y, CurrentTime);
  XFlush(display_);
}

void XDisplay::Button(int button, bool down) {
  XTestFakeButtonEvent(display_, static_cast<unsigned>(button), down, CurrentTime);
  XFlush(display_);
}

// Shift is set only when the symbol is missing from level 0 but present on level 1; a symbol on
// neither level is sent unshifted.
bool XDisplay::KeyCode(unsigned long keysym, unsigned* code, bool* shift) {
  const ::KeyCode kc = XKeysymToKeycode(display_, keysym);
  if (!kc) return false;
  *code = kc;
  // The level the symbol sits on: Shift for the second one.
  *shift = XkbKeycodeToKeysym(display_, kc, 0, 0) != keysym && XkbKeycodeToKeysym(display_, kc, 0, 1) == keysym;
  return true;
}

void XDisplay::Stroke(unsigned code, bool shift) {
  const ::KeyCode shiftCode = XKeysymToKeycode(display_, XK_Shift_L);
  // Shift is held around both the press and the release so the server reads the shifted level.
  if (shift) XTestFakeKeyEvent(display_, shiftCode, True, CurrentTime);
  XTestFakeKeyEvent(display_, code, True, CurrentTime);
  XTestFakeKeyEvent(display_, code, False, CurrentTime);
  if (shift) XTestFakeKeyEvent(display_, shiftCode, False, CurrentTime);
  XFlush(display_);
}

// Sends only the press or only the release, so a caller can hold one key while others are struck.
// False for an unknown name or a symbol with no key.
bool XDisplay::Key(const std::string& keysym, bool down) {
  const KeySym sym = XStringToKeysym(keysym.c_str());
  if (sym == NoSymbol) return false;
  const ::KeyCode kc = XKeysymToKeycode(display_, sym);
  if (!kc) return false;
  XTestFakeKeyEvent(display_, kc, down, CurrentTime);
  XFlush(display_);
  return true;
}

bool XDisplay::Type(const std::string& text) {
  for (char c : text) {
    KeySym sym = static_cast<unsigned char>(c);  // Latin-1 characters are their own key symbols
    // Newline and tab are mapped because their control codes are not key symbols.
    if (c == '\n') sym = XK_Return;
    if (c == '\t') sym = XK_Tab;
    unsigned code = 0;
    bool shift = false;
    // Stops at the first character with no key; the characters before it are already sent.
    if (!KeyCode(sym, &code, &shift)) return false;
    Stroke(code, shift);
  }
  return true;
}

void XDisplay::Sync() { XSync(display_, False); }

void XDisplay::Cover(int x, int y, int width, int height, uint32_t rgb) {
  Window root = DefaultRootWindow(display_);
  // Not destroyed here: it stays until this connection closes.
  Window w = XCreateSimpleWindow(display_, root, x, y, static_cast<unsigned>(width), static_cast<unsigned>(height), 0, 0, rgb);
  XStoreName(display_, w, "cover");
  XMapRaised(display_, w);
  XSync(display_, False);
}

void XDisplay::TakeFocusAndGo() {
  const Window w = XCreateSimpleWindow(display_, DefaultRootWindow(display_), 0, 0, 200, 100, 0, 0, 0x808080);
  XStoreName(display_, w, "other");
  // Waits until the window is mapped before focus is set on it.
  XMapRaised(display_, w);  // mapped at once: no window manager redirects it
  XSync(display_, False);
  // With RevertToNone, destroying the window leaves the focus on no window.
  XSetInputFocus(display_, w, RevertToNone, CurrentTime);
  XDestroyWindow(display_, w);
  XSync(display_, False);
}

std::string XDisplay::FocusTitle() {
  Window focus = 0;
  int revert = 0;
  XGetInputFocus(display_, &focus, &revert);
  // The focus may rest on a window inside the top-level one: its ancestors are asked too.
  for (Window w = focus; w && w != PointerRoot && w != DefaultRootWindow(display_);) {
    char* name = nullptr;
    if (XFetchName(display_, w, &name) && name) {
      std::string title = name;
      XFree(name);
      return title;
    }
    Window root = 0, parent = 0, *children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(display_, w, &root, &parent, &children, &count)) break;
    // Only the parent is needed, so the child list is freed at each step.
    if (children) XFree(children);
    w = parent;
  }
  return "";
}

}  // namespace acceptance

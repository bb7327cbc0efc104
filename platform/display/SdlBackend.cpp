// The sdl back end: one desktop window showing the screen 1:1. A thread of its own
// owns everything SDL (init, window, its surface, event pump), so whichever thread
// runs the program's message loop never blocks in SDL, and input reaches it
// through the screen's input queue and listener. That thread is the only one that talks
// to the X server through Xlib: the others wake it through a descriptor of its own, so a
// display that goes away is met there and nowhere else.
#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <dlfcn.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <future>
#include <mutex>
#include <string>
#include <thread>

#include "Faults.h"
#include "display/Backend.h"
#include "display/DisplayLoss.h"
#include "display/Screen.h"
#include "display/XDesktop.h"

namespace plat::display {
namespace {

// SDL can wake a thread that waits in it by sending the window a client message on an X
// connection of its own. One sent just as the window goes (the program ending) reaches the
// server after it and fails with BadWindow: harmless, but Xlib's default handler ends the
// process for any error. Such a late wake-up is let pass; every other error goes to the
// handler there was.
// Xlib is loaded as SDL loads it, at run time; SDL keeps the handler it finds at its start.
using SetErrorHandlerFn = XErrorHandler (*)(XErrorHandler);
using SetIOErrorHandlerFn = XIOErrorHandler (*)(XIOErrorHandler);
constexpr unsigned char kSendEventRequest = 25;  // X_SendEvent (its header clashes with BOOL)
XErrorHandler g_previousHandler = nullptr;

int LetLateWakeUpsPass(Display* display, XErrorEvent* error) {
  if (error->error_code == BadWindow && error->request_code == kSendEventRequest) return 0;
  return g_previousHandler ? g_previousHandler(display, error) : 0;
}

// Told on the thread that meets the loss, the back end's own.
thread_local std::function<void()> t_onLoss;

// A broken connection to the server (it ended, or the link to it broke). Xlib ends the
// process when this returns, from whichever thread met it while the others still run. The
// loss goes to the program's close instead, and this thread, whose connection is gone and
// which is the only one to use it, waits here, touching X no more, until the program ends.
[[noreturn]] int OnConnectionLost(Display* display) {
  if (t_onLoss) t_onLoss();
  const char* name = DisplayString(display);
  DisplayLoss::Report(name ? name : "");
  for (;;) pause();
}

template <class Fn>
Fn XlibFunction(void* xlib, const char* name) {
  Fn fn = nullptr;
  if (void* symbol = dlsym(xlib, name)) std::memcpy(&fn, &symbol, sizeof fn);
  return fn;
}

void InstallXErrorHandlers() {
  static std::once_flag once;
  std::call_once(once, [] {
    void* xlib = dlopen("libX11.so.6", RTLD_LAZY | RTLD_GLOBAL);
    if (!xlib) return;  // no X: SDL will not use it either
    if (auto set = XlibFunction<SetErrorHandlerFn>(xlib, "XSetErrorHandler"))
      g_previousHandler = set(&LetLateWakeUpsPass);
    if (auto set = XlibFunction<SetIOErrorHandlerFn>(xlib, "XSetIOErrorHandler")) set(&OnConnectionLost);
  });
}

uint32_t ButtonFlag(uint8_t b) {
  switch (b) {
    case SDL_BUTTON_LEFT: return InputEvent::LButton;
    case SDL_BUTTON_RIGHT: return InputEvent::RButton;
    case SDL_BUTTON_MIDDLE: return InputEvent::MButton;
    default: return 0;
  }
}

uint32_t HeldFlags() {
  uint32_t mouse = SDL_GetMouseState(nullptr, nullptr);
  SDL_Keymod mod = SDL_GetModState();
  uint32_t f = 0;
  if (mouse & SDL_BUTTON_LMASK) f |= InputEvent::LButton;
  if (mouse & SDL_BUTTON_RMASK) f |= InputEvent::RButton;
  if (mouse & SDL_BUTTON_MMASK) f |= InputEvent::MButton;
  if (mod & KMOD_SHIFT) f |= InputEvent::Shift;
  if (mod & KMOD_CTRL) f |= InputEvent::Control;
  return f;
}

class SdlBackend final : public Backend {
 public:
  explicit SdlBackend(Screen& screen) : screen_(screen), wake_(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {}

  ~SdlBackend() override {
    if (thread_.joinable()) {
      {
        std::lock_guard lock(mutex_);
        stop_ = true;
      }
      Wake();
      EndThread();
    }
    if (wake_ >= 0) close(wake_);
  }

  // Opens the window on the thread; false, with SDL's reason in `why`, when it cannot.
  bool Start(std::string& why) {
    if (wake_ < 0) {
      why = std::string("no descriptor to wake the window's thread (") + std::strerror(errno) + ")";
      return false;
    }
    std::promise<bool> started;
    auto result = started.get_future();
    starting_ = &started;
    thread_ = std::thread([this] { Run(); });
    if (result.get()) return true;
    EndThread();
    std::lock_guard lock(mutex_);
    why = lost_ ? "the connection broke as the window opened" : refusal_;
    return false;
  }

  const char* Name() const override { return "sdl"; }
  std::string Where() const override {
    const char* display = std::getenv("DISPLAY");
    return std::string("the X display ") + (display ? display : "");
  }
  uint32_t DesktopWindow() const override { return xwindow_; }

  // Waits (briefly) until the window shows the frame, so a screenshot or a test
  // that follows sees what was presented.
  void Present(const RECT& dirty) override {
    std::unique_lock lock(mutex_);
    pending_ = pendingEmpty_ ? dirty : RECT{std::min(pending_.left, dirty.left), std::min(pending_.top, dirty.top),
                                            std::max(pending_.right, dirty.right),
                                            std::max(pending_.bottom, dirty.bottom)};
    pendingEmpty_ = false;
    uint64_t want = ++requested_;
    lock.unlock();
    Wake();
    lock.lock();
    shown_.wait_for(lock, std::chrono::seconds(1), [&] { return presented_ >= want || stop_ || lost_; });
  }

  // The window's thread puts it on the window; it waits for nothing there, so the shape
  // changes even while the program's threads are busy.
  void SetCursor(std::shared_ptr<const CursorImage> cursor) override {
    {
      std::lock_guard lock(mutex_);
      cursor_ = std::move(cursor);
      cursorChanged_ = true;
    }
    Wake();
  }

  bool ReadShown(std::vector<Pixel>& out) override {
    std::unique_lock lock(mutex_);
    readBack_ = true;
    lock.unlock();
    Wake();
    lock.lock();
    if (!shown_.wait_for(lock, std::chrono::seconds(2), [&] { return !readBack_ || stop_ || lost_; })) return false;
    if (readPixels_.empty()) return false;
    out = std::move(readPixels_);
    readPixels_.clear();
    return true;
  }

 private:
  // Without a word to X: SDL would wake a thread waiting in it through the server.
  void Wake() {
    const uint64_t one = 1;
    [[maybe_unused]] const ssize_t n = ::write(wake_, &one, sizeof one);
  }

  // Joins the thread once it is done with SDL. One that met the loss of the display waits
  // there for the process's end, and is left to it.
  void EndThread() {
    std::unique_lock lock(mutex_);
    shown_.wait(lock, [&] { return finished_ || lost_; });
    const bool done = finished_;
    lock.unlock();
    if (done)
      thread_.join();
    else
      thread_.detach();
  }

  // Told by Xlib's handler on this back end's thread: the waits end, and so does a start.
  void Lost() {
    std::lock_guard lock(mutex_);
    lost_ = true;
    if (starting_) starting_->set_value(false);
    starting_ = nullptr;
    shown_.notify_all();
  }

  void Started(bool ok, const char* why = "") {
    std::lock_guard lock(mutex_);
    refusal_ = why;
    if (starting_) starting_->set_value(ok);
    starting_ = nullptr;
  }

  void Finished() {
    std::lock_guard lock(mutex_);
    finished_ = true;
    shown_.notify_all();
  }

  void Run() {
    t_onLoss = [this] { Lost(); };
    // The program's own handlers (Ctrl+C and the like) stay in charge.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // The surface is the X server's own image, not a texture drawn by (software) GL.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    // X and nothing else, whatever SDL_VIDEODRIVER says: the window is shared with the
    // other processes on the X display, and a driver without a screen would show nothing.
    SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "x11", SDL_HINT_OVERRIDE);
    InstallXErrorHandlers();
    const int w = screen_.Width(), h = screen_.Height();
    SDL_Window* window = nullptr;
    // Where a test holds the start to take the X server away under it.
    plat::faults::Pass("display.SdlStart");
    // The window's own surface, not a renderer: a present puts only the changed rectangle
    // on the window, where a renderer (software GL on a plain X server) would draw the whole
    // screen again for every live frame. It shows with the first picture: a program that ends
    // before it draws (a second copy that hands over to the first) shows none.
    if (SDL_Init(SDL_INIT_VIDEO) == 0)
      window = SDL_CreateWindow("Lumora", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, SDL_WINDOW_HIDDEN);
    if (!window || !SDL_GetWindowSurface(window)) {
      const std::string why = SDL_GetError();
      if (window) SDL_DestroyWindow(window);
      SDL_Quit();
      Started(false, why.c_str());
      Finished();
      return;
    }
    // Other processes on the display find this one's windows through its X window and
    // send their requests to it as client messages.
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    pollfd waits[2] = {{-1, POLLIN, 0}, {wake_, POLLIN, 0}};
    if (SDL_GetWindowWMInfo(window, &info) && info.subsystem == SDL_SYSWM_X11) {
      waits[0].fd = ConnectionNumber(info.info.x11.display);
      if (XDesktop* desktop = XDesktop::Get()) {
        xwindow_ = static_cast<uint32_t>(info.info.x11.window);
        requestAtom_ = desktop->RequestAtom();
        SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
      }
    }
    Started(true);

    bool shown = false;
    for (;;) {
      // Takes all the server has sent, so the wait below starts with nothing unread in Xlib.
      SDL_Event ev;
      while (SDL_PollEvent(&ev)) Translate(ev, window);
      std::unique_lock lock(mutex_);
      if (stop_) break;
      if (!pendingEmpty_) {
        RECT r = pending_;
        pendingEmpty_ = true;
        uint64_t done = requested_;
        lock.unlock();
        if (!shown) {
          SDL_ShowWindow(window);  // done once the server has mapped it
          shown = true;
          r = RECT{0, 0, w, h};
        }
        Show(window, r);
        lock.lock();
        presented_ = done;
        shown_.notify_all();
        continue;
      }
      if (cursorChanged_) {
        cursorChanged_ = false;
        auto cursor = cursor_;
        lock.unlock();
        ShowCursor(cursor.get());
        continue;
      }
      if (readBack_) {
        lock.unlock();
        std::vector<Pixel> pixels;
        ReadBack(window, pixels);
        lock.lock();
        readPixels_ = std::move(pixels);
        readBack_ = false;
        shown_.notify_all();
        continue;
      }
      lock.unlock();
      // Until the server sends something or another thread has work; now and then all the
      // same, for what SDL looks after by itself.
      if (::poll(waits, 2, 100) > 0 && (waits[1].revents & POLLIN)) {
        uint64_t count;
        [[maybe_unused]] const ssize_t n = ::read(wake_, &count, sizeof count);
      }
    }
    ShowCursor(nullptr);
    SDL_DestroyWindow(window);
    SDL_Quit();
    Finished();
  }

  // The pointer's shape over the window (null: the desktop's own); the one it replaces goes.
  void ShowCursor(const CursorImage* image) {
    SDL_Cursor* made = nullptr;
    if (image && image->width > 0 && image->height > 0 &&
        image->argb.size() == static_cast<size_t>(image->width) * image->height) {
      // SDL copies the pixels into the cursor it makes.
      SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
          const_cast<uint32_t*>(image->argb.data()), image->width, image->height, 32, image->width * 4,
          SDL_PIXELFORMAT_ARGB8888);
      if (surface) {
        made = SDL_CreateColorCursor(surface, image->hotX, image->hotY);
        SDL_FreeSurface(surface);
      }
    }
    SDL_SetCursor(made ? made : SDL_GetDefaultCursor());
    if (sdlCursor_) SDL_FreeCursor(sdlCursor_);
    sdlCursor_ = made;
  }

  // Copies the screen's rectangle `r` to the window's surface and puts it on the window.
  void Show(SDL_Window* window, RECT r) {
    SDL_Surface* surface = SDL_GetWindowSurface(window);  // a size change makes a new one
    if (!surface) return;
    r.left = std::max<LONG>(r.left, 0), r.top = std::max<LONG>(r.top, 0);
    r.right = std::min<LONG>(r.right, std::min(surface->w, screen_.Width()));
    r.bottom = std::min<LONG>(r.bottom, std::min(surface->h, screen_.Height()));
    if (r.right <= r.left || r.bottom <= r.top) return;
    const SDL_Rect rect{r.left, r.top, r.right - r.left, r.bottom - r.top};
    {
      auto access = screen_.LockHanded();
      if (SDL_MUSTLOCK(surface)) SDL_LockSurface(surface);
      auto* to = static_cast<uint8_t*>(surface->pixels) + size_t(rect.y) * surface->pitch +
                 size_t(rect.x) * surface->format->BytesPerPixel;
      SDL_ConvertPixels(rect.w, rect.h, SDL_PIXELFORMAT_RGB888, access.Row(r.top) + r.left, access.Width() * 4,
                        surface->format->format, to, surface->pitch);
      if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
    }
    SDL_UpdateWindowSurfaceRects(window, &rect, 1);
  }

  // What the window shows, as 0x00RRGGBB pixels of the screen's size.
  void ReadBack(SDL_Window* window, std::vector<Pixel>& out) {
    SDL_Surface* surface = SDL_GetWindowSurface(window);
    const int w = screen_.Width(), h = screen_.Height();
    if (!surface || surface->w < w || surface->h < h) return;
    out.assign(static_cast<size_t>(w) * h, 0);
    if (SDL_MUSTLOCK(surface)) SDL_LockSurface(surface);
    const int failed = SDL_ConvertPixels(w, h, surface->format->format, surface->pixels, surface->pitch,
                                         SDL_PIXELFORMAT_RGB888, out.data(), w * 4);
    if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
    if (failed != 0) out.clear();
    for (Pixel& p : out) p &= 0x00FFFFFF;
  }

  void Translate(const SDL_Event& ev, SDL_Window* window) {
    InputEvent in;
    switch (ev.type) {
      case SDL_QUIT:
        in.kind = InputEvent::Kind::Quit;
        break;
      case SDL_WINDOWEVENT:
        if (ev.window.event == SDL_WINDOWEVENT_EXPOSED) Show(window, RECT{0, 0, screen_.Width(), screen_.Height()});
        return;
      case SDL_MOUSEMOTION:
        in.kind = InputEvent::Kind::MouseMove;
        in.x = ev.motion.x;
        in.y = ev.motion.y;
        break;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP:
        in.kind = ev.type == SDL_MOUSEBUTTONDOWN ? InputEvent::Kind::MouseDown : InputEvent::Kind::MouseUp;
        in.x = ev.button.x;
        in.y = ev.button.y;
        in.button = ButtonFlag(ev.button.button);
        in.clicks = ev.button.clicks;
        if (!in.button) return;
        // On a display without a window manager nobody else gives the window the keys back
        // once another client's window has taken them and gone.
        if (ev.type == SDL_MOUSEBUTTONDOWN && xwindow_)
          if (XDesktop* desktop = XDesktop::Get()) desktop->TakeFocusOnClick(xwindow_);
        break;
      case SDL_MOUSEWHEEL: {
        in.kind = InputEvent::Kind::MouseWheel;
        SDL_GetMouseState(&in.x, &in.y);
        in.wheel = ev.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -ev.wheel.y : ev.wheel.y;
        break;
      }
      case SDL_KEYDOWN:
      case SDL_KEYUP:
        in.kind = ev.type == SDL_KEYDOWN ? InputEvent::Kind::KeyDown : InputEvent::Kind::KeyUp;
        in.key = ev.key.keysym.sym;
        in.alt = (ev.key.keysym.mod & KMOD_ALT) != 0;
        in.repeat = ev.key.repeat != 0;
        break;
      case SDL_TEXTINPUT:
        in.kind = InputEvent::Kind::Text;
        in.text = ev.text.text;
        break;
      case SDL_SYSWMEVENT: {
        const SDL_SysWMmsg* msg = ev.syswm.msg;
        if (!msg || msg->subsystem != SDL_SYSWM_X11 || !requestAtom_) return;
        const XEvent& x = msg->msg.x11.event;
        if (x.type != ClientMessage || x.xclient.window != xwindow_ || x.xclient.message_type != requestAtom_ ||
            x.xclient.format != 32)
          return;
        in.kind = InputEvent::Kind::WindowRequest;
        in.request = static_cast<uint32_t>(x.xclient.data.l[0]);
        in.hwnd = static_cast<uint32_t>(x.xclient.data.l[1]);
        in.arg = static_cast<uint32_t>(x.xclient.data.l[2]);
        screen_.PostInput(std::move(in));
        return;
      }
      default:
        return;
    }
    in.state = HeldFlags();
    screen_.PostInput(std::move(in));
  }

  Screen& screen_;
  const int wake_;  // an eventfd: the other threads' work for this one
  std::thread thread_;
  std::mutex mutex_;
  std::condition_variable shown_;
  std::promise<bool>* starting_ = nullptr;  // until the window is open (or cannot be)
  std::string refusal_;                     // why it could not be opened
  bool stop_ = false;
  bool finished_ = false;  // the thread is done with SDL
  bool lost_ = false;      // the display went away: the thread waits for the process's end
  RECT pending_{0, 0, 0, 0};
  bool pendingEmpty_ = true;
  uint64_t requested_ = 0, presented_ = 0;
  bool readBack_ = false;
  std::vector<Pixel> readPixels_;
  std::shared_ptr<const CursorImage> cursor_;  // the shape to show next
  bool cursorChanged_ = false;
  SDL_Cursor* sdlCursor_ = nullptr;  // the shape shown, used on the window's thread only
  uint32_t xwindow_ = 0;      // set before Start returns, read only after
  uint32_t requestAtom_ = 0;  // used on the SDL thread only
};

}  // namespace

namespace {

// Why the X server at `display` lets no client in: nobody answers there (`again`: since it
// was last asked), or it refused, with its reason; "" when it lets one in.
std::string Refusal(const std::string& display, const char* again = "") {
  std::string refusal;
  if (XDesktop::Open(display, &refusal)) return {};
  if (refusal.empty()) return "no X server answers at DISPLAY=" + display + again;
  return "the X server at DISPLAY=" + display + " refused the connection (" + refusal + ")";
}

}  // namespace

std::unique_ptr<Backend> MakeSdlBackend(Screen& screen, std::string& why) {
  // A real X display or none: SDL would put the window where nobody sees it.
  const char* display = std::getenv("DISPLAY");
  if (!display || !*display) {
    why = "DISPLAY is not set, so there is no X display to show them on";
    return nullptr;
  }
  // Asked first through a connection of its own: SDL gives no reason of the server's.
  why = Refusal(display);
  if (!why.empty()) return nullptr;
  auto backend = std::make_unique<SdlBackend>(screen);
  std::string sdl;
  if (backend->Start(sdl)) return backend;
  // The server may have gone, or turned the program away, since it was asked.
  why = Refusal(display, " any more");
  if (why.empty()) why = "SDL cannot open a window on DISPLAY=" + std::string(display);
  why += " (SDL: " + sdl + ")";
  return nullptr;
}

}  // namespace plat::display

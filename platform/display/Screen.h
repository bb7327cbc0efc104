// The one virtual screen all top-level windows are composed onto. Pixels are
// 32-bit BGRX (0x00RRGGBB in a native word), rows top-down. Any thread may draw;
// access goes through a lock, and what was drawn is recorded as a dirty
// rectangle until Present() hands it to the back end. A message loop presents as it
// runs out of messages; once the windows use the screen, what waits longer (a thread busy
// without returning to its loop) a thread of the screen's own hands on a moment after it
// was drawn, never while a paint is under way.
#pragma once
#include <sys/types.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "WinTypes.h"
#include "display/CursorImage.h"
#include "display/InputEvent.h"

namespace plat::display {

using Pixel = uint32_t;
class Backend;

class Screen {
 public:
  static constexpr int kDefaultWidth = 1280;
  static constexpr int kDefaultHeight = 1024;
  // How long drawn pixels wait for a message loop's present before the screen's own thread
  // hands them on, counted from when they were drawn and from the last message a loop took:
  // longer than a loop that runs takes to present, short enough to be seen at once. A loop
  // that takes message after message holds them back kLongestWait at the most.
  static constexpr std::chrono::milliseconds kPresentDelay{50};
  static constexpr std::chrono::milliseconds kLongestWait{500};

  // The process's screen, made on first use from the settings SCREEN ("1280x1024")
  // and DISPLAY (BackendSetting). A process whose screen cannot be shown ends there, as an
  // X client that cannot open its display does: why on stderr, status 1.
  static Screen& Get();
  // Makes the process's screen now: a program does so before anything else, so that one
  // that cannot show its windows ends having done nothing. False, with why on stderr, when
  // it cannot be shown.
  static bool Open();
  // A new screen made from those settings.
  static std::unique_ptr<Screen> FromSettings();

  // A screen of its own, shown by the named back end ("headless" or "sdl"). One that back
  // end cannot show (an unknown name, no X display, a server that refuses or has gone)
  // keeps its pixels in memory only, and Failure() says why. The pixels start black.
  Screen(int width, int height, const std::string& backendName = "headless");
  ~Screen();
  Screen(const Screen&) = delete;
  Screen& operator=(const Screen&) = delete;

  int Width() const { return width_; }
  int Height() const { return height_; }
  const char* BackendName() const;
  // Why the back end cannot show the screen, naming DISPLAY and the X library's reason
  // where it gave one; empty when it shows it.
  const std::string& Failure() const { return failure_; }
  // Where the screen is shown, for a message: "the X display :0".
  std::string Where() const;

  // Exclusive access to the pixels while it lives.
  class Access {
   public:
    Pixel* Row(int y) { return screen_->pixels_.data() + static_cast<size_t>(y) * screen_->width_; }
    int Width() const { return screen_->width_; }
    int Height() const { return screen_->height_; }
    // Records a drawn area (clipped to the screen) for the next Present().
    void MarkDirty(const RECT& r);

   private:
    friend class Screen;
    explicit Access(Screen& s) : lock_(s.mutex_), screen_(&s) {}
    std::unique_lock<std::mutex> lock_;
    Screen* screen_;
  };
  Access Lock() { return Access(*this); }

  // The pixels last handed to the back end, as they were when handed: the back end shows
  // these, never the screen's own, on which a thread may have begun to paint since. Read
  // access while it lives.
  class Handed {
   public:
    const Pixel* Row(int y) const {
      return screen_->handed_.data() + static_cast<size_t>(y) * screen_->width_;
    }
    int Width() const { return screen_->width_; }
    int Height() const { return screen_->height_; }

   private:
    friend class Screen;
    explicit Handed(Screen& s) : lock_(s.handedMutex_), screen_(&s) {}
    std::unique_lock<std::mutex> lock_;
    Screen* screen_;
  };
  Handed LockHanded() { return Handed(*this); }

  // Hands what changed since the last call to the back end, as it is now. Call it without
  // an Access alive.
  void Present();
  // From now on, what was drawn and waits kPresentDelay for a Present is handed on by a
  // thread of the screen's own. Once is enough.
  void StartPresenting();
  // A message loop has taken a message: it presents when it runs out of them, so the
  // screen's own thread leaves its pictures to it for a while.
  void LoopTookMessage();
  // A paint is under way, from the erase of its background to the last of the children it
  // painted over: the screen's own thread hands nothing on until it has ended. Paired.
  void PaintBegins();
  void PaintEnds();
  // The area drawn since the last Present() (empty when nothing was).
  RECT Dirty() const;
  // The whole picture as the back end shows it, read back from the window (headless: what
  // it was handed; black where it was handed nothing).
  bool ReadShown(std::vector<Pixel>& out);
  // The pointer's shape over the screen from now on (null: the desktop's own), handed to the
  // back end at once; and the shape last handed.
  void SetCursor(std::shared_ptr<const CursorImage> cursor);
  std::shared_ptr<const CursorImage> Cursor() const;
  // The X window that shows the screen (0 for headless): the other processes on the display
  // find this process's windows through it.
  uint32_t DesktopWindow() const;

  // A copy of `r` clipped to the screen; `out` gets its size (empty when nothing is left).
  std::vector<Pixel> Copy(const RECT& r, RECT* out) const;

  // Input from the back end, in arrival order. The listener is called (on the back
  // end's thread) after each event is queued, so a message loop can wake up.
  void PostInput(InputEvent ev);
  bool PopInput(InputEvent& ev);
  // True while input waits to be popped: a loop that is about to sleep looks here under
  // its own lock, since the listener may have run just before it went to sleep.
  bool HasInput();
  // True while the desktop's close waits among the input: work that holds the window's
  // thread and pops nothing meanwhile gives way to it.
  bool QuitWaiting();
  void SetInputListener(std::function<void()> listener);

 private:
  // The screen's own presenting thread.
  void PresentLate();
  // Takes the dirty rectangle and copies its pixels to those handed on; mutex_ held.
  RECT TakeDirty();

  int width_, height_;
  mutable std::mutex mutex_;
  std::vector<Pixel> pixels_;
  std::mutex handedMutex_;  // taken inside mutex_, never around it
  std::vector<Pixel> handed_;
  RECT dirty_{0, 0, 0, 0};
  std::chrono::steady_clock::time_point dirtySince_;  // when dirty_ last stopped being empty
  std::atomic<std::chrono::steady_clock::rep> loopTook_{0};  // when a loop last took a message
  std::condition_variable drawn_;                     // dirty_ stopped being empty, painting_ ended, or stopping_
  int painting_ = 0;                                  // paints under way
  bool awaitingPaint_ = false;                        // the presenter waits for them to end
  bool stopping_ = false;
  std::thread presenter_;
  pid_t presenterPid_ = 0;  // a forked copy of the process has no presenter to end
  mutable std::mutex cursorMutex_;
  std::shared_ptr<const CursorImage> cursor_;
  std::mutex inputMutex_;
  std::deque<InputEvent> input_;
  std::function<void()> listener_;
  std::string failure_;
  std::unique_ptr<Backend> backend_;
};

// The back end the settings name (LUMORA_DISPLAY): "sdl", a window on the X display,
// unless another is named.
std::string BackendSetting();

// Parses "WIDTHxHEIGHT"; false when malformed or out of range.
bool ParseScreenSize(const std::string& text, int& width, int& height);

}  // namespace plat::display

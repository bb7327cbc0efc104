#include "display/Screen.h"

#include <pthread.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "Config.h"
#include "display/Backend.h"

namespace plat::display {
namespace {

bool IsEmpty(const RECT& r) { return r.right <= r.left || r.bottom <= r.top; }

RECT Clip(const RECT& r, int w, int h) {
  RECT c{std::max<LONG>(r.left, 0), std::max<LONG>(r.top, 0), std::min<LONG>(r.right, w),
         std::min<LONG>(r.bottom, h)};
  if (IsEmpty(c)) c = RECT{0, 0, 0, 0};
  return c;
}

RECT Union(const RECT& a, const RECT& b) {
  if (IsEmpty(a)) return b;
  if (IsEmpty(b)) return a;
  return RECT{std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
              std::max(a.bottom, b.bottom)};
}

}  // namespace

bool ParseScreenSize(const std::string& text, int& width, int& height) {
  int w = 0, h = 0, used = 0;
  if (std::sscanf(text.c_str(), "%dx%d%n", &w, &h, &used) != 2 || used != static_cast<int>(text.size()))
    return false;
  // Window coordinates are 16-bit in mouse messages; keep well inside that.
  if (w < 64 || h < 64 || w > 16384 || h > 16384) return false;
  width = w;
  height = h;
  return true;
}

std::unique_ptr<Screen> Screen::FromSettings() {
  int w = kDefaultWidth, h = kDefaultHeight;
  if (auto size = config::Find("SCREEN"); size && !size->empty() && !ParseScreenSize(*size, w, h))
    std::fprintf(stderr, "lumora: LUMORA_SCREEN=\"%s\" is not WIDTHxHEIGHT; using %dx%d\n", size->c_str(), w, h);
  return std::make_unique<Screen>(w, h, BackendSetting());
}

namespace {

// The process's screen, made once; one that cannot be shown has said so.
Screen& ProcessScreen() {
  static std::unique_ptr<Screen> screen = [] {
    auto made = Screen::FromSettings();
    if (!made->Failure().empty()) {
      std::fprintf(stderr, "%s: cannot show its windows: %s\n", program_invocation_short_name, made->Failure().c_str());
      std::fflush(stderr);
    }
    return made;
  }();
  return *screen;
}

}  // namespace

bool Screen::Open() { return ProcessScreen().Failure().empty(); }

Screen& Screen::Get() {
  Screen& screen = ProcessScreen();
  // Nothing this process draws could be seen. The destructors of the statics are not run:
  // the caller may hold a lock one of them takes.
  if (!screen.Failure().empty()) std::_Exit(1);
  return screen;
}

std::string BackendSetting() { return config::Get("DISPLAY", "sdl"); }

Screen::Screen(int width, int height, const std::string& backendName)
    : width_(std::max(width, 1)), height_(std::max(height, 1)),
      pixels_(static_cast<size_t>(width_) * height_, 0), handed_(pixels_.size(), 0) {
  if (backendName == "sdl")
    backend_ = MakeSdlBackend(*this, failure_);
  else if (backendName == "headless")
    backend_ = MakeHeadlessBackend(*this);
  else
    failure_ = "no display back end is called \"" + backendName + "\" (LUMORA_DISPLAY takes sdl or headless)";
  if (!backend_) backend_ = MakeHeadlessBackend(*this, "none");
}

void Screen::StartPresenting() {
  std::lock_guard lock(mutex_);
  if (presenter_.joinable() || stopping_) return;
  presenter_ = std::thread([this] { PresentLate(); });
  presenterPid_ = getpid();
}

Screen::~Screen() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  drawn_.notify_all();
  // In a forked copy of the process the thread was never there.
  if (presenter_.joinable()) {
    if (getpid() == presenterPid_)
      presenter_.join();
    else
      presenter_.detach();
  }
  // The back end may still read pixels or post input from its thread: stop it first.
  backend_.reset();
}

// Pixels drawn stay unshown until a message loop presents them, and a thread that works
// without returning to its loop would show nothing of what it draws meanwhile (a progress
// window, a closed menu). What has waited kPresentDelay since it was drawn, while no loop
// took a message, is handed on from here. A loop that runs presents well before, so its
// pictures are handed on whole as it finishes them, never half drawn (a drag's steps). A
// paint that takes longer is waited for: between its erase and its drawing, or before the
// children it painted over have painted, a pane would show as a flat face.
void Screen::PresentLate() {
  using Clock = std::chrono::steady_clock;
  // Named, so that what it costs can be told apart from the rest of the program.
  pthread_setname_np(pthread_self(), "present");
  std::unique_lock lock(mutex_);
  for (;;) {
    drawn_.wait(lock, [&] { return stopping_ || !IsEmpty(dirty_); });
    if (stopping_) return;
    const auto since = dirtySince_;
    for (;;) {
      const Clock::time_point loop{Clock::duration(loopTook_.load())};
      const auto due = std::min(since + kLongestWait, std::max(since, loop) + kPresentDelay);
      if (drawn_.wait_until(lock, due, [&] { return stopping_; })) return;
      // Presented meanwhile, perhaps drawn again since: that drawing has its own moment.
      if (IsEmpty(dirty_) || dirtySince_ != since) break;
      const Clock::time_point took{Clock::duration(loopTook_.load())};
      const auto now = Clock::now();
      if (now < since + kLongestWait && now < took + kPresentDelay) continue;  // a loop is at work
      if (painting_ > 0) {
        awaitingPaint_ = true;
        drawn_.wait(lock, [&] { return stopping_ || painting_ == 0; });
        awaitingPaint_ = false;
        if (stopping_) return;
        if (IsEmpty(dirty_) || dirtySince_ != since) break;  // presented meanwhile
      }
      const RECT dirty = TakeDirty();
      lock.unlock();
      backend_->Present(dirty);
      lock.lock();
      break;
    }
  }
}

void Screen::LoopTookMessage() {
  loopTook_.store(std::chrono::steady_clock::now().time_since_epoch().count(), std::memory_order_relaxed);
}

void Screen::PaintBegins() {
  std::lock_guard lock(mutex_);
  ++painting_;
}

void Screen::PaintEnds() {
  {
    std::lock_guard lock(mutex_);
    if (--painting_ > 0 || !awaitingPaint_) return;
  }
  drawn_.notify_all();
}

const char* Screen::BackendName() const { return backend_->Name(); }

std::string Screen::Where() const { return backend_->Where(); }

void Screen::Access::MarkDirty(const RECT& r) {
  const RECT added = Clip(r, screen_->width_, screen_->height_);
  if (IsEmpty(added)) return;
  if (IsEmpty(screen_->dirty_)) {
    screen_->dirtySince_ = std::chrono::steady_clock::now();
    screen_->drawn_.notify_one();
  }
  screen_->dirty_ = Union(screen_->dirty_, added);
}

RECT Screen::TakeDirty() {
  const RECT dirty = dirty_;
  dirty_ = RECT{0, 0, 0, 0};
  if (IsEmpty(dirty)) return dirty;
  std::lock_guard lock(handedMutex_);
  const size_t w = dirty.right - dirty.left;
  for (LONG y = dirty.top; y < dirty.bottom; ++y) {
    const size_t at = static_cast<size_t>(y) * width_ + dirty.left;
    std::memcpy(&handed_[at], &pixels_[at], w * sizeof(Pixel));
  }
  return dirty;
}

void Screen::Present() {
  RECT dirty;
  {
    std::lock_guard lock(mutex_);
    dirty = TakeDirty();
  }
  if (!IsEmpty(dirty)) backend_->Present(dirty);
}

RECT Screen::Dirty() const {
  std::lock_guard lock(mutex_);
  return dirty_;
}

bool Screen::ReadShown(std::vector<Pixel>& out) { return backend_->ReadShown(out); }

void Screen::SetCursor(std::shared_ptr<const CursorImage> cursor) {
  // Under the lock, so that two threads' shapes reach the back end in the order recorded.
  std::lock_guard lock(cursorMutex_);
  cursor_ = cursor;
  backend_->SetCursor(std::move(cursor));
}

std::shared_ptr<const CursorImage> Screen::Cursor() const {
  std::lock_guard lock(cursorMutex_);
  return cursor_;
}

uint32_t Screen::DesktopWindow() const { return backend_->DesktopWindow(); }

std::vector<Pixel> Screen::Copy(const RECT& r, RECT* out) const {
  RECT c = Clip(r, width_, height_);
  if (out) *out = c;
  std::vector<Pixel> result;
  if (IsEmpty(c)) return result;
  const size_t w = c.right - c.left;
  result.resize(w * (c.bottom - c.top));
  std::lock_guard lock(mutex_);
  for (LONG y = c.top; y < c.bottom; ++y)
    std::memcpy(&result[(y - c.top) * w], &pixels_[static_cast<size_t>(y) * width_ + c.left], w * sizeof(Pixel));
  return result;
}

void Screen::PostInput(InputEvent ev) {
  std::function<void()> listener;
  {
    std::lock_guard lock(inputMutex_);
    input_.push_back(std::move(ev));
    listener = listener_;
  }
  if (listener) listener();
}

bool Screen::PopInput(InputEvent& ev) {
  std::lock_guard lock(inputMutex_);
  if (input_.empty()) return false;
  ev = std::move(input_.front());
  input_.pop_front();
  return true;
}

bool Screen::HasInput() {
  std::lock_guard lock(inputMutex_);
  return !input_.empty();
}

bool Screen::QuitWaiting() {
  std::lock_guard lock(inputMutex_);
  return std::any_of(input_.begin(), input_.end(), [](const InputEvent& e) { return e.kind == InputEvent::Kind::Quit; });
}

void Screen::SetInputListener(std::function<void()> listener) {
  std::lock_guard lock(inputMutex_);
  listener_ = std::move(listener);
}

}  // namespace plat::display

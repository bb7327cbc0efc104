#include <algorithm>
#include <cstring>
#include <mutex>

#include "display/Backend.h"
#include "display/Screen.h"

namespace plat::display {
namespace {

// Shows the screen nowhere, but keeps what it was handed, as a window would show it: a test
// sees there what reached the back end, apart from what was only drawn.
class HeadlessBackend final : public Backend {
 public:
  HeadlessBackend(Screen& screen, const char* name) : screen_(screen), name_(name), keeps_(std::strcmp(name, "none") != 0) {}
  const char* Name() const override { return name_; }
  std::string Where() const override { return "the headless screen, which no other process shares"; }

  void Present(const RECT& dirty) override {
    if (!keeps_) return;
    std::lock_guard lock(mutex_);
    const int w = screen_.Width(), h = screen_.Height();
    if (shown_.empty()) shown_.assign(static_cast<size_t>(w) * h, 0);
    const LONG left = std::max<LONG>(dirty.left, 0), right = std::min<LONG>(dirty.right, w);
    const LONG top = std::max<LONG>(dirty.top, 0), bottom = std::min<LONG>(dirty.bottom, h);
    if (right <= left) return;
    auto access = screen_.Lock();
    for (LONG y = top; y < bottom; ++y)
      std::memcpy(&shown_[static_cast<size_t>(y) * w + left], access.Row(y) + left, (right - left) * sizeof(Pixel));
  }

  bool ReadShown(std::vector<uint32_t>& out) override {
    std::lock_guard lock(mutex_);
    if (!keeps_) return false;
    out = shown_;
    out.resize(static_cast<size_t>(screen_.Width()) * screen_.Height(), 0);
    return true;
  }

 private:
  Screen& screen_;
  const char* name_;
  const bool keeps_;
  std::mutex mutex_;
  std::vector<Pixel> shown_;  // made with the first present
};

}  // namespace

std::unique_ptr<Backend> MakeHeadlessBackend(Screen& screen, const char* name) {
  return std::make_unique<HeadlessBackend>(screen, name);
}

}  // namespace plat::display

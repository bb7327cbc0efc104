#include <cstring>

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

  // What it is handed stays with the screen (Screen::LockHanded), as the picture it shows.
  void Present(const RECT&) override {}

  bool ReadShown(std::vector<uint32_t>& out) override {
    if (!keeps_) return false;
    auto handed = screen_.LockHanded();
    const Pixel* first = handed.Row(0);
    out.assign(first, first + static_cast<size_t>(handed.Width()) * handed.Height());
    return true;
  }

 private:
  Screen& screen_;
  const char* name_;
  const bool keeps_;
};

}  // namespace

std::unique_ptr<Backend> MakeHeadlessBackend(Screen& screen, const char* name) {
  return std::make_unique<HeadlessBackend>(screen, name);
}

}  // namespace plat::display

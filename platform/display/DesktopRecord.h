// What a process tells the other processes on its X display about its top-level windows:
// their handles, whether they are shown, minimised or enabled, the pop-up each last had
// active, and their window properties. It travels as text in a property of the process's
// X window, where any client of the display can write: reading it trusts nothing.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace plat::display {

struct DesktopWindow {
  enum State : uint32_t { Visible = 1, Iconic = 2, Enabled = 4 };
  uint32_t hwnd = 0;   // the handle in its own process
  uint32_t state = 0;  // State bits
  uint32_t popup = 0;  // its last active pop-up (itself when none)
  std::vector<std::pair<std::string, uint64_t>> props;  // SetProp names and values
};

struct DesktopRecord {
  // Bounds a reader holds a record to.
  static constexpr size_t kMaxBytes = 64 * 1024;
  static constexpr size_t kMaxWindows = 256;
  static constexpr size_t kMaxProps = 64;

  uint32_t pid = 0;
  std::vector<DesktopWindow> windows;  // top first

  std::string Format() const;
  // nullopt for anything that is not a whole, well-formed record within the bounds.
  static std::optional<DesktopRecord> Parse(const std::string& text);
};

}  // namespace plat::display

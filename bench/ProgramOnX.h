// The real program, build/lumora, as its benchmarks run it: on a private X server with the sdl
// back end and the simulated camera, its drive C: and home in a scratch folder, watched from
// outside through the server and /proc.
#pragma once
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/types.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace bench {

namespace fs = std::filesystem;

inline constexpr unsigned long kDesktop = 0x008080;

// The program's user and system time so far, in seconds.
inline double ProgramCpuSeconds(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const size_t close = all.rfind(')');
  if (close == std::string::npos) return -1;
  std::vector<std::string> fields;
  size_t at = close + 2;
  while (at < all.size()) {
    const size_t space = all.find(' ', at);
    fields.push_back(all.substr(at, space - at));
    if (space == std::string::npos) break;
    at = space + 1;
  }
  // utime and stime are the 14th and 15th fields; the list starts at the 3rd.
  if (fields.size() < 13) return -1;
  return (std::stod(fields[11]) + std::stod(fields[12])) / double(sysconf(_SC_CLK_TCK));
}

// The processor time of the program's thread `tid` so far, in seconds, to the nanosecond.
inline double ThreadCpuSeconds(pid_t pid, pid_t tid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/task/" + std::to_string(tid) + "/schedstat");
  double nanos = -1;
  in >> nanos;
  return nanos < 0 ? -1 : nanos / 1e9;
}

class Screen {
 public:
  explicit Screen(const std::string& name) : display_(XOpenDisplay(name.c_str())) {
    // A window that goes while it is looked at (the start makes and drops some) is no failure.
    XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
  }
  ~Screen() {
    if (display_) XCloseDisplay(display_);
  }
  Screen(const Screen&) = delete;
  Screen& operator=(const Screen&) = delete;
  bool Open() const { return display_ != nullptr; }

  // Pixels of a rectangle of the root window, 0x00RRGGBB, row by row.
  std::vector<unsigned long> Read(int x, int y, int w, int h) {
    std::vector<unsigned long> out;
    XImage* image = XGetImage(display_, DefaultRootWindow(display_), x, y, unsigned(w), unsigned(h), AllPlanes, ZPixmap);
    if (!image) return out;
    out.reserve(size_t(w) * size_t(h));
    for (int j = 0; j < h; ++j)
      for (int i = 0; i < w; ++i) out.push_back(XGetPixel(image, i, j) & 0xFFFFFF);
    XDestroyImage(image);
    return out;
  }
  int Width() const { return DisplayWidth(display_, DefaultScreen(display_)); }
  int Height() const { return DisplayHeight(display_, DefaultScreen(display_)); }

  // The main window: the box of what is not desktop on the program's X window, once the
  // desktop lies around it; in root coordinates.
  std::optional<std::pair<int, int>> MainWindowOrigin() {
    const Window program = Named(DefaultRootWindow(display_), "Lumora");
    XWindowAttributes a{};
    if (!program || !XGetWindowAttributes(display_, program, &a) || a.map_state != IsViewable) return std::nullopt;
    int ox = 0, oy = 0;
    Window child = 0;
    XTranslateCoordinates(display_, program, DefaultRootWindow(display_), 0, 0, &ox, &oy, &child);
    const int w = a.width, h = a.height;
    const auto all = Read(ox, oy, w, h);
    if (all.size() != size_t(w) * size_t(h) || all.front() != kDesktop || all.back() != kDesktop) return std::nullopt;
    int left = w, top = h, right = 0, bottom = 0;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        if (all[size_t(y) * w + x] != kDesktop)
          left = std::min(left, x), top = std::min(top, y), right = std::max(right, x), bottom = std::max(bottom, y);
    if (right - left < 600 || bottom - top < 400) return std::nullopt;
    return std::make_pair(ox + left, oy + top);
  }

 private:
  Window Named(Window w, const char* title) {
    char* name = nullptr;
    if (XFetchName(display_, w, &name) && name) {
      const bool match = std::string(name) == title;
      XFree(name);
      if (match) return w;
    }
    Window root = 0, parent = 0, *children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(display_, w, &root, &parent, &children, &count)) return 0;
    Window found = 0;
    for (unsigned i = 0; i < count && !found; ++i) found = Named(children[i], title);
    if (children) XFree(children);
    return found;
  }

  Display* display_;
};

// Started with the stand-in's `settings` (LUMORA_<key>) besides its own.
inline pid_t StartProgram(const std::string& display, const std::string& scratch,
                          const std::map<std::string, std::string>& settings = {}) {
  const std::string program = fs::path(BENCH_BINARY_DIR) / "lumora";
  if (access(program.c_str(), X_OK) != 0) return -1;
  fs::create_directories(scratch + "/drive_c");
  fs::create_directories(scratch + "/home");
  const pid_t pid = fork();
  if (pid == 0) {
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    setenv("DISPLAY", display.c_str(), 1);
    setenv("SDL_VIDEODRIVER", "x11", 1);
    setenv("HOME", (scratch + "/home").c_str(), 1);
    setenv("XDG_DATA_HOME", (scratch + "/home/.local/share").c_str(), 1);
    setenv("XDG_CONFIG_HOME", (scratch + "/home/.config").c_str(), 1);
    setenv("LUMORA_DISPLAY", "sdl", 1);
    setenv("LUMORA_DRIVE_C", (scratch + "/drive_c").c_str(), 1);
    setenv("LUMORA_PRINT_CUPS", "0", 1);
    setenv("LUMORA_OPENER", "none", 1);
    for (const auto& [key, value] : settings) setenv(("LUMORA_" + key).c_str(), value.c_str(), 1);
    std::freopen("/dev/null", "w", stdout);
    std::freopen("/dev/null", "w", stderr);
    execl(program.c_str(), "lumora", static_cast<char*>(nullptr));
    _exit(127);
  }
  return pid;
}

}  // namespace bench

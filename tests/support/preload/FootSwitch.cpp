// A foot switch wired in from outside the program: a library loaded into it ahead of
// everything else (LD_PRELOAD), whose own thread, started as the library loads, watches the
// folder FOOT_SWITCH_FOLDER names and presses the board's trigger once for each file that
// appears there, held for as many milliseconds as the file's name begins with ("400-3").
// The program neither starts nor knows the thread; a scenario writes the files.
#include <sys/inotify.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

#include "board/BoardTestApi.h"

namespace {

void Watch(const std::string& folder) {
  const int fd = ::inotify_init1(IN_CLOEXEC);
  if (fd < 0 || ::inotify_add_watch(fd, folder.c_str(), IN_CLOSE_WRITE | IN_MOVED_TO) < 0) {
    std::fprintf(stderr, "foot switch: %s cannot be watched\n", folder.c_str());
    return;
  }
  alignas(inotify_event) char events[4096];
  for (;;) {
    const ssize_t got = ::read(fd, events, sizeof events);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return;
    for (const char* at = events; at < events + got;) {
      const auto* e = reinterpret_cast<const inotify_event*>(at);
      at += sizeof(inotify_event) + e->len;
      if (e->len == 0) continue;
      const long holdMs = std::strtol(e->name, nullptr, 10);
      if (holdMs <= 0) continue;
      plat::board::PulseTrigger(0, std::chrono::milliseconds(holdMs));
      std::fprintf(stderr, "foot switch: pressed, held %ld ms\n", holdMs);
    }
  }
}

// Started as the library loads, before the program's own start: the thread outlives
// everything (the process may end while it waits).
[[maybe_unused]] const bool g_started = [] {
  if (const char* folder = std::getenv("FOOT_SWITCH_FOLDER"); folder && *folder)
    std::thread(Watch, std::string(folder)).detach();
  return true;
}();

}  // namespace

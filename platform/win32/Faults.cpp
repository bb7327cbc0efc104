#include "Faults.h"

#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <mutex>
#include <sstream>

#include "Config.h"

namespace plat::faults {
namespace {
struct Fault {
  uint32_t error = 0;
  int skip = 0;
  int times = 0;
  int hits = 0;
  bool armed = false;
  bool held = false;     // in this process, until Release
  bool outside = false;  // "hold": the passes it fires on wait for a test outside
  int holds = 0;         // passes held from outside so far
};
std::mutex g_mutex;
std::condition_variable g_released;

using FaultTable = std::map<std::string, Fault, std::less<>>;

// "point=error[:skip[:times]]" or "point=hold[:skip[:times]]", several separated by ';';
// an entry without a point is left out.
FaultTable Parse(std::string_view text) {
  FaultTable table;
  std::stringstream all{std::string(text)};
  for (std::string entry; std::getline(all, entry, ';');) {
    const auto equals = entry.find('=');
    if (equals == std::string::npos || equals == 0) continue;
    std::stringstream numbers(entry.substr(equals + 1));
    long values[3] = {0, 0, 1};
    bool hold = false;
    std::string number;
    for (int i = 0; i < 3 && std::getline(numbers, number, ':'); ++i) {
      if (i == 0 && number == "hold") hold = true;
      else values[i] = std::strtol(number.c_str(), nullptr, 0);
    }
    Fault f{static_cast<uint32_t>(values[0]), static_cast<int>(values[1]), static_cast<int>(values[2]), 0, true};
    f.outside = hold;
    table[entry.substr(0, equals)] = f;
  }
  return table;
}

// Uses up one shot of an armed point: false while it skips, or once its times are spent.
bool Fire(Fault& f) {
  if (!f.armed) return false;
  if (f.skip > 0) {
    --f.skip;
    return false;
  }
  if (f.times == 0) return false;
  if (f.times > 0) --f.times;
  return true;
}

// The wait of a pass held from outside, on its own named pipe (see ArmAll).
void WaitOutside(std::string_view point, int pass) {
  const std::string folder = config::Get("FAULT_HOLDS", "");
  if (folder.empty()) {
    std::fprintf(stderr, "lumora: LUMORA_FAULTS holds %.*s, but LUMORA_FAULT_HOLDS names no folder; not held\n",
                 static_cast<int>(point.size()), point.data());
    return;
  }
  const std::string pipe = folder + "/" + std::string(point) + "." + std::to_string(pass);
  const int fd = mkfifo(pipe.c_str(), 0600) == 0 || errno == EEXIST ? open(pipe.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC) : -1;
  if (fd < 0) {
    std::fprintf(stderr, "lumora: cannot hold %s at %s\n", std::string(point).c_str(), pipe.c_str());
    return;
  }
  // A reader that never had a writer sees nothing; once one came, it sees what it wrote
  // and, when it has gone, the end of the pipe.
  for (;;) {
    pollfd p{fd, POLLIN, 0};
    if (::poll(&p, 1, -1) < 0 && errno != EINTR) break;
    char drain[64];
    ssize_t n;
    while ((n = ::read(fd, drain, sizeof drain)) > 0) {
    }
    if (n == 0) break;
  }
  ::close(fd);
  ::unlink(pipe.c_str());
}

// The faults a whole program starts with come from LUMORA_FAULTS, so that a scenario that
// runs the program can arm them from outside.
FaultTable& Table() {
  static FaultTable table = Parse(config::Get("FAULTS", ""));
  return table;
}
}  // namespace

uint32_t Check(std::string_view point) {
  std::unique_lock lock(g_mutex);
  auto& t = Table();
  if (t.empty()) return 0;
  auto it = t.find(point);
  if (it == t.end()) return 0;
  Fault& f = it->second;
  ++f.hits;
  if (!Fire(f)) return 0;
  if (f.outside) {
    const int pass = ++f.holds;
    lock.unlock();
    WaitOutside(point, pass);
    return 0;
  }
  return f.error;
}

void Arm(std::string_view point, uint32_t error, int skip, int times) {
  std::lock_guard lock(g_mutex);
  Table()[std::string(point)] = Fault{error, skip, times, 0, true};
}

void ArmAll(std::string_view settings) {
  std::lock_guard lock(g_mutex);
  for (auto& [point, fault] : Parse(settings)) Table()[point] = fault;
}

void Disarm(std::string_view point) {
  {
    std::lock_guard lock(g_mutex);
    auto& t = Table();
    if (auto it = t.find(point); it != t.end()) it->second.armed = it->second.held = false;
  }
  g_released.notify_all();
}

void DisarmAll() {
  {
    std::lock_guard lock(g_mutex);
    Table().clear();
  }
  g_released.notify_all();
}

void Pass(std::string_view point) {
  std::unique_lock lock(g_mutex);
  auto& t = Table();
  if (t.empty()) return;
  auto it = t.find(point);
  if (it == t.end()) return;
  Fault& f = it->second;
  ++f.hits;
  const int outsidePass = f.outside && Fire(f) ? ++f.holds : 0;
  // The entry may go (DisarmAll) while this thread waits: it is looked up again.
  const std::string name(point);
  g_released.wait(lock, [&] {
    auto now = Table().find(name);
    return now == Table().end() || !now->second.held;
  });
  lock.unlock();
  if (outsidePass) WaitOutside(point, outsidePass);
}

void Hold(std::string_view point) {
  std::lock_guard lock(g_mutex);
  Fault& f = Table()[std::string(point)];
  f.held = true;
  f.hits = 0;
}

void Release(std::string_view point) {
  {
    std::lock_guard lock(g_mutex);
    auto& t = Table();
    if (auto it = t.find(point); it != t.end()) it->second.held = false;
  }
  g_released.notify_all();
}

int Hits(std::string_view point) {
  std::lock_guard lock(g_mutex);
  auto& t = Table();
  auto it = t.find(point);
  return it == t.end() ? 0 : it->second.hits;
}

Scope::Scope(std::string_view point, uint32_t error, int skip, int times) : point_(point) {
  Arm(point, error, skip, times);
}
Scope::~Scope() { Disarm(point_); }

}  // namespace plat::faults

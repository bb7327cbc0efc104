#include "Faults.h"

#include <condition_variable>
#include <map>
#include <mutex>

namespace plat::faults {
namespace {
struct Fault {
  uint32_t error = 0;
  int skip = 0;
  int times = 0;
  int hits = 0;
  bool armed = false;
  bool held = false;
};
std::mutex g_mutex;
std::condition_variable g_released;
std::map<std::string, Fault, std::less<>>& Table() {
  static std::map<std::string, Fault, std::less<>> table;
  return table;
}
}  // namespace

uint32_t Check(std::string_view point) {
  std::lock_guard lock(g_mutex);
  auto& t = Table();
  if (t.empty()) return 0;
  auto it = t.find(point);
  if (it == t.end()) return 0;
  Fault& f = it->second;
  ++f.hits;
  if (!f.armed) return 0;
  if (f.skip > 0) {
    --f.skip;
    return 0;
  }
  if (f.times == 0) return 0;
  if (f.times > 0) --f.times;
  return f.error;
}

void Arm(std::string_view point, uint32_t error, int skip, int times) {
  std::lock_guard lock(g_mutex);
  Table()[std::string(point)] = Fault{error, skip, times, 0, true};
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
  ++it->second.hits;
  // The entry may go (DisarmAll) while this thread waits: it is looked up again.
  const std::string name(point);
  g_released.wait(lock, [&] {
    auto now = Table().find(name);
    return now == Table().end() || !now->second.held;
  });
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

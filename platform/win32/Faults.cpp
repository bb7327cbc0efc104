#include "Faults.h"

#include <unistd.h>

#include <chrono>
#include <condition_variable>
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
  bool held = false;
  std::string releaseFile;  // a hold ends when this native file exists
};
std::mutex g_mutex;
std::condition_variable g_released;

using FaultTable = std::map<std::string, Fault, std::less<>>;

// "point=error[:skip[:times]]" or "point=hold[:file]", several separated by ';'; an entry
// without a point is left out.
FaultTable Parse(std::string_view text) {
  FaultTable table;
  std::stringstream all{std::string(text)};
  for (std::string entry; std::getline(all, entry, ';');) {
    const auto equals = entry.find('=');
    if (equals == std::string::npos || equals == 0) continue;
    const std::string value = entry.substr(equals + 1);
    if (value == "hold" || value.rfind("hold:", 0) == 0) {
      Fault held;
      held.held = true;
      if (value.size() > 5) held.releaseFile = value.substr(5);
      table[entry.substr(0, equals)] = held;
      continue;
    }
    std::stringstream numbers(entry.substr(equals + 1));
    long values[3] = {0, 0, 1};
    std::string number;
    for (int i = 0; i < 3 && std::getline(numbers, number, ':'); ++i) values[i] = std::strtol(number.c_str(), nullptr, 0);
    table[entry.substr(0, equals)] =
        Fault{static_cast<uint32_t>(values[0]), static_cast<int>(values[1]), static_cast<int>(values[2]), 0, true};
  }
  return table;
}

// The faults a whole program starts with come from LUMORA_FAULTS, so that a scenario that
// runs the program can arm them from outside.
FaultTable& Table() {
  static FaultTable table = Parse(config::Get("FAULTS", ""));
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
  ++it->second.hits;
  // The entry may go (DisarmAll) while this thread waits: it is looked up again.
  const std::string name(point);
  const auto released = [&] {
    auto now = Table().find(name);
    if (now == Table().end() || !now->second.held) return true;
    Fault& f = now->second;
    if (f.releaseFile.empty() || ::access(f.releaseFile.c_str(), F_OK) != 0) return false;
    f.held = false;  // let go for good: later passes go on
    return true;
  };
  // A hold that another process ends (by making its file) is looked at now and then: the
  // file stays once made, so no look can miss it.
  while (!released()) g_released.wait_for(lock, std::chrono::milliseconds(20));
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

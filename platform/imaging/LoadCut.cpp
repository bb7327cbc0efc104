#include "imaging/LoadCut.h"

#include <utility>

#include "Faults.h"
#include "user/EndSignals.h"

namespace plat::imaging::loadcut {
namespace {
// The point of the innermost marked work on this thread; null while none runs.
thread_local const char* t_point = nullptr;
}  // namespace

Scope::Scope(const char* point) : outer_(std::exchange(t_point, point)) {}
Scope::~Scope() { t_point = outer_; }

bool Cut() {
  if (!t_point) return false;
  plat::faults::Pass(t_point);
  return plat::user::CloseWaiting();
}

}  // namespace plat::imaging::loadcut

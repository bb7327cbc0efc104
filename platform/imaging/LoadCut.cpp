#include "imaging/LoadCut.h"

#include "Faults.h"
#include "user/EndSignals.h"

namespace plat::imaging::loadcut {
namespace {
thread_local int t_loads = 0;
}

Scope::Scope() { ++t_loads; }
Scope::~Scope() { --t_loads; }

bool Cut() {
  if (t_loads == 0) return false;
  plat::faults::Pass("imaging.DecodeBand");
  return plat::user::CloseWaiting();
}

}  // namespace plat::imaging::loadcut

// Fault injection: any stand-in call the system treats as able to fail asks here
// first, so a test can make it fail with a chosen error.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace plat::faults {

// Returns the error armed for this point (and uses up one shot), or 0 when none.
uint32_t Check(std::string_view point);

// Arms `point` to fail with `error` after `skip` good calls, `times` times (-1: always).
void Arm(std::string_view point, uint32_t error, int skip = 0, int times = 1);
// Arms the points of `settings`, written as LUMORA_FAULTS is: "point=error[:skip[:times]]",
// several separated by ';' (skip 0 and one time when left out). The program starts with
// the points LUMORA_FAULTS arms.
//
// "point=hold[:skip[:times]]" holds the passes (Check or Pass) it fires on, so that a test
// outside the process can order the program against itself: the n-th held pass of a point
// shows itself as the named pipe "<point>.<n>" in the folder LUMORA_FAULT_HOLDS and waits
// until a writer has opened and closed it. A non-blocking open for writing succeeds only
// while the pass waits there; keeping it open keeps the pass held. Without that folder a
// hold is left out, with a note.
void ArmAll(std::string_view settings);
void Disarm(std::string_view point);
void DisarmAll();
// How often the point was asked since it was armed (or since DisarmAll).
int Hits(std::string_view point);

// Places a thread passes through, where a test can hold it to order it against others:
// Pass counts the pass (Hits) and, while the point is held, waits there until it is let go.
void Pass(std::string_view point);
void Hold(std::string_view point);
void Release(std::string_view point);  // also by Disarm and DisarmAll

// Arms a point for the life of the object.
class Scope {
 public:
  Scope(std::string_view point, uint32_t error, int skip = 0, int times = -1);
  ~Scope();
  Scope(const Scope&) = delete;
  Scope& operator=(const Scope&) = delete;

 private:
  std::string point_;
};

}  // namespace plat::faults

#include "HeldPoint.h"

#include <fcntl.h>
#include <unistd.h>

#include <thread>

namespace testenv {

int CatchHold(const std::string& pipe, std::chrono::seconds wait) {
  // Opening a pipe for writing without blocking fails (ENXIO) until its reader, the held
  // thread, has it open: the moment the point is reached.
  const auto deadline = std::chrono::steady_clock::now() + wait;
  int caught = -1;
  while ((caught = open(pipe.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC)) < 0 &&
         std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  return caught;
}

}  // namespace testenv

/*
 * Remembers, once for the whole process, that the X display was lost. Report either ends the
 * process at once with kExitStatus or, when a closer was registered through SetCloser, calls it to
 * close down. Happened lets other code ask whether the loss occurred.
 */
#include "display/DisplayLoss.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <mutex>

namespace plat::display {
namespace {

std::atomic<bool> g_lost{false};
std::mutex g_mutex;
std::function<void()> g_close;

}  // namespace

bool DisplayLoss::Happened() { return g_lost.load(); }

void DisplayLoss::SetCloser(std::function<void()> close) {
  std::lock_guard lock(g_mutex);
  g_close = std::move(close);
}

void DisplayLoss::Report(const std::string& name) {
  // exchange lets only the first report through; later and concurrent ones return at once.
  if (g_lost.exchange(true)) return;
  std::function<void()> close;
  {
    std::lock_guard lock(g_mutex);
    // Copied under the lock and called after it is released, so the closer does not run with
    // g_mutex held.
    close = g_close;
  }
  if (!close) {
    std::fprintf(stderr, "lumora: the X display %s is gone; ending\n", name.c_str());
    std::fflush(stderr);
    // The destructors of the statics would wait for the thread that met the loss.
    std::_Exit(kExitStatus);
  }
  std::fprintf(stderr, "lumora: the X display %s is gone (its server ended or the connection broke); closing\n",
               name.c_str());
  close();
}

}  // namespace plat::display

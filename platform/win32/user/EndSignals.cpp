#include "EndSignals.h"

#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <mutex>
#include <thread>

#include "../KernelObject.h"
#include "Composition.h"

namespace plat::user {
namespace {

int g_pipe[2] = {-1, -1};
// Signals taken, and the count a delivery was last tried for and succeeded at.
std::atomic<unsigned> g_asked{0}, g_tried{0}, g_delivered{0};
std::mutex g_delivering;

// Only what is safe in a handler: a write that cannot block, errno kept.
void OnSignal(int signal) {
  const int saved = errno;
  const unsigned char byte = static_cast<unsigned char>(signal);
  [[maybe_unused]] const ssize_t n = ::write(g_pipe[1], &byte, 1);
  errno = saved;
}

void Watch() {
  for (;;) {
    unsigned char bytes[16];
    const ssize_t n = ::read(g_pipe[0], bytes, sizeof bytes);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    g_asked.fetch_add(static_cast<unsigned>(n));
    NotifyWaiters();  // a message loop asleep looks again
  }
}

}  // namespace

void CloseOnEndSignals() {
  static std::once_flag once;
  std::call_once(once, [] {
    if (::pipe2(g_pipe, O_CLOEXEC) != 0) {
      std::perror("lumora: end signals");
      return;
    }
    ::fcntl(g_pipe[1], F_SETFL, O_NONBLOCK);
    // Outlives everything: the process may end while it waits.
    std::thread(Watch).detach();
    for (int signal : {SIGTERM, SIGHUP, SIGINT}) {
      struct sigaction old{};
      if (::sigaction(signal, nullptr, &old) == 0 && old.sa_handler == SIG_IGN) continue;  // nohup and the like
      struct sigaction take{};
      take.sa_handler = OnSignal;
      take.sa_flags = SA_RESTART;
      sigemptyset(&take.sa_mask);
      ::sigaction(signal, &take, nullptr);
    }
  });
}

void DeliverEndRequest() {
  const unsigned asked = g_asked.load();
  if (asked == g_delivered.load()) return;
  std::unique_lock lock(g_delivering, std::try_to_lock);
  if (!lock.owns_lock()) return;  // another thread's loop is at it
  g_tried = asked;
  // Before any window showed there is nothing to close: the request waits for one.
  if (ScreenWasUsed() && CloseTopLevelWindows() > 0) g_delivered = asked;
}

bool EndRequestWaiting() { return g_asked.load() != g_tried.load(); }

}  // namespace plat::user

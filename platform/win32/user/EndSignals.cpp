#include "EndSignals.h"

#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <mutex>
#include <thread>
#include <vector>

#include "../Faults.h"
#include "../KernelObject.h"
#include "../WinSync.h"
#include "display/DisplayLoss.h"
#include "Composition.h"
#include "MessageQueue.h"
#include "Window.h"

namespace plat::user {
namespace {

int g_pipe[2] = {-1, -1};
// Set once, before the signals are taken; read on the user-interface thread only.
DWORD g_uiThread = 0;
std::function<HWND()> g_mainWindow;
// Signals taken, the count the last pass looked at, and the count whose close is done.
std::atomic<unsigned> g_signals{0}, g_seen{0};
unsigned g_done = 0;
// The windows the close under way has asked (user-interface thread only).
std::vector<HWND> g_asked;
// Set once a close has reached the main window; never cleared, the program is ending.
std::atomic<bool> g_ending{false};
// The desktop's close: asked (from the thread that met it), and waiting for the outermost
// loop (user-interface thread only).
std::atomic<bool> g_desktopAsked{false};
bool g_desktopWaits = false;
// Modal loops on this thread's stack. A handler that pumps by itself (an operation with its
// own progress) is no such loop: the close reaches the windows from its pump, and the
// program's close cuts the operation, as it does on the desktop.
thread_local int t_modalLoops = 0;

bool OnUiThread() { return g_uiThread != 0 && GetCurrentThreadId() == g_uiThread; }

// The desktop's close reaches every visible top-level window as the user's input, in its
// place among the rest of it.
void PostDesktopClose() {
  POINT pt{};
  GetCursorPos(&pt);
  for (auto& w : AllWindows())
    if (w->parent == DesktopHwnd() && (w->style & WS_VISIBLE))
      PostInputToThread(w->threadId, MSG{w->hwnd, WM_CLOSE, 0, 0, GetTickCount(), pt});
}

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
    g_signals.fetch_add(static_cast<unsigned>(n));
    // Counted: from here the close is asked (a scenario may hold this pass to know it).
    plat::faults::Pass("user.EndSignal");
    NotifyWaiters();  // the user-interface thread's loop, asleep, looks again
  }
}

}  // namespace

void CloseOnEndSignals(std::function<HWND()> mainWindow) {
  static std::once_flag once;
  std::call_once(once, [&] {
    if (::pipe2(g_pipe, O_CLOEXEC) != 0) {
      std::perror("lumora: end signals");
      return;
    }
    ::fcntl(g_pipe[1], F_SETFL, O_NONBLOCK);
    g_uiThread = GetCurrentThreadId();
    g_mainWindow = std::move(mainWindow);
    // Outlives everything: the process may end while it waits.
    std::thread(Watch).detach();
    // A display that goes away is one more request of the same close, from the thread
    // that met it, as a signal's is from the handler.
    display::DisplayLoss::SetCloser([] {
      const unsigned char byte = 0;
      [[maybe_unused]] const ssize_t n = ::write(g_pipe[1], &byte, 1);
    });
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

void CloseFromDesktop() {
  if (g_uiThread == 0) return PostDesktopClose();
  g_desktopAsked = true;
  NotifyWaiters();
}

void DeliverEndRequest() {
  if (!OnUiThread()) return;
  const unsigned signals = g_signals.load();
  bool fresh = signals != g_seen;
  g_seen = signals;
  if (g_desktopAsked.exchange(false)) {
    g_desktopWaits = true;
    fresh = true;
  }
  if (signals == g_done && !g_desktopWaits) return;
  if (t_modalLoops > 0) {
    // The loops look before they sleep; one asleep now wakes to look.
    if (fresh) PostThreadMessageA(g_uiThread, WM_NULL, 0, 0);
    return;
  }
  // From here the close reaches the windows (a scenario may hold this pass to give input at
  // that very instant).
  plat::faults::Pass("user.CloseReachesWindows");
  if (signals == g_done) {
    g_desktopWaits = false;
    PostDesktopClose();
    return;
  }
  const HWND main = g_mainWindow ? g_mainWindow() : nullptr;
  bool mainAsked = false;
  for (const auto& w : AllWindows()) {
    if (w->parent != DesktopHwnd() || !(w->style & WS_VISIBLE)) continue;
    if (std::find(g_asked.begin(), g_asked.end(), w->hwnd) == g_asked.end() && PostMessageA(w->hwnd, WM_CLOSE, 0, 0))
      g_asked.push_back(w->hwnd);
    mainAsked = mainAsked || w->hwnd == main;
  }
  if (g_mainWindow ? mainAsked : !g_asked.empty()) {
    g_done = signals;
    g_asked.clear();
    g_ending = true;
    g_desktopWaits = false;  // the signal's close has asked every window
  }
}

bool EndRequestWaiting() { return OnUiThread() && (g_signals.load() != g_seen.load() || g_desktopAsked.load()); }

bool LoopsEndForClose() {
  if (NobodyToAnswer()) return true;
  return OnUiThread() && (g_signals.load() != g_done || g_desktopWaits || g_desktopAsked.load());
}

bool CloseWaiting() { return LoopsEndForClose() || (OnUiThread() && ScreenCloseWaiting()); }

CloseWaits::CloseWaits() { ++t_modalLoops; }
CloseWaits::~CloseWaits() { --t_modalLoops; }
bool ModalLoopRuns() { return t_modalLoops > 0; }

bool CloseAgainAfterLoops() {
  if (!OnUiThread()) return false;
  g_desktopAsked = true;
  NotifyWaiters();
  return true;
}

bool EndingOnSignal() { return g_ending.load(); }

void CloseIfEndingOnSignal(HWND window) {
  if (g_ending.load() && window) PostMessageA(window, WM_CLOSE, 0, 0);
}

bool NobodyToAnswer() { return display::DisplayLoss::Happened(); }

}  // namespace plat::user

// The signals that ask a Linux program to end (SIGTERM from a logout or a shutdown, SIGHUP
// from a closed terminal, SIGINT from Ctrl+C) reach the program as the desktop's close of
// its windows, so the program's own rules of a close apply: a save under way finishes,
// modal windows end, settings are written, and it ends with status 0. An X display that
// goes away under the program closes it the same way (and its status says so).
#pragma once
#include <functional>

#include "../WinTypes.h"

namespace plat::user {

// Takes the three signals, and the loss of the X display, from now on; a signal the process
// inherited as ignored stays ignored. The handler only writes to a pipe; a thread of its own wakes the message loop
// of the calling thread (the user-interface thread), whose next pass hands the close to
// the windows. `mainWindow` names the program's main window (null while there is none):
// the close is not done until that window has had it, so one asked for while the program
// starts reaches it once it shows. Once per process; later calls do nothing.
void CloseOnEndSignals(std::function<HWND()> mainWindow = nullptr);

// The desktop's close of the program's windows (its window manager's close box): once the
// program takes the signals, it goes the road of theirs, else it reaches the windows at once.
void CloseFromDesktop();

// For the message loops, on the user-interface thread. A close asked for (a signal, the lost
// display, the desktop's) waits while a modal loop runs on the thread (a dialog's, a menu's,
// a drag's, a print's): the loops end first, innermost first, each with its cancel, and the
// handler that ran each goes on, so that no window is destroyed under a handler that still
// stands in it. From the outermost loop, or from a handler's own pump, the close posts WM_CLOSE to each visible top-level window not yet asked, until the
// main window (or, without one, any window) has been asked.
void DeliverEndRequest();
// True on the user-interface thread while a request came that no pass has looked at yet;
// checked before a loop sleeps.
bool EndRequestWaiting();
// True while the loops that wait for the user must end with their cancel: on the
// user-interface thread from a close's request until it has reached the windows, and on
// every thread once nobody can answer. A loop looks before it takes a message or sleeps.
bool LoopsEndForClose();

// True while a close is asked that has not reached the windows yet: a signal's, the lost
// display's, or the desktop's still waiting among the input. On the user-interface thread
// (on every thread once nobody can answer). Work that holds the thread for long without
// pumping (the load of a very large picture) looks here and gives way.
bool CloseWaiting();

// Marks a modal loop running on this thread for its length.
class CloseWaits {
 public:
  CloseWaits();
  ~CloseWaits();
  CloseWaits(const CloseWaits&) = delete;
  CloseWaits& operator=(const CloseWaits&) = delete;
};
// True while a modal loop (a dialog's, a box's, a menu's, a drag's, a print's) runs on this
// thread: what the program would start now would run inside it.
bool ModalLoopRuns();
// A close that met a window inside a modal loop begun after the close was asked (a dialog
// opened by input queued ahead of the close, still hidden): the close is asked again as the
// desktop's, so the loops end with their cancel and it reaches the windows after them. False
// where the close cannot wait for the loops (off the user-interface thread, or before the
// program takes the signals): the caller waits for the user instead.
bool CloseAgainAfterLoops();

// True once a signal's close has reached the main window: the program is ending, and
// nobody is there to answer what it shows on the way out (a logout's SIGKILL follows).
bool EndingOnSignal();
// For the modal loops, as a dialog or message box opens: while the program ends on a
// signal, the window gets the desktop's close (posted), as those shown at the signal did.
void CloseIfEndingOnSignal(HWND window);

// True once the X display has gone under the program: nobody can answer a question, work a
// dialog or a menu, or let go of a mouse button any more. Every loop that waits for the user
// ends at its next pass with the answer that changes nothing (a dialog's cancel, a menu
// closed, a drag given up), one that opens ends at once, and the close goes on.
bool NobodyToAnswer();

}  // namespace plat::user

// The signals that ask a Linux program to end (SIGTERM from a logout or a shutdown, SIGHUP
// from a closed terminal, SIGINT from Ctrl+C) reach the program as the desktop's close of
// its windows, so the program's own rules of a close apply: a save under way finishes,
// modal windows end, settings are written, and it ends with status 0.
#pragma once

namespace plat::user {

// Takes the three signals from now on; one the process inherited as ignored stays
// ignored. The handler only writes to a pipe; a thread of its own turns that into a
// close request, which the next pass of a message loop hands to the windows. Once per
// process; later calls do nothing.
void CloseOnEndSignals();

// For the message loops: hands a close asked for by a signal to the visible top-level
// windows (WM_CLOSE, as the desktop's close), once a window has shown; before that it waits.
void DeliverEndRequest();
// True while a close asked for by a signal was not yet tried; checked before a loop sleeps.
bool EndRequestWaiting();

}  // namespace plat::user

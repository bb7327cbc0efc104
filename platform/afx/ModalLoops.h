// Whether the user-interface thread is inside a modal loop.
#pragma once
#include "WinTypes.h"

namespace plat::afx {
// TRUE while a modal loop (a dialog's, a message box's, a menu's, a drag's, a print's) runs on
// this thread: a command started now would run inside it.
BOOL ModalLoopRuns();
// A close met under a modal loop that began after it was asked: the loops end with their
// cancel, innermost first, and the close comes to the windows again. FALSE when it cannot
// wait for the loops (the close then waits for the user).
BOOL CloseAfterModalLoops();
}  // namespace plat::afx

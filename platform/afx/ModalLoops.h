// Whether the user-interface thread is inside a modal loop.
#pragma once
#include "WinTypes.h"

namespace plat::afx {
// TRUE while a modal loop (a dialog's, a message box's, a menu's, a drag's, a print's) runs on
// this thread: a command started now would run inside it.
BOOL ModalLoopRuns();
}  // namespace plat::afx

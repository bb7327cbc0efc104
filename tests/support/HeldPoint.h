// A fault point armed to hold (FAULT_HOLDS) stops the thread that reaches it until someone
// opens the point's pipe for writing and closes it again. The test that stands in for another
// program catches the hold, acts, and lets it go.
#pragma once

#include <chrono>
#include <string>

namespace testenv {

// Opens `pipe` for writing once the held thread waits on it: the descriptor to close to let it
// go, or -1 when nothing reached the point within `wait`.
int CatchHold(const std::string& pipe, std::chrono::seconds wait = std::chrono::seconds(60));

}  // namespace testenv

// Every benchmark draws on the memory-only screen, whatever display the shell it runs in
// names: a window on the desktop would measure the X server too. Named before any static is
// made, since one may already draw; a benchmark that runs the real program names that
// program's own screen.
#include <cstdlib>

__attribute__((constructor(101))) static void NameTheHeadlessScreen() { setenv("LUMORA_DISPLAY", "headless", 1); }

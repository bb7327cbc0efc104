// The X display lost under a running program: its server ended (a crash of the desktop, a
// logout that ends the server first) or the connection to a remote display broke. Nothing can
// be shown any more, so the loss is a close the program cannot show: it is handed to whoever
// closes the program (the user-interface layer), which ends it in order, its settings written.
#pragma once
#include <functional>
#include <string>

namespace plat::display {

class DisplayLoss {
 public:
  // The exit status of a program whose display was lost, as an X client's.
  static constexpr int kExitStatus = 1;

  // True once the display was lost; nothing touches X from then on.
  static bool Happened();
  // The program's close, handed the loss once, on the thread that met it. Without one the
  // process ends at once with kExitStatus: nobody could close it.
  static void SetCloser(std::function<void()> close);
  // Records the loss of the display `name`, says so on stderr and hands the close over;
  // only the first report counts.
  static void Report(const std::string& name);
};

}  // namespace plat::display

// A private X server for tests of the sdl screen; Xvfb chooses a free display number
// itself. Display() is empty when Xvfb is not installed or did not start.
#pragma once
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace testenv {

class Xvfb {
 public:
  Xvfb() : Xvfb(std::string()) {}
  // `authority`: a file of cookies the server requires of every client ("" lets anyone in).
  // `tcp`: reached through the loopback network only (Display() "127.0.0.1:N"), so that once
  // it has ended nothing answers there, even when another server, local only as every other
  // server of the tests, takes its number at once.
  explicit Xvfb(const std::string& authority, bool tcp = false) {
    if (access("/usr/bin/Xvfb", X_OK) != 0) return;
    int fds[2];
    if (pipe(fds) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
      // Ends with the test process, however that ends.
      prctl(PR_SET_PDEATHSIG, SIGTERM);
      close(fds[0]);
      const std::string fd = std::to_string(fds[1]);
      std::vector<const char*> args{"Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1400x1100x24"};
      for (const char* a : tcp ? std::vector<const char*>{"-listen", "tcp"} : std::vector<const char*>{"-nolisten", "tcp"})
        args.push_back(a);
      if (!authority.empty()) args.insert(args.end(), {"-auth", authority.c_str()});
      args.push_back(nullptr);
      execv("/usr/bin/Xvfb", const_cast<char* const*>(args.data()));
      _exit(127);
    }
    close(fds[1]);
    // The number comes once the server listens, which on a busy machine can take many seconds
    // (it compiles its keymap first); a server that fails ends the pipe at once.
    std::string number;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    for (;;) {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
      if (left.count() <= 0) break;
      pollfd p{fds[0], POLLIN, 0};
      const int ready = poll(&p, 1, static_cast<int>(left.count()));
      if (ready < 0 && errno == EINTR) continue;
      char c;
      if (ready <= 0 || read(fds[0], &c, 1) != 1 || c == '\n') break;
      number += c;
    }
    close(fds[0]);
    if (!number.empty()) display_ = (tcp ? "127.0.0.1:" : ":") + number;
  }
  // A server that lets in no client without its one cookie, which it keeps in `folder` and
  // gives nobody, as another user's desktop does.
  static std::unique_ptr<Xvfb> Refusing(const std::string& folder) {
    const std::string authority = folder + "/server-cookie";
    {
      std::ofstream file(authority, std::ios::binary);
      auto field = [&](const std::string& bytes) {
        file.put(char(bytes.size() >> 8)).put(char(bytes.size() & 0xFF)) << bytes;
      };
      file.put(char(0xFF)).put(char(0xFF));  // any address
      field(""), field(""), field("MIT-MAGIC-COOKIE-1"), field(std::string(16, 'k'));
    }
    return std::make_unique<Xvfb>(authority);
  }
  ~Xvfb() {
    if (pid_ > 0) {
      kill(pid_, SIGTERM);
      waitpid(pid_, nullptr, 0);
    }
  }
  Xvfb(const Xvfb&) = delete;
  Xvfb& operator=(const Xvfb&) = delete;
  const std::string& Display() const { return display_; }
  // Points SDL at this server; with processScreen the process screen uses the sdl back end too.
  void UseForSdl(bool processScreen = false) const {
    setenv("DISPLAY", display_.c_str(), 1);
    setenv("SDL_VIDEODRIVER", "x11", 1);
    if (processScreen) setenv("LUMORA_DISPLAY", "sdl", 1);
  }

 private:
  pid_t pid_ = -1;
  std::string display_;
};

}  // namespace testenv

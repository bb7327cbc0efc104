// A named pipe with a writer waiting at its other end: whoever opens it to read gets
// `text` and then its end. Code that must never open such a file then shows what it read
// instead of waiting for ever; code that leaves it alone reads nothing. As it goes, the
// fixture opens the pipe itself, so that a writer still waiting is let go.
#pragma once
#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <thread>

namespace testenv {

class PipeWithWriter {
 public:
  PipeWithWriter(std::string path, std::string text) : path_(std::move(path)) {
    made_ = mkfifo(path_.c_str(), 0600) == 0;
    if (!made_) return;
    writer_ = std::thread([this, text = std::move(text)] {
      // A reader that only looked and closed again is no fault of the test's.
      sigset_t broken;
      sigemptyset(&broken);
      sigaddset(&broken, SIGPIPE);
      pthread_sigmask(SIG_BLOCK, &broken, nullptr);
      const int fd = ::open(path_.c_str(), O_WRONLY | O_CLOEXEC);
      if (fd < 0) return;
      [[maybe_unused]] const ssize_t n = ::write(fd, text.data(), text.size());
      ::close(fd);
    });
  }
  ~PipeWithWriter() {
    if (!made_) return;
    const int fd = ::open(path_.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    writer_.join();
    if (fd >= 0) ::close(fd);
  }
  PipeWithWriter(const PipeWithWriter&) = delete;
  PipeWithWriter& operator=(const PipeWithWriter&) = delete;

  bool Made() const { return made_; }
  // Whether the path is still the pipe (not replaced by a file written in its place).
  bool StillAPipe() const {
    struct stat st{};
    return ::lstat(path_.c_str(), &st) == 0 && S_ISFIFO(st.st_mode);
  }

 private:
  std::string path_;
  bool made_ = false;
  std::thread writer_;
};

}  // namespace testenv

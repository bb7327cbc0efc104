/*
 * Turns lines written to a named pipe into trigger pulses. The constructor checks or makes the
 * pipe, opens it, makes a wake pipe and starts a thread running Listen, which polls both, splits
 * what arrives into lines and hands each to Take; Take parses it with ParseHold and calls the
 * pulse callback with microseconds. The destructor writes the wake pipe, then joins the thread
 * before closing the descriptors. Any setup failure leaves fifo_ at -1 and no thread, so
 * Listening() answers false.
 */
#include "TriggerInput.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace plat::board {
namespace {
constexpr int64_t kLongestHoldMs = 3600000;  // an hour: a switch held down, not a pulse
}

std::optional<int64_t> TriggerInput::ParseHold(std::string_view line) {
  while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.remove_prefix(1);
  while (!line.empty() && (line.back() == ' ' || line.back() == '\t' || line.back() == '\r')) line.remove_suffix(1);
  // Seven digits at most keeps the sum below 10^7, so the loop cannot overflow int64_t; anything
  // past an hour is refused below.
  if (line.empty() || line.size() > 7) return std::nullopt;
  int64_t ms = 0;
  for (char c : line) {
    if (c < '0' || c > '9') return std::nullopt;
    ms = ms * 10 + (c - '0');
  }
  // Example: " 1500\r" trims to "1500", giving 1500 ms and a result of 1500000 µs; "0" is refused.
  if (ms < 1 || ms > kLongestHoldMs) return std::nullopt;
  return ms * 1000;
}

TriggerInput::TriggerInput(std::string path, Pulse pulse) : path_(std::move(path)), pulse_(std::move(pulse)) {
  struct stat st {};
  if (::stat(path_.c_str(), &st) != 0) {
    // EEXIST is let through for a pipe made by someone else between the stat and the mkfifo.
    if (::mkfifo(path_.c_str(), 0600) != 0 && errno != EEXIST) {
      std::fprintf(stderr, "lumora: LUMORA_BOARD_TRIGGER=%s: no pipe can be made there (%s); no trigger input\n",
                   path_.c_str(), std::strerror(errno));
      return;
    }
  } else if (!S_ISFIFO(st.st_mode)) {
    std::fprintf(stderr, "lumora: LUMORA_BOARD_TRIGGER=%s is not a named pipe; no trigger input\n", path_.c_str());
    return;
  }
  // Open for writing too, so the pipe never reads as ended between two writers.
  fifo_ = ::open(path_.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
  if (fifo_ < 0) {
    std::fprintf(stderr, "lumora: LUMORA_BOARD_TRIGGER=%s cannot be opened (%s); no trigger input\n", path_.c_str(),
                 std::strerror(errno));
    return;
  }
  // The wake pipe lets the destructor end Listen's poll, which has no timeout.
  if (::pipe2(wake_, O_CLOEXEC) != 0) {
    ::close(fifo_);
    fifo_ = -1;
    return;
  }
  thread_ = std::thread([this] { Listen(); });
}

TriggerInput::~TriggerInput() {
  if (thread_.joinable()) {
    const char stop = 1;
    // Retried on EINTR because the join below would wait forever if the stop byte never arrived.
    while (::write(wake_[1], &stop, 1) < 0 && errno == EINTR) {
    }
    thread_.join();
  }
  for (int fd : {fifo_, wake_[0], wake_[1]})
    if (fd >= 0) ::close(fd);
}

void TriggerInput::Listen() {
  std::string pending;
  bool overlong = false;  // the rest of a line too long to be a hold is dropped
  for (;;) {
    pollfd fds[2] = {{fifo_, POLLIN, 0}, {wake_[0], POLLIN, 0}};
    if (::poll(fds, 2, -1) < 0) {
      if (errno == EINTR) continue;
      return;
    }
    // A stop request wins over data still waiting in the pipe.
    if (fds[1].revents) return;
    if (!(fds[0].revents & POLLIN)) continue;
    char chunk[512];
    const ssize_t got = ::read(fifo_, chunk, sizeof chunk);
    // The pipe is non-blocking, so a read may find nothing; the loop just polls again.
    if (got <= 0) continue;
    for (ssize_t i = 0; i < got; ++i) {
      if (chunk[i] == '\n') {
        if (!overlong) Take(pending);
        pending.clear();
        overlong = false;
      } else if (!overlong) {
        pending.push_back(chunk[i]);
        // Once a line passes kLongestLine (64) characters, everything up to its newline is
        // dropped, and the newline itself then takes nothing.
        if (pending.size() > kLongestLine) {
          std::fprintf(stderr, "lumora: board trigger: a line of more than %zu characters; ignored\n", kLongestLine);
          pending.clear();
          overlong = true;
        }
      }
    }
  }
}

void TriggerInput::Take(std::string_view line) {
  // Blank lines, spaces and carriage returns only, are skipped without a message.
  if (line.find_first_not_of(" \t\r") == std::string_view::npos) return;
  const auto hold = ParseHold(line);
  if (!hold) {
    std::fprintf(stderr, "lumora: board trigger: \"%.*s\" is not a hold in milliseconds (1 to %lld); ignored\n",
                 int(line.size()), line.data(), static_cast<long long>(kLongestHoldMs));
    return;
  }
  pulse_(*hold);
  std::fprintf(stderr, "lumora: board trigger pulse, held %lld ms\n", static_cast<long long>(*hold / 1000));
}

}  // namespace plat::board

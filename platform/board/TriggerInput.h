// The board's external trigger input, reached from outside the program: a named pipe
// (LUMORA_BOARD_TRIGGER) on which each line is one pulse, the time the switch is held in
// milliseconds. A foot switch or an instrument's trigger output, for a test or a script.
#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <thread>

namespace plat::board {

class TriggerInput {
 public:
  using Pulse = std::function<void(int64_t holdMicros)>;

  // Listens on the pipe at `path` (made when missing) and calls `pulse` for each line.
  TriggerInput(std::string path, Pulse pulse);
  ~TriggerInput();  // stops listening
  TriggerInput(const TriggerInput&) = delete;
  TriggerInput& operator=(const TriggerInput&) = delete;

  bool Listening() const { return fifo_ >= 0; }

  // The hold of one line, in microseconds: whole milliseconds, 1 to 3600000, spaces
  // around allowed; nothing for anything else.
  static std::optional<int64_t> ParseHold(std::string_view line);
  static constexpr size_t kLongestLine = 64;

 private:
  void Listen();
  void Take(std::string_view line);

  std::string path_;
  Pulse pulse_;
  int fifo_ = -1;
  int wake_[2] = {-1, -1};  // written once to stop the listener
  std::thread thread_;
};

}  // namespace plat::board

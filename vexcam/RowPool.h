// The library's worker threads for the picture kernels. A pass over a picture is cut into
// parts that the caller and the workers take in turn; the workers only compute. Progress,
// messages, the settings block and every other call stay on the caller's thread. A thread
// that waits for another (for a pass to start, for a part or a stretch to be done) sleeps
// until it is, after a watch of microseconds; none loops on the processor, so on a busy
// machine the threads that hold the work get it.
#pragma once
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <span>
#include <thread>
#include <vector>

#include "WinTypes.h"

namespace vexcam {

class RowPool {
 public:
  // The library's pool, started at first use: one worker fewer than the processors the
  // process may run on, the caller being the last.
  static RowPool& Shared();

  explicit RowPool(int workers);
  ~RowPool();
  RowPool(const RowPool&) = delete;
  RowPool& operator=(const RowPool&) = delete;

  // Threads a pass can use: the workers and the caller.
  int Threads() const { return int(workers_.size()) + 1; }

  // Runs part(0) .. part(parts - 1), each exactly once, on at most `threads` threads (0:
  // all of the pool's), and returns when all are done. Whichever thread is free takes the
  // next part, the caller too. A pass started from a worker, or while another thread's
  // pass runs, runs on its own thread alone. `onCaller`, when given, runs on the caller's
  // thread first, while the workers start on the parts.
  void Run(int parts, const std::function<void(int)>& part, const std::function<void()>& onCaller = nullptr,
           int threads = 0);

 private:
  void Work();
  // Takes and runs parts of generation `generation` until none is left.
  void TakeParts(uint32_t generation, const std::function<void(int)>* part, int parts);

  std::vector<std::thread> workers_;
  std::mutex runLock_;  // one pass at a time
  std::mutex lock_;
  std::condition_variable wake_, finished_;
  // High half: the pass's generation; low half: the next part to take. A worker that
  // comes late to a pass finds another generation and takes nothing.
  std::atomic<uint64_t> ticket_{0};
  std::atomic<int> remaining_{0};
  std::atomic<uint32_t> generation_{0};  // changed under lock_; waiting workers watch it
  // Under lock_: the pass of generation_, the workers it still takes, the workers asleep.
  const std::function<void(int)>* part_ = nullptr;
  int parts_ = 0;
  int seats_ = 0;
  int sleepers_ = 0;
  bool stop_ = false;
};

// Runs part(0) .. part(parts - 1) on at most `threads` threads (0: all of the pool's):
// one part on the caller's thread, more on the pool.
void RunParts(int parts, const std::function<void(int)>& part, int threads = 0);

// Shares rows [first, last) among `threads` and runs rows(begin, end) for contiguous
// bands of them, a few bands a thread, each taken by the next thread free; one thread
// (or one row) runs on the caller's thread alone.
void ShareRows(int threads, LONG first, LONG last, const std::function<void(LONG, LONG)>& rows);

// The bytes of a pass's row r in the picture it writes.
struct PassRows {
  std::function<std::span<BYTE>(LONG)> row;
};

// Runs rows [0, count) with reports between them: report(r) follows row r wherever
// reportsAfter(r) holds, always on the caller's thread and in row order, and false from
// it cancels the pass. Returns the rows up to the report that cancelled (all when none
// did); the rows after it are left as they were. The threads take the rows a few at a
// time one after another, the caller too, whatever reports are still to come, and the
// caller reports each once the rows before it are done. Rows worked before a report that
// comes before them keep the bytes `picture` names as they were, and a cancel puts them
// back.
LONG ReportingPass(int threads, LONG count, const std::function<bool(LONG)>& reportsAfter,
                   const std::function<bool(LONG)>& report, const std::function<void(LONG, LONG)>& rows,
                   const PassRows& picture, bool* cancelled);

// `threads` as a pass uses it: 0 means every thread of the library's pool (or the cap).
int PassThreads(int threads);

// Caps the threads of the passes that ask for all of the pool (0: no cap), so that a
// measurement can set the library on fewer threads than the processors it may use.
void CapPassThreads(int threads);

}  // namespace vexcam

#include "RowPool.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <memory>
#include <new>
#include <utility>

#if defined(__linux__)
#include <sched.h>
#include <sys/mman.h>
#endif

namespace vexcam {
namespace {

// A thread inside a pass (a worker, or a caller running its parts) never starts one of
// its own with the pool: it would wait for itself.
thread_local bool t_inPass = false;

struct InPass {
  InPass() { t_inPass = true; }
  ~InPass() { t_inPass = false; }
};

// A thread that waits for another watches on the processor for a moment before it
// sleeps: the next piece or the next pass mostly comes within microseconds, and a thread
// put to sleep takes longer to wake. It only pauses (a yield would hand the processor to
// whatever else is runnable, and loop again), and no longer than this.
constexpr auto kWatch = std::chrono::microseconds(20);

inline void Relax() {
#if defined(__x86_64__) || defined(__i386__)
  __builtin_ia32_pause();
#elif defined(__aarch64__)
  asm volatile("yield");
#endif
}

// Whether `ready` holds within the watch.
template <class Ready>
bool WatchBriefly(Ready ready) {
  const auto until = std::chrono::steady_clock::now() + kWatch;
  for (int i = 1;; ++i) {
    if (ready()) return true;
    Relax();
    if (i % 64 == 0 && std::chrono::steady_clock::now() >= until) return ready();
  }
}

// Bands a thread of ShareRows: a thread that is held up (a busy machine runs other work
// on its processor) holds up a small band only, and the others take the rest.
constexpr int kBandsPerThread = 8;

// A reporting pass: rows a piece at most (a piece is what a thread held up holds up), and
// the pieces its threads may take past the last one passed, two a thread or half the
// pass: the threads go on while the caller, or a thread with the next piece, is held up
// (a busy machine holds a thread off its processor for milliseconds), and the rows they
// keep for a cancel stay within half a picture, for the pass only.
constexpr LONG kPieceRows = 8;
constexpr size_t kWindowPerThread = 2;
constexpr size_t kWindowShare = 2;
// Slots a thread for the rows kept while the reports keep up, kept from pass to pass.
constexpr size_t kEverydaySlotsPerThread = 2;

std::atomic<int> g_passThreadCap{0};

// The processors this process may run on (taskset and cgroups narrow the machine's).
int ProcessorCount() {
#if defined(__linux__)
  cpu_set_t set;
  if (sched_getaffinity(0, sizeof set, &set) == 0) return std::max(1, CPU_COUNT(&set));
#endif
  return std::max(1u, std::thread::hardware_concurrency());
}

}  // namespace

RowPool& RowPool::Shared() {
  static RowPool pool(ProcessorCount() - 1);
  return pool;
}

RowPool::RowPool(int workers) {
  for (int i = 0; i < workers; ++i) workers_.emplace_back([this] { Work(); });
}

RowPool::~RowPool() {
  {
    std::lock_guard<std::mutex> hold(lock_);
    stop_ = true;
  }
  wake_.notify_all();
  for (std::thread& t : workers_) t.join();
}

void RowPool::TakeParts(uint32_t generation, const std::function<void(int)>* part, int parts) {
  uint64_t t = ticket_.load(std::memory_order_acquire);
  for (;;) {
    if (uint32_t(t >> 32) != generation || int(uint32_t(t)) >= parts) return;
    if (!ticket_.compare_exchange_weak(t, t + 1, std::memory_order_acq_rel)) continue;
    (*part)(int(uint32_t(t)));
    if (remaining_.fetch_sub(1, std::memory_order_acq_rel) == 1) {
      std::lock_guard<std::mutex> hold(lock_);
      finished_.notify_all();
    }
    t = ticket_.load(std::memory_order_acquire);
  }
}

void RowPool::Work() {
  t_inPass = true;
  uint32_t seen = 0;
  for (;;) {
    const std::function<void(int)>* part;
    int parts;
    uint32_t generation;
    WatchBriefly([&] { return generation_.load(std::memory_order_acquire) != seen; });
    {
      std::unique_lock<std::mutex> hold(lock_);
      ++sleepers_;
      wake_.wait(hold, [&] { return stop_ || generation_.load(std::memory_order_relaxed) != seen; });
      --sleepers_;
      if (stop_) return;
      seen = generation = generation_.load(std::memory_order_relaxed);
      // A pass on fewer threads than the pool leaves the workers past its seats asleep.
      if (seats_ == 0) continue;
      --seats_;
      part = part_, parts = parts_;
    }
    TakeParts(generation, part, parts);
  }
}

void RowPool::Run(int parts, const std::function<void(int)>& part, const std::function<void()>& onCaller,
                  int threads) {
  if (parts <= 0) {
    if (onCaller) onCaller();
    return;
  }
  const int pool = Threads();
  const int helpers = std::min(threads > 0 ? std::min(threads, pool) - 1 : pool - 1, onCaller ? parts : parts - 1);
  std::unique_lock<std::mutex> running(runLock_, std::defer_lock);
  if (helpers <= 0 || t_inPass || !running.try_lock()) {
    if (onCaller) onCaller();
    for (int i = 0; i < parts; ++i) part(i);
    return;
  }
  const InPass inPass;
  uint32_t generation;
  int sleeping;
  {
    std::lock_guard<std::mutex> hold(lock_);
    generation = generation_.load(std::memory_order_relaxed) + 1;
    part_ = &part, parts_ = parts, seats_ = helpers;
    remaining_.store(parts, std::memory_order_relaxed);
    ticket_.store(uint64_t(generation) << 32, std::memory_order_release);
    generation_.store(generation, std::memory_order_release);
    sleeping = sleepers_;
  }
  if (helpers >= sleeping) {
    wake_.notify_all();
  } else {
    for (int i = 0; i < helpers; ++i) wake_.notify_one();
  }
  if (onCaller) onCaller();
  TakeParts(generation, &part, parts);
  if (WatchBriefly([&] { return remaining_.load(std::memory_order_acquire) == 0; })) return;
  std::unique_lock<std::mutex> hold(lock_);
  finished_.wait(hold, [&] { return remaining_.load(std::memory_order_acquire) == 0; });
}

void RunParts(int parts, const std::function<void(int)>& part, int threads) {
  if (parts == 1) return part(0);
  if (parts > 1) RowPool::Shared().Run(parts, part, nullptr, threads);
}

int PassThreads(int threads) {
  if (threads > 0) return threads;
  const int all = RowPool::Shared().Threads(), cap = g_passThreadCap.load(std::memory_order_relaxed);
  return cap > 0 ? std::min(cap, all) : all;
}

void CapPassThreads(int threads) { g_passThreadCap.store(std::max(0, threads), std::memory_order_relaxed); }

void ShareRows(int threads, LONG first, LONG last, const std::function<void(LONG, LONG)>& rows) {
  const LONG count = last - first;
  if (count <= 0) return;
  threads = PassThreads(threads);
  if (threads <= 1 || count == 1) return rows(first, last);
  const int bands = int(std::min<LONG>(LONG(threads) * kBandsPerThread, count));
  RunParts(
      bands,
      [&](int k) {
        rows(first + LONG(int64_t(count) * k / bands), first + LONG(int64_t(count) * (k + 1) / bands));
      },
      threads);
}

namespace {

// Memory a pass keeps rows in while its reports fall behind: in large pages where the
// system offers them, since small pages cost a fault each the first time they are touched.
class KeepBlock {
 public:
  explicit KeepBlock(size_t bytes) {
#if defined(__linux__)
    constexpr size_t kLarge = size_t(2) << 20;
    if (bytes >= 2 * kLarge) {
      bytes_ = (bytes + kLarge - 1) / kLarge * kLarge;
      void* p = mmap(nullptr, bytes_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
      if (p == MAP_FAILED) throw std::bad_alloc();
      madvise(p, bytes_, MADV_HUGEPAGE);
      data_ = static_cast<BYTE*>(p);
      return;
    }
#endif
    small_ = std::make_unique_for_overwrite<BYTE[]>(bytes);
    data_ = small_.get();
  }
  ~KeepBlock() {
#if defined(__linux__)
    if (!small_) munmap(data_, bytes_);
#endif
  }
  KeepBlock(const KeepBlock&) = delete;
  KeepBlock& operator=(const KeepBlock&) = delete;
  BYTE* Data() const { return data_; }

 private:
  std::unique_ptr<BYTE[]> small_;
  BYTE* data_ = nullptr;
  size_t bytes_ = 0;
};

// The slots a reporting pass keeps rows in, lent last given back first, so that while
// the reports keep up a few slots serve the whole pass. The first few come from a block
// handed from pass to pass (a pass's own memory is faulted in page by page, a good part of
// the copies); more, while the reports fall behind, from a block of the pass's own.
class KeepSlots {
 public:
  KeepSlots(size_t slotBytes, size_t everyday, size_t most) : slotBytes_(slotBytes), everyday_(everyday), most_(most) {}
  ~KeepSlots() {
    if (!block_) return;
    std::lock_guard<std::mutex> hold(SpareLock());
    Spare& spare = TheSpare();
    if (spare.bytes < blockBytes_) spare = {std::move(block_), blockBytes_};
  }
  KeepSlots(const KeepSlots&) = delete;
  KeepSlots& operator=(const KeepSlots&) = delete;

  BYTE* Take() {
    std::lock_guard<std::mutex> hold(lock_);
    if (!free_.empty()) {
      BYTE* slot = free_.back();
      free_.pop_back();
      return slot;
    }
    const size_t k = used_++;
    if (k < everyday_) {
      if (!block_) TakeSpare();
      return block_.get() + k * slotBytes_;
    }
    if (!more_) more_ = std::make_unique<KeepBlock>((most_ - everyday_) * slotBytes_);
    return more_->Data() + (k - everyday_) * slotBytes_;
  }
  void GiveBack(BYTE* slot) {
    std::lock_guard<std::mutex> hold(lock_);
    free_.push_back(slot);
  }

 private:
  struct Spare {
    std::unique_ptr<BYTE[]> block;
    size_t bytes = 0;
  };
  // The everyday block: the spare when it is large enough, else a new one.
  void TakeSpare() {
    {
      std::lock_guard<std::mutex> hold(SpareLock());
      Spare& spare = TheSpare();
      if (spare.bytes >= everyday_ * slotBytes_) {
        block_ = std::move(spare.block);
        blockBytes_ = std::exchange(spare.bytes, 0);
        return;
      }
    }
    blockBytes_ = everyday_ * slotBytes_;
    block_ = std::make_unique_for_overwrite<BYTE[]>(blockBytes_);
  }
  static std::mutex& SpareLock() {
    static std::mutex lock;
    return lock;
  }
  static Spare& TheSpare() {
    static Spare spare;
    return spare;
  }

  const size_t slotBytes_, everyday_, most_;
  std::unique_ptr<BYTE[]> block_;
  size_t blockBytes_ = 0;
  std::unique_ptr<KeepBlock> more_;
  std::mutex lock_;
  std::vector<BYTE*> free_;
  size_t used_ = 0;
};

// A reporting pass on several threads. Its rows are cut into pieces of a few rows that
// end wherever a stretch (the rows up to a report) ends; any thread takes the next piece,
// the caller (the lead) too, at most `window` pieces past the last piece the lead has
// passed, and the lead passes the pieces done in order between its own, making the report
// that ends a stretch. A piece taken while a report before it is still to come keeps the
// bytes it writes over, for a cancel. A thread with nothing to take sleeps: a worker until
// the lead moves the window, the lead until the piece it passes next is done.
class OrderedPieces {
 public:
  OrderedPieces(const std::vector<LONG>& ends, LONG pieceRows, size_t window, size_t everyday,
                const std::function<bool(size_t)>& reportAfter, const std::function<void(LONG, LONG)>& rows,
                const PassRows& picture)
      : window_(window), reportAfter_(reportAfter), rows_(rows), picture_(picture) {
    LONG first = 0;
    for (size_t k = 0; k < ends.size(); ++k) {
      const LONG pieces = (ends[k] - first + pieceRows - 1) / pieceRows;
      for (LONG i = 1; i <= pieces; ++i) pieces_.push_back({first + LONG(int64_t(ends[k] - first) * i / pieces), k});
      first = ends[k];
    }
    n_ = pieces_.size();
    finished_ = std::make_unique<std::atomic<bool>[]>(n_);
    kept_.assign(n_, nullptr);
    for (size_t c = 0; c < n_; ++c) {
      size_t bytes = 0;
      for (LONG r = First(c); r < pieces_[c].end; ++r) bytes += picture_.row(r).size();
      slotBytes_ = std::max(slotBytes_, bytes);
    }
    slots_ = std::make_unique<KeepSlots>(slotBytes_, std::min(window_, everyday), window_);
  }

  // The caller's part: pieces and reports until every piece is passed or a report
  // cancelled.
  void Lead() {
    for (;;) {
      PassFinished();
      if (stop_.load() || passed_.load() == n_) return;
      size_t c;
      if (Claim(&c)) {
        Do(c);
        continue;
      }
      // Every piece the window holds is taken: the lead waits for the one it passes next.
      const size_t p = passed_.load();
      if (WatchBriefly([&] { return finished_[p].load(); })) continue;
      std::unique_lock<std::mutex> hold(lock_);
      awaited_.store(p);
      leadWakes_.wait(hold, [&] { return finished_[p].load(); });
      awaited_.store(kNone);
    }
  }

  // A worker's part: pieces until none is left, or a report cancelled.
  void Work() {
    for (;;) {
      size_t c;
      if (Claim(&c)) {
        Do(c);
        continue;
      }
      if (Over()) return;
      if (WatchBriefly([&] { return Over() || next_.load() < passed_.load() + window_; })) continue;
      std::unique_lock<std::mutex> hold(lock_);
      windowWaiters_.fetch_add(1);
      windowMoves_.wait(hold, [&] { return Over() || next_.load() < passed_.load() + window_; });
      windowWaiters_.fetch_sub(1);
    }
  }

  // After every thread has left: the rows passed, the pieces past a cancel put back.
  LONG Finish() {
    const size_t done = passed_.load();
    if (stop_.load())
      for (size_t c = done; c < n_; ++c)
        if (finished_[c].load() && kept_[c]) Keep(c, true);
    return done ? pieces_[done - 1].end : 0;
  }

 private:
  static constexpr size_t kNone = ~size_t(0);
  struct Piece {
    LONG end;        // the row after its last
    size_t stretch;  // the stretch it lies in
  };

  LONG First(size_t c) const { return c ? pieces_[c - 1].end : 0; }

  bool Over() const { return stop_.load() || next_.load() >= n_; }

  bool Claim(size_t* c) {
    size_t t = next_.load();
    for (;;) {
      if (stop_.load() || t >= n_ || t >= passed_.load() + window_) return false;
      if (next_.compare_exchange_weak(t, t + 1)) {
        *c = t;
        return true;
      }
    }
  }

  void Do(size_t c) {
    if (pieces_[c].stretch > reported_.load()) Keep(c, false);
    rows_(First(c), pieces_[c].end);
    finished_[c].store(true);
    if (awaited_.load() == c) {
      std::lock_guard<std::mutex> hold(lock_);
      leadWakes_.notify_one();
    }
  }

  // Passes every piece done in order so far, with the reports of the stretches it ends.
  void PassFinished() {
    size_t c = passed_.load();
    const size_t from = c;
    while (!stop_.load() && c < n_ && finished_[c].load()) {
      const Piece& piece = pieces_[c];
      bool goOn = true;
      if (c + 1 == n_ || pieces_[c + 1].stretch != piece.stretch) {
        goOn = reportAfter_(piece.stretch);
        // A report that cancels leaves the stretches after it to be kept, by a thread
        // that takes one before it sees the cancel too.
        if (goOn) reported_.store(piece.stretch + 1);
      }
      if (kept_[c]) slots_->GiveBack(kept_[c]);
      passed_.store(++c);
      if (!goOn) stop_.store(true);
    }
    if (c != from && windowWaiters_.load() > 0) {
      std::lock_guard<std::mutex> hold(lock_);
      windowMoves_.notify_all();
    }
  }

  // Copies the piece's bytes aside, or (`back`) puts them back.
  void Keep(size_t c, bool back) {
    if (!back) kept_[c] = slots_->Take();
    BYTE* copy = kept_[c];
    for (LONG r = First(c); r < pieces_[c].end; ++r) {
      const std::span<BYTE> row = picture_.row(r);
      std::memcpy(back ? row.data() : copy, back ? copy : row.data(), row.size());
      copy += row.size();
    }
  }

  const size_t window_;
  const std::function<bool(size_t)>& reportAfter_;
  const std::function<void(LONG, LONG)>& rows_;
  const PassRows& picture_;
  std::vector<Piece> pieces_;
  size_t n_ = 0, slotBytes_ = 0;
  std::unique_ptr<std::atomic<bool>[]> finished_;
  std::atomic<size_t> next_{0}, passed_{0}, reported_{0}, awaited_{kNone};
  std::atomic<bool> stop_{false};
  std::atomic<int> windowWaiters_{0};
  std::mutex lock_;
  std::condition_variable leadWakes_, windowMoves_;
  std::vector<BYTE*> kept_;  // where each piece kept its bytes (null: not kept)
  std::unique_ptr<KeepSlots> slots_;
};

}  // namespace

LONG ReportingPass(int threads, LONG count, const std::function<bool(LONG)>& reportsAfter,
                   const std::function<bool(LONG)>& report, const std::function<void(LONG, LONG)>& rows,
                   const PassRows& picture, bool* cancelled) {
  *cancelled = false;
  // The stretches: each ends with a row after which a report comes, or the last row.
  std::vector<LONG> ends;
  for (LONG r = 0; r < count; ++r)
    if (r + 1 == count || reportsAfter(r)) ends.push_back(r + 1);
  const std::function<bool(size_t)> reportAfter = [&](size_t k) {
    const LONG last = ends[k] - 1;
    if (reportsAfter(last) && !report(last)) *cancelled = true;
    return !*cancelled;
  };
  const int bands = PassThreads(threads);
  const size_t n = ends.size();
  if (bands <= 1 || n < 2) {
    LONG done = 0;
    for (size_t k = 0; k < n; ++k) {
      ShareRows(threads, done, ends[k], rows);
      done = ends[k];
      if (!reportAfter(k)) break;
    }
    return done;
  }
  const LONG pieceRows = std::clamp<LONG>(count / (16 * bands), 1, kPieceRows);
  const size_t window = std::max(kWindowPerThread * size_t(bands), size_t(count / pieceRows) / kWindowShare);
  OrderedPieces pass(ends, pieceRows, window, kEverydaySlotsPerThread * size_t(bands), reportAfter, rows, picture);
  RowPool::Shared().Run(bands - 1, [&](int) { pass.Work(); }, [&] { pass.Lead(); }, bands);
  return pass.Finish();
}

}  // namespace vexcam

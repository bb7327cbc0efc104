// A std::mutex that clang knows as a lock, and its holder for a scope, so that the stand-in's
// own shared state can name the lock it sits under (GUARDED_BY) and the fuzz build checks it.
#pragma once
#include <mutex>

#include "ThreadAnnotations.h"

namespace plat {

class CAPABILITY("mutex") CheckedMutex {
 public:
  void lock() ACQUIRE() { mutex_.lock(); }
  void unlock() RELEASE() { mutex_.unlock(); }

 private:
  std::mutex mutex_;
};

// The holder of any lock clang knows (a CheckedMutex, or a program's own recursive one).
template <class M>
class SCOPED_CAPABILITY ScopedCheckedLock {
 public:
  explicit ScopedCheckedLock(M& mutex) ACQUIRE(mutex) : mutex_(mutex) { mutex_.lock(); }
  ~ScopedCheckedLock() RELEASE() { mutex_.unlock(); }
  ScopedCheckedLock(const ScopedCheckedLock&) = delete;
  ScopedCheckedLock& operator=(const ScopedCheckedLock&) = delete;

 private:
  M& mutex_;
};

using CheckedLock = ScopedCheckedLock<CheckedMutex>;

}  // namespace plat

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

class SCOPED_CAPABILITY CheckedLock {
 public:
  explicit CheckedLock(CheckedMutex& mutex) ACQUIRE(mutex) : mutex_(mutex) { mutex_.lock(); }
  ~CheckedLock() RELEASE() { mutex_.unlock(); }
  CheckedLock(const CheckedLock&) = delete;
  CheckedLock& operator=(const CheckedLock&) = delete;

 private:
  CheckedMutex& mutex_;
};

}  // namespace plat

// Thread contracts the compiler checks. The macros (GUARDED_BY, REQUIRES, ...) are clang's
// thread-safety attributes (ThreadAnnotations.h); the fuzz build compiles everything with
// clang and -Werror=thread-safety, so a member read or written without the lock its
// declaration names fails that build. Mutex and RecursiveMutex are std::mutex and
// std::recursive_mutex that clang knows as locks, Lock their holder for a scope.
//
// Clang does not know that a recursive mutex may be taken again by its holder: a function
// that takes one is not marked EXCLUDES, so a holder may call it.
#pragma once
#include <mutex>

#include "CheckedMutex.h"
#include "ThreadAnnotations.h"

namespace vex {

using Mutex = plat::CheckedMutex;

class CAPABILITY("mutex") RecursiveMutex {
 public:
  void lock() ACQUIRE() { m_mutex.lock(); }
  void unlock() RELEASE() { m_mutex.unlock(); }

 private:
  std::recursive_mutex m_mutex;
};

template <class M>
using Lock = plat::ScopedCheckedLock<M>;

using MutexLock = Lock<Mutex>;
using RecursiveMutexLock = Lock<RecursiveMutex>;

}  // namespace vex

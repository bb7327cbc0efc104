// Clang's thread-safety attributes as macros: a lock is a capability, a member names the
// lock it sits under, a function the locks it needs. Clang checks them (-Wthread-safety);
// other compilers see nothing. The framework's critical section and its single lock carry
// them, so members under either are checked like those under the program's own locks.
#pragma once

#if defined(__clang__)
#define LUMORA_THREAD_ATTRIBUTE(x) __attribute__((x))
#else
#define LUMORA_THREAD_ATTRIBUTE(x)
#endif

#define CAPABILITY(x) LUMORA_THREAD_ATTRIBUTE(capability(x))
#define SCOPED_CAPABILITY LUMORA_THREAD_ATTRIBUTE(scoped_lockable)
#define GUARDED_BY(x) LUMORA_THREAD_ATTRIBUTE(guarded_by(x))
#define PT_GUARDED_BY(x) LUMORA_THREAD_ATTRIBUTE(pt_guarded_by(x))
#define REQUIRES(...) LUMORA_THREAD_ATTRIBUTE(requires_capability(__VA_ARGS__))
#define ACQUIRE(...) LUMORA_THREAD_ATTRIBUTE(acquire_capability(__VA_ARGS__))
#define RELEASE(...) LUMORA_THREAD_ATTRIBUTE(release_capability(__VA_ARGS__))
#define TRY_ACQUIRE(...) LUMORA_THREAD_ATTRIBUTE(try_acquire_capability(__VA_ARGS__))
#define EXCLUDES(...) LUMORA_THREAD_ATTRIBUTE(locks_excluded(__VA_ARGS__))
#define RETURN_CAPABILITY(x) LUMORA_THREAD_ATTRIBUTE(lock_returned(x))
#define NO_THREAD_SAFETY_ANALYSIS LUMORA_THREAD_ATTRIBUTE(no_thread_safety_analysis)

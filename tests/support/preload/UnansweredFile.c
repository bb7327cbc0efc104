/* One file that does not answer, as a share or a stick that fails for one file: a library
   loaded into the program ahead of everything else (LD_PRELOAD) stands in front of the calls
   that look at, open or remove a path. While the file that UNANSWERED_FILE_SWITCH names exists,
   each of them on the native path UNANSWERED_FILE fails with an I/O error (EIO); every other
   call is the system's. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <errno.h>
#include <fcntl.h>
#include <stdarg.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

typedef int (*Stat)(const char*, struct stat*);
typedef int (*Open)(const char*, int, ...);
typedef int (*OpenAt)(int, const char*, int, ...);
typedef int (*Unlink)(const char*);

static void* System(const char* name) { return dlsym(RTLD_NEXT, name); }

/* Whether `path` is the file that does not answer now; errno is EIO when it is. */
static int Unanswered(const char* path) {
  static Stat look;
  if (!look) look = (Stat)System("stat");
  const char* file = getenv("UNANSWERED_FILE");
  const char* lever = getenv("UNANSWERED_FILE_SWITCH");
  if (!path || !file || !lever || strcmp(path, file) != 0) return 0;
  struct stat st;
  const int saved = errno;
  if (!look || look(lever, &st) != 0) {
    errno = saved;
    return 0;
  }
  errno = EIO;
  return 1;
}

static int TakesMode(int flags) { return (flags & O_CREAT) != 0 || (flags & O_TMPFILE) == O_TMPFILE; }

int stat(const char* path, struct stat* st) {
  static Stat system;
  if (!system) system = (Stat)System("stat");
  return Unanswered(path) ? -1 : system(path, st);
}

int lstat(const char* path, struct stat* st) {
  static Stat system;
  if (!system) system = (Stat)System("lstat");
  return Unanswered(path) ? -1 : system(path, st);
}

#define MODE_OF(flags, mode)               \
  do {                                     \
    if (TakesMode(flags)) {                \
      va_list args;                        \
      va_start(args, flags);               \
      mode = (mode_t)va_arg(args, int);    \
      va_end(args);                        \
    }                                      \
  } while (0)

int open(const char* path, int flags, ...) {
  static Open system;
  if (!system) system = (Open)System("open");
  mode_t mode = 0;
  MODE_OF(flags, mode);
  return Unanswered(path) ? -1 : system(path, flags, mode);
}

int open64(const char* path, int flags, ...) {
  static Open system;
  if (!system) system = (Open)System("open64");
  mode_t mode = 0;
  MODE_OF(flags, mode);
  return Unanswered(path) ? -1 : system(path, flags, mode);
}

int openat(int folder, const char* path, int flags, ...) {
  static OpenAt system;
  if (!system) system = (OpenAt)System("openat");
  mode_t mode = 0;
  MODE_OF(flags, mode);
  return Unanswered(path) ? -1 : system(folder, path, flags, mode);
}

int unlink(const char* path) {
  static Unlink system;
  if (!system) system = (Unlink)System("unlink");
  return Unanswered(path) ? -1 : system(path);
}

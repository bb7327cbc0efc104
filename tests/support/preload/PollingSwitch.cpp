// Another foot switch wired in from outside, written as such add-ons often are: a library
// loaded into the program ahead of everything else (LD_PRELOAD) whose constructor starts a
// detached thread of its own. The thread looks for the file POLLING_SWITCH_FILE names every
// 50 ms; once it is there it reads the hold in microseconds from it, removes it and presses
// the board's trigger for that long. The library also stands in front of some of the camera
// library's exports, found with dlsym(RTLD_NEXT), and notes each call and its result in the
// file POLLING_SWITCH_LOG (opened and closed for every line), beside each press: a scenario
// reads there what the library read and what the program saw. Each line begins with the
// monotonic clock in microseconds; "press hold= read= size= took=" is a press (the hold read,
// fscanf's count, the file's size when found, the press's own time), "status= event=" a
// status read (bit 3, 0x8, the switch) and the press it handed to the program.
#include <dlfcn.h>
#include <pthread.h>
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <chrono>

#include "VexcamApi.h"
#include "board/BoardTestApi.h"

namespace {

const char* g_log = nullptr;

long long Micros() {
  struct timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return (long long)t.tv_sec * 1000000 + t.tv_nsec / 1000;
}

__attribute__((format(printf, 1, 2))) void Note(const char* format, ...) {
  if (!g_log) return;
  FILE* f = fopen(g_log, "a");
  if (!f) return;
  fprintf(f, "%lld ", Micros());
  va_list args;
  va_start(args, format);
  vfprintf(f, format, args);
  va_end(args);
  fputc('\n', f);
  fclose(f);
}

void* Poll(void* arg) {
  const char* path = static_cast<const char*>(arg);
  for (;;) {
    struct stat st;
    if (stat(path, &st) == 0) {
      long hold = 0;
      int read = 0;
      if (FILE* f = fopen(path, "r")) {
        read = fscanf(f, "%ld", &hold);
        fclose(f);
      }
      unlink(path);
      const long long before = Micros();
      plat::board::PulseTrigger(0, std::chrono::microseconds(hold));
      Note("press hold=%ld read=%d size=%lld took=%lld", hold, read, (long long)st.st_size, Micros() - before);
    }
    usleep(50000);
  }
  return nullptr;
}

template <class F>
F Next(const char* name) {
  F next = nullptr;
  if (void* symbol = dlsym(RTLD_NEXT, name)) memcpy(&next, &symbol, sizeof next);
  return next;
}

}  // namespace

__attribute__((constructor)) static void StartPolling() {
  g_log = getenv("POLLING_SWITCH_LOG");
  const char* path = getenv("POLLING_SWITCH_FILE");
  if (!path || !*path) return;
  pthread_t thread;
  if (pthread_create(&thread, nullptr, Poll, strdup(path)) == 0) pthread_detach(thread);
}

extern "C" {

int KQ_CheckStatus(tCameraSettings* settings) {
  static auto next = Next<int (*)(tCameraSettings*)>("KQ_CheckStatus");
  const int status = next(settings);
  Note("status=%#x event=%d", unsigned(status), int(settings->TriggerEvent));
  return status;
}

int KQ_OnShutter(CTrueImage* image, RECT rect, int flag, tCameraSettings* settings) {
  static auto next = Next<int (*)(CTrueImage*, RECT, int, tCameraSettings*)>("KQ_OnShutter");
  Note("shutter flag=%d", flag);
  const int result = next(image, rect, flag, settings);
  Note("shutter done=%d", result);
  return result;
}

int KQ_SetExposure(tCameraSettings* settings) {
  static auto next = Next<int (*)(tCameraSettings*)>("KQ_SetExposure");
  const int result = next(settings);
  Note("exposure=%d", result);
  return result;
}

int KQ_SetAGCGain(const LONG* gains, tCameraSettings* settings) {
  static auto next = Next<int (*)(const LONG*, tCameraSettings*)>("KQ_SetAGCGain");
  const int result = next(gains, settings);
  Note("gain=%d", result);
  return result;
}

}  // extern "C"

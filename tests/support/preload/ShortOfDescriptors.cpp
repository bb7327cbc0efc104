// A moment without a free descriptor, made from outside the program: a library loaded into it
// ahead of everything else (LD_PRELOAD) stands in front of opendir. While the file that
// SHORT_OF_DESCRIPTORS_SWITCH names exists, the next opendir of the folder SHORT_OF_DESCRIPTORS_FOLDER
// names fails as it does when the process has no descriptor free (EMFILE) and takes the file
// away, so a scenario knows the moment has passed once the file is gone. Every other opendir
// is the system's.
#include <dirent.h>
#include <dlfcn.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string_view>

namespace {

std::string_view WithoutTrailingSlash(std::string_view path) {
  while (path.size() > 1 && path.back() == '/') path.remove_suffix(1);
  return path;
}

using OpenDir = DIR* (*)(const char*);

OpenDir TheSystems() {
  OpenDir system = nullptr;
  if (void* symbol = dlsym(RTLD_NEXT, "opendir")) std::memcpy(&system, &symbol, sizeof system);
  return system;
}

}  // namespace

extern "C" DIR* opendir(const char* name) {
  static const OpenDir system = TheSystems();
  const char* folder = std::getenv("SHORT_OF_DESCRIPTORS_FOLDER");
  const char* lever = std::getenv("SHORT_OF_DESCRIPTORS_SWITCH");
  if (folder && lever && WithoutTrailingSlash(name) == WithoutTrailingSlash(folder) && ::unlink(lever) == 0) {
    errno = EMFILE;
    return nullptr;
  }
  return system(name);
}

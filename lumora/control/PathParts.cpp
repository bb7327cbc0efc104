/*
 * Wraps the Windows path and file APIs: SplitPath breaks a path apart with _splitpath, and the
 * rest ask the file system whether a path exists, is gone or may be a file. Only not-found errors,
 * tested by NotThere, count as absence.
 */
#include "PathParts.h"

#include <string>

PathParts SplitPath(const CString& path) {
  std::string text = (LPCSTR)path;
  // Cut to MAX_PATH - 1 so that each output buffer, MAX_PATH long, can hold its part plus the
  // terminator.
  if (text.size() >= MAX_PATH) text.resize(MAX_PATH - 1);
  char drive[MAX_PATH], dir[MAX_PATH], base[MAX_PATH], ext[MAX_PATH];
  _splitpath(text.c_str(), drive, dir, base, ext);
  return {CString(drive) + dir, base, ext};
}

int PathExists(const CString& path) {
  WIN32_FIND_DATAA found;
  HANDLE h = FindFirstFileA(path, &found);
  if (h == INVALID_HANDLE_VALUE) return 0;
  FindClose(h);
  return 1;
}

namespace {
bool NotThere(DWORD error) { return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND; }
}  // namespace

bool PathGone(const CString& path) {
  return ::GetFileAttributesA(path) == INVALID_FILE_ATTRIBUTES && NotThere(::GetLastError());
}

bool MayBeFile(const CString& path) {
  const DWORD attributes = ::GetFileAttributesA(path);
  if (attributes != INVALID_FILE_ATTRIBUTES) return !(attributes & FILE_ATTRIBUTE_DIRECTORY);
  return !NotThere(::GetLastError());
}

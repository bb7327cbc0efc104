// Folder listings as Windows presents them: wildcard matching, a stable order and
// the 8.3 short names of long names.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "WinTypes.h"
#include "files/FileInfo.h"

namespace plat::file {

// Windows wildcards: '*' any run, '?' one character, without regard to case; a
// pattern ending in ".*" also matches names without a dot ("*.*" matches all).
bool MatchWildcard(std::string_view pattern, std::string_view name);

struct Entry {
  std::string name;
  std::string shortName;  // empty when the name already is a valid 8.3 name
  Info info;
};

// The entries of the folder of the Windows pattern that match its last part,
// sorted by name without regard to case. "." and ".." are listed except at a drive
// root. A name without wildcards finds its one file, as a path names it (the name as
// given, else the first equal to it without regard to case). A listed name that cannot be
// looked at (an I/O error) is an entry all the same, with FILE_ATTRIBUTE_NORMAL and neither
// times nor size; one gone since the listing is none. nullopt with *error when
// the folder is missing, nothing matches, or the folder's names are wanted and cannot be read
// (ERROR_TOO_MANY_OPEN_FILES when no descriptor is free).
std::optional<std::vector<Entry>> Find(std::string_view pattern, DWORD* error);

// The 8.3 name of `name` in native folder `folder` (the name itself when it is one).
std::string ShortNameIn(const std::string& folder, const std::string& name);

}  // namespace plat::file

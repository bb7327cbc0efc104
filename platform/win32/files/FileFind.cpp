#include "files/FileFind.h"

#include <sys/stat.h>

#include <algorithm>
#include <memory>
#include <utility>

#include "DrivePath.h"
#include "WinError.h"
#include "WinFile.h"
#include "files/FolderNames.h"

namespace plat::file {
namespace {

char Upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

// Length of the UTF-8 character that starts at s[i] (1 for stray bytes).
size_t CharLength(std::string_view s, size_t i) {
  unsigned char c = static_cast<unsigned char>(s[i]);
  size_t n = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 1;
  return std::min(n, s.size() - i);
}

bool Glob(std::string_view p, std::string_view n) {
  size_t pi = 0, ni = 0;
  size_t starP = std::string_view::npos, starN = 0;
  while (ni < n.size()) {
    if (pi < p.size() && p[pi] == '*') {
      starP = pi++;
      starN = ni;
    } else if (pi < p.size() && p[pi] == '?') {
      ++pi;
      ni += CharLength(n, ni);
    } else if (pi < p.size() && Upper(p[pi]) == Upper(n[ni])) {
      ++pi;
      ++ni;
    } else if (starP != std::string_view::npos) {
      pi = starP + 1;
      starN += CharLength(n, starN);
      ni = starN;
    } else {
      return false;
    }
  }
  while (pi < p.size() && p[pi] == '*') ++pi;
  return pi == p.size();
}

// The folder's names with `name`, which the file system has just found there, and where it
// stands in them. Names kept from before it came lack it though the folder's times may not tell
// (a share's server stamps them by its own clock, a client keeps them a while): those are read
// again. npos when the folder cannot be read now.
std::pair<std::shared_ptr<const FolderNames>, size_t> Listed(const std::string& folder, const std::string& name) {
  auto names = FolderNames::Of(folder);
  size_t at = names->Find(name);
  if (at == std::string::npos || names->Names()[at] != name) {
    names = FolderNames::ReadNow(folder);
    at = names->Find(name);
  }
  return {names, at};
}

// The entry of a name without wildcards, looked up as a path is: the name as given wins, else
// the first name equal to it without regard to case. Whether the name as given is there is the
// file system's answer; the folder's kept names serve only what it cannot answer by one name:
// the short name of a long one, and a name in another case. *error when the folder's names
// were wanted and cannot be read, or when the file cannot be looked at (an I/O error, a share
// that does not answer for it): that error, never "not found", for a file that may be there.
std::optional<Entry> LookUp(const std::string& folder, const std::string& base, const std::string& name,
                            DWORD* error) {
  if (name.size() >= MAX_PATH) return std::nullopt;
  DWORD failed = 0;
  if (auto info = Query(base + "/" + name, &failed)) {
    if (IsShortName(name)) return Entry{name, "", *info};
    const auto [names, at] = Listed(folder, name);
    // The spelling on disk, where the file system does not tell case apart.
    if (at != std::string::npos) return Entry{names->Names()[at], names->ShortName(at), *info};
    return Entry{name, "", *info};
  }
  if (!NotThere(failed)) {
    *error = failed;
    return std::nullopt;
  }
  auto names = FolderNames::ToFind(folder, name);
  for (bool again : {false, true}) {
    if (again) names = FolderNames::ReadNow(folder);  // a listed name gone since the listing
    const size_t found = names->Find(name);
    if (found == std::string::npos) break;
    const std::string& onDisk = names->Names()[found];
    if (auto info = Query(base + "/" + onDisk, &failed)) return Entry{onDisk, names->ShortName(found), *info};
    if (!NotThere(failed)) {
      *error = failed;
      return std::nullopt;
    }
  }
  if (names->ReadError()) *error = ErrorFromErrno(names->ReadError());
  return std::nullopt;
}

}  // namespace

bool MatchWildcard(std::string_view pattern, std::string_view name) {
  if (Glob(pattern, name)) return true;
  // "name.*" also stands for "name" with no extension at all.
  return pattern.size() >= 2 && pattern.substr(pattern.size() - 2) == ".*" &&
         name.find('.') == std::string_view::npos && Glob(pattern.substr(0, pattern.size() - 2), name);
}

std::string ShortNameIn(const std::string& folder, const std::string& name) {
  if (IsShortName(name)) return name;
  const auto [names, at] = Listed(folder, name);
  return at != std::string::npos && names->Names()[at] == name ? names->ShortName(at) : name;
}

std::optional<std::vector<Entry>> Find(std::string_view pattern, DWORD* error) {
  auto full = path::FullPath(pattern, error);
  if (!full) return std::nullopt;
  size_t cut = full->find_last_of('\\');
  std::string folder = full->substr(0, cut + 1);
  std::string part = full->substr(cut + 1);
  auto nativeFolder = path::ToNative(folder, error);
  if (!nativeFolder) return std::nullopt;
  struct stat folderStat;
  if (stat(nativeFolder->c_str(), &folderStat) != 0 || !S_ISDIR(folderStat.st_mode)) {
    *error = ERROR_PATH_NOT_FOUND;
    return std::nullopt;
  }
  if (part.empty()) {
    *error = ERROR_FILE_NOT_FOUND;
    return std::nullopt;
  }
  std::vector<Entry> out;
  DWORD failed = ERROR_FILE_NOT_FOUND;
  const std::string base = *nativeFolder == "/" ? "" : *nativeFolder;
  if (part.find_first_of("*?") == std::string::npos) {
    if (path::IsNulDevice(part)) {
      // The NUL device is in every folder; finding it is the classic "folder exists" test.
      Entry nul;
      nul.name = "NUL";
      nul.info.attributes = 0x20;
      out.push_back(nul);
    } else if (auto entry = LookUp(*nativeFolder, base, part, &failed)) {
      out.push_back(std::move(*entry));
    }
  } else {
    const bool root = folder.size() == 3;
    // Which names are there is the folder's answer now, never one kept from before.
    const auto names = FolderNames::ReadNow(*nativeFolder);
    if (names->ReadError()) failed = ErrorFromErrno(names->ReadError());
    for (size_t i = 0; i < names->Names().size(); ++i) {
      const std::string& name = names->Names()[i];
      if ((root && (name == "." || name == "..")) || name.size() >= MAX_PATH || !MatchWildcard(part, name)) continue;
      DWORD unanswered = 0;
      if (auto info = Query(base + "/" + name, &unanswered)) {
        out.push_back(Entry{name, names->ShortName(i), *info});
      } else if (!NotThere(unanswered)) {
        // The folder lists a file that cannot be looked at (an I/O error, a share that does
        // not answer for it): it is there, as a folder's entry says on Windows, known by its
        // name alone.
        Info unknown;
        unknown.attributes = FILE_ATTRIBUTE_NORMAL;
        out.push_back(Entry{name, names->ShortName(i), unknown});
      }
    }
  }
  if (out.empty()) {
    *error = failed;
    return std::nullopt;
  }
  return out;
}

}  // namespace plat::file

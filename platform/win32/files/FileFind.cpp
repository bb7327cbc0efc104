#include "files/FileFind.h"

#include <sys/stat.h>

#include <algorithm>

#include "DrivePath.h"
#include "WinError.h"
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

// The entry of a name without wildcards, looked up as a path is: the name as given wins, else
// the first name equal to it without regard to case. Only a long name asks for the folder's
// names, for its short name; those are kept while the folder does not change.
std::optional<Entry> LookUp(const std::string& folder, const std::string& base, const std::string& name) {
  if (name.size() >= MAX_PATH) return std::nullopt;
  if (IsShortName(name))
    if (auto info = Query(base + "/" + name)) return Entry{name, "", *info};
  const auto names = FolderNames::Of(folder);
  const size_t found = names->Find(name);
  if (found == std::string::npos) return std::nullopt;
  const std::string& onDisk = names->Names()[found];
  auto info = Query(base + "/" + onDisk);
  if (!info) return std::nullopt;  // a dangling link, or gone since the listing
  return Entry{onDisk, names->ShortName(found), *info};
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
  const auto names = FolderNames::Of(folder);
  const size_t found = names->Find(name);
  return found != std::string::npos && names->Names()[found] == name ? names->ShortName(found) : name;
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
  const std::string base = *nativeFolder == "/" ? "" : *nativeFolder;
  if (part.find_first_of("*?") == std::string::npos) {
    if (path::IsNulDevice(part)) {
      // The NUL device is in every folder; finding it is the classic "folder exists" test.
      Entry nul;
      nul.name = "NUL";
      nul.info.attributes = 0x20;
      out.push_back(nul);
    } else if (auto entry = LookUp(*nativeFolder, base, part)) {
      out.push_back(std::move(*entry));
    }
  } else {
    const bool root = folder.size() == 3;
    const auto names = FolderNames::Of(*nativeFolder);
    for (size_t i = 0; i < names->Names().size(); ++i) {
      const std::string& name = names->Names()[i];
      if ((root && (name == "." || name == "..")) || name.size() >= MAX_PATH || !MatchWildcard(part, name)) continue;
      if (auto info = Query(base + "/" + name)) out.push_back(Entry{name, names->ShortName(i), *info});
    }
  }
  if (out.empty()) {
    *error = ERROR_FILE_NOT_FOUND;
    return std::nullopt;
  }
  return out;
}

}  // namespace plat::file

/*
 * Lists a folder's subfolders and the files that match a set of patterns, and does the
 * backslash-path string work the dialogs need: joining, trimming trailing separators, stepping to
 * the parent, building the chain from the root down and taking the last name. ChainOf is built on
 * ParentOf, and both treat any path of three characters or fewer, such as "C:\", as a root.
 * IsFolder and MayBeFile ask the file system about one path each.
 */
#include "FolderListing.h"

#include "FileFilter.h"
#include "WinFile.h"
#include "files/FileInfo.h"

namespace plat::commdlg {

FolderContents ListFolder(const std::string& folder, const std::vector<std::string>& patterns) {
  FolderContents out;
  WIN32_FIND_DATAA data{};
  HANDLE find = FindFirstFileA(JoinPath(folder, "*").c_str(), &data);
  // A folder that cannot be opened or read gives two empty lists.
  if (find == INVALID_HANDLE_VALUE) return out;
  do {
    std::string name = data.cFileName;
    // A continue in a do-while still runs the FindNextFileA condition, so a skipped entry does not
    // end the loop; the leading-dot test also drops "." and "..".
    if (name.empty() || name[0] == '.' || (data.dwFileAttributes & FILE_ATTRIBUTE_HIDDEN)) continue;
    if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
      out.folders.push_back(name);
    else if (MatchesAny(name, patterns))
      out.files.push_back(name);
  } while (FindNextFileA(find, &data));
  FindClose(find);
  return out;
}

std::string JoinPath(const std::string& folder, const std::string& name) {
  // Avoids a doubled separator after a root: "C:\" and "a" give "C:\a", while "C:\x" and "a" give
  // "C:\x\a".
  if (!folder.empty() && folder.back() == '\\') return folder + name;
  return folder + "\\" + name;
}

std::string FolderPath(std::string folder) {
  while (folder.size() > 3 && (folder.back() == '\\' || folder.back() == '/')) folder.pop_back();
  return folder;
}

std::string ParentOf(const std::string& folder) {
  size_t slash = folder.find_last_of('\\');
  if (slash == std::string::npos || folder.size() <= 3) return folder;
  // A last separator at position 2 or before means the parent is the drive root: "C:\a" gives
  // "C:\", "C:\a\b" gives "C:\a".
  return slash <= 2 ? folder.substr(0, 3) : folder.substr(0, slash);
}

std::vector<std::string> ChainOf(const std::string& folder) {
  std::vector<std::string> chain;
  for (std::string f = folder;; f = ParentOf(f)) {
    // Each parent goes in at the front, so the root ends up first.
    chain.insert(chain.begin(), f);
    // The walk ends at the first path that ParentOf hands back unchanged.
    if (ParentOf(f) == f) break;
  }
  return chain;
}

std::string LastName(const std::string& folder) {
  if (folder.size() <= 3) return folder;
  return folder.substr(folder.find_last_of('\\') + 1);
}

bool IsFolder(const std::string& path) {
  DWORD a = GetFileAttributesA(path.c_str());
  return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY);
}

bool MayBeFile(const std::string& path) {
  DWORD a = GetFileAttributesA(path.c_str());
  if (a != INVALID_FILE_ATTRIBUTES) return !(a & FILE_ATTRIBUTE_DIRECTORY);
  // A path whose attributes cannot be read is judged by the last error through file::NotThere.
  return !file::NotThere(GetLastError());
}

}  // namespace plat::commdlg

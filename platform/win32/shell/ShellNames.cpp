/*
 * Names drives as the shell shows them, lists the mapped drive roots from the drive bit mask, and
 * turns a path into the Windows spelling of what exists on disk.
 */
#include "ShellNames.h"

#include <sys/stat.h>

#include "DrivePath.h"
#include "WinFile.h"
#include "commdlg/DialogIds.h"
#include "commdlg/DialogTexts.h"

namespace plat::shell {

std::string DriveDisplayName(char letter) {
  const std::string drive{letter, ':'};
  UINT kind = IDS_DRIVE_LOCAL;
  // Fixed, removable and unknown drives all keep the local-disk name.
  switch (GetDriveTypeA((drive + "\\").c_str())) {
    case DRIVE_CDROM: kind = IDS_DRIVE_CDROM; break;
    case DRIVE_REMOTE: kind = IDS_DRIVE_REMOTE; break;
    default: break;
  }
  return plat::commdlg::DialogText(kind, drive);
}

std::vector<std::string> DriveRoots() {
  std::vector<std::string> roots;
  DWORD mask = GetLogicalDrives();
  for (int i = 0; i < 26; ++i)
    if (mask & (1u << i)) roots.push_back(std::string(1, static_cast<char>('A' + i)) + ":\\");
  return roots;
}

std::optional<std::string> OnDiskPath(const std::string& path) {
  auto full = plat::path::FullPath(path);
  if (!full) return std::nullopt;
  auto native = plat::path::ToNative(*full);
  struct stat st {};
  if (!native || stat(native->c_str(), &st) != 0) return std::nullopt;
  // A drive root keeps its own letter even where drives share a folder.
  return full->size() <= 3 ? *full : plat::path::ToWindows(*native);
}

}  // namespace plat::shell

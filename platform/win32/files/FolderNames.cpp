#include "files/FolderNames.h"

#include <dirent.h>
#include <errno.h>
#include <linux/magic.h>
#include <sys/statfs.h>
#include <sys/stat.h>
#include <time.h>

#include <algorithm>
#include <map>
#include <mutex>

#include "Faults.h"
#include "Immortal.h"
#include "text/CodePageText.h"
#include "text/Utf8.h"

namespace plat::file {
namespace {

char Upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

bool IsShortChar(char c) {
  if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) return true;
  return std::string_view("!#$%&'()-@^_`{}~").find(c) != std::string_view::npos;
}

// Upper-cased, with blanks and dots dropped and characters 8.3 names refuse replaced;
// whole characters are kept while they fit in `limit` bytes of the system's code page,
// where a kanji takes two, as Windows makes these names.
std::string Clean(std::string_view s, size_t limit, UINT codePage) {
  std::string out;
  size_t used = 0;
  for (size_t i = 0; i < s.size();) {
    size_t n = 1;
    const char32_t c = text::DecodeAt(s, i, &n);
    std::string_view ch = s.substr(i, n);
    i += n;
    if (ch == " " || ch == ".") continue;
    std::string piece = n == 1 ? std::string(1, IsShortChar(ch[0]) ? Upper(ch[0]) : '_') : std::string(ch);
    const size_t bytes = n == 1 ? 1 : text::CodePageBytes(c, codePage);
    if (used + bytes > limit) break;
    out += piece;
    used += bytes;
  }
  return out;
}

// Without regard to case: the order of the upper-cased names, a shorter name first.
int CompareNoCase(std::string_view a, std::string_view b) {
  const size_t n = std::min(a.size(), b.size());
  for (size_t i = 0; i < n; ++i)
    if (Upper(a[i]) != Upper(b[i]))
      return static_cast<unsigned char>(Upper(a[i])) < static_cast<unsigned char>(Upper(b[i])) ? -1 : 1;
  return a.size() == b.size() ? 0 : a.size() < b.size() ? -1 : 1;
}

// The listing order: without regard to case, then names that differ only in case (which the
// native file system may hold side by side) in byte order, so the order is total and stable.
bool ListedBefore(const std::string& a, const std::string& b) {
  const int c = CompareNoCase(a, b);
  return c != 0 ? c < 0 : a < b;
}

// Short names of the long names, numbered in listing order.
std::vector<std::string> MakeShortNames(const std::vector<std::string>& names, UINT codePage) {
  std::vector<std::string> out(names.size());
  std::map<std::string, int> seen;
  for (size_t i = 0; i < names.size(); ++i) {
    const std::string& name = names[i];
    if (name == "." || name == ".." || IsShortName(name)) continue;
    const size_t dot = name.find_last_of('.');
    const bool hasExt = dot != std::string::npos && dot != 0;
    std::string stem = Clean(hasExt ? std::string_view(name).substr(0, dot) : std::string_view(name), 255, codePage);
    const std::string ext = hasExt ? Clean(std::string_view(name).substr(dot + 1), 3, codePage) : "";
    if (stem.empty()) stem = "_";
    const int k = ++seen[Clean(stem, 6, codePage) + "." + ext];
    const std::string tail = "~" + std::to_string(k);
    out[i] = Clean(stem, 8 - tail.size(), codePage) + tail;
    if (!ext.empty()) out[i] += "." + ext;
  }
  return out;
}

// The names of `folder` into `names`; the errno of a read that failed (none open for want of
// a descriptor, an I/O error partway), when the names read are not the folder's.
int ReadNames(const std::string& folder, std::vector<std::string>* names) {
  if (const uint32_t e = faults::Check("FolderNames::Read")) return static_cast<int>(e);
  DIR* d = opendir(folder.c_str());
  if (!d) return errno;
  for (;;) {
    errno = 0;
    const dirent* e = readdir(d);
    if (!e) break;
    names->emplace_back(e->d_name);
  }
  const int error = errno;
  closedir(d);
  return error;
}

int64_t Nanos(const timespec& t) { return int64_t(t.tv_sec) * 1000000000 + t.tv_nsec; }

// What tells one state of a folder from another: any name added, removed or renamed sets its
// change and modification times. The short names also follow the system's code page.
struct Stamp {
  dev_t device = 0;
  ino_t inode = 0;
  int64_t modified = 0, changed = 0;
  UINT codePage = 0;
  bool operator==(const Stamp&) const = default;
};

// The step a file system counts its times in, as far as a time shows it: FAT counts in 2 s,
// exFAT in 10 ms, NTFS in 100 ns, each leaving trailing zeros; native ones count in ns.
int64_t StepOf(const timespec& t) {
  if (t.tv_nsec == 0) return 2000000000;
  int64_t step = 1;
  for (long n = t.tv_nsec; n % 10 == 0; n /= 10) step *= 10;
  return step;
}

struct Kept {
  std::string folder;
  Stamp stamp;
  std::shared_ptr<const std::vector<std::string>> read;  // as the folder gave them
  std::shared_ptr<const FolderNames> names;
};

constexpr size_t kKeptFolders = 8;  // the folders a program works in at once, with room to spare

// Threads may still look names up while the process ends.
struct Cache {
  std::mutex mutex;
  std::vector<Kept> kept;  // the most recently used first
};
Cache& TheCache() {
  static Immortal<Cache> cache;
  return cache.get();
}

// Whether the times of `folder` may lag behind its changes. A local file system's kernel stamps
// each name added, removed or renamed on the folder as it is made, so names kept while the times
// stay are its names; a share's client (NFS, SMB, a FUSE file system) may keep times a while, and
// its server may stamp by a clock of its own. A file system not known to be local may lag; a test
// makes every folder lag.
bool MayLag(const std::string& folder) {
  if (faults::Check("FolderNames::StampLags") != 0) return true;
  struct statfs system;
  if (statfs(folder.c_str(), &system) != 0) return true;
  switch (static_cast<unsigned long>(system.f_type)) {
    case EXT4_SUPER_MAGIC:  // ext2 and ext3 too
    case XFS_SUPER_MAGIC:
    case BTRFS_SUPER_MAGIC:
    case F2FS_SUPER_MAGIC:
    case TMPFS_MAGIC:
    case RAMFS_MAGIC:
    case OVERLAYFS_SUPER_MAGIC:
    case MSDOS_SUPER_MAGIC:
    case EXFAT_SUPER_MAGIC:
      return false;
    default:
      return true;
  }
}

// Of and ReadNow; *read tells whether the names were read by this call.
std::shared_ptr<const FolderNames> NamesOf(const std::string& folder, bool readNow, bool* read = nullptr) {
  if (read) *read = true;
  // The coarse clock is the one the kernel stamps files with; a finer reading could lie
  // after the stamp of a change that is still to come within the same step.
  timespec before{};
  clock_gettime(CLOCK_REALTIME_COARSE, &before);
  struct stat st;
  const UINT codePage = text::SystemCodePage();
  if (stat(folder.c_str(), &st) != 0) return std::make_shared<const FolderNames>(std::vector<std::string>{}, codePage, errno);
  if (!S_ISDIR(st.st_mode)) return std::make_shared<const FolderNames>(std::vector<std::string>{}, codePage, ENOTDIR);
  const Stamp stamp{st.st_dev, st.st_ino, Nanos(st.st_mtim), Nanos(st.st_ctim), codePage};
  // A folder whose times lag behind its changes (a share's server stamps them by a clock of its
  // own) looks unchanged: a test makes every folder look so.
  const bool lags = !readNow && faults::Check("FolderNames::StampLags") != 0;
  Cache& cache = TheCache();
  Kept last;
  {
    std::lock_guard lock(cache.mutex);
    auto it = std::find_if(cache.kept.begin(), cache.kept.end(), [&](const Kept& k) { return k.folder == folder; });
    if (it != cache.kept.end()) {
      if (!readNow && (it->stamp == stamp || lags)) {
        std::rotate(cache.kept.begin(), it, it + 1);
        if (read) *read = false;
        return cache.kept.front().names;
      }
      last = std::move(*it);
      cache.kept.erase(it);
    }
  }
  auto listed = std::make_shared<std::vector<std::string>>();
  if (const int error = ReadNames(folder, listed.get()))
    return std::make_shared<const FolderNames>(std::vector<std::string>{}, codePage, error);
  // The same names as before keep the short names already made.
  auto names = last.names && last.stamp.codePage == codePage && *last.read == *listed
                   ? last.names
                   : std::make_shared<const FolderNames>(*listed, codePage);
  // Names read too soon after a change are read again at the next look-up.
  if (LaterChangesStampAnew(st.st_mtim, before) && LaterChangesStampAnew(st.st_ctim, before)) {
    std::lock_guard lock(cache.mutex);
    std::erase_if(cache.kept, [&](const Kept& k) { return k.folder == folder; });
    cache.kept.insert(cache.kept.begin(), Kept{folder, stamp, std::move(listed), names});
    if (cache.kept.size() > kKeptFolders) cache.kept.pop_back();
  }
  return names;
}

}  // namespace

bool IsShortName(std::string_view name) {
  if (name.empty() || name == "." || name == "..") return false;
  size_t dot = name.find('.');
  std::string_view base = name.substr(0, dot);
  std::string_view ext = dot == std::string_view::npos ? std::string_view() : name.substr(dot + 1);
  if (base.empty() || base.size() > 8 || ext.size() > 3) return false;
  if (dot != std::string_view::npos && ext.empty()) return false;
  for (char c : base)
    if (!IsShortChar(c)) return false;
  for (char c : ext)
    if (!IsShortChar(c)) return false;
  return true;
}

bool LaterChangesStampAnew(const timespec& stamp, const timespec& readAt) {
  return Nanos(stamp) + StepOf(stamp) <= Nanos(readAt);
}

FolderNames::FolderNames(std::vector<std::string> names, UINT codePage, int readError)
    : names_(std::move(names)), codePage_(codePage), readError_(readError) {
  std::sort(names_.begin(), names_.end(), ListedBefore);
}

const std::string& FolderNames::ShortName(size_t i) const {
  static const std::string none;
  if (names_[i] == "." || names_[i] == ".." || IsShortName(names_[i])) return none;
  std::call_once(shortNamesMade_, [this] { shortNames_ = MakeShortNames(names_, codePage_); });
  return shortNames_[i];
}

size_t FolderNames::Find(std::string_view name) const {
  // Names equal without regard to case stand together in the listing order, in byte order.
  auto it = std::partition_point(names_.begin(), names_.end(),
                                 [&](const std::string& n) { return CompareNoCase(n, name) < 0; });
  size_t found = std::string::npos;
  for (; it != names_.end() && CompareNoCase(*it, name) == 0; ++it) {
    if (*it == name) return size_t(it - names_.begin());
    if (found == std::string::npos) found = size_t(it - names_.begin());
  }
  return found;
}

std::shared_ptr<const FolderNames> FolderNames::Of(const std::string& folder) { return NamesOf(folder, false); }

std::shared_ptr<const FolderNames> FolderNames::ReadNow(const std::string& folder) { return NamesOf(folder, true); }

std::shared_ptr<const FolderNames> FolderNames::ToFind(const std::string& folder, std::string_view name) {
  bool read = false;
  auto names = NamesOf(folder, false, &read);
  if (read || names->Find(name) != std::string::npos || !MayLag(folder)) return names;
  return NamesOf(folder, true);
}

}  // namespace plat::file

#include "imaging/FileAccess.h"

#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cstring>
#include <optional>
#include <utility>

#include "Faults.h"
#include "LastError.h"
#include "WinError.h"
#include "WinFile.h"

namespace plat::imaging::files {
namespace {

// Reads and writes go in pieces a DWORD can count.
constexpr DWORD kPiece = 1u << 24;

bool Valid(HANDLE h) { return h != INVALID_HANDLE_VALUE && h != nullptr; }

Status OpenStatus(DWORD error) {
  return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ? status::kFileNotFound
                                                                         : status::kCannotOpen;
}

bool IsFolder(const std::string& path) {
  const DWORD a = GetFileAttributesA(path.c_str());
  return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY);
}

bool Seek(HANDLE h, uint64_t at) {
  LONG high = LONG(at >> 32);
  SetLastError(NO_ERROR);
  const DWORD low = SetFilePointer(h, LONG(uint32_t(at)), &high, FILE_BEGIN);
  return !(low == INVALID_SET_FILE_POINTER && GetLastError() != NO_ERROR);
}

// `pos` is where the handle stands (seeking is skipped when it is already there);
// it is left after what was read, or unknown after an error.
size_t ReadHandle(HANDLE h, uint64_t* pos, uint64_t at, void* out, size_t n) {
  if (*pos != at && !Seek(h, at)) {
    *pos = UINT64_MAX;
    return 0;
  }
  *pos = at;
  size_t got = 0;
  while (got < n) {
    DWORD k = 0;
    const DWORD want = DWORD(std::min<size_t>(kPiece, n - got));
    if (!ReadFile(h, static_cast<uint8_t*>(out) + got, want, &k, nullptr) || k == 0) {
      *pos = UINT64_MAX;
      return got;
    }
    got += k;
    *pos += k;
  }
  return got;
}

constexpr char kTempPrefix[] = "~lum", kTempSuffix[] = ".tmp";

// The folder part of `path` with its separator ("C:" for "C:name"), or "".
std::string FolderOf(const std::string& path) {
  const size_t cut = path.find_last_of("\\/");
  if (cut != std::string::npos) return path.substr(0, cut + 1);
  return path.size() >= 2 && path[1] == ':' ? path.substr(0, 2) : std::string();
}

std::string TempName(pid_t pid, unsigned n) {
  return kTempPrefix + std::to_string(pid) + "-" + std::to_string(n) + kTempSuffix;
}

// The process id in a temp file's name: "~lum<digits>-<digits>.tmp" exactly.
std::optional<pid_t> TempOwner(const std::string& name) {
  const size_t prefix = sizeof kTempPrefix - 1, suffix = sizeof kTempSuffix - 1;
  if (name.size() <= prefix + suffix || name.compare(0, prefix, kTempPrefix) != 0 ||
      name.compare(name.size() - suffix, suffix, kTempSuffix) != 0)
    return std::nullopt;
  const std::string middle = name.substr(prefix, name.size() - prefix - suffix);
  const size_t dash = middle.find('-');
  auto digits = [](const std::string& t) {
    return !t.empty() && t.size() <= 9 && std::all_of(t.begin(), t.end(), [](char c) { return std::isdigit(uint8_t(c)); });
  };
  if (dash == std::string::npos || !digits(middle.substr(0, dash)) || !digits(middle.substr(dash + 1))) return std::nullopt;
  return static_cast<pid_t>(std::stol(middle.substr(0, dash)));
}

bool ProcessRuns(pid_t pid) { return pid > 0 && (::kill(pid, 0) == 0 || errno == EPERM); }

// Takes the lock of a temp file (its first byte, which every taker asks for); false when
// another handle holds it (or the folder's file system keeps no locks, which leaves the
// file alone as well).
bool LockTemp(HANDLE h) {
  OVERLAPPED at{};
  return LockFileEx(h, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &at);
}

std::optional<FileIdentity> IdentityOf(HANDLE h) {
  BY_HANDLE_FILE_INFORMATION info{};
  if (!GetFileInformationByHandle(h, &info)) return std::nullopt;
  return FileIdentity{info.dwVolumeSerialNumber, info.nFileIndexHigh, info.nFileIndexLow,
                      (uint64_t(info.nFileSizeHigh) << 32) | info.nFileSizeLow};
}

}  // namespace

std::optional<FileIdentity> IdentityAt(const std::string& path) {
  // No access asked: only what the file is, which needs no right to read it.
  HANDLE h = CreateFileA(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                         OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (!Valid(h)) return std::nullopt;
  auto identity = IdentityOf(h);
  CloseHandle(h);
  return identity;
}

// ---- memory

size_t MemoryAccess::ReadAt(uint64_t at, void* out, size_t n) {
  const uint64_t size = Size();
  if (n == 0 || at >= size) return 0;  // `out` may be null for nothing
  const size_t k = size_t(std::min<uint64_t>(n, size - at));
  std::memcpy(out, Memory() + at, k);
  return k;
}

bool MemoryAccess::WriteAt(uint64_t at, const void* in, size_t n) {
  if (!out_ || at > kMaxFileBytes || n > kMaxFileBytes) return false;
  std::vector<uint8_t>& out = *out_;
  const auto* p = static_cast<const uint8_t*>(in);
  if (at > out.size()) out.resize(size_t(at));  // a seek past the end leaves a gap
  // Overwrite what is there, append the rest (no zero fill before the copy).
  const size_t over = std::min(n, out.size() - size_t(at));
  std::memcpy(out.data() + at, p, over);
  out.insert(out.end(), p + over, p + n);
  return true;
}

size_t BlockAccess::ReadAt(uint64_t at, void* out, size_t n) {
  if (n == 0 || at >= size_) return 0;
  const size_t k = size_t(std::min<uint64_t>(n, size_ - at));
  std::memcpy(out, block_ + at, k);
  return k;
}

bool BlockAccess::WriteAt(uint64_t at, const void* in, size_t n) {
  if (at > capacity_ || n > capacity_ - at) {
    full_ = true;
    return false;
  }
  if (at > size_) std::memset(block_ + size_, 0, size_t(at) - size_);  // a seek past the end leaves a gap
  std::memcpy(block_ + at, in, n);
  size_ = std::max(size_, size_t(at) + n);
  return true;
}

// ---- reading a file

InputFile::~InputFile() {
  if (Valid(h_)) CloseHandle(h_);
}

Status InputFile::Open(const std::string& path) {
  if (IsFolder(path)) return status::kCannotOpen;
  h_ = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL,
                   nullptr);
  if (!Valid(h_)) return OpenStatus(GetLastError());
  DWORD high = 0;
  const DWORD low = GetFileSize(h_, &high);
  if (low == INVALID_FILE_SIZE && GetLastError() != NO_ERROR) return status::kFileError;
  size_ = (uint64_t(high) << 32) | low;
  return status::kOk;
}

size_t InputFile::ReadAt(uint64_t at, void* out, size_t n) {
  if (!Valid(h_) || at >= size_) return 0;
  return ReadHandle(h_, &pos_, at, out, size_t(std::min<uint64_t>(n, size_ - at)));
}

Status ReadAll(InputFile& file, FileBytes* bytes) {
  const uint64_t size = file.Size();
  if (size > kMaxFileBytes) return status::kNoMemory;
  FileBytes read;
  read.size = static_cast<size_t>(size);
  read.data = std::make_unique_for_overwrite<uint8_t[]>(std::max<size_t>(read.size, 1));
  if (file.ReadAt(0, read.data.get(), read.size) != read.size) return status::kFileError;
  *bytes = std::move(read);
  return status::kOk;
}

Status ReadAll(const std::string& path, FileBytes* bytes) {
  InputFile file;
  if (Status st = file.Open(path)) return st;
  return ReadAll(file, bytes);
}

// ---- writing a file

ReplacingFile::~ReplacingFile() { Drop(); }

Status ReplacingFile::Create(const std::string& path) {
  if (IsFolder(path)) return status::kCannotOpen;
  static std::atomic<unsigned> counter{0};
  path_ = path;
  // A short name of its own in the target's folder: a name near the longest a folder
  // takes must still be writable. One left by an earlier process of the same id is
  // passed over.
  const std::string folder = FolderOf(path);
  for (int tries = 0; tries < 100; ++tries) {
    temp_ = folder + TempName(::getpid(), counter++);
    h_ = CreateFileA(temp_.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL,
                     nullptr);
    if (Valid(h_) || GetLastError() != ERROR_FILE_EXISTS) break;
  }
  if (!Valid(h_)) return status::kCannotOpen;
  // Held until the handle closes, by this process alone (a file system without locks
  // leaves the file unlocked, and a later start leaves it alone).
  LockTemp(h_);
  return status::kOk;
}

size_t ReplacingFile::ReadAt(uint64_t at, void* out, size_t n) {
  if (!Valid(h_) || at >= size_) return 0;
  return ReadHandle(h_, &pos_, at, out, size_t(std::min<uint64_t>(n, size_ - at)));
}

bool ReplacingFile::WriteAt(uint64_t at, const void* in, size_t n) {
  if (!Valid(h_) || failed_ || (pos_ != at && !Seek(h_, at))) {
    failed_ = true;
    return false;
  }
  pos_ = at;
  size_t put = 0;
  while (put < n) {
    DWORD k = 0;
    const DWORD want = DWORD(std::min<size_t>(kPiece, n - put));
    if (!WriteFile(h_, static_cast<const uint8_t*>(in) + put, want, &k, nullptr) || k != want) {
      failed_ = true;
      return false;
    }
    put += k;
    pos_ += k;
  }
  size_ = std::max(size_, at + n);
  // A scenario can hold a save here, its new file part written, and end the program then.
  plat::faults::Pass("imaging.FileWritten");
  return true;
}

Status ReplacingFile::Commit(bool keepExisting) {
  committed_.reset();
  if (!Valid(h_)) return status::kFileError;
  // The data must be on the disk before the new file takes the old one's name.
  bool ok = !failed_ && FlushFileBuffers(h_);
  // Taken before the file has the name: whatever another program puts there afterwards, a
  // file at the name is this one only when it is this one.
  std::optional<FileIdentity> written = ok ? IdentityOf(h_) : std::nullopt;
  ok = CloseHandle(std::exchange(h_, nullptr)) && ok;
  const DWORD replace = keepExisting ? 0 : MOVEFILE_REPLACE_EXISTING;
  ok = ok && MoveFileExA(temp_.c_str(), path_.c_str(), replace | MOVEFILE_WRITE_THROUGH);
  if (!ok) {
    const DWORD error = GetLastError();
    Status st = status::kFileError;
    if (keepExisting && error == ERROR_NOT_SUPPORTED)
      st = CopyIntoNewName(&written);
    else if (keepExisting && (error == ERROR_ALREADY_EXISTS || error == ERROR_FILE_EXISTS))
      st = status::kFileExists;
    DeleteFileA(temp_.c_str());
    if (st != status::kOk) return st;
  }
  committed_ = written;
  // A scenario can hold a save here, its file just named, and act on it as another program.
  plat::faults::Pass("imaging.FileCommitted");
  return status::kOk;
}

// A file system that has neither a no-replace rename nor links (FAT, some shares): the name is
// created exclusively, so that a file put there meanwhile is never written over, and the new
// file's bytes are copied into it.
Status ReplacingFile::CopyIntoNewName(std::optional<FileIdentity>* written) {
  HANDLE out = CreateFileA(path_.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL,
                           nullptr);
  if (!Valid(out)) {
    const DWORD error = GetLastError();
    return error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS ? status::kFileExists : status::kFileError;
  }
  InputFile in;
  bool ok = in.Open(temp_) == status::kOk;
  std::vector<uint8_t> piece(size_t(1) << 20);
  for (uint64_t at = 0; ok && at < in.Size();) {
    const size_t n = in.ReadAt(at, piece.data(), piece.size());
    DWORD put = 0;
    ok = n > 0 && WriteFile(out, piece.data(), DWORD(n), &put, nullptr) && put == n;
    at += n;
  }
  ok = ok && FlushFileBuffers(out);
  *written = IdentityOf(out);
  CloseHandle(out);
  if (ok) return status::kOk;
  // Only the file made here goes again, never one put at the name since.
  if (*written && IdentityAt(path_) == *written) DeleteFileA(path_.c_str());
  written->reset();
  return status::kFileError;
}

void ReplacingFile::Drop() {
  if (!Valid(h_)) return;
  CloseHandle(std::exchange(h_, nullptr));
  DeleteFileA(temp_.c_str());
}

int RemoveStaleTemps(const std::string& folder) {
  if (folder.empty()) return 0;
  const std::string base = folder.back() == '\\' || folder.back() == '/' ? folder : folder + "\\";
  std::vector<std::string> stale;
  WIN32_FIND_DATAA found{};
  HANDLE find = FindFirstFileA((base + kTempPrefix + "*" + kTempSuffix).c_str(), &found);
  if (find == INVALID_HANDLE_VALUE) return 0;
  do {
    if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) continue;
    const auto owner = TempOwner(found.cFileName);
    if (owner && (*owner == ::getpid() || !ProcessRuns(*owner))) stale.push_back(found.cFileName);
  } while (FindNextFileA(find, &found));
  FindClose(find);
  int removed = 0;
  for (const std::string& name : stale) {
    const std::string path = base + name;
    // A save of this process holds its file without sharing; any other holds its lock.
    HANDLE h = CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                           nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (!Valid(h)) continue;
    // Removed while locked: no save can take it up in between.
    if (LockTemp(h) && DeleteFileA(path.c_str())) ++removed;
    CloseHandle(h);
  }
  return removed;
}

Status WriteReplacing(const std::string& path, std::initializer_list<Piece> pieces, bool keepExisting,
                      std::optional<FileIdentity>* written) {
  ReplacingFile f;
  if (Status st = f.Create(path)) return st;
  uint64_t at = 0;
  for (const Piece& piece : pieces) {
    if (!f.WriteAt(at, piece.data, piece.size)) break;
    at += piece.size;
  }
  const Status st = f.Commit(keepExisting);
  if (written) *written = f.Committed();
  return st;
}

Status WriteReplacing(const std::string& path, const std::vector<uint8_t>& bytes, bool keepExisting,
                      std::optional<FileIdentity>* written) {
  return WriteReplacing(path, {Piece{bytes.data(), bytes.size()}}, keepExisting, written);
}

}  // namespace plat::imaging::files

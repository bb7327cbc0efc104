#include "files/TempFile.h"

#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include "Faults.h"
#include "WinError.h"
#include "files/FileInfo.h"

namespace plat::file {

TempFile::TempFile(std::string target) : target_(std::move(target)) {
  size_t slash = target_.find_last_of('/');
  std::string folder = slash == std::string::npos ? "." : target_.substr(0, slash);
  temp_ = folder + "/.lumora-tmp-XXXXXX";
  fd_ = mkostemp(temp_.data(), O_CLOEXEC);
  if (fd_ < 0) error_ = ErrorFromErrno(errno, target_);
}

TempFile::~TempFile() {
  if (fd_ >= 0) close(fd_);
  if (fd_ >= 0 && !committed_) unlink(temp_.c_str());
}

DWORD TempFile::Write(std::string_view data) {
  if (error_) return error_;
  if (DWORD e = faults::Check("WriteFile")) return error_ = e;
  while (!data.empty()) {
    ssize_t n = write(fd_, data.data(), data.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return error_ = n < 0 ? ErrorFromErrno(errno) : ERROR_DISK_FULL;
    data.remove_prefix(static_cast<size_t>(n));
  }
  return 0;
}

// On the disk before the rename: after a crash the target is the old file or the whole
// new one, never a renamed file whose data never arrived.
DWORD TempFile::Flush() {
  if (DWORD e = faults::Check("TempFile::Flush")) return e;
  return fsync(fd_) == 0 ? 0 : ErrorFromErrno(errno);
}

DWORD TempFile::Commit(unsigned mode, bool noReplace) {
  if (error_) return error_;
  if (fchmod(fd_, mode) != 0) return error_ = ErrorFromErrno(errno);
  if (DWORD e = Flush()) return error_ = e;
  if (noReplace) {
    if (int e = NameWithoutReplacing(temp_, target_, true)) return error_ = e == EEXIST ? ERROR_FILE_EXISTS : ErrorFromErrno(e, target_);
  } else if (rename(temp_.c_str(), target_.c_str()) != 0) {
    return error_ = ErrorFromErrno(errno, target_);
  }
  committed_ = true;
  return 0;
}

namespace {

// The file system as it is, or as a test makes it: without the call, it fails as such a file
// system makes it fail.
int RenameNoReplace(const std::string& from, const std::string& to) {
  if (faults::Check("FileSystem::NoReplaceRename")) return errno = EINVAL, -1;
  return renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE);
}

int HardLink(const std::string& from, const std::string& to) {
  if (faults::Check("FileSystem::HardLinks")) return errno = EPERM, -1;
  return link(from.c_str(), to.c_str());
}

// Copies the file `from` into `to`, which this call creates: it fails when any file has the
// name, so nothing of another's is ever written over.
int CopyIntoNewName(const std::string& from, const std::string& to) {
  const int in = open(from.c_str(), O_RDONLY | O_CLOEXEC);
  if (in < 0) return errno;
  struct stat src;
  if (fstat(in, &src) != 0) {
    const int e = errno;
    close(in);
    return e;
  }
  const int out = open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, src.st_mode & 07777);
  if (out < 0) {
    const int e = errno;
    close(in);
    return e;
  }
  int error = 0;
  char buffer[65536];
  for (;;) {
    ssize_t n = read(in, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      if (n < 0) error = errno;
      break;
    }
    for (ssize_t put = 0; put < n && !error;) {
      const ssize_t k = write(out, buffer + put, size_t(n - put));
      if (k < 0 && errno == EINTR) continue;
      if (k <= 0) error = k < 0 ? errno : ENOSPC;
      else put += k;
    }
    if (error) break;
  }
  if (!error) {
    // As a rename would have kept them: the times, the kept creation time, the mode.
    const timespec times[2] = {src.st_atim, src.st_mtim};
    futimens(out, times);
    char created[32];
    const ssize_t k = fgetxattr(in, kCreationTimeAttribute, created, sizeof created);
    if (k > 0) fsetxattr(out, kCreationTimeAttribute, created, size_t(k), 0);
    fchmod(out, src.st_mode & 07777);
    if (fsync(out) != 0) error = errno;
  }
  // Only the file made here is taken away again, never one put at the name since.
  struct stat made, now;
  if (error && fstat(out, &made) == 0 && stat(to.c_str(), &now) == 0 && made.st_dev == now.st_dev &&
      made.st_ino == now.st_ino)
    unlink(to.c_str());
  close(out);
  close(in);
  return error;
}

}  // namespace

int NameWithoutReplacing(const std::string& from, const std::string& to, bool mayCopy) {
  if (RenameNoReplace(from, to) == 0) return 0;
  if (errno != EINVAL && errno != ENOSYS) return errno;
  // A link fails on a name taken meanwhile as the no-replace rename does.
  if (HardLink(from, to) == 0) {
    unlink(from.c_str());
    return 0;
  }
  if (errno != EPERM && errno != EOPNOTSUPP) return errno;
  // Neither: a replacing rename after a check would put the file over one made in between.
  if (!mayCopy) return EOPNOTSUPP;
  if (int e = CopyIntoNewName(from, to)) return e;
  unlink(from.c_str());
  return 0;
}

}  // namespace plat::file

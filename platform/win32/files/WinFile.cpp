// Handle-based file services: opening, reading, writing, device requests.
#include "WinFile.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "DrivePath.h"
#include "Faults.h"
#include "KernelObject.h"
#include "LastError.h"
#include "WinError.h"
#include "WinSync.h"
#include "files/FileInfo.h"
#include "files/FileObject.h"

namespace {

using plat::file::FileObject;

HANDLE FailHandle(DWORD error) {
  SetLastError(error);
  return INVALID_HANDLE_VALUE;
}

BOOL Fail(DWORD error) {
  SetLastError(error);
  return FALSE;
}

// The folder part of a Windows path exists as a folder.
bool FolderOfExists(LPCSTR name) {
  auto full = plat::path::FullPath(name);
  if (!full) return false;
  size_t cut = full->find_last_of('\\');
  auto native = plat::path::ToNative(full->substr(0, cut + 1));
  struct stat st;
  return native && stat(native->c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// A null handle from the table becomes INVALID_HANDLE_VALUE without touching the last error, which
// the table has already set.
HANDLE Insert(std::shared_ptr<plat::KernelObject> object) {
  HANDLE h = plat::InsertKernelObject(std::move(object));
  return h ? h : INVALID_HANDLE_VALUE;  // the table set the error
}

// Checks the arguments, then looks at the native file once and decides by that look whether to
// refuse, open or create. The FileObject is registered before any truncation, and the last error
// is set only once the handle is in the table.
HANDLE OpenFile(LPCSTR name, DWORD access, DWORD share, DWORD disposition, DWORD flags) {
  // GENERIC_ALL grants both directions; an access mask with neither read nor write bits still
  // opens, read-only at the descriptor level.
  bool read = access & (GENERIC_READ | GENERIC_ALL | FILE_READ_DATA);
  bool write = access & (GENERIC_WRITE | GENERIC_ALL | FILE_WRITE_DATA | FILE_APPEND_DATA);
  // Relies on the five dispositions having consecutive values from CREATE_NEW to
  // TRUNCATE_EXISTING, so any other number is refused before the path is looked at.
  if (disposition < CREATE_NEW || disposition > TRUNCATE_EXISTING) return FailHandle(ERROR_INVALID_PARAMETER);
  if (disposition == TRUNCATE_EXISTING && !write) return FailHandle(ERROR_INVALID_PARAMETER);

  // The NUL device is matched before the wildcard check and path conversion, yet still fails with
  // ERROR_PATH_NOT_FOUND when the folder it is named in is missing.
  if (plat::path::IsNulDevice(name)) {
    if (!FolderOfExists(name)) return FailHandle(ERROR_PATH_NOT_FOUND);
    SetLastError(0);
    return Insert(std::make_shared<plat::file::NulDevice>());
  }
  // Wildcards are refused before any file system call, so a pattern never reaches stat or open.
  for (const char* p = name; *p; ++p)
    if (*p == '*' || *p == '?') return FailHandle(ERROR_INVALID_NAME);

  DWORD error = 0;
  auto native = plat::path::ToNative(name, &error);
  if (!native) return FailHandle(error);

  struct stat st;
  bool exists = stat(native->c_str(), &st) == 0;
  // A file that cannot be looked at (an I/O error, a link that leads only to itself) may be
  // there: it is neither opened as missing nor created over. A new one's exclusive create
  // answers for itself.
  if (!exists && errno != ENOENT && errno != ENOTDIR && disposition != CREATE_NEW)
    return FailHandle(plat::file::ErrorFromErrno(errno, *native));
  int fd = -1;
  bool created = false;
  if (exists) {
    // Checked before the folder test, so CREATE_NEW on an existing folder also gives
    // ERROR_FILE_EXISTS.
    if (disposition == CREATE_NEW) return FailHandle(ERROR_FILE_EXISTS);
    if (S_ISDIR(st.st_mode)) {
      // Folders open only for their times and attributes, as on Windows.
      if (!(flags & FILE_FLAG_BACKUP_SEMANTICS)) return FailHandle(ERROR_ACCESS_DENIED);
      // The folder's FileObject never reads, is never overlapped, and keeps the requested write
      // flag only for calls such as SetFileTime that check CanWrite.
      fd = open(native->c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
      if (fd < 0) return FailHandle(plat::file::ErrorFromErrno(errno, *native));
      auto object = std::make_shared<FileObject>(fd, *native, false, write, share, false);
      if (DWORD e = object->Register()) return FailHandle(e);
      SetLastError(0);
      return Insert(std::move(object));
    }
    bool truncates = disposition == CREATE_ALWAYS || disposition == TRUNCATE_EXISTING;
    // Only the owner write bit is consulted: without it, any writing access or any truncating
    // disposition on an existing file gives ERROR_ACCESS_DENIED before open is tried.
    if ((write || truncates) && !(st.st_mode & S_IWUSR)) return FailHandle(ERROR_ACCESS_DENIED);
  } else {
    // ErrorFromErrno picks between ERROR_FILE_NOT_FOUND and ERROR_PATH_NOT_FOUND by whether the
    // folder of the native path exists.
    if (disposition == OPEN_EXISTING || disposition == TRUNCATE_EXISTING)
      return FailHandle(plat::file::ErrorFromErrno(ENOENT, *native));
  }

  // Example: GENERIC_READ | GENERIC_WRITE gives O_RDWR, FILE_APPEND_DATA alone gives O_WRONLY, and
  // an access of 0 gives O_RDONLY.
  int mode = read && write ? O_RDWR : write ? O_WRONLY : O_RDONLY;
  if (!exists) {
    // A new file that is asked to be read-only gets its write bits only after creation.
    fd = open(native->c_str(), mode | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) return FailHandle(plat::file::ErrorFromErrno(errno, *native));
    created = true;
    // The result is ignored: a file system that refuses the attribute still yields an open handle.
    plat::file::StoreCreationTime(fd, plat::file::Now());
  } else {
    // A pipe, socket or device lying among files is refused at once, as a folder is.
    DWORD error = 0;
    fd = plat::file::OpenRegular(*native, mode, &error);
    if (fd < 0) return FailHandle(error);
  }
  // The overlapped flag is taken from the flags, so only handles opened with FILE_FLAG_OVERLAPPED
  // hand asynchronous requests to the object.
  auto object = std::make_shared<FileObject>(fd, *native, read, write, share, flags & FILE_FLAG_OVERLAPPED);
  // A Register failure returns before any truncation or mode change, so the existing file keeps
  // its contents.
  if (DWORD e = object->Register()) return FailHandle(e);
  // Truncation waits until sharing allowed the open, so a refused open changes nothing.
  if (exists && (disposition == CREATE_ALWAYS || disposition == TRUNCATE_EXISTING)) {
    // Without write access the descriptor cannot truncate, so the path is truncated instead; e.g.
    // GENERIC_READ with CREATE_ALWAYS over an existing file takes the truncate(path) branch.
    int rc = write ? ftruncate(fd, 0) : truncate(native->c_str(), 0);
    if (rc != 0) return FailHandle(plat::file::ErrorFromErrno(errno, *native));
  }
  // Only a file created by this call loses its write bits; the handle already opened for writing
  // keeps writing.
  if (created && (flags & FILE_ATTRIBUTE_READONLY)) {
    struct stat now;
    if (fstat(fd, &now) == 0) fchmod(fd, now.st_mode & ~(S_IWUSR | S_IWGRP | S_IWOTH));
  }
  // CREATE_ALWAYS and OPEN_ALWAYS over an existing file succeed but report ERROR_ALREADY_EXISTS;
  // it is set only after a successful insert so a table failure keeps its own error.
  bool reported = exists && (disposition == CREATE_ALWAYS || disposition == OPEN_ALWAYS);
  HANDLE h = Insert(std::move(object));
  if (h != INVALID_HANDLE_VALUE) SetLastError(reported ? ERROR_ALREADY_EXISTS : 0);
  return h;
}

// Starts a request on an OVERLAPPED record and makes sure it reads as finished when
// the object answered at once (devices that complete later update it themselves).
template <class Call>
BOOL Dispatch(OVERLAPPED* overlapped, DWORD* done, Call call) {
  // With an OVERLAPPED record the count pointer is optional and a local stands in; without either
  // there is nothing to report through, so the call is refused.
  DWORD local = 0;
  if (!done) {
    if (!overlapped) return Fail(ERROR_INVALID_PARAMETER);
    done = &local;
  }
  // Without a record the object's call runs synchronously and its own result and last error are
  // returned unchanged.
  if (!overlapped) return call(done);
  // As on Windows, the record's event is reset when a request starts.
  if (overlapped->hEvent) ResetEvent(overlapped->hEvent);
  {
    std::lock_guard lock(plat::KernelMutex());
    // The record is written under the kernel mutex because GetOverlappedResult reads and waits on
    // these fields under the same mutex.
    overlapped->Internal = STATUS_PENDING;
    overlapped->InternalHigh = 0;
  }
  BOOL ok = call(done);
  DWORD error = ok ? 0 : GetLastError();
  // ERROR_IO_PENDING leaves completion to the object; any other outcome is finished here unless
  // the object already completed the record itself, which the pending check detects so its result
  // is not overwritten.
  if (error != ERROR_IO_PENDING) {
    bool untouched;
    {
      std::lock_guard lock(plat::KernelMutex());
      untouched = overlapped->Internal == STATUS_PENDING;
    }
    if (untouched) plat::file::CompleteOverlapped(overlapped, error, *done);
    // Set again after completion so the caller sees the request's own error, 0 on success.
    SetLastError(error);
  }
  return ok;
}

// Tells an unknown handle (ERROR_INVALID_HANDLE) from a kernel object that is not a file
// (ERROR_INVALID_FUNCTION), returning null in both cases.
std::shared_ptr<FileObject> FindFile(HANDLE h) {
  auto object = plat::FindKernelObject(h);
  if (!object) {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  auto file = std::dynamic_pointer_cast<FileObject>(object);
  if (!file) SetLastError(ERROR_INVALID_FUNCTION);
  return file;
}

}  // namespace

// Security attributes and the template handle are ignored; names that resolve to a device skip
// disposition handling and go to OpenDevice.
HANDLE CreateFileA(LPCSTR name, DWORD access, DWORD share, LPSECURITY_ATTRIBUTES, DWORD disposition, DWORD flags,
                   HANDLE) {
  if (!name || !*name) return FailHandle(ERROR_PATH_NOT_FOUND);
  if (DWORD e = plat::faults::Check("CreateFileA")) return FailHandle(e);
  if (auto device = plat::path::DeviceName(name)) {
    DWORD error = ERROR_FILE_NOT_FOUND;
    auto object = plat::OpenDevice(*device, access, flags, &error);
    if (!object) return FailHandle(error);
    SetLastError(0);
    return Insert(std::move(object));
  }
  return OpenFile(name, access, share, disposition, flags);
}

// Any kernel object can be read, not only files; the count is zeroed before the fault point so it
// reads 0 on every failure past the handle check.
BOOL ReadFile(HANDLE h, LPVOID buffer, DWORD size, LPDWORD read, LPOVERLAPPED overlapped) {
  auto object = plat::FindKernelObject(h);
  if (!object) return Fail(ERROR_INVALID_HANDLE);
  if (read) *read = 0;
  if (DWORD e = plat::faults::Check("ReadFile")) return Fail(e);
  return Dispatch(overlapped, read, [&](DWORD* done) { return object->Read(buffer, size, done, overlapped); });
}

BOOL WriteFile(HANDLE h, LPCVOID buffer, DWORD size, LPDWORD written, LPOVERLAPPED overlapped) {
  auto object = plat::FindKernelObject(h);
  if (!object) return Fail(ERROR_INVALID_HANDLE);
  if (written) *written = 0;
  if (DWORD e = plat::faults::Check("WriteFile")) return Fail(e);
  return Dispatch(overlapped, written, [&](DWORD* done) { return object->Write(buffer, size, done, overlapped); });
}

BOOL DeviceIoControl(HANDLE h, DWORD code, LPVOID in, DWORD inSize, LPVOID out, DWORD outSize, LPDWORD returned,
                     LPOVERLAPPED overlapped) {
  auto object = plat::FindKernelObject(h);
  if (!object) return Fail(ERROR_INVALID_HANDLE);
  if (returned) *returned = 0;
  if (DWORD e = plat::faults::Check("DeviceIoControl")) return Fail(e);
  return Dispatch(overlapped, returned, [&](DWORD* done) {
    return object->IoControl(code, in, inSize, out, outSize, done, overlapped);
  });
}

// After completion Internal holds the Win32 error, 0 on success, and InternalHigh the byte count,
// as Dispatch and the objects store them.
BOOL GetOverlappedResult(HANDLE h, LPOVERLAPPED overlapped, LPDWORD transferred, BOOL wait) {
  if (!plat::FindKernelObject(h)) return Fail(ERROR_INVALID_HANDLE);
  if (!overlapped || !transferred) return Fail(ERROR_INVALID_PARAMETER);
  std::unique_lock lock(plat::KernelMutex());
  if (overlapped->Internal == STATUS_PENDING) {
    if (!wait) {
      // The mutex is released before Fail sets the last error.
      lock.unlock();
      return Fail(ERROR_IO_INCOMPLETE);
    }
    plat::ObjectWaitScope waiting;
    plat::KernelCondition().wait(lock, [&] { return overlapped->Internal != STATUS_PENDING; });
  }
  *transferred = static_cast<DWORD>(overlapped->InternalHigh);
  DWORD error = static_cast<DWORD>(overlapped->Internal);
  lock.unlock();
  return error ? Fail(error) : TRUE;
}

BOOL CancelIo(HANDLE h) {
  auto object = plat::FindKernelObject(h);
  if (!object) return Fail(ERROR_INVALID_HANDLE);
  return object->CancelIo();
}

DWORD SetFilePointer(HANDLE h, LONG distance, PLONG distanceHigh, DWORD method) {
  auto file = FindFile(h);
  if (!file) return INVALID_SET_FILE_POINTER;
  // With a high part the two halves form one signed 64-bit offset, e.g. high -1 and low 0xFFFFFFFE
  // give -2; without it, the low part alone is sign-extended.
  int64_t move = distanceHigh ? static_cast<int64_t>((uint64_t(uint32_t(*distanceHigh)) << 32) | uint32_t(distance))
                              : static_cast<int64_t>(distance);
  int whence = method == FILE_BEGIN ? SEEK_SET : method == FILE_CURRENT ? SEEK_CUR : method == FILE_END ? SEEK_END : -1;
  if (whence < 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return INVALID_SET_FILE_POINTER;
  }
  off_t base = whence == SEEK_SET ? 0 : lseek(file->Fd(), 0, whence);
  // Example: FILE_CURRENT at offset 10 with distance -20 gives 10 - 20 < 0 and
  // ERROR_NEGATIVE_SEEK.
  if (base < 0 || base + move < 0) {
    SetLastError(ERROR_NEGATIVE_SEEK);
    return INVALID_SET_FILE_POINTER;
  }
  off_t at = lseek(file->Fd(), base + move, SEEK_SET);
  if (at < 0) {
    SetLastError(plat::file::ErrorFromErrno(errno));
    return INVALID_SET_FILE_POINTER;
  }
  if (distanceHigh) *distanceHigh = static_cast<LONG>(uint64_t(at) >> 32);
  SetLastError(0);  // 0xFFFFFFFF can be a good low part; callers tell by the error
  return static_cast<DWORD>(at);
}

// Example: a size of 0x100000005 stores 1 in the high part and returns 5; the last error is
// cleared so a low part equal to INVALID_FILE_SIZE can be told from a failure.
DWORD GetFileSize(HANDLE h, LPDWORD sizeHigh) {
  auto file = FindFile(h);
  if (!file) return INVALID_FILE_SIZE;
  DWORD error = 0;
  auto info = plat::file::QueryOpen(file->Fd(), &error);
  if (!info) {
    SetLastError(error);
    return INVALID_FILE_SIZE;
  }
  if (sizeHigh) *sizeHigh = static_cast<DWORD>(info->size >> 32);
  SetLastError(0);
  return static_cast<DWORD>(info->size);
}

BOOL SetEndOfFile(HANDLE h) {
  auto file = FindFile(h);
  if (!file) return FALSE;
  if (!file->CanWrite()) return Fail(ERROR_ACCESS_DENIED);
  if (DWORD e = plat::faults::Check("SetEndOfFile")) return Fail(e);
  // The file ends at the current position, growing when the position lies past the old end.
  off_t at = lseek(file->Fd(), 0, SEEK_CUR);
  if (at < 0 || ftruncate(file->Fd(), at) != 0) return Fail(plat::file::ErrorFromErrno(errno));
  return TRUE;
}

BOOL FlushFileBuffers(HANDLE h) {
  auto file = FindFile(h);
  if (!file) return FALSE;
  if (DWORD e = plat::faults::Check("FlushFileBuffers")) return Fail(e);
  if (fsync(file->Fd()) != 0) return Fail(plat::file::ErrorFromErrno(errno));
  return TRUE;
}

namespace {

// Open-file-description locks: held per handle, also against this process's other
// handles, and dropped when the handle's descriptor closes.
BOOL Lock(HANDLE h, short type, bool wait, DWORD bytesLow, DWORD bytesHigh, LPOVERLAPPED overlapped) {
  // The range starts at the record's Offset and OffsetHigh, so the record is required and a
  // zero-length range is refused.
  auto file = FindFile(h);
  if (!file) return FALSE;
  if (!overlapped || (bytesLow == 0 && bytesHigh == 0)) return Fail(ERROR_INVALID_PARAMETER);
  struct flock lock {};
  lock.l_type = type;
  lock.l_whence = SEEK_SET;
  lock.l_start = static_cast<off_t>((uint64_t(overlapped->OffsetHigh) << 32) | overlapped->Offset);
  // A range past what a file offset holds runs on without end (length 0 here).
  const uint64_t length = (uint64_t(bytesHigh) << 32) | bytesLow;
  // Example: start 100 with length 0xFFFFFFFFFFFFFFFF exceeds INT64_MAX - 100, so the length
  // becomes 0, which locks from the start to any end.
  lock.l_len = length > uint64_t(INT64_MAX) - uint64_t(lock.l_start) ? 0 : static_cast<off_t>(length);
  int r;
  // A waiting lock interrupted by a signal is retried rather than reported.
  while ((r = fcntl(file->Fd(), wait ? F_OFD_SETLKW : F_OFD_SETLK, &lock)) != 0 && errno == EINTR) {
  }
  if (r == 0) return TRUE;
  // A conflicting lock held elsewhere is reported as Windows reports it, ERROR_LOCK_VIOLATION.
  if (errno == EAGAIN || errno == EACCES) return Fail(ERROR_LOCK_VIOLATION);
  return Fail(plat::file::ErrorFromErrno(errno));
}

}  // namespace

// Exclusive locks are write locks and shared ones read locks; without LOCKFILE_FAIL_IMMEDIATELY
// the call blocks until the range is free. The reserved argument is ignored.
BOOL LockFileEx(HANDLE h, DWORD flags, DWORD, DWORD bytesLow, DWORD bytesHigh, LPOVERLAPPED overlapped) {
  if (DWORD e = plat::faults::Check("LockFileEx")) return Fail(e);
  return Lock(h, (flags & LOCKFILE_EXCLUSIVE_LOCK) ? F_WRLCK : F_RDLCK, !(flags & LOCKFILE_FAIL_IMMEDIATELY),
                 bytesLow, bytesHigh, overlapped);
}

BOOL GetFileTime(HANDLE h, LPFILETIME creation, LPFILETIME lastAccess, LPFILETIME lastWrite) {
  auto file = FindFile(h);
  if (!file) return FALSE;
  DWORD error = 0;
  auto info = plat::file::QueryOpen(file->Fd(), &error);
  if (!info) return Fail(error);
  // Each null output pointer is skipped, so a caller may ask for any subset of the three times.
  if (creation) *creation = plat::file::Split(info->creation);
  if (lastAccess) *lastAccess = plat::file::Split(info->lastAccess);
  if (lastWrite) *lastWrite = plat::file::Split(info->lastWrite);
  return TRUE;
}

BOOL GetFileInformationByHandle(HANDLE h, LPBY_HANDLE_FILE_INFORMATION info) {
  if (!info) return Fail(ERROR_INVALID_PARAMETER);
  auto file = FindFile(h);
  if (!file) return FALSE;
  if (DWORD e = plat::faults::Check("GetFileInformationByHandle")) return Fail(e);
  struct stat st;
  // fstat supplies the device, link count and inode, while QueryOpen supplies the Windows
  // attributes, times and size.
  if (fstat(file->Fd(), &st) != 0) return Fail(plat::file::ErrorFromErrno(errno));
  DWORD error = 0;
  auto queried = plat::file::QueryOpen(file->Fd(), &error);
  if (!queried) return Fail(error);
  info->dwFileAttributes = queried->attributes;
  info->ftCreationTime = plat::file::Split(queried->creation);
  info->ftLastAccessTime = plat::file::Split(queried->lastAccess);
  info->ftLastWriteTime = plat::file::Split(queried->lastWrite);
  // The device folded into the serial's 32 bits; the inode is the file's index.
  const uint64_t device = uint64_t(st.st_dev), inode = uint64_t(st.st_ino);
  // Example: device 0x100000002 folds to 0x00000002 ^ 0x1 = 0x3.
  info->dwVolumeSerialNumber = DWORD(device ^ (device >> 32));
  info->nFileSizeHigh = DWORD(queried->size >> 32);
  info->nFileSizeLow = DWORD(queried->size);
  info->nNumberOfLinks = DWORD(st.st_nlink);
  info->nFileIndexHigh = DWORD(inode >> 32);
  info->nFileIndexLow = DWORD(inode);
  return TRUE;
}

BOOL SetFileTime(HANDLE h, const FILETIME* creation, const FILETIME* lastAccess, const FILETIME* lastWrite) {
  auto file = FindFile(h);
  if (!file) return FALSE;
  if (!file->CanWrite()) return Fail(ERROR_ACCESS_DENIED);
  if (DWORD e = plat::faults::Check("SetFileTime")) return Fail(e);
  timespec times[2];
  const FILETIME* given[2] = {lastAccess, lastWrite};
  for (int i = 0; i < 2; ++i) {
    if (!given[i]) {
      times[i].tv_sec = 0;
      // UTIME_OMIT leaves that time as it is, so a null pointer keeps the current access or write
      // time.
      times[i].tv_nsec = UTIME_OMIT;
      continue;
    }
    int64_t s, ns;
    plat::file::ToUnix(plat::file::Join(*given[i]), &s, &ns);
    times[i].tv_sec = s;
    times[i].tv_nsec = ns;
  }
  if (futimens(file->Fd(), times) != 0) return Fail(plat::file::ErrorFromErrno(errno));
  // The creation time is stored after the other times are set, so ERROR_NOT_SUPPORTED from a
  // refusing file system still leaves the access and write times changed.
  if (creation && !plat::file::StoreCreationTime(file->Fd(), plat::file::Join(*creation)))
    return Fail(ERROR_NOT_SUPPORTED);
  return TRUE;
}

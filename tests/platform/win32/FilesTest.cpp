/*
 * Drives the Win32 file functions against the C: drive and checks each result and last error
 * against the host files behind it. Those files are read and written directly through OnDisk, Put
 * and Get. Each test starts from an empty T folder with no faults armed. The tests cover create
 * dispositions, reading and seeking, access and sharing, byte-range locks, attributes, folders and
 * the NUL device, and special host files. They also cover moving and copying, injected failures,
 * path and title names, and free disk space. Paths are given in mixed case and with either slash,
 * and names match without regard to case.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "Config.h"
#include "DrivePath.h"
#include "Faults.h"
#include "TestEnv.h"
#include "windows.h"

namespace {

namespace fs = std::filesystem;

// Maps a path relative to the drive to its host path, joined with a forward slash.
std::string OnDisk(const std::string& rel) { return testenv::DriveC() + "/" + rel; }

void Put(const std::string& rel, const std::string& text) {
  // Creates missing parent folders first, so tests can place files in new subfolders.
  fs::create_directories(fs::path(OnDisk(rel)).parent_path());
  std::ofstream(OnDisk(rel), std::ios::binary) << text;
}

// Reads the host file byte for byte; a missing file reads as empty.
std::string Get(const std::string& rel) {
  std::ifstream in(OnDisk(rel), std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

class Files : public testing::Test {
 protected:
  void SetUp() override {
    // Clears and recreates T and disarms faults left by an earlier test, so no test sees another's
    // files or failures.
    fs::remove_all(OnDisk("T"));
    fs::create_directories(OnDisk("T"));
    plat::faults::DisarmAll();
  }
};

TEST_F(Files, DispositionsFollowWindows) {
  struct Case {
    bool exists;
    DWORD disposition;
    bool opens;
    DWORD error;    // last error after the call
    const char* after;  // content afterwards
  } cases[] = {
      {false, CREATE_NEW, true, 0, ""},
      {true, CREATE_NEW, false, ERROR_FILE_EXISTS, "old"},
      {false, CREATE_ALWAYS, true, 0, ""},
      {true, CREATE_ALWAYS, true, ERROR_ALREADY_EXISTS, ""},
      {false, OPEN_EXISTING, false, ERROR_FILE_NOT_FOUND, nullptr},
      {true, OPEN_EXISTING, true, 0, "old"},
      {false, OPEN_ALWAYS, true, 0, ""},
      {true, OPEN_ALWAYS, true, ERROR_ALREADY_EXISTS, "old"},
      {false, TRUNCATE_EXISTING, false, ERROR_FILE_NOT_FOUND, nullptr},
      {true, TRUNCATE_EXISTING, true, 0, ""},
  };
  for (const auto& c : cases) {
    std::error_code ec;
    // The error_code form keeps a missing file from throwing.
    fs::remove(OnDisk("T/d.bin"), ec);
    if (c.exists) Put("T/d.bin", "old");
    // A non-zero error is planted first. Cases that expect 0 prove that success clears it, and
    // CREATE_ALWAYS or OPEN_ALWAYS on an existing file must succeed while still reporting
    // ERROR_ALREADY_EXISTS.
    SetLastError(1234);
    HANDLE h = CreateFileA("C:\\T\\d.bin", GENERIC_READ | GENERIC_WRITE, 0, nullptr, c.disposition, 0, nullptr);
    SCOPED_TRACE(testing::Message() << "exists " << c.exists << " disposition " << c.disposition);
    EXPECT_EQ(h != INVALID_HANDLE_VALUE, c.opens);
    EXPECT_EQ(GetLastError(), c.error);
    if (h != INVALID_HANDLE_VALUE) CloseHandle(h);
    // A null after means the failed call must not have created the file.
    if (c.after) {
      EXPECT_EQ(Get("T/d.bin"), c.after);
    } else {
      EXPECT_FALSE(fs::exists(OnDisk("T/d.bin")));
    }
  }
}

TEST_F(Files, ReadWriteSeekAndTruncate) {
  // Forward slashes and a lower-case t still reach the folder T.
  HANDLE h = CreateFileA("C:/t/data.bin", GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr);
  ASSERT_NE(h, INVALID_HANDLE_VALUE);
  DWORD n = 0;
  ASSERT_TRUE(WriteFile(h, "hello world", 11, &n, nullptr));
  EXPECT_EQ(n, 11u);
  // Five back from the end of 11 bytes puts the pointer at 6, the start of "world".
  EXPECT_EQ(SetFilePointer(h, -5, nullptr, FILE_END), 6u);
  char buf[16] = {};
  ASSERT_TRUE(ReadFile(h, buf, sizeof buf, &n, nullptr));
  EXPECT_EQ(std::string(buf, n), "world");
  ASSERT_TRUE(ReadFile(h, buf, sizeof buf, &n, nullptr));  // at the end: success, nothing read
  EXPECT_EQ(n, 0u);
  // Twenty back from 11 would go below zero, so the call fails.
  EXPECT_EQ(SetFilePointer(h, -20, nullptr, FILE_CURRENT), INVALID_SET_FILE_POINTER);
  EXPECT_EQ(GetLastError(), DWORD(ERROR_NEGATIVE_SEEK));
  LONG high = 0;
  // Passing high asks for a 64-bit move; 0 keeps the target at 5, and truncating there leaves
  // "hello".
  EXPECT_EQ(SetFilePointer(h, 5, &high, FILE_BEGIN), 5u);
  ASSERT_TRUE(SetEndOfFile(h));
  // Preset to 7 so the test sees the high half written as 0.
  DWORD sizeHigh = 7;
  EXPECT_EQ(GetFileSize(h, &sizeHigh), 5u);
  EXPECT_EQ(sizeHigh, 0u);
  EXPECT_TRUE(FlushFileBuffers(h));
  ASSERT_TRUE(CloseHandle(h));
  EXPECT_EQ(Get("T/data.bin"), "hello");
  EXPECT_FALSE(ReadFile(h, buf, 1, &n, nullptr));  // the handle is gone
  EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_HANDLE));
}

TEST_F(Files, AccessRightsAndSharing) {
  Put("T/s.txt", "abc");
  // Opened in upper case although the file was written in lower case.
  HANDLE reader = CreateFileA("C:\\T\\S.TXT", GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(reader, INVALID_HANDLE_VALUE);
  DWORD n;
  // Write access was not asked for, so writes through this handle are refused.
  EXPECT_FALSE(WriteFile(reader, "x", 1, &n, nullptr));
  EXPECT_EQ(GetLastError(), DWORD(ERROR_ACCESS_DENIED));
  // A writer is refused while the reader shares only reading; another reader is fine.
  EXPECT_EQ(CreateFileA("C:\\T\\s.txt", GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr),
            INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), DWORD(ERROR_SHARING_VIOLATION));
  // A refused CREATE_ALWAYS must not have emptied the file.
  EXPECT_EQ(CreateFileA("C:\\T\\s.txt", GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_ALWAYS, 0, nullptr),
            INVALID_HANDLE_VALUE);
  EXPECT_EQ(Get("T/s.txt"), "abc");
  // A second reader that also shares reading is admitted.
  HANDLE second = CreateFileA("C:\\T\\s.txt", GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  EXPECT_NE(second, INVALID_HANDLE_VALUE);
  // Delete is refused while open handles do not share deleting.
  EXPECT_FALSE(DeleteFileA("C:\\T\\s.txt"));
  EXPECT_EQ(GetLastError(), DWORD(ERROR_SHARING_VIOLATION));
  CloseHandle(second);
  CloseHandle(reader);
  // With both handles closed, the delete goes through.
  EXPECT_TRUE(DeleteFileA("C:\\T\\s.txt"));
}

// A byte-range lock clashes with the locks of other handles, of this process and of
// others, and goes with the handle that holds it.
TEST_F(Files, LocksClashBetweenHandlesAndProcessesAndGoWithTheHandle) {
  Put("T/lock.bin", "0123456789");
  auto open = [] {
    return CreateFileA("C:\\T\\lock.bin", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                       OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  };
  // FAIL_IMMEDIATELY is always added, so a clash returns ERROR_LOCK_VIOLATION instead of waiting.
  // The lambda returns 0 on success and the last error otherwise.
  auto lock = [](HANDLE h, DWORD flags, DWORD at, DWORD bytes) {
    OVERLAPPED o{};
    o.Offset = at;
    SetLastError(0);
    return LockFileEx(h, flags | LOCKFILE_FAIL_IMMEDIATELY, 0, bytes, 0, &o) ? 0u : GetLastError();
  };
  const DWORD exclusive = LOCKFILE_EXCLUSIVE_LOCK, shared = 0;
  HANDLE a = open(), b = open();
  ASSERT_NE(a, INVALID_HANDLE_VALUE);
  ASSERT_NE(b, INVALID_HANDLE_VALUE);
  // a holds bytes 0 to 3. b's bytes 2 to 5, and its shared byte 2, overlap that range, while 4 to
  // 7 only touches it.
  EXPECT_EQ(lock(a, exclusive, 0, 4), 0u);
  EXPECT_EQ(lock(b, exclusive, 2, 4), static_cast<DWORD>(ERROR_LOCK_VIOLATION)) << "overlapping";
  EXPECT_EQ(lock(b, shared, 2, 1), static_cast<DWORD>(ERROR_LOCK_VIOLATION));
  EXPECT_EQ(lock(b, exclusive, 4, 4), 0u) << "beside it";
  // Shared locks from two handles on byte 8 coexist.
  EXPECT_EQ(lock(a, shared, 8, 1), 0u);
  EXPECT_EQ(lock(b, shared, 8, 1), 0u) << "shared beside shared";
  EXPECT_EQ(lock(a, exclusive, 0, 0), static_cast<DWORD>(ERROR_INVALID_PARAMETER)) << "no bytes";
  CloseHandle(a);
  // Closing a released bytes 0 to 3, which b now takes.
  EXPECT_EQ(lock(b, exclusive, 0, 4), 0u) << "the closed handle's lock went with it";
  CloseHandle(b);

  // Another process holds a lock of the same kind, and its end lets it go.
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  const pid_t child = fork();
  if (child == 0) {
    // The child takes a host write lock through its own descriptor, reports y or n over the pipe
    // and waits until killed. _exit keeps it from running exit handlers taken over from the test
    // process.
    const int fd = ::open(OnDisk("T/lock.bin").c_str(), O_RDWR);
    // l_start stays 0 from the zero init, so the lock covers byte 0 only.
    struct flock l {};
    l.l_type = F_WRLCK;
    l.l_whence = SEEK_SET;
    l.l_len = 1;
    const char ok = fd >= 0 && fcntl(fd, F_OFD_SETLK, &l) == 0 ? 'y' : 'n';
    if (write(ready[1], &ok, 1) != 1) _exit(1);
    pause();
    _exit(0);
  }
  char ok = 0;
  // Waiting for the child's answer makes sure its lock is held before the parent tries.
  ASSERT_EQ(read(ready[0], &ok, 1), 1);
  ASSERT_EQ(ok, 'y');
  HANDLE c = open();
  EXPECT_EQ(lock(c, exclusive, 0, 1), static_cast<DWORD>(ERROR_LOCK_VIOLATION));
  // Killing the child closes its descriptor and with it the lock, so byte 0 can now be locked.
  kill(child, SIGKILL);
  waitpid(child, nullptr, 0);
  EXPECT_EQ(lock(c, exclusive, 0, 1), 0u);
  CloseHandle(c);
  close(ready[0]);
  close(ready[1]);
}

TEST_F(Files, ReadOnlyAttributeProtectsTheFile) {
  Put("T/ro.txt", "keep");
  // A file made on the host shows only the archive attribute.
  EXPECT_EQ(GetFileAttributesA("C:\\T\\ro.txt"), DWORD(FILE_ATTRIBUTE_ARCHIVE));
  ASSERT_TRUE(SetFileAttributesA("C:\\T\\ro.txt", FILE_ATTRIBUTE_READONLY));
  EXPECT_EQ(GetFileAttributesA("C:\\T\\ro.txt"), DWORD(FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_ARCHIVE));
  EXPECT_EQ(CreateFileA("C:\\T\\ro.txt", GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr), INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), DWORD(ERROR_ACCESS_DENIED));
  EXPECT_FALSE(DeleteFileA("C:\\T\\ro.txt"));
  EXPECT_EQ(GetLastError(), DWORD(ERROR_ACCESS_DENIED));
  // Source and target are the same file, the source reached through a ".." that leads back out of
  // Lumora; the read-only target makes the copy fail.
  EXPECT_FALSE(CopyFileA("C:\\Lumora\\..\\T\\ro.txt", "C:\\T\\ro.txt", FALSE));
  ASSERT_TRUE(SetFileAttributesA("C:\\T\\ro.txt", FILE_ATTRIBUTE_NORMAL));
  EXPECT_TRUE(DeleteFileA("C:\\T\\ro.txt"));
  // A folder shows only the directory attribute.
  EXPECT_EQ(GetFileAttributesA("C:\\T"), DWORD(FILE_ATTRIBUTE_DIRECTORY));
  EXPECT_EQ(GetFileAttributesA("C:\\T\\ro.txt"), INVALID_FILE_ATTRIBUTES);
  // A missing file in an existing folder gives FILE_NOT_FOUND, while a missing folder on the way
  // gives PATH_NOT_FOUND.
  EXPECT_EQ(GetLastError(), DWORD(ERROR_FILE_NOT_FOUND));
  EXPECT_EQ(GetFileAttributesA("C:\\T\\none\\ro.txt"), INVALID_FILE_ATTRIBUTES);
  EXPECT_EQ(GetLastError(), DWORD(ERROR_PATH_NOT_FOUND));
}

TEST_F(Files, FoldersAndTheNulDevice) {
  ASSERT_TRUE(CreateDirectoryA("C:\\T\\New", nullptr));
  // Names that differ only in case count as the same folder.
  EXPECT_FALSE(CreateDirectoryA("c:\\t\\new", nullptr));
  EXPECT_EQ(GetLastError(), DWORD(ERROR_ALREADY_EXISTS));
  // Only the last folder of a path is created, so a missing parent makes the call fail.
  EXPECT_FALSE(CreateDirectoryA("C:\\T\\a\\b", nullptr));
  EXPECT_EQ(GetLastError(), DWORD(ERROR_PATH_NOT_FOUND));
  // "folder\NUL" opens exactly when the folder exists.
  HANDLE nul = CreateFileA("C:\\T\\New\\NUL", GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(nul, INVALID_HANDLE_VALUE);
  DWORD n = 0;
  // Writes to NUL report every byte as written.
  EXPECT_TRUE(WriteFile(nul, "gone", 4, &n, nullptr));
  EXPECT_EQ(n, 4u);
  CloseHandle(nul);
  // Old does not exist, so its NUL does not open.
  EXPECT_EQ(CreateFileA("C:\\T\\Old\\NUL", GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr),
            INVALID_HANDLE_VALUE);
  Put("T/New/f.txt", "x");
  EXPECT_FALSE(RemoveDirectoryA("C:\\T\\New"));
  EXPECT_EQ(GetLastError(), DWORD(ERROR_DIR_NOT_EMPTY));
  // RemoveDirectory on a file fails with ERROR_DIRECTORY and leaves the file.
  EXPECT_FALSE(RemoveDirectoryA("C:\\T\\New\\f.txt"));
  EXPECT_EQ(GetLastError(), DWORD(ERROR_DIRECTORY));
  // A folder cannot be opened as a file.
  EXPECT_EQ(CreateFileA("C:\\T\\New", GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr), INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), DWORD(ERROR_ACCESS_DENIED));
  EXPECT_TRUE(DeleteFileA("C:\\T\\New\\F.TXT"));
  EXPECT_TRUE(RemoveDirectoryA("C:\\T\\New"));
  EXPECT_FALSE(fs::exists(OnDisk("T/New")));
}

// A named pipe, a socket or a device lying among files opens at once and is refused, as a
// folder is: a pipe opened for reading would wait for a writer that never comes.
TEST_F(Files, PipesSocketsAndDevicesAreRefusedAtOnce) {
  // A fifo and a bound Unix socket are placed in T under picture names, so only their file type
  // sets them apart from files.
  ASSERT_EQ(mkfifo(OnDisk("T/pipe.jpg").c_str(), 0600), 0);
  const int sock = socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un at{};
  at.sun_family = AF_UNIX;
  const std::string sockPath = OnDisk("T/sock.jpg");
  // sun_path is a fixed array, so the path must fit with its terminator.
  ASSERT_LT(sockPath.size(), sizeof at.sun_path);
  std::strcpy(at.sun_path, sockPath.c_str());
  ASSERT_EQ(bind(sock, reinterpret_cast<sockaddr*>(&at), sizeof at), 0);
  struct Case {
    const char* name;
    DWORD access, disposition;
  } cases[] = {
      {"C:\\T\\pipe.jpg", GENERIC_READ, OPEN_EXISTING},     {"C:\\T\\pipe.jpg", GENERIC_WRITE, OPEN_EXISTING},
      {"C:\\T\\pipe.jpg", GENERIC_WRITE, CREATE_ALWAYS},    {"C:\\T\\PIPE.JPG", GENERIC_READ, OPEN_ALWAYS},
      {"C:\\T\\sock.jpg", GENERIC_READ, OPEN_EXISTING},     {"Z:\\dev\\null", GENERIC_READ, OPEN_EXISTING},
  };
  // Every case must fail at once with ERROR_ACCESS_DENIED, including the dispositions that would
  // create or truncate.
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.name << " access " << c.access << " disposition " << c.disposition);
    EXPECT_EQ(CreateFileA(c.name, c.access, FILE_SHARE_READ, nullptr, c.disposition, 0, nullptr), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_ACCESS_DENIED));
  }
  // Nor is one copied.
  EXPECT_FALSE(CopyFileA("C:\\T\\pipe.jpg", "C:\\T\\copy.jpg", FALSE));
  EXPECT_EQ(GetLastError(), DWORD(ERROR_ACCESS_DENIED));
  EXPECT_FALSE(fs::exists(OnDisk("T/copy.jpg")));
  close(sock);
}

TEST_F(Files, MoveAndCopy) {
  Put("T/a.txt", "A");
  Put("T/b.txt", "B");
  EXPECT_FALSE(MoveFileA("C:\\T\\a.txt", "C:\\T\\B.TXT"));  // never replaces
  EXPECT_EQ(GetLastError(), DWORD(ERROR_ALREADY_EXISTS));
  // With MOVEFILE_REPLACE_EXISTING the target, found as b.txt, is replaced and keeps its host
  // name.
  EXPECT_TRUE(MoveFileExA("C:\\T\\a.txt", "C:\\T\\B.TXT", MOVEFILE_REPLACE_EXISTING));
  EXPECT_EQ(Get("T/b.txt"), "A");
  EXPECT_FALSE(fs::exists(OnDisk("T/a.txt")));
  // A rename that changes only the case must go through, although the new name already matches the
  // source.
  EXPECT_TRUE(MoveFileA("C:\\T\\b.txt", "C:\\T\\Big.TXT"));  // a change of case alone
  EXPECT_TRUE(fs::exists(OnDisk("T/Big.TXT")));

  // TRUE makes the copy fail once the target exists.
  EXPECT_TRUE(CopyFileA("C:\\T\\big.txt", "C:\\T\\c.txt", TRUE));
  EXPECT_EQ(Get("T/c.txt"), "A");
  EXPECT_FALSE(CopyFileA("C:\\T\\big.txt", "C:\\T\\c.txt", TRUE));
  EXPECT_EQ(GetLastError(), DWORD(ERROR_FILE_EXISTS));
  EXPECT_FALSE(CopyFileA("C:\\T\\missing.txt", "C:\\T\\d.txt", FALSE));
  EXPECT_EQ(GetLastError(), DWORD(ERROR_FILE_NOT_FOUND));
  // The copy keeps the last-write time.
  fs::last_write_time(OnDisk("T/Big.TXT"), fs::file_time_type::clock::now() - std::chrono::hours(48));
  EXPECT_TRUE(CopyFileA("C:\\T\\big.txt", "C:\\T\\c.txt", FALSE));
  EXPECT_EQ(fs::last_write_time(OnDisk("T/c.txt")), fs::last_write_time(OnDisk("T/Big.TXT")));
}

TEST_F(Files, FailedWritesLeaveTheOldFileIntact) {
  Put("T/keep.txt", "original");
  Put("T/src.txt", "replacement");
  {
    // While full lives, every WriteFile check fails, and CopyFileA fails with the same error, so
    // the target must stay untouched.
    plat::faults::Scope full("WriteFile", ERROR_DISK_FULL);
    EXPECT_FALSE(CopyFileA("C:\\T\\src.txt", "C:\\T\\keep.txt", FALSE));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_DISK_FULL));
    HANDLE h = CreateFileA("C:\\T\\keep.txt", GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    // Preset to 9 so the test sees the count reset to 0 on failure.
    DWORD n = 9;
    EXPECT_FALSE(WriteFile(h, "xx", 2, &n, nullptr));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_DISK_FULL));
    EXPECT_EQ(n, 0u);
    CloseHandle(h);
  }
  // Neither the failed copy nor the failed write touched the old contents.
  EXPECT_EQ(Get("T/keep.txt"), "original");
  for (auto& e : fs::directory_iterator(OnDisk("T")))  // no temporary files left behind
    EXPECT_TRUE(e.path().filename() == "keep.txt" || e.path().filename() == "src.txt") << e.path();

  struct Point {
    const char* name;
    std::function<BOOL()> call;
  } points[] = {
      {"CreateFileA", [] { return CreateFileA("C:\\T\\n", GENERIC_READ, 0, 0, CREATE_NEW, 0, 0) != INVALID_HANDLE_VALUE; }},
      {"MoveFileA", [] { return MoveFileA("C:\\T\\src.txt", "C:\\T\\m.txt"); }},
      {"CreateDirectoryA", [] { return CreateDirectoryA("C:\\T\\D", nullptr); }},
      {"DeleteFileA", [] { return DeleteFileA("C:\\T\\src.txt"); }},
      {"CopyFileA", [] { return CopyFileA("C:\\T\\src.txt", "C:\\T\\c.txt", FALSE); }},
  };
  // Each point fails its call with the armed error, and the scope disarms it before the next
  // point.
  for (auto& p : points) {
    plat::faults::Scope fault(p.name, ERROR_WRITE_PROTECT);
    EXPECT_FALSE(p.call()) << p.name;
    EXPECT_EQ(GetLastError(), DWORD(ERROR_WRITE_PROTECT)) << p.name;
  }
  // The failed move, delete and copy left the source as it was.
  EXPECT_EQ(Get("T/src.txt"), "replacement");
}

TEST_F(Files, NamesAndCurrentFolder) {
  Put("T/Long File Name.jpeg", "x");
  Put("T/Long File Other.jpeg", "x");
  Put("T/short.txt", "x");
  char buf[MAX_PATH];
  ASSERT_TRUE(SetCurrentDirectoryA("c:\\t"));
  // The drive letter comes back in upper case and the folder as typed: C:\t has 4 characters.
  EXPECT_EQ(GetCurrentDirectoryA(sizeof buf, buf), 4u);
  EXPECT_STREQ(buf, "C:\\t");
  // With room for only 3 the call returns 5, which is the 4 characters plus the terminator.
  EXPECT_EQ(GetCurrentDirectoryA(3, buf), 5u);  // too small: the size needed

  LPSTR part = nullptr;
  // From C:\t, .. goes up to C:\, then into x, and . drops out, giving C:\x\pic.bmp, 12
  // characters; part points at the file name inside buf.
  EXPECT_EQ(GetFullPathNameA("..\\x\\.\\pic.bmp", sizeof buf, buf, &part), 12u);
  EXPECT_STREQ(buf, "C:\\x\\pic.bmp");
  EXPECT_STREQ(part, "pic.bmp");

  // Both long names share LONGFI and are told apart by ~1 and ~2, with the extension cut to JPE;
  // the lookup ignores case.
  EXPECT_GT(GetShortPathNameA("C:\\T\\long file other.jpeg", buf, sizeof buf), 0u);
  EXPECT_STREQ(buf, "C:\\T\\LONGFI~2.JPE");
  EXPECT_GT(GetShortPathNameA("C:\\T\\Long File Name.jpeg", buf, sizeof buf), 0u);
  EXPECT_STREQ(buf, "C:\\T\\LONGFI~1.JPE");
  // A relative name resolves against the current folder, and a name that already fits 8.3 is kept
  // as it is.
  EXPECT_GT(GetShortPathNameA("short.txt", buf, sizeof buf), 0u);
  EXPECT_STREQ(buf, "C:\\T\\short.txt");
  EXPECT_EQ(GetShortPathNameA("C:\\T\\none.txt", buf, sizeof buf), 0u);
  EXPECT_EQ(GetLastError(), DWORD(ERROR_FILE_NOT_FOUND));

  struct Title {
    const char* in;
    short rc;
    const char* title;
  } titles[] = {
      {"C:\\Image\\Img_0001.jpg", 0, "Img_0001.jpg"}, {"a/b.c", 0, "b.c"},   {"D:x.tif", 0, "x.tif"},
      {"C:\\Image\\", -1, nullptr},                   {"*.jpg", -1, nullptr}, {"", -1, nullptr},
  };
  // A valid name yields 0 and the title; a folder, a wildcard or an empty name yields -1.
  for (const auto& t : titles) {
    char title[32] = {};
    EXPECT_EQ(GetFileTitleA(t.in, title, sizeof title), t.rc) << t.in;
    if (t.title) {
      EXPECT_STREQ(title, t.title) << t.in;
    }
  }
  char tiny[4];
  // With too small a buffer the result is the size needed: name.jpg is 8 characters plus the
  // terminator.
  EXPECT_EQ(GetFileTitleA("C:\\x\\name.jpg", tiny, sizeof tiny), 9);
  // Puts the current folder back for later tests.
  ASSERT_TRUE(SetCurrentDirectoryA("C:\\Lumora"));
}

TEST_F(Files, DiskSpaceHook) {
  ULARGE_INTEGER avail, total, free;
  ASSERT_TRUE(GetDiskFreeSpaceExA("C:\\", &avail, &total, &free));
  EXPECT_GT(total.QuadPart, 0u);
  // DISK_FREE overrides the free space reported for the drive.
  plat::config::Set("DISK_FREE", "12345");
  ASSERT_TRUE(GetDiskFreeSpaceExA("C:\\", &avail, &total, &free));
  EXPECT_EQ(avail.QuadPart, 12345u);
  EXPECT_EQ(free.QuadPart, 12345u);
  DWORD spc, bps, freeClusters, totalClusters;
  ASSERT_TRUE(GetDiskFreeSpaceA(nullptr, &spc, &bps, &freeClusters, &totalClusters));
  // The cluster-based call reports only whole clusters, so 12345 comes down to 12288.
  EXPECT_EQ(uint64_t(spc) * bps * freeClusters, 12288u);  // whole clusters
  plat::config::Set("DISK_FREE", std::nullopt);
  // Q: is not a drive here, so the call fails with PATH_NOT_FOUND.
  EXPECT_FALSE(GetDiskFreeSpaceExA("Q:\\", &avail, &total, &free));
  EXPECT_EQ(GetLastError(), DWORD(ERROR_PATH_NOT_FOUND));
  // The fault stays armed to the end of the test; the fixture disarms faults before the next one.
  plat::faults::Scope fault("GetDiskFreeSpaceExA", ERROR_NOT_READY);
  EXPECT_FALSE(GetDiskFreeSpaceExA("C:\\", &avail, &total, &free));
}

}  // namespace

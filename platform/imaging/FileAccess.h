// How the imaging control reaches files: Windows paths through the stand-in's file
// calls (drive mapping, case-blind names, their fault points), read whole or at chosen
// places, and saves that never destroy the old file.
#pragma once
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "WinTypes.h"
#include "imaging/Status.h"

namespace plat::imaging::files {

// Largest file read into memory: the largest picture block and some room.
inline constexpr uint64_t kMaxFileBytes = (uint64_t(1) << 30) + (uint64_t(64) << 20);

// Bytes a codec reads at chosen places and, when writing, writes at chosen places:
// a block of memory, a file being read, or a new file being written.
class RandomAccess {
 public:
  virtual ~RandomAccess() = default;
  virtual uint64_t Size() const = 0;
  // Reads up to n bytes at `at`; how many were read (0 at or past the end, or on an error).
  virtual size_t ReadAt(uint64_t at, void* out, size_t n) = 0;
  // Writes n bytes at `at` (a gap before it reads as zeros); false when it cannot.
  virtual bool WriteAt(uint64_t at, const void* in, size_t n) { return false; }
  // The whole contents when they lie in memory, else null.
  virtual const uint8_t* Memory() const { return nullptr; }
  // True once a write failed (a full disk).
  virtual bool WriteFailed() const { return false; }
};

// Bytes in memory: read-only over a caller's block, or a growing block being written.
class MemoryAccess : public RandomAccess {
 public:
  MemoryAccess(const uint8_t* data, size_t size) : data_(data), size_(size) {}
  explicit MemoryAccess(std::vector<uint8_t>* out) : out_(out) {}
  uint64_t Size() const override { return out_ ? out_->size() : size_; }
  size_t ReadAt(uint64_t at, void* out, size_t n) override;
  bool WriteAt(uint64_t at, const void* in, size_t n) override;
  const uint8_t* Memory() const override { return out_ ? out_->data() : data_; }

 private:
  const uint8_t* data_ = nullptr;
  size_t size_ = 0;
  std::vector<uint8_t>* out_ = nullptr;
};

// A caller's block of fixed size being written in place: a write that does not fit is
// refused and marks the block full.
class BlockAccess : public RandomAccess {
 public:
  BlockAccess(uint8_t* block, size_t capacity) : block_(block), capacity_(capacity) {}
  uint64_t Size() const override { return size_; }
  size_t ReadAt(uint64_t at, void* out, size_t n) override;
  bool WriteAt(uint64_t at, const void* in, size_t n) override;
  bool Full() const { return full_; }

 private:
  uint8_t* block_;
  size_t capacity_, size_ = 0;
  bool full_ = false;
};

// A file opened for reading, read where asked without holding it in memory.
class InputFile : public RandomAccess {
 public:
  InputFile() = default;
  ~InputFile() override;
  InputFile(const InputFile&) = delete;
  InputFile& operator=(const InputFile&) = delete;
  // 2 when the file (or a folder on its path) does not exist, 20008 when it cannot be
  // opened, 20009 when its size cannot be read.
  Status Open(const std::string& path);
  uint64_t Size() const override { return size_; }
  size_t ReadAt(uint64_t at, void* out, size_t n) override;

 private:
  HANDLE h_ = nullptr;
  uint64_t size_ = 0;
  uint64_t pos_ = 0;  // where the handle stands
};

// What tells one file from every other: its volume and its index there, as a handle of it
// gives them (GetFileInformationByHandle), and its size then. A file written over in place
// keeps its identity but seldom its size; a touch changes neither.
struct FileIdentity {
  DWORD volume = 0, indexHigh = 0, indexLow = 0;
  uint64_t size = 0;
  bool operator==(const FileIdentity&) const = default;
};
// The identity of the file `path` names now; none when it cannot be opened (gone, unreadable).
std::optional<FileIdentity> IdentityAt(const std::string& path);

// A new file written beside `path` that takes its name only on Commit, after it was
// flushed; dropped (and the old file left as it was) otherwise. Until then it is
// "~lum<process id>-<n>.tmp" in the same folder, locked by its handle, so that a start
// after a save that was cut short (the program killed) can tell it from one being written.
class ReplacingFile : public RandomAccess {
 public:
  ReplacingFile() = default;
  ~ReplacingFile() override;
  ReplacingFile(const ReplacingFile&) = delete;
  ReplacingFile& operator=(const ReplacingFile&) = delete;
  // 20008 when the new file cannot be made.
  Status Create(const std::string& path);
  uint64_t Size() const override { return size_; }
  size_t ReadAt(uint64_t at, void* out, size_t n) override;
  bool WriteAt(uint64_t at, const void* in, size_t n) override;
  bool WriteFailed() const override { return failed_; }
  // 20009 when a write failed (a full disk) or the file could not be put in place.
  // `keepExisting`: a file of the name, there already or made meanwhile, is never
  // replaced; 20012 then, and the new file is dropped. Where the file system cannot move a
  // file without replacing, the name is created exclusively and the bytes copied into it.
  Status Commit(bool keepExisting = false);
  // The file that took the name at the last Commit, as its handle gave it before it was named
  // (the copy's, where the bytes were copied); none before a Commit or after a failed one.
  const std::optional<FileIdentity>& Committed() const { return committed_; }

 private:
  void Drop();
  Status CopyIntoNewName(std::optional<FileIdentity>* written);
  HANDLE h_ = nullptr;
  std::string path_, temp_;
  uint64_t size_ = 0;
  uint64_t pos_ = 0;  // where the handle stands
  bool failed_ = false;
  std::optional<FileIdentity> committed_;
};

// Removes the temp files of saves cut short from `folder` (with or without its trailing
// separator): those of the pattern above whose process no longer runs here (or is this
// one, which has written none yet) and whose lock no one holds (a save of another
// machine into a shared folder). How many were removed.
int RemoveStaleTemps(const std::string& folder);

// A whole file in memory. The block is not cleared before the file is read into it.
struct FileBytes {
  std::unique_ptr<uint8_t[]> data;
  size_t size = 0;
};

// Reads all of an opened file; 20001 when it is too large to hold, 20009 when reading fails.
Status ReadAll(InputFile& file, FileBytes* bytes);
// Opens and reads a whole file, with the statuses of InputFile::Open and ReadAll.
Status ReadAll(const std::string& path, FileBytes* bytes);

// Writes the pieces, one after another, as a ReplacingFile: 20008 when the file cannot
// be created, 20009 when writing fails (a full disk). `written` gets the file's identity.
struct Piece {
  const uint8_t* data;
  size_t size;
};
Status WriteReplacing(const std::string& path, std::initializer_list<Piece> pieces, bool keepExisting = false,
                      std::optional<FileIdentity>* written = nullptr);
Status WriteReplacing(const std::string& path, const std::vector<uint8_t>& bytes, bool keepExisting = false,
                      std::optional<FileIdentity>* written = nullptr);

}  // namespace plat::imaging::files

// A folder's names as Windows lists them: sorted without regard to case, each long name
// with its 8.3 short name. Short names are numbered in listing order, so each depends on
// the other names of the folder: they are made once for each change of the folder and
// kept until it changes again, not at every look-up. Kept names serve only what the file
// system cannot answer by one name (its short name, a name in another case): whether a
// name is there is asked of the file system, and a listing reads the folder.
#pragma once
#include <time.h>

#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "WinTypes.h"

namespace plat::file {

class FolderNames {
 public:
  // The names of native folder `folder`, kept from the last read while the folder's times
  // say it has not changed since; none, with ReadError(), when it cannot be read.
  static std::shared_ptr<const FolderNames> Of(const std::string& folder);
  // The same, read now (a listing, or kept names found to lack a name that is there); what is
  // read is kept for Of.
  static std::shared_ptr<const FolderNames> ReadNow(const std::string& folder);
  // The names to find `name` among, without regard to case: the kept ones, read again when they
  // lack it where the folder's times may lag behind a name saved there since (a share's), so
  // that a name there in another case is never answered "none" from names read before it came.
  // There, each look-up of a name that is not there reads the folder once.
  static std::shared_ptr<const FolderNames> ToFind(const std::string& folder, std::string_view name);

  // `names` in any order; short names are made for `codePage`. `readError`: the errno of a
  // read that failed, whose names are none.
  FolderNames(std::vector<std::string> names, UINT codePage, int readError = 0);

  // The errno of the read when it failed (no descriptor free, an I/O error); 0 when whole.
  int ReadError() const { return readError_; }

  // In listing order.
  const std::vector<std::string>& Names() const { return names_; }
  // The short name of Names()[i]; empty for "." and "..", and where the name already is a
  // valid 8.3 name. All are made at the first asking: many look-ups need none.
  const std::string& ShortName(size_t i) const;
  // Where `name` stands in Names(), as a path finds it: the name as given, else the first
  // equal to it without regard to case (several only where the native file system tells
  // case apart); npos when there is none.
  size_t Find(std::string_view name) const;

 private:
  std::vector<std::string> names_;
  UINT codePage_;
  int readError_;
  mutable std::once_flag shortNamesMade_;
  mutable std::vector<std::string> shortNames_;
};

// A folder's times come from the kernel's coarse clock, so two changes within one of its
// steps (or one of a coarser file system's) stamp the same times. True when a folder stamped
// `stamp` stamps any change after `readAt` (a coarse clock reading) anew: its names read
// after `readAt` can be kept while its times stay.
bool LaterChangesStampAnew(const timespec& stamp, const timespec& readAt);

// True for names that are valid 8.3 names as they stand.
bool IsShortName(std::string_view name);

}  // namespace plat::file

// When a folder's names may be kept: a change after they were read must stamp the folder
// anew, though the kernel stamps with a coarse clock and some file systems count in steps.
#include <gtest/gtest.h>

#include "files/FolderNames.h"

namespace {

TEST(FolderNames, KeptOnlyWhenLaterChangesStampTheFolderAnew) {
  struct Case {
    const char* what;
    timespec stamp, readAt;
    bool kept;
  } cases[] = {
      {"a native file system, read a clock step later", {1, 123}, {1, 4000000}, true},
      {"read within the step of the change", {1, 4000123}, {1, 4000123}, false},
      {"a finer stamp ahead of the coarse clock", {1, 4000123}, {1, 4000000}, false},
      {"a whole second, which FAT's 2 s steps may cover", {10, 0}, {11, 500000000}, false},
      {"two seconds after a whole second", {10, 0}, {12, 0}, true},
      {"10 ms steps, read within one", {10, 10000000}, {10, 15000000}, false},
      {"10 ms steps, read a step later", {10, 10000000}, {10, 20000000}, true},
      {"100 ns steps, read within one", {10, 100}, {10, 150}, false},
      {"100 ns steps, read a step later", {10, 100}, {10, 200}, true},
  };
  for (const Case& c : cases) EXPECT_EQ(plat::file::LaterChangesStampAnew(c.stamp, c.readAt), c.kept) << c.what;
}

}  // namespace

// Every label of the launcher's dialogs fits its control, in both locales, drawn with the
// installed fonts.
#include <gtest/gtest.h>

#include "Config.h"
#include "DialogLabels.h"

namespace {

class SetupDialogLabels : public testing::TestWithParam<const char*> {
 protected:
  void SetUp() override { plat::config::Set("LCID", GetParam()); }
  void TearDown() override { plat::config::Set("LCID", std::nullopt); }
  testenv::InstalledFonts fonts;
};

TEST_P(SetupDialogLabels, EveryLabelFitsItsControl) {
  const auto cut = testenv::CutLabels("setup");
  EXPECT_TRUE(cut.empty()) << testenv::Describe(cut);
}

INSTANTIATE_TEST_SUITE_P(Locales, SetupDialogLabels, testing::Values("0x0411", "0x0409"));

}  // namespace

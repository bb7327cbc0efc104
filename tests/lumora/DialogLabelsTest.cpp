// Every label of the program's dialogs fits its control, in both locales, drawn with the
// installed fonts.
#include <gtest/gtest.h>

#include "Config.h"
#include "DialogLabels.h"

namespace {

class DialogLabels : public testing::TestWithParam<const char*> {
 protected:
  void SetUp() override { plat::config::Set("LCID", GetParam()); }
  void TearDown() override { plat::config::Set("LCID", std::nullopt); }
  testenv::InstalledFonts fonts;
};

TEST_P(DialogLabels, EveryLabelFitsItsControl) {
  for (const char* module : {"Lumora"}) {
    SCOPED_TRACE(module);
    const auto cut = testenv::CutLabels(module);
    EXPECT_TRUE(cut.empty()) << testenv::Describe(cut);
  }
}

INSTANTIATE_TEST_SUITE_P(Locales, DialogLabels, testing::Values("0x0411", "0x0409"));

}  // namespace

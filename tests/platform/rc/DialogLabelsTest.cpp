// Every label of the stand-in's own dialogs (the choosers, the printing windows, the file
// dialogs and the folder browser, the camera library's resource dialogs) fits its control,
// in both locales and every language of each template, drawn with the installed fonts.
#include <gtest/gtest.h>

#include "Config.h"
#include "DialogLabels.h"
#include "commdlg/DialogIds.h"
#include "commdlg/DialogTexts.h"

namespace {

class StockDialogLabels : public testing::TestWithParam<const char*> {
 protected:
  void SetUp() override { plat::config::Set("LCID", GetParam()); }
  void TearDown() override { plat::config::Set("LCID", std::nullopt); }
  testenv::InstalledFonts fonts;
};

TEST_P(StockDialogLabels, EveryLabelFitsItsControl) {
  // The save dialog's OK button says Save.
  const std::vector<testenv::ShownTexts> shown{
      {std::to_string(IDD_FILE_EXPLORER), {IDOK}, {plat::commdlg::DialogText(IDS_FILE_SAVE_BUTTON)}}};
  for (const char* module : {"StockDialogs", "ComDlg32", "Quillon"}) {
    SCOPED_TRACE(module);
    const auto cut = testenv::CutLabels(module, shown);
    EXPECT_TRUE(cut.empty()) << testenv::Describe(cut);
  }
}

INSTANTIATE_TEST_SUITE_P(Locales, StockDialogLabels, testing::Values("0x0411", "0x0409"));

}  // namespace

// Every label of the program's dialogs fits its control, in both locales, drawn with the
// installed fonts: the template's texts and the texts the program shows in them at run time
// (names with underscores and descenders, messages, counters, sizes).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Config.h"
#include "DialogLabels.h"
#include "afx.h"

namespace {

std::string Str(UINT id) {
  CString s;
  EXPECT_TRUE(s.LoadString(id)) << id;
  return static_cast<LPCSTR>(s);
}

template <typename... Args>
std::string Formatted(UINT id, Args... args) {
  CString s;
  s.Format(Str(id).c_str(), args...);
  return static_cast<LPCSTR>(s);
}

std::vector<std::string> Strs(std::initializer_list<UINT> ids) {
  std::vector<std::string> texts;
  for (UINT id : ids) texts.push_back(Str(id));
  return texts;
}

// What the program puts into its dialogs' labels, each with the longest or lowest-reaching
// texts it shows there.
std::vector<testenv::ShownTexts> ShownAtRunTime() {
  return {
      // The thumbnail strip: a picture's name (its last 15 bytes) above, the comment's second
      // part below.
      {"130", {1134, 1135, 1136, 1137, 1138}, {"Img_001gjpqy", "Sample_qypg", "01!250924153045"}},
      {"130", {1084, 1085, 1086, 1087, 1095}, {"Fine  1280x1024", "Quick 1280x1024", "FR:75% 960x768", "1280x1024"}},
      // The error box: the code line and every message of the error table.
      {"231", {1143}, {Formatted(62527, 600, 1)}},
      {"231", {1144}, Strs({62529, 62530, 62531, 62532, 62533, 62534, 62535, 62536, 62537, 62538, 62539, 62540, 62541, 62542,
                           62543, 62550, 62552, 62553, 62565, 62566, 62582, 62583, 62584, 62585, 62586, 62587, 62598,
                           62599, 62600, 62601})},
      // The deletion question and the picture it names.
      {"205", {1102}, {Str(62464)}},
      {"205", {1101}, {"C:\\Image\\Img_001gjpqy.jpg"}},
      // The time-lapse run: the plan, the state, the time left.
      {"1123", {1123}, {Formatted(62497, 12, 34, 56, 999)}},
      {"1123", {1124}, {Formatted(62522, 999, 999), Formatted(62523, 999, 999), Str(62524), Str(62521)}},
      {"1123", {1126}, {Formatted(62525, 99, 59, 59)}},
      // The capture and white-balance progress, and its stop button.
      {"154", {1067}, Strs({62459, 62460, 62467, 62521})},
      {"154", {1001}, {Str(62458)}},
      // The save and shading spinners.
      {"232", {1146}, Strs({62546, 62547, 62548, 62549})},
      {"2002", {1198}, Strs({62567, 62568, 62569, 62570})},
      // The print progress: the document, the printer, the page.
      {"211", {1113}, {Str(62482)}},
      {"211", {1110, 1111}, {"Img_001gjpqy.jpg", "Lumora PDF"}},
      {"211", {1112}, {"Page 12 of 12"}},
      {"211", {IDCANCEL}, {Str(62484)}},
      // The about box.
      {"100", {1131, 1132, 1133}, {"Valdane Lumora Version 1.00", Str(62463), Str(62465)}},
      // The file information: the size and the creation date.
      {"233", {1161}, {"30.4 Kbyte", "1023.9 Kbyte"}},
      {"233", {1163}, {"Wednesday, September 24, 2025"}},
      // The print type's font lines.
      {"132", {1011, 1012, 1014}, {"ＭＳ Ｐゴシック [SHIFTJIS]", "     Size  : 12 points", "     Style : Ultrabold"}},
      // The retouch size page's picture sizes.
      {"137", {1018, 1019}, {Formatted(62492, 1280, 1024, 3.75)}},
  };
}

class DialogLabels : public testing::TestWithParam<const char*> {
 protected:
  void SetUp() override { plat::config::Set("LCID", GetParam()); }
  void TearDown() override { plat::config::Set("LCID", std::nullopt); }
  testenv::InstalledFonts fonts;
};

TEST_P(DialogLabels, EveryLabelFitsItsControl) {
  for (const char* module : {"Lumora"}) {
    SCOPED_TRACE(module);
    const auto cut = testenv::CutLabels(module, ShownAtRunTime());
    EXPECT_TRUE(cut.empty()) << testenv::Describe(cut);
  }
}

INSTANTIATE_TEST_SUITE_P(Locales, DialogLabels, testing::Values("0x0411", "0x0409"));

}  // namespace


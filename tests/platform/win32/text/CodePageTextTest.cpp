// UTF-8 texts measured and cut by the bytes they take in the system's code page: 932 in the
// Japanese locale (a kanji or full-width letter two bytes, ASCII and half-width katakana one),
// 1252 in the English one (one each), never cutting inside a character.
#include <gtest/gtest.h>

#include <string>

#include "Config.h"
#include "text/CodePageText.h"

namespace {

using plat::text::CodePageHead;
using plat::text::CodePageLength;
using plat::text::CodePageTail;

TEST(CodePageText, MeasuresAsTheCodePageCounts) {
  const struct {
    const char* text;
    UINT codePage;
    size_t bytes;
  } cases[] = {
      {"", 932, 0},
      {"Img_0001", 932, 8},
      {"顕微鏡", 932, 6},
      {"標本Ｂ_明視野", 932, 13},
      {"試料Ｃ（蛍光）", 932, 14},
      {"ｱｲｳ", 932, 3},              // half-width katakana
      {"ｶﾞ", 932, 2},               // a half-width voiced kana is two characters of one byte
      {"①", 932, 2},                // in the code page's extensions
      {"¥", 932, 1},                // taken as its backslash
      {"é", 932, 1},                // not in the code page: one byte stands in
      {"\xF0\x9F\x98\x80", 932, 1},  // beyond the basic plane
      {"a\xFF", 932, 2},            // a stray byte is one character
      {"顕微鏡", 1252, 3},
      {"café", 1252, 4},
  };
  for (const auto& c : cases) EXPECT_EQ(CodePageLength(c.text, c.codePage), c.bytes) << c.text << " in " << c.codePage;
}

TEST(CodePageText, CutsKeepWholeCharactersWithinTheLimit) {
  const struct {
    const char* text;
    size_t limit;
    UINT codePage;
    const char* head;
    const char* tail;
  } cases[] = {
      {"abcdefghijklmno", 15, 932, "abcdefghijklmno", "abcdefghijklmno"},  // exactly the limit
      {"xabcdefghijklmno", 15, 932, "xabcdefghijklmn", "abcdefghijklmno"},  // one over
      {"標本Ｂ_明視野", 15, 932, "標本Ｂ_明視野", "標本Ｂ_明視野"},
      {"試料Ｃ（蛍光）", 15, 932, "試料Ｃ（蛍光）", "試料Ｃ（蛍光）"},
      {"顕微鏡写真の標本です", 15, 932, "顕微鏡写真の標", "写真の標本です"},  // 15 lands inside a kanji
      {"顕微鏡写真", 6, 932, "顕微鏡", "鏡写真"},
      {"顕微鏡写真", 5, 932, "顕微", "写真"},
      {"ab顕微", 3, 932, "ab", "微"},
      {"ｱｲｳｴｵｶｷｸｹｺｻｼｽｾｿﾀ", 15, 932, "ｱｲｳｴｵｶｷｸｹｺｻｼｽｾｿ", "ｲｳｴｵｶｷｸｹｺｻｼｽｾｿﾀ"},
      {"a顕b", 2, 932, "a", "b"},
      {"顕微鏡写真", 3, 1252, "顕微鏡", "鏡写真"},
      {"顕微", 0, 932, "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.text) + " to " + std::to_string(c.limit) + " in " + std::to_string(c.codePage));
    const std::string text = c.text;
    EXPECT_EQ(text.substr(0, CodePageHead(text, c.limit, c.codePage)), c.head);
    EXPECT_EQ(text.substr(CodePageTail(text, c.limit, c.codePage)), c.tail);
  }
}

TEST(CodePageText, TheLocaleChoosesTheCodePage) {
  const struct {
    const char* lcid;
    UINT codePage;
    size_t kanjiBytes;
  } cases[] = {{"0x0411", 932, 6}, {"0x0409", 1252, 3}, {"0x0407", 1252, 3}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.lcid);
    plat::config::Set("LCID", c.lcid);
    EXPECT_EQ(plat::text::SystemCodePage(), c.codePage);
    EXPECT_EQ(CodePageLength("顕微鏡"), c.kanjiBytes);
  }
  plat::config::Set("LCID", std::nullopt);
}

}  // namespace

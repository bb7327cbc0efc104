/*
 * Checks the platform's Win32 font calls against fixed expectations: realised metrics, text
 * extents, character widths, font objects, stock fonts, enumeration and error codes. The tests
 * before the InstalledFonts fixture expect exact numbers, such as 8 pixels per narrow character
 * and 16 per wide one at height -16. The fixture's tests set the FONT option to "system" and check
 * looser properties of the fonts matched from installed files. These include matching,
 * antialiasing, bold and italic synthesis, glyph borrowing, sharing between threads and the
 * locale-dependent glyph at 0x5C. Each test selects its font into a TextCanvas DC, restores the
 * old object and deletes the font.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "Config.h"
#include "Faults.h"
#include "TextCanvas.h"
#include "text/FaceMatcher.h"
#include "text/FontCache.h"

namespace {

// Each case traces a requested height to a cell. For -16, the character height is 16 and the cell
// is 20, made of ascent 16 and descent 4, with 4 of internal leading. A positive 20 names that
// cell directly, so it gives the same font. INT_MIN is clamped to a 5120 cell, and an explicit
// width replaces the average width.
TEST(TestFont, MetricsFollowTheRequestedHeight) {
  struct Case {
    LONG height, width;
    LONG tmHeight, ascent, descent, leading, ave;
  } cases[] = {
      {-16, 0, 20, 16, 4, 4, 8},  // character height 16
      {20, 0, 20, 16, 4, 4, 8},   // cell height 20: the same font
      {0, 0, 15, 12, 3, 3, 6},    // default size
      {-12, 0, 15, 12, 3, 3, 6},
      {-7, 0, 9, 8, 1, 2, 3},
      {-16, 5, 20, 16, 4, 4, 5},  // explicit width
      {-2147483647 - 1, 0, 5120, 4096, 1024, 1024, 2048},  // held to the largest size
      {-8, 2147483647, 10, 8, 2, 2, 4096},
  };
  // One canvas serves every case; each font is swapped out and deleted before the next, so no case
  // sees the previous font.
  TextCanvas canvas(10, 10);
  for (const auto& c : cases) {
    LOGFONTA lf{};
    lf.lfHeight = c.height;
    lf.lfWidth = c.width;
    HFONT f = CreateFontIndirectA(&lf);
    HGDIOBJ old = SelectObject(canvas.dc(), f);
    TEXTMETRICA tm{};
    ASSERT_TRUE(GetTextMetricsA(canvas.dc(), &tm));
    EXPECT_EQ(tm.tmHeight, c.tmHeight) << c.height;
    EXPECT_EQ(tm.tmAscent, c.ascent) << c.height;
    EXPECT_EQ(tm.tmDescent, c.descent) << c.height;
    EXPECT_EQ(tm.tmInternalLeading, c.leading) << c.height;
    EXPECT_EQ(tm.tmAveCharWidth, c.ave) << c.height;
    // The maximum width is expected to be exactly twice the average in every case, including the
    // explicit-width and clamped ones.
    EXPECT_EQ(tm.tmMaxCharWidth, 2 * c.ave) << c.height;
    // The previous object is reselected before DeleteObject, so the font is not deleted while
    // still selected.
    SelectObject(canvas.dc(), old);
    DeleteObject(f);
  }
}

// Narrow characters are 8 wide and wide ones 16 at height -16. The count is in bytes of the UTF-8
// text, so "日本" (6 bytes) measures 32, and a count of 3 on "Hello" measures only "Hel" (24).
TEST(TestFont, TextExtents) {
  struct Case {
    const char* text;
    int count;
    LONG cx;
  } cases[] = {
      {"", 0, 0},           {"A", 1, 8},           {"Hello", -1, 40},  {"Hello", 3, 24},
      {"日本", -1, 32},     {"a\xC3\xA9", -1, 16},  // é is narrow
      {"ＭＳ", -1, 32},     {"a b", -1, 24},
  };
  TextCanvas canvas(10, 10);
  TestFontIn font(canvas.dc(), -16);
  for (const auto& c : cases) {
    SIZE size{};
    // A negative count in the table means the whole string; it is turned into strlen here because
    // the API itself rejects -1 (see Failures).
    int n = c.count < 0 ? static_cast<int>(strlen(c.text)) : c.count;
    ASSERT_TRUE(GetTextExtentPoint32A(canvas.dc(), c.text, n, &size)) << c.text;
    EXPECT_EQ(size.cx, c.cx) << c.text;
    // The height is the cell height of the -16 font for every string, the empty one included.
    EXPECT_EQ(size.cy, 20) << c.text;
  }
}

// The per-byte results repeat the running extent over a multibyte character's trailing bytes. The
// fit count stops at whole characters: with a limit of 20, "ab" (16) fits, but 日 would end at 32,
// so 2 bytes fit.
TEST(TestFont, ExtentExCountsWholeCharactersInBytes) {
  TextCanvas canvas(10, 10);
  TestFontIn font(canvas.dc(), -16);
  const char* text = "ab日c";  // 8 + 8 + 16 + 8
  int fit = -1;
  int dx[6] = {};
  SIZE size{};
  ASSERT_TRUE(GetTextExtentExPointA(canvas.dc(), text, 6, 20, &fit, dx, &size));
  EXPECT_EQ(fit, 2);
  // With a limit of 32, 日 ends exactly at 32 and fits, giving 5 bytes, while the final c (at 40)
  // does not.
  EXPECT_EQ(std::vector<int>(dx, dx + 6), (std::vector<int>{8, 16, 32, 32, 32, 40}));
  EXPECT_EQ(size.cx, 40);
  // A null per-character array is accepted; only the fit count and size are filled.
  ASSERT_TRUE(GetTextExtentExPointA(canvas.dc(), text, 6, 32, &fit, nullptr, &size));
  EXPECT_EQ(fit, 5);
}

TEST(TestFont, CharWidthsAndAbc) {
  TextCanvas canvas(10, 10);
  TestFontIn font(canvas.dc(), -16);
  int w[3] = {};
  ASSERT_TRUE(GetCharWidth32A(canvas.dc(), 'A', 'C', w));
  EXPECT_EQ(std::vector<int>(w, w + 3), (std::vector<int>{8, 8, 8}));
  // The range is given as a code point (0x65E5), not as bytes, and the wide character gives 16.
  ASSERT_TRUE(GetCharWidth32A(canvas.dc(), 0x65E5, 0x65E5, w));  // 日
  EXPECT_EQ(w[0], 16);
  ABC abc[2] = {};
  // The A, B and C parts of each character add up to its advance: a space is 0 + 8 + 0 and '!' is
  // 0 + 7 + 1, both totalling 8.
  ASSERT_TRUE(GetCharABCWidthsA(canvas.dc(), ' ', '!', abc));
  EXPECT_EQ(abc[0].abcA, 0);
  EXPECT_EQ(abc[0].abcB, 8u);
  EXPECT_EQ(abc[1].abcA, 0);
  EXPECT_EQ(abc[1].abcB, 7u);
  EXPECT_EQ(abc[1].abcC, 1);
  // A range whose first character is after its last is rejected rather than treated as empty.
  EXPECT_FALSE(GetCharWidth32A(canvas.dc(), 'C', 'A', w));
}

// The LOGFONT comes back byte for byte, so no field such as the charset, weight or pitch is
// normalised at creation.
TEST(FontObject, GetObjectAnswersTheLogFontAsGiven) {
  LOGFONTA lf{};
  lf.lfHeight = -15;
  lf.lfWeight = 700;
  lf.lfItalic = 1;
  lf.lfEscapement = 900;
  lf.lfOrientation = 900;
  lf.lfCharSet = 128;
  lf.lfOutPrecision = OUT_STROKE_PRECIS;
  lf.lfPitchAndFamily = 0x12;
  std::strcpy(lf.lfFaceName, "ＭＳ Ｐゴシック");
  HFONT f = CreateFontIndirectA(&lf);
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(GetObjectType(f), static_cast<DWORD>(OBJ_FONT));
  // A null buffer with size 0 asks for the size needed, which is one LOGFONTA.
  EXPECT_EQ(GetObjectA(f, 0, nullptr), static_cast<int>(sizeof(LOGFONTA)));
  LOGFONTA got{};
  ASSERT_EQ(GetObjectA(f, sizeof got, &got), static_cast<int>(sizeof got));
  EXPECT_EQ(std::memcmp(&got, &lf, sizeof lf), 0);
  EXPECT_EQ(got.lfCharSet, 128);

  TextCanvas canvas(10, 10);
  HGDIOBJ old = SelectObject(canvas.dc(), f);
  char face[LF_FACESIZE];
  // The return value counts bytes including the terminator; each full-width character of the face
  // is 3 UTF-8 bytes.
  EXPECT_EQ(GetTextFaceA(canvas.dc(), sizeof face, face), static_cast<int>(strlen("ＭＳ Ｐゴシック") + 1));
  EXPECT_STREQ(face, "ＭＳ Ｐゴシック");
  // A short buffer gets whole characters only: "ＭＳ " is 7 bytes.
  EXPECT_EQ(GetTextFaceA(canvas.dc(), 8, face), 8);
  EXPECT_STREQ(face, "ＭＳ ");
  // A 6-byte buffer holds "ＭＳ" (6 bytes) but not its terminator, so only "Ｍ" and the terminator
  // fit: 4 bytes.
  EXPECT_EQ(GetTextFaceA(canvas.dc(), 6, face), 4);
  EXPECT_STREQ(face, "Ｍ");
  // Seven bytes hold "ＭＳ" plus the terminator exactly, so the trailing space is dropped.
  EXPECT_EQ(GetTextFaceA(canvas.dc(), 7, face), 7);
  EXPECT_STREQ(face, "ＭＳ");
  TEXTMETRICA tm{};
  GetTextMetricsA(canvas.dc(), &tm);
  EXPECT_EQ(tm.tmCharSet, 128);
  EXPECT_EQ(tm.tmWeight, 700);
  EXPECT_EQ(tm.tmItalic, 1);
  SelectObject(canvas.dc(), old);
  DeleteObject(f);
}

TEST(FontObject, CreateFontFillsTheLogFontAndCutsLongFaceNames) {
  // 11 three-byte characters: 33 bytes, more than a face name holds.
  std::string longFace;
  for (int i = 0; i < 11; ++i) longFace += "日";
  // The arguments run height, width, escapement, orientation, weight, italic, underline,
  // strike-out, charset, the three precision and quality values, pitch-and-family and face. The
  // negative escapement and orientation are expected back unchanged.
  HFONT f = CreateFontA(-20, 0, -900, -900, FW_BOLD, 0, 1, 1, 128, 3, 2, 1, 0x31, longFace.c_str());
  LOGFONTA got{};
  ASSERT_TRUE(GetObjectA(f, sizeof got, &got));
  EXPECT_EQ(got.lfHeight, -20);
  EXPECT_EQ(got.lfEscapement, -900);
  EXPECT_EQ(got.lfUnderline, 1);
  EXPECT_EQ(got.lfStrikeOut, 1);
  EXPECT_EQ(got.lfCharSet, 128);
  EXPECT_EQ(got.lfPitchAndFamily, 0x31);
  // A face name holds 31 bytes before its terminator. Ten 3-byte characters (30 bytes) fit, so the
  // 11th character is dropped whole rather than split.
  EXPECT_EQ(std::string(got.lfFaceName), longFace.substr(0, 30));  // 10 whole characters
  DeleteObject(f);
}

// Each failing call is expected to set a specific last error, so the error is cleared first to
// show that the null LOGFONT sets it.
TEST(FontObject, Failures) {
  SetLastError(0);
  EXPECT_EQ(CreateFontIndirectA(nullptr), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
  LOGFONTA lf{};
  {
    // The fault scope makes CreateFontIndirectA fail with the given error while it lives, even for
    // a valid LOGFONT.
    plat::faults::Scope fail("CreateFontIndirectA", ERROR_NOT_ENOUGH_MEMORY);
    EXPECT_EQ(CreateFontIndirectA(&lf), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NOT_ENOUGH_MEMORY));
  }
  SIZE size;
  // An address that is no DC handle stands in for a stale or foreign handle; text calls on it fail
  // with ERROR_INVALID_HANDLE, and SetTextAlign fails with GDI_ERROR.
  HDC bogus = reinterpret_cast<HDC>(static_cast<uintptr_t>(0x1234));
  EXPECT_FALSE(GetTextExtentPoint32A(bogus, "a", 1, &size));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
  EXPECT_FALSE(TextOutA(bogus, 0, 0, "a", 1));
  EXPECT_EQ(SetTextAlign(bogus, TA_RIGHT), static_cast<UINT>(GDI_ERROR));
  TextCanvas canvas(10, 10);
  // Unlike DrawTextA, these calls reject a -1 count and a null string with a nonzero count.
  EXPECT_FALSE(GetTextExtentPoint32A(canvas.dc(), "a", -1, &size));
  EXPECT_FALSE(TextOutA(canvas.dc(), 0, 0, nullptr, 3));
}

// The stock fonts are expected to carry the faces and charsets of a Japanese system, with SHIFTJIS
// (128) only on the GUI and system fonts.
TEST(StockFonts, DefaultsOfAJapaneseSystem) {
  struct Case {
    int index;
    const char* face;
    BYTE charSet;
  } cases[] = {{DEFAULT_GUI_FONT, "ＭＳ Ｐゴシック", 128},
               {SYSTEM_FONT, "System", 128},
               {ANSI_VAR_FONT, "MS Sans Serif", 0},
               {ANSI_FIXED_FONT, "Courier", 0}};
  for (const auto& c : cases) {
    HGDIOBJ f = GetStockObject(c.index);
    ASSERT_NE(f, nullptr) << c.face;
    EXPECT_EQ(GetObjectType(f), static_cast<DWORD>(OBJ_FONT)) << c.face;
    LOGFONTA lf{};
    ASSERT_TRUE(GetObjectA(f, sizeof lf, &lf)) << c.face;
    EXPECT_STREQ(lf.lfFaceName, c.face);
    EXPECT_EQ(lf.lfCharSet, c.charSet) << c.face;
    // Deleting a stock object leaves it valid, which the following type check confirms.
    DeleteObject(f);  // stock objects stay
    EXPECT_EQ(GetObjectType(f), static_cast<DWORD>(OBJ_FONT)) << c.face;
  }
  // A new DC starts with the system font.
  TextCanvas canvas(10, 10);
  char face[LF_FACESIZE];
  GetTextFaceA(canvas.dc(), sizeof face, face);
  EXPECT_STREQ(face, "System");
  TEXTMETRICA tm{};
  GetTextMetricsA(canvas.dc(), &tm);
  // The system font of a fresh DC is 16 high and bold.
  EXPECT_EQ(tm.tmHeight, 16);
  EXPECT_EQ(tm.tmWeight, FW_BOLD);
}

// Appends each enumerated face name to the vector passed through the LPARAM and checks that the
// font type, output precision and TrueType flag agree.
int CALLBACK CollectFace(const LOGFONTA* lf, const TEXTMETRICA* tm, DWORD type, LPARAM param) {
  reinterpret_cast<std::vector<std::string>*>(param)->push_back(lf->lfFaceName);
  // "MS Sans Serif" is a raster face, as on Windows; the others are outline faces.
  const bool raster = std::string(lf->lfFaceName) == "MS Sans Serif";
  EXPECT_EQ(type, static_cast<DWORD>(raster ? RASTER_FONTTYPE : TRUETYPE_FONTTYPE)) << lf->lfFaceName;
  EXPECT_EQ(lf->lfOutPrecision, raster ? OUT_STRING_PRECIS : OUT_STROKE_PRECIS) << lf->lfFaceName;
  EXPECT_EQ((tm->tmPitchAndFamily & TMPF_TRUETYPE) != 0, !raster) << lf->lfFaceName;
  EXPECT_GT(tm->tmHeight, 0);
  // A nonzero return continues the enumeration, so every matching face is collected.
  return 1;
}

// DEFAULT_CHARSET lists every face in a fixed order, the Japanese faces first, while
// SHIFTJIS_CHARSET keeps only the two Japanese ones.
TEST(FontEnumeration, ListsMappedFacesByCharacterSet) {
  TextCanvas canvas(10, 10);
  LOGFONTA lf{};
  lf.lfCharSet = DEFAULT_CHARSET;
  std::vector<std::string> all;
  EnumFontFamiliesExA(canvas.dc(), &lf, CollectFace, reinterpret_cast<LPARAM>(&all), 0);
  EXPECT_EQ(all, (std::vector<std::string>{"ＭＳ Ｐゴシック", "ＭＳ ゴシック", "Arial", "Courier New",
                                           "MS Sans Serif", "Times New Roman"}));
  lf.lfCharSet = SHIFTJIS_CHARSET;
  std::vector<std::string> japanese;
  EnumFontFamiliesExA(canvas.dc(), &lf, CollectFace, reinterpret_cast<LPARAM>(&japanese), 0);
  EXPECT_EQ(japanese, (std::vector<std::string>{"ＭＳ Ｐゴシック", "ＭＳ ゴシック"}));
  lf.lfCharSet = DEFAULT_CHARSET;
  // The face filter ignores case: "arial" finds Arial, and the name is reported as the font spells
  // it.
  std::strcpy(lf.lfFaceName, "arial");
  std::vector<std::string> one;
  EnumFontFamiliesExA(canvas.dc(), &lf, CollectFace, reinterpret_cast<LPARAM>(&one), 0);
  EXPECT_EQ(one, (std::vector<std::string>{"Arial"}));
}

// ---- installed fonts (fontconfig and FreeType)

class InstalledFonts : public testing::Test {
 protected:
  // With FONT set to "system", faces resolve to installed font files instead of the fixed metrics
  // the earlier tests expect.
  void SetUp() override { plat::config::Set("FONT", "system"); }
  // Unsetting the option after each test keeps the tests outside the fixture on their exact
  // expectations.
  void TearDown() override { plat::config::Set("FONT", std::nullopt); }
};

// The Japanese default face must resolve to a family that really has Japanese glyphs. Realize must
// keep the requested face name even though another file renders it.
TEST_F(InstalledFonts, JapaneseDefaultFaceMapsToAFontWithJapaneseGlyphs) {
  auto file = plat::text::MatchFace("ＭＳ Ｐゴシック", FW_NORMAL, false, SHIFTJIS_CHARSET);
  EXPECT_EQ(file.family, "IPAPGothic");
  LOGFONTA lf{};
  lf.lfHeight = -15;
  lf.lfCharSet = 128;
  std::strcpy(lf.lfFaceName, "ＭＳ Ｐゴシック");
  // Realize takes the LOGFONT directly, so the matching and metrics are checked here without a DC.
  auto font = plat::text::Realize(lf);
  EXPECT_EQ(font->FaceName(), "ＭＳ Ｐゴシック");
  const auto& g = font->GlyphOf(U'日');
  EXPECT_GT(g.width, 5);
  EXPECT_GT(g.advance, 10);
  int inked = 0;
  // Counts pixels with any coverage; more than 20 shows that 日 was drawn rather than left as an
  // empty box.
  for (uint8_t c : g.coverage) inked += c > 0;
  EXPECT_GT(inked, 20);
  // The cell of a -15 font: the character height plus the leading above it.
  EXPECT_GE(font->Metrics().height, 15);
  EXPECT_LE(font->Metrics().height, 20);
}

// AliasOf gives the family each Windows face is mapped to. Unknown faces have an empty alias, yet
// MatchFace must still return a file for them.
TEST_F(InstalledFonts, WindowsFacesMapByLook) {
  struct Case {
    const char* face;
    int charSet;
    const char* alias;
  } cases[] = {{"MS Sans Serif", 0, "sans-serif"}, {"Arial", 0, "sans-serif"}, {"System", 0, "sans-serif"},
               {"Courier New", 0, "monospace"},    {"COURIER NEW", 0, "monospace"},
               {"Times New Roman", 0, "Times New Roman"}, {"ＭＳ ゴシック", 128, "IPAGothic"},
               {"MS PGothic", 128, "IPAPGothic"},  {"Live Font", 0, "sans-serif"},
               {"No Such Face", 0, ""}};
  for (const auto& c : cases) EXPECT_EQ(plat::text::AliasOf(c.face), c.alias) << c.face;
  // Whatever is asked for, some installed file answers.
  for (const auto& c : cases) EXPECT_FALSE(plat::text::MatchFace(c.face, 400, false, c.charSet).path.empty()) << c.face;
  // An empty face with the Japanese character set is the Japanese default.
  EXPECT_EQ(plat::text::MatchFace("", 400, false, 128).family, "IPAPGothic");
}

// Times New Roman, by name or as the roman family without a face, keeps its widths: its
// digits are half an em, so three bold ones of a 16-pixel font take 24 pixels, as a field
// sized for them on Windows expects.
TEST_F(InstalledFonts, TheRomanFamilyHasTimesNewRomanWidths) {
  // The empty face relies on the FF_ROMAN bit in the pitch-and-family argument alone to reach the
  // roman family.
  for (const char* face : {"Times New Roman", ""}) {
    TextCanvas canvas(10, 10);
    HFONT font = CreateFontA(-16, 0, 0, 0, FW_BOLD, 0, 0, 0, 0, 0, 0, 0, VARIABLE_PITCH | FF_ROMAN, face);
    HGDIOBJ old = SelectObject(canvas.dc(), font);
    SIZE digits{}, wide{};
    GetTextExtentPoint32A(canvas.dc(), "150", 3, &digits);
    GetTextExtentPoint32A(canvas.dc(), "MMMM", 4, &wide);
    SelectObject(canvas.dc(), old);
    DeleteObject(font);
    EXPECT_EQ(digits.cx, 24) << "\"" << face << "\"";
    // At 16 pixels, a 15/16 em M is 15 wide, so four make about 60; 4 pixels of slack allow for
    // rounding and bold.
    EXPECT_NEAR(wide.cx, 4 * 15, 4) << "\"" << face << "\": M is 15/16 em";
  }
}

// At -24, a round letter's edges show partial coverage unless NONANTIALIASED_QUALITY is asked for,
// which leaves only 0 and 255. Bold widens the text without changing its height.
TEST_F(InstalledFonts, RendersAntialiasedAndSynthesisesBold) {
  LOGFONTA lf{};
  lf.lfHeight = -24;
  std::strcpy(lf.lfFaceName, "Arial");
  auto normal = plat::text::Realize(lf);
  // The same LOGFONT is reused, so only the quality and weight differ between the two realised
  // fonts.
  lf.lfQuality = NONANTIALIASED_QUALITY;
  lf.lfWeight = FW_NORMAL;
  auto crisp = plat::text::Realize(lf);
  const auto& g = normal->GlyphOf(U'O');
  bool partial = false;
  for (uint8_t c : g.coverage) partial |= c > 0 && c < 255;
  EXPECT_TRUE(partial) << "edges are antialiased";
  // Every coverage value of the non-antialiased O must be fully on or off.
  for (uint8_t c : crisp->GlyphOf(U'O').coverage) ASSERT_TRUE(c == 0 || c == 255);
  SIZE n{}, b{};
  TextCanvas canvas(10, 10);
  HFONT hn = CreateFontA(-24, 0, 0, 0, FW_NORMAL, 0, 0, 0, 0, 0, 0, 0, 0, "Arial");
  HFONT hb = CreateFontA(-24, 0, 0, 0, FW_BOLD, 0, 0, 0, 0, 0, 0, 0, 0, "Arial");
  HGDIOBJ old = SelectObject(canvas.dc(), hn);
  GetTextExtentPoint32A(canvas.dc(), "Hello world", 11, &n);
  SelectObject(canvas.dc(), hb);
  GetTextExtentPoint32A(canvas.dc(), "Hello world", 11, &b);
  SelectObject(canvas.dc(), old);
  DeleteObject(hn);
  DeleteObject(hb);
  EXPECT_GT(n.cx, 60);
  // Bold text is wider, but the line height (cy) stays the same.
  EXPECT_GT(b.cx, n.cx);
  EXPECT_EQ(b.cy, n.cy);
}

// A positive height is the cell's, a negative one the characters'. The Latin faces' cells
// are taller than their characters; the Japanese system face's cell is its em, as the IPA
// face that stands in for it takes that face's cell: 220 above and 36 below the baseline in
// 256 (12 pixels: 10 and 2), so a label in a row of the system face's height keeps its
// descenders.
TEST_F(InstalledFonts, HeightMeansCharacterOrCellHeight) {
  // A positive 30 must give a cell of about 30, split into ascent plus descent. A negative 30 must
  // give characters of about 30, so the cell grows by the internal leading, except for the
  // Japanese face, where the two match.
  struct Case {
    const char* face;
    bool cellTaller;
  } cases[] = {{"Arial", true}, {"ＭＳ Ｐゴシック", false}, {"Courier New", true}, {"Times New Roman", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.face);
    TextCanvas canvas(10, 10);
    TEXTMETRICA tm{};
    HFONT cell = CreateFontA(30, 0, 0, 0, FW_NORMAL, 0, 0, 0, 0, 0, 0, 0, 0, c.face);
    HGDIOBJ old = SelectObject(canvas.dc(), cell);
    GetTextMetricsA(canvas.dc(), &tm);
    EXPECT_NEAR(tm.tmHeight, 30, 1);
    // The cell has no external part: the height is exactly ascent plus descent.
    EXPECT_EQ(tm.tmHeight, tm.tmAscent + tm.tmDescent);
    HFONT character = CreateFontA(-30, 0, 0, 0, FW_NORMAL, 0, 0, 0, 0, 0, 0, 0, 0, c.face);
    SelectObject(canvas.dc(), character);
    GetTextMetricsA(canvas.dc(), &tm);
    EXPECT_NEAR(tm.tmHeight - tm.tmInternalLeading, 30, 1);
    if (c.cellTaller) {
      EXPECT_GT(tm.tmHeight, 30);
    }
    else EXPECT_EQ(tm.tmHeight, 30);
    SelectObject(canvas.dc(), old);
    DeleteObject(cell);
    DeleteObject(character);
  }
  // Every Japanese face name, and the empty face with the Japanese charset, is expected to give
  // the same 10/2 split at -12.
  for (const char* face : {"ＭＳ Ｐゴシック", "ＭＳ ゴシック", "MS UI Gothic", ""}) {
    SCOPED_TRACE(face);
    TextCanvas canvas(10, 10);
    HFONT font = CreateFontA(-12, 0, 0, 0, FW_NORMAL, 0, 0, 0, SHIFTJIS_CHARSET, 0, 0, 0, 0, face);
    HGDIOBJ old = SelectObject(canvas.dc(), font);
    TEXTMETRICA tm{};
    GetTextMetricsA(canvas.dc(), &tm);
    EXPECT_EQ(tm.tmAscent, 10);
    EXPECT_EQ(tm.tmDescent, 2);
    SelectObject(canvas.dc(), old);
    DeleteObject(font);
  }
}

// A thin stroke the font's hinting would lose is drawn all the same: the underscore of the
// Japanese faces at the sizes of dialogs lies in the rows under the baseline, inside the cell,
// antialiased or not.
TEST_F(InstalledFonts, AnUnderscoreShowsUnderTheBaseline) {
  // Covers both Japanese faces at both dialog sizes, with and without antialiasing: eight cases.
  for (const char* face : {"ＭＳ ゴシック", "ＭＳ Ｐゴシック"})
    for (int height : {-12, -16})
      for (BYTE quality : {BYTE(DEFAULT_QUALITY), BYTE(NONANTIALIASED_QUALITY)}) {
        SCOPED_TRACE(std::string(face) + " " + std::to_string(height) + " quality " + std::to_string(quality));
        TextCanvas canvas(40, 40);
        HFONT font = CreateFontA(height, 0, 0, 0, FW_NORMAL, 0, 0, 0, SHIFTJIS_CHARSET, 0, 0, quality, 0, face);
        HGDIOBJ old = SelectObject(canvas.dc(), font);
        TEXTMETRICA tm{};
        GetTextMetricsA(canvas.dc(), &tm);
        TextOutA(canvas.dc(), 4, 4, "_", 1);
        // A pixel counts as dark when its low byte is under 128. Top and bottom start at the
        // opposite edges so that the first dark pixel sets both.
        int dark = 0, top = 40, bottom = 0;
        for (int y = 0; y < 40; ++y)
          for (int x = 0; x < 40; ++x)
            if ((canvas.At(x, y) & 0xFF) < 128) ++dark, top = std::min(top, y), bottom = std::max(bottom, y + 1);
        // The underscore needs at least a third of the size in dark pixels: 4 at -12 and 5 at -16.
        EXPECT_GE(dark, -height / 3);
        // The text is drawn at (4, 4), so the baseline lies at 4 + ascent; the ink must start at
        // or below it and end inside the cell, at 4 + tmHeight.
        EXPECT_GE(top, 4 + tm.tmAscent);
        EXPECT_LE(bottom, 4 + tm.tmHeight);
        SelectObject(canvas.dc(), old);
        DeleteObject(font);
      }
}

// The Japanese faces' cell is shallower than their underline at the menus' 12 pixels: the
// underline DT_PREFIXONLY draws lies under it all the same, under the marked character,
// inside the rectangle.
TEST_F(InstalledFonts, APrefixUnderlineShowsUnderAShallowCell) {
  // Draws only the underline of "O&pen". The underline must span exactly the width of 'p' after
  // "O" and lie at or below the baseline, even though the 12-pixel cell is shallow.
  TextCanvas canvas(60, 30);
  HFONT font = CreateFontA(-12, 0, 0, 0, FW_NORMAL, 0, 0, 0, SHIFTJIS_CHARSET, 0, 0, 0, 0, "ＭＳ Ｐゴシック");
  HGDIOBJ old = SelectObject(canvas.dc(), font);
  TEXTMETRICA tm{};
  GetTextMetricsA(canvas.dc(), &tm);
  SIZE before{};
  GetTextExtentPoint32A(canvas.dc(), "O", 1, &before);
  SIZE marked{};
  GetTextExtentPoint32A(canvas.dc(), "p", 1, &marked);
  RECT r{0, 0, 60, 30};
  // DT_PREFIXONLY draws no characters, only the underline under 'p', so every dark pixel belongs
  // to that underline.
  DrawTextA(canvas.dc(), "O&pen", -1, &r, DT_SINGLELINE | DT_PREFIXONLY);
  int dark = 0, left = 60, right = 0, top = 30;
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 60; ++x)
      if ((canvas.At(x, y) & 0xFF) < 128) ++dark, left = std::min(left, x), right = std::max(right, x + 1), top = std::min(top, y);
  EXPECT_EQ(left, before.cx);
  EXPECT_EQ(right, before.cx + marked.cx);
  EXPECT_GE(top, tm.tmAscent) << "under the baseline";
  EXPECT_GE(dark, marked.cx);
  SelectObject(canvas.dc(), old);
  DeleteObject(font);
}

// At -40, a slanted 'l' spreads more than 3 pixels wider than the upright one, and the metrics
// report italic.
TEST_F(InstalledFonts, ItalicSlantsAnUprightFace) {
  LOGFONTA lf{};
  lf.lfHeight = -40;
  std::strcpy(lf.lfFaceName, "Arial");
  auto upright = plat::text::Realize(lf);
  lf.lfItalic = 1;
  auto italic = plat::text::Realize(lf);
  EXPECT_GT(italic->GlyphOf(U'l').width, upright->GlyphOf(U'l').width + 3);
  EXPECT_TRUE(italic->Metrics().italic);
}

// A bold font is drawn heavier and wider than the regular one, whether its face has a bold
// file (Arial) or is emboldened from the regular one (the Japanese faces, and the Japanese
// characters a Latin bold borrows), and what the measuring calls answer covers what is drawn.
TEST_F(InstalledFonts, BoldIsHeavierAndWiderAndItsMeasureCoversItsInk) {
  // Each case compares the same text at FW_NORMAL and FW_BOLD, covering Japanese faces at two
  // sizes, Arial with Latin text and Arial with borrowed Japanese characters.
  struct Case {
    const char* face;
    int charSet;
    LONG height;
    const char* text;
  } cases[] = {
      {"ＭＳ Ｐゴシック", SHIFTJIS_CHARSET, -12, "File Exposure 123"},
      {"ＭＳ Ｐゴシック", SHIFTJIS_CHARSET, -20, "露出 Gain ゲイン"},
      {"ＭＳ ゴシック", SHIFTJIS_CHARSET, -12, "Mode 1280x1024"},
      {"Arial", ANSI_CHARSET, -13, "Sensitive Mode"},
      {"Arial", ANSI_CHARSET, -16, "露出時間"},  // borrowed from the Japanese face
  };
  constexpr uint32_t kWhite = 0xFFFFFF;
  constexpr int kX = 10, kY = 5;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.face) + " " + std::to_string(c.height) + " " + c.text);
    const int len = static_cast<int>(std::strlen(c.text));
    struct Drawn {
      SIZE extent{};
      TEXTMETRICA tm{};
      RECT calc{};
      int ink = 0;
      RECT box{};  // of every pixel not left white
    };
    // Renders the case at the given weight on a fresh canvas. It records the extent, metrics,
    // DT_CALCRECT rectangle, the count of non-white pixels and their bounding box, so the two
    // weights never share a canvas.
    auto draw = [&](int weight) {
      Drawn d;
      TextCanvas canvas(400, 60);
      HFONT font = CreateFontA(c.height, 0, 0, 0, weight, 0, 0, 0, static_cast<BYTE>(c.charSet), 0, 0, 0, 0, c.face);
      HGDIOBJ old = SelectObject(canvas.dc(), font);
      GetTextExtentPoint32A(canvas.dc(), c.text, len, &d.extent);
      GetTextMetricsA(canvas.dc(), &d.tm);
      // DT_CALCRECT grows the zero rectangle to the text's size without drawing, which lets it be
      // compared with GetTextExtentPoint32A.
      DrawTextA(canvas.dc(), c.text, len, &d.calc, DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
      TextOutA(canvas.dc(), kX, kY, c.text, len);
      // The box starts inverted, with left and top at the far edges, so the first inked pixel sets
      // all four sides; with no ink it stays inverted, which the ASSERT on ink catches.
      RECT r{400, 60, 0, 0};
      for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 400; ++x)
          if (canvas.At(x, y) != kWhite) {
            ++d.ink;
            r = RECT{std::min<LONG>(r.left, x), std::min<LONG>(r.top, y), std::max<LONG>(r.right, x + 1),
                     std::max<LONG>(r.bottom, y + 1)};
          }
      d.box = r;
      SelectObject(canvas.dc(), old);
      DeleteObject(font);
      return d;
    };
    const Drawn normal = draw(FW_NORMAL), bold = draw(FW_BOLD);
    EXPECT_EQ(bold.tm.tmWeight, FW_BOLD);
    EXPECT_GT(bold.extent.cx, normal.extent.cx) << "wider";
    EXPECT_EQ(bold.extent.cy, normal.extent.cy) << "the line height stays";
    // Bold needs over 20% more ink, using integer arithmetic: for 500 normal pixels, bold needs
    // more than 600.
    EXPECT_GT(bold.ink, normal.ink * 6 / 5) << "heavier";
    EXPECT_GE(bold.tm.tmAveCharWidth, normal.tm.tmAveCharWidth);
    EXPECT_GE(bold.tm.tmMaxCharWidth, normal.tm.tmMaxCharWidth);
    // The DT_CALCRECT height must equal the cell height.
    EXPECT_EQ(bold.calc.right - bold.calc.left, bold.extent.cx) << "DrawText measures as GetTextExtentPoint32";
    EXPECT_EQ(bold.calc.bottom - bold.calc.top, bold.tm.tmHeight);
    // The ink lies inside the measured box drawn at (kX, kY).
    for (const Drawn* d : {&normal, &bold}) {
      ASSERT_GT(d->ink, 0);
      EXPECT_GE(d->box.left, kX);
      EXPECT_LE(d->box.right, kX + d->extent.cx);
      EXPECT_GE(d->box.top, kY);
      EXPECT_LE(d->box.bottom, kY + d->extent.cy);
    }
  }
}

// Threads share realised fonts and their glyph caches; each must see the same glyphs.
TEST_F(InstalledFonts, ThreadsShareFontsSafely) {
  // Each thread creates its own DC and font. The realised font and its glyph cache behind them are
  // shared, so repeated TextOutA calls race on that cache.
  auto draw = [](std::vector<uint32_t>& out) {
    TextCanvas canvas(160, 30);
    HFONT f = CreateFontA(-18, 0, 0, 0, FW_BOLD, 1, 0, 0, 128, 0, 0, 0, 0, "ＭＳ Ｐゴシック");
    HGDIOBJ old = SelectObject(canvas.dc(), f);
    // The text is 25 bytes in UTF-8: 露出 and ゲイン are 3 bytes per character.
    for (int i = 0; i < 20; ++i) TextOutA(canvas.dc(), 2, 2, "露出 Gain 123 ゲイン", 25);
    for (int y = 0; y < 30; ++y)
      for (int x = 0; x < 160; ++x) out.push_back(canvas.At(x, y));
    SelectObject(canvas.dc(), old);
    DeleteObject(f);
  };
  std::vector<std::vector<uint32_t>> results(4);
  std::vector<std::thread> threads;
  // Each thread writes only its own result vector, and all are joined before comparing, so the
  // vectors need no locking.
  for (auto& r : results) threads.emplace_back(draw, std::ref(r));
  for (auto& t : threads) t.join();
  for (size_t i = 1; i < results.size(); ++i) EXPECT_EQ(results[i], results[0]);
  // More than 100 pixels equal to 0 show that text was actually drawn; otherwise four blank
  // canvases would compare equal.
  EXPECT_GT(std::count(results[0].begin(), results[0].end(), 0u), 100);
}

// Courier New has no 本, so a glyph with coverage shows that the character came from a fallback
// face.
TEST_F(InstalledFonts, LatinFontBorrowsJapaneseGlyphs) {
  LOGFONTA lf{};
  lf.lfHeight = -16;
  std::strcpy(lf.lfFaceName, "Courier New");
  auto font = plat::text::Realize(lf);
  EXPECT_FALSE(font->GlyphOf(U'本').coverage.empty());
}

// Where the ink of a glyph lies across, in its top and bottom quarters of rows.
struct Slant {
  double top = 0, bottom = 0;
};
// Coverage is read row by row, width values per row. For 40 rows, the top quarter is rows 0 to 9
// and the bottom quarter rows 30 to 39.
Slant SlantOf(const plat::text::Glyph& g) {
  auto meanX = [&](int from, int to) {
    double sum = 0, weight = 0;
    for (int y = from; y < to; ++y)
      for (int x = 0; x < g.width; ++x) {
        const double c = g.coverage[static_cast<size_t>(y * g.width + x)];
        sum += c * x, weight += c;
      }
    // A band with no ink gives 0 instead of dividing by zero.
    return weight ? sum / weight : 0;
  };
  return {meanX(0, g.rows / 4), meanX(g.rows - g.rows / 4, g.rows)};
}

// In the Japanese font, 0x5C draws as a yen sign under the first LCID and as a backslash under the
// second, while its Japanese characters stay the same.
TEST_F(InstalledFonts, TheJapaneseFaceDrawsAYenSignAt0x5COnlyInTheJapaneseLocale) {
  LOGFONTA lf{};
  lf.lfHeight = -40;
  lf.lfCharSet = SHIFTJIS_CHARSET;
  std::strcpy(lf.lfFaceName, "ＭＳ Ｐゴシック");
  struct Case {
    const char* lcid;
    bool backslash;
  } cases[] = {{"0x0411", false}, {"0x0409", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lcid);
    // The font is realised after the LCID is set, so the glyph chosen for 0x5C depends on the LCID
    // in force at that time.
    plat::config::Set("LCID", c.lcid);
    auto font = plat::text::Realize(lf);
    const auto& g = font->GlyphOf(U'\\');
    ASSERT_GT(g.rows, 8);
    const Slant s = SlantOf(g);
    // A backslash runs from the top left to the bottom right; the yen sign's arms and
    // stem are centred.
    if (c.backslash) {
      // A backslash's ink moves right going down, by more than a third of the glyph width.
      EXPECT_GT(s.bottom - s.top, g.width / 3.0);
    } else {
      EXPECT_LT(std::abs(s.bottom - s.top), g.width / 6.0);
    }
    // The Japanese characters stay those of the Japanese face.
    EXPECT_FALSE(font->GlyphOf(U'日').coverage.empty());
  }
  // Unsetting the LCID keeps the later tests on the default locale.
  plat::config::Set("LCID", std::nullopt);
}

}  // namespace

// CVexDoc: the annotation defaults and scale presets as texts, and the scale bar built
// from the selected preset.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "VexBoxOwner.h"
#include "VexDoc.h"

namespace {

// Measures the formatted length with a null buffer first, then sizes the string to exactly that
// many characters; passing size + 1 lets the second call write its terminating null into the
// string's own trailing null slot.
template <typename... Args>
CString Printf(const char* format, Args... args) {
  int n = std::snprintf(nullptr, 0, format, args...);
  std::string text(static_cast<size_t>(n), '\0');
  std::snprintf(text.data(), text.size() + 1, format, args...);
  return CString(text.c_str());
}

// Face names are cut at a whole character so a multi-byte name never ends broken.
void CopyFaceName(char (&face)[LF_FACESIZE], const char* name) {
  // The length is capped at LF_FACESIZE - 1 to leave room for the terminator, and the loop runs
  // only when the name was actually cut. While the byte at the cut is a UTF-8 continuation byte
  // (10xxxxxx), the cut moves back, so the whole character is dropped rather than split.
  size_t n = std::min(std::strlen(name), static_cast<size_t>(LF_FACESIZE - 1));
  while (n > 0 && n < std::strlen(name) && (static_cast<unsigned char>(name[n]) & 0xC0) == 0x80) --n;
  std::memcpy(face, name, n);
  face[n] = '\0';
}

}  // namespace

// Writes seventeen hex numbers in LOGFONT order, then the two colors, the size and the back-fill
// flag, with the face name last after "FONT=". ParseTextAttr finds the face by that marker, so a
// face name holding commas still reads back. Signed LONG fields go through DWORD, so a height of
// -12 is written as fffffff4 and cast back to -12 on reading.
CString CVexDoc::FormatTextAttr(const AnnTextAttr& a) {
  const LOGFONTA& f = a.font;
  return Printf("%lx,%lx,%lx,%lx,%lx,%x,%x,%x,%x,%x,%x,%x,%x,%lx,%lx,%x,%x,FONT=%s",
                static_cast<unsigned long>(static_cast<DWORD>(f.lfHeight)),
                static_cast<unsigned long>(static_cast<DWORD>(f.lfWidth)),
                static_cast<unsigned long>(static_cast<DWORD>(f.lfEscapement)),
                static_cast<unsigned long>(static_cast<DWORD>(f.lfOrientation)),
                static_cast<unsigned long>(static_cast<DWORD>(f.lfWeight)), unsigned(f.lfItalic), unsigned(f.lfUnderline),
                unsigned(f.lfStrikeOut), unsigned(f.lfCharSet), unsigned(f.lfOutPrecision), unsigned(f.lfClipPrecision),
                unsigned(f.lfQuality), unsigned(f.lfPitchAndFamily), static_cast<unsigned long>(a.textColor),
                static_cast<unsigned long>(a.backColor), static_cast<unsigned>(a.fontSize),
                static_cast<unsigned>(a.backFilled), f.lfFaceName);
}

// The field order here is the order ParseLineAttr reads back: pen width, style code, line type,
// color.
CString CVexDoc::FormatLineAttr(const AnnLineAttr& a) {
  return Printf("%x,%x,%x,%lx", unsigned(a.penWidth), unsigned(a.styleCode), unsigned(a.lineType),
                static_cast<unsigned long>(a.penColor));
}

// The field order is the one ParseShapeAttr expects: pen width, line type, pen color, fill color,
// square flag, filled flag.
CString CVexDoc::FormatShapeAttr(const AnnShapeAttr& a) {
  return Printf("%x,%x,%lx,%lx,%x,%x", unsigned(a.penWidth), unsigned(a.lineType),
                static_cast<unsigned long>(a.penColor), static_cast<unsigned long>(a.fillColor), unsigned(a.square),
                unsigned(a.filled));
}

// The name comes first and may be empty, which gives a text starting with a comma; ParseScaleInfo
// reads that form as a separate case. %f always writes six decimals.
CString CVexDoc::FormatScaleInfo(const tScaleInfo& s) {
  return Printf("%s,%d,%d,%f,%d,%d,%d,%d,%lx,%d,%lx,%d,%f,%f,%d,%f,%d,%d,%f,%d,%d", (LPCSTR)s.name, s.vertical,
                s.thickness, s.lengthValue, s.unit, s.posX, s.posY, s.divide, static_cast<unsigned long>(s.penColor),
                s.filled, static_cast<unsigned long>(s.fillColor), s.source, s.lens, s.magnification, s.measuredPixels,
                s.measuredLength, s.measuredUnit, s.pixelCount, s.pixelLength, s.pixelUnit, s.barLength);
}

void CVexDoc::ParseTextAttr(const CString& text, AnnTextAttr& a) {
  const char* t = text;
  const char* font = std::strstr(t, "FONT=");
  // A text that begins with the marker has no numeric part at all, so nothing in `a` changes, not
  // even the face name.
  if (font == t) return;
  unsigned long v[7] = {};
  unsigned b[10] = {};
  int n = std::sscanf(t, "%lx,%lx,%lx,%lx,%lx,%x,%x,%x,%x,%x,%x,%x,%x,%lx,%lx,%x,%x", &v[0], &v[1], &v[2], &v[3],
                      &v[4], &b[0], &b[1], &b[2], &b[3], &b[4], &b[5], &b[6], &b[7], &v[5], &v[6], &b[8], &b[9]);
  // The numbers are taken only when all seventeen were read. Otherwise the numeric fields of `a`
  // stay as they were and only the face name is replaced below.
  if (n == 17) {
    AnnTextAttr r;
    r.font.lfHeight = static_cast<LONG>(v[0]);
    r.font.lfWidth = static_cast<LONG>(v[1]);
    r.font.lfEscapement = static_cast<LONG>(v[2]);
    r.font.lfOrientation = static_cast<LONG>(v[3]);
    r.font.lfWeight = static_cast<LONG>(v[4]);
    r.font.lfItalic = static_cast<BYTE>(b[0]);
    r.font.lfUnderline = static_cast<BYTE>(b[1]);
    r.font.lfStrikeOut = static_cast<BYTE>(b[2]);
    r.font.lfCharSet = static_cast<BYTE>(b[3]);
    r.font.lfOutPrecision = static_cast<BYTE>(b[4]);
    r.font.lfClipPrecision = static_cast<BYTE>(b[5]);
    r.font.lfQuality = static_cast<BYTE>(b[6]);
    r.font.lfPitchAndFamily = static_cast<BYTE>(b[7]);
    r.textColor = static_cast<COLORREF>(v[5]);
    r.backColor = static_cast<COLORREF>(v[6]);
    r.fontSize = static_cast<LONG>(b[8]);
    r.backFilled = static_cast<LONG>(b[9]);
    // `r` starts from defaults, so the current face is carried over; it is replaced right after in
    // any case.
    std::memcpy(r.font.lfFaceName, a.font.lfFaceName, LF_FACESIZE);
    a = r;
  }
  // Without "FONT=" the face name is taken from the end of the text.
  const char* face = font ? font + 5 : std::strrchr(t, ',') ? std::strrchr(t, ',') + 1 : t;
  // With neither the marker nor a comma in the text, the whole text becomes the face name, cut to
  // fit.
  CopyFaceName(a.font.lfFaceName, face);
}

void CVexDoc::ParseLineAttr(const CString& text, AnnLineAttr& a) {
  unsigned w, s, l;
  unsigned long c;
  // All or nothing: when fewer than four fields are read, `a` keeps its previous values.
  if (std::sscanf(text, "%x,%x,%x,%lx", &w, &s, &l, &c) != 4) return;
  a = AnnLineAttr{LONG(w), LONG(s), LONG(l), COLORREF(c)};
}

void CVexDoc::ParseShapeAttr(const CString& text, AnnShapeAttr& a) {
  unsigned w, l, sq, f;
  unsigned long pc, fc;
  // As with lines, `a` is left untouched unless all six fields are read.
  if (std::sscanf(text, "%x,%x,%lx,%lx,%x,%x", &w, &l, &pc, &fc, &sq, &f) != 6) return;
  a = AnnShapeAttr{LONG(w), LONG(l), COLORREF(pc), COLORREF(fc), LONG(sq), LONG(f)};
}

bool CVexDoc::ParseScaleInfo(const CString& text, tScaleInfo& s) {
  const char* t = text;
  // Parsing goes into a local copy, and `s` is assigned only on success. A failed read therefore
  // keeps whatever the caller had put in `s`, such as a default name.
  tScaleInfo r;
  char name[tScaleInfo::kMaxName + 1] = {};
  unsigned long pen = 0, fill = 0;
  int n;
  int want;
  // The name is read up to the first comma and at most kMaxName bytes; a longer one
  // leaves the rest where a number should be, and the text is refused.
  if (t[0] == ',') {
    // %[^,] fails on a zero-length name, so an empty name is handled by matching the leading comma
    // literally and expecting only the twenty numbers.
    want = 20;
    n = std::sscanf(t, ",%d,%d,%lf,%d,%d,%d,%d,%lx,%d,%lx,%d,%lf,%lf,%d,%lf,%d,%d,%lf,%d,%d", &r.vertical, &r.thickness,
                    &r.lengthValue, &r.unit, &r.posX, &r.posY, &r.divide, &pen, &r.filled, &fill, &r.source, &r.lens,
                    &r.magnification, &r.measuredPixels, &r.measuredLength, &r.measuredUnit, &r.pixelCount,
                    &r.pixelLength, &r.pixelUnit, &r.barLength);
  } else {
    want = 21;
    n = std::sscanf(t, "%63[^,],%d,%d,%lf,%d,%d,%d,%d,%lx,%d,%lx,%d,%lf,%lf,%d,%lf,%d,%d,%lf,%d,%d", name, &r.vertical,
                    &r.thickness, &r.lengthValue, &r.unit, &r.posX, &r.posY, &r.divide, &pen, &r.filled, &fill,
                    &r.source, &r.lens, &r.magnification, &r.measuredPixels, &r.measuredLength, &r.measuredUnit,
                    &r.pixelCount, &r.pixelLength, &r.pixelUnit, &r.barLength);
  }
  // Any short count, including a name too long for the buffer, shows the error box owned by
  // BoxOwner and returns false.
  if (n != want) {
    ::MessageBoxA(BoxOwner(), "ERROR in ScaleSetting", "Lumora Error", MB_ICONERROR);
    return false;
  }
  r.penColor = static_cast<COLORREF>(pen);
  r.fillColor = static_cast<COLORREF>(fill);
  // The name stays empty on the leading-comma path, because the buffer was zero-filled.
  r.name = name;
  s = r;
  return true;
}

void CVexDoc::ParseAnnotationTexts() {
  // Only the text attributes are reset before parsing. The line and shape attributes keep their
  // previous values when their texts cannot be read.
  m_annText = AnnTextAttr{};
  ParseTextAttr(m_strAnnText, m_annText);
  ParseLineAttr(m_strAnnLine, m_annLine);
  ParseLineAttr(m_strAnnPolyLine, m_annPolyLine);
  ParseLineAttr(m_strAnnFreeLine, m_annFreeLine);
  ParseShapeAttr(m_strAnnRect, m_annRect);
  ParseShapeAttr(m_strAnnEllipse, m_annEllipse);
  ParseShapeAttr(m_strAnnPolygon, m_annPolygon);
  for (int i = 0; i < 8; ++i) {
    // The default name is set first; if the read fails, ParseScaleInfo leaves it and the other
    // preset fields as they were.
    m_scales[i].name = Printf("Scale %d", i);
    // A text that could not be read is not kept: the defaults replace it.
    const bool read = ParseScaleInfo(m_strScale[i], m_scales[i]);
    m_strScaleAsLoaded[i] = read ? m_strScale[i] : CString();
    // The raw text and its reformatted form are both kept, so FormatAnnotationTexts can tell
    // whether the preset changed since loading.
    m_strScaleLoadedForm[i] = read ? FormatScaleInfo(m_scales[i]) : CString();
  }
  m_printTitleFont = AnnTextAttr{};
  ParseTextAttr(m_strPrintTitleFont, m_printTitleFont);
}

void CVexDoc::FormatAnnotationTexts() {
  m_strAnnText = FormatTextAttr(m_annText);
  m_strAnnLine = FormatLineAttr(m_annLine);
  m_strAnnRect = FormatShapeAttr(m_annRect);
  m_strAnnEllipse = FormatShapeAttr(m_annEllipse);
  m_strAnnPolygon = FormatShapeAttr(m_annPolygon);
  m_strAnnPolyLine = FormatLineAttr(m_annPolyLine);
  m_strAnnFreeLine = FormatLineAttr(m_annFreeLine);
  m_strPrintTitleFont = FormatTextAttr(m_printTitleFont);
  // A preset nobody changed keeps the very text it was read from ("0.0" stays "0.0"
  // rather than becoming "0.000000"); a changed one is written in the full form.
  for (int i = 0; i < 8; ++i) {
    const CString now = FormatScaleInfo(m_scales[i]);
    // After a failed read the loaded form is empty, and a formatted preset never equals an empty
    // string, so that preset is always written in the full form.
    m_strScale[i] = now == m_strScaleLoadedForm[i] ? m_strScaleAsLoaded[i] : now;
  }
}

int CVexDoc::SetScaleSelect(int index) {
  // Only indexes 0 to 7 are accepted, matching the eight presets; otherwise the selection stays
  // and 0 is returned.
  if (index < 0 || index > 7) return 0;
  m_nScaleSelect = index;
  return 1;
}

CString CVexDoc::FitScaleName(const CString& name) {
  // A comma would end the name early when the preset is read back.
  std::string fitted = (LPCSTR)name;
  for (char& c : fitted)
    if (c == ',') c = ' ';
  // The name is cut to kMaxName bytes so ParseScaleInfo can read it back. If the byte at the cut
  // is a UTF-8 continuation byte, the cut steps back to that character's lead byte, so the whole
  // character is dropped.
  if (fitted.size() > static_cast<size_t>(tScaleInfo::kMaxName)) {
    size_t n = tScaleInfo::kMaxName;
    while (n > 0 && (static_cast<unsigned char>(fitted[n]) & 0xC0) == 0x80) --n;
    fitted.resize(n);
  }
  return fitted.c_str();
}

void CVexDoc::SetSelectedScale(const tScaleInfo& in) {
  tScaleInfo& s = m_scales[GetScaleSelect()];
  s = in;
  // All fields are copied, then the name is replaced by its fitted form, so the preset survives a
  // format and parse round trip.
  s.name = FitScaleName(in.name);
}

void CVexDoc::BuildScaleAnnotation(int live, int fullSize, double zoom) {
  const tScaleInfo& p = m_scales[GetScaleSelect()];
  CAnnObj::CAnnObjInfo& info = m_scaleInfo;
  info.m_flag = 0;
  info.ClearPoints();
  double length, thickness;
  int fontLimit;
  // Live view draws the bar at one sixth of its stored size, and the label font is capped at 51
  // (512 / 10). Otherwise the stored size is scaled by the zoom, or by a third of it when not full
  // size, and the font is capped at a tenth of the image height.
  if (live == 1) {
    length = p.barLength / 6.0;
    thickness = p.thickness / 6.0;
    fontLimit = 512 / 10;
  } else {
    const double scale = fullSize == 1 ? zoom : zoom / 3;
    length = scale * p.barLength;
    thickness = scale * p.thickness;
    fontLimit = m_nImageHeight / 10;
  }
  // Half sizes are rounded to the nearest pixel. For example, a live bar length of 600 gives a
  // length of 100 and a = 50, and a thickness of 60 gives 10 and b = 5. The font height is then a
  // / 2 = 25, raised to at least 9 and then capped, so the cap wins when it is below 9.
  const int a = static_cast<int>(length / 2 + 0.5);
  const int b = static_cast<int>(thickness / 2 + 0.5);
  int h = a / 2;
  if (h <= 9) h = 9;
  if (h >= fontLimit) h = fontLimit;
  // The same four corners of a rectangle centred on the origin are pushed to both point lists, in
  // the same order.
  for (CPoint pt : {CPoint(-a, -b), CPoint(-a, b), CPoint(a, b), CPoint(a, -b)}) {
    info.m_points.push_back(pt);
    info.m_rubberPoints.push_back(pt);
  }
  // A vertical bar is turned by -90 degrees (cos 0, sin -1) around the preset's position.
  info.m_cos = p.vertical ? 0.0 : 1.0;
  info.m_sin = p.vertical ? -1.0 : 0.0;
  info.m_origin = CPoint(p.posX, p.posY);

  CString label;
  // A bar with no length or no thickness, or one whose source is 3, gets an empty label.
  if (p.barLength != 0 && p.thickness != 0 && p.source != 3) {
    const double v = p.lengthValue;
    // The number of decimals follows the value. For example, 5.0 gives "  5", 2.5 gives "  2.5"
    // and 1.25 gives "  1.25". The unit suffix is added only for unit codes 0 to 3.
    if (v == std::trunc(v))
      label = Printf("%3d", static_cast<int>(v));
    else if (v * 10 == std::trunc(v * 10))
      label = Printf("  %3.1f", v);
    else
      label = Printf("  %3.2f", v);
    static const char* const kUnits[] = {"cm", "mm", "um", "nm"};
    if (p.unit >= 0 && p.unit <= 3) label += kUnits[p.unit];
  }
  info.m_label = label;

  LOGFONTA f{};
  // A negative LOGFONT height asks GDI for a character height of h, not a cell height.
  f.lfHeight = -h;
  f.lfWeight = 400;
  f.lfOutPrecision = 1;
  f.lfClipPrecision = 2;
  f.lfQuality = 1;
  f.lfPitchAndFamily = 0x34;
  std::strcpy(f.lfFaceName, "Arial");
  info.m_font = f;
  info.m_penWidth = b;
  info.m_styleCode = 4;
  info.m_lineType = 0;
  info.m_square = 0;
  info.m_penColor = p.penColor;
  info.m_fillColor = p.fillColor;
  info.m_fill = p.filled;
  info.m_scroll = CPoint(0, 0);
  info.m_divide = p.divide;
}

CString CVexDoc::GetResolutionLabel() const {
  // The label counts down from the mode number; for example, fine photo mode 2 gives "F7" and
  // quick photo mode 3 gives "Q10".
  if (m_nFineMode == 1) return Printf("F%d", 9 - static_cast<int>(m_nFinePhotoMode));
  return Printf("Q%d", 13 - static_cast<int>(m_nQuickPhotoMode));
}

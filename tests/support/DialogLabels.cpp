#include "DialogLabels.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <sstream>

#include "Config.h"
#include "rc/ResourceRegistry.h"
#include "user/Dialog.h"
#include "user/DialogTemplate.h"
#include "windows.h"

namespace testenv {
namespace {

constexpr WORD kButton = 0x80, kStatic = 0x82;
// A check box's or radio button's text starts beside its 13-pixel box and a 4-pixel gap.
constexpr int kCheckIndent = 13 + 4;
// A push button's text stays inside its 2-pixel edge and a 1-pixel margin on each side,
// and a default button's black frame.
constexpr int kPushInset = 2 * 3, kDefaultFrame = 2;
// A group box's caption is drawn from 10 pixels in, with 2 pixels of gap after it.
constexpr int kGroupIndent = 8 + 2, kGroupGap = 2;

// The template's font, made as the dialog manager makes it.
HFONT TemplateFont(const plat::user::DialogTemplateInfo& t) {
  if (!(t.style & DS_SETFONT) || !t.hasFont) return static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
  const BYTE charset = t.extended ? t.charset : static_cast<BYTE>(DEFAULT_CHARSET);
  return CreateFontA(-MulDiv(t.pointSize, 96, 72), 0, 0, 0, t.weight, t.italic, FALSE, FALSE, charset,
                     OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE,
                     t.face.c_str());
}

// How a control draws its text, and in how much room; false for controls without a label.
bool LabelLayout(const plat::user::DialogItem& item, UINT* format, SIZE* room) {
  if (!item.cls.isId || item.text.isId) return false;
  room->cx = plat::user::DialogUnitsToPixelsX(item.cx);
  room->cy = plat::user::DialogUnitsToPixelsY(item.cy);
  const DWORD style = item.style;
  if (item.cls.id == kStatic) {
    const DWORD type = style & SS_TYPEMASK;
    if (type > SS_RIGHT && type != SS_SIMPLE && type != SS_LEFTNOWORDWRAP) return false;
    if (style & SS_ELLIPSISMASK) return false;  // shortened on purpose
    *format = DT_EXPANDTABS | (type <= SS_RIGHT ? DT_WORDBREAK : DT_SINGLELINE) | (style & SS_NOPREFIX ? DT_NOPREFIX : 0);
    return true;
  }
  if (item.cls.id != kButton || (style & (BS_BITMAP | BS_ICON))) return false;
  const DWORD type = style & BS_TYPEMASK;
  *format = (style & BS_MULTILINE) ? DT_WORDBREAK : DT_SINGLELINE;
  switch (type) {
    case BS_PUSHBUTTON:
    case BS_DEFPUSHBUTTON: {
      const int inset = kPushInset + (type == BS_DEFPUSHBUTTON ? kDefaultFrame : 0);
      room->cx -= inset;
      room->cy -= inset;
      return true;
    }
    case BS_CHECKBOX:
    case BS_AUTOCHECKBOX:
    case BS_3STATE:
    case BS_AUTO3STATE:
    case BS_RADIOBUTTON:
    case BS_AUTORADIOBUTTON:
      if (style & BS_PUSHLIKE) {
        room->cx -= kPushInset;
        room->cy -= kPushInset;
      } else {
        room->cx -= kCheckIndent;
      }
      return true;
    case BS_GROUPBOX:
      *format = DT_SINGLELINE;
      room->cx -= kGroupIndent + kGroupGap;
      return true;
    default:
      return false;  // owner-drawn and the like draw their own
  }
}

// How far the text's ink reaches, drawn from the top left as the control draws it (lines
// broken within `wrapWidth` where the format breaks them): the columns and rows up to its
// last pixel that shows (darker than a faint edge of smoothing). The cell's blank rows and
// the blank columns after the last character may be lost at the edge of the room without
// losing anything; an underscore or a descender below the cell may not.
SIZE InkExtent(HDC dc, const std::string& text, UINT format, int wrapWidth) {
  RECT calc{0, 0, (format & DT_WORDBREAK) ? wrapWidth : 0, 0};
  DrawTextA(dc, text.c_str(), -1, &calc, format | DT_CALCRECT);
  const int w = std::max<int>(calc.right, wrapWidth) + 8, h = calc.bottom + 8;
  BITMAPINFO bi{};
  bi.bmiHeader.biSize = sizeof bi.bmiHeader;
  bi.bmiHeader.biWidth = w;
  bi.bmiHeader.biHeight = -h;
  bi.bmiHeader.biPlanes = 1;
  bi.bmiHeader.biBitCount = 32;
  void* bits = nullptr;
  HBITMAP bitmap = CreateDIBSection(dc, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
  HGDIOBJ old = SelectObject(dc, bitmap);
  RECT all{0, 0, w, h};
  FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  SetTextColor(dc, RGB(0, 0, 0));
  SetBkMode(dc, TRANSPARENT);
  RECT place{0, 0, (format & DT_WORDBREAK) ? wrapWidth : w, h};
  DrawTextA(dc, text.c_str(), -1, &place, format | DT_NOCLIP);
  GdiFlush();
  SIZE ink{0, 0};
  const auto* px = static_cast<const uint32_t*>(bits);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      if ((px[y * w + x] & 0xFF) < 160) ink = SIZE{std::max<LONG>(ink.cx, x + 1), std::max<LONG>(ink.cy, y + 1)};
  SelectObject(dc, old);
  DeleteObject(bitmap);
  return ink;
}

std::string NameOf(const plat::rc::Entry& e) { return e.nameName ? e.nameName : std::to_string(e.nameId); }

}  // namespace

std::vector<CutLabel> CutLabels(const std::string& module, const std::vector<ShownTexts>& shown) {
  std::vector<CutLabel> cut;
  HDC dc = CreateCompatibleDC(nullptr);
  for (const plat::rc::Entry* e : plat::rc::Entries(module)) {
    if (e->typeName || e->typeId != 5) continue;  // dialogs only
    const auto t = plat::user::ParseDialogTemplate(e->data, e->size);
    if (!t) continue;
    HFONT font = TemplateFont(*t);
    HGDIOBJ old = SelectObject(dc, font);
    for (const plat::user::DialogItem& item : t->items) {
      UINT format = 0;
      SIZE room{};
      if (!LabelLayout(item, &format, &room)) continue;
      std::vector<std::string> texts;
      if (!item.text.text.empty()) texts.push_back(item.text.text);
      for (const ShownTexts& s : shown)
        if (s.dialog == NameOf(*e) && std::find(s.controls.begin(), s.controls.end(), int(item.id)) != s.controls.end())
          texts.insert(texts.end(), s.texts.begin(), s.texts.end());
      for (const std::string& text : texts) {
        const SIZE ink = InkExtent(dc, text, format, room.cx);
        if (ink.cx <= room.cx && ink.cy <= room.cy) continue;
        cut.push_back(CutLabel{NameOf(*e), e->language, static_cast<int>(item.id), text, static_cast<int>(ink.cx),
                               static_cast<int>(ink.cy), static_cast<int>(room.cx), static_cast<int>(room.cy)});
      }
    }
    SelectObject(dc, old);
    if (font != GetStockObject(DEFAULT_GUI_FONT)) DeleteObject(font);
  }
  DeleteDC(dc);
  return cut;
}

std::string Describe(const std::vector<CutLabel>& labels) {
  std::ostringstream out;
  for (const CutLabel& l : labels)
    out << "dialog " << l.dialog << " (language 0x" << std::hex << l.language << std::dec << ") control " << l.control
        << " \"" << l.text << "\" needs " << l.neededWidth << " x " << l.neededHeight << ", has " << l.roomWidth
        << " x " << l.roomHeight << "\n";
  return out.str();
}

InstalledFonts::InstalledFonts() { plat::config::Set("FONT", ""); }
InstalledFonts::~InstalledFonts() { plat::config::Set("FONT", std::nullopt); }

}  // namespace testenv

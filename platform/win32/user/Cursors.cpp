// Cursors and icons: an image and a mask, drawn the classic way (the mask ANDed, then the
// image XORed), standard shapes made by the stand-in and images from resources.
#include <cstring>
#include <map>
#include <string>
#include <mutex>
#include <vector>

#include "../HandleTable.h"
#include "../LastError.h"
#include "../WinError.h"
#include "Composition.h"
#include "ResourceLookup.h"
#include "display/CursorImage.h"
#include "display/Screen.h"

namespace plat::user {
namespace {

// One cursor or icon: a colour image and a 1-bit AND mask, both bitmaps owned by the object and
// deleted when its last shared_ptr goes. The colour image may be null; the mask bitmap then holds
// the mask above the image at double height (see ShapeOf and CreateIconIndirect).
struct IconObject {
  HBITMAP color = nullptr, mask = nullptr;
  int width = 32, height = 32;
  // Used only for cursors: for an icon, ShapeOf and GetIconInfo report the centre of the image
  // instead.
  POINT hotspot{0, 0};
  bool icon = true;
  // DestroyIcon leaves a shared object in the table, so the handles cached by Standard and
  // FromResource stay valid for every later caller.
  bool shared = false;  // standard and resource shapes live for the process
  // The shape as the screen's back end shows a pointer, made when first set.
  std::once_flag shapeMade;
  // Built once under shapeMade by ShapeOf, so threads setting the same cursor at once share one
  // image.
  std::shared_ptr<const display::CursorImage> shape;
  ~IconObject() {
    if (color) DeleteObject(color);
    if (mask) DeleteObject(mask);
  }
};

// A function-local static, so it is constructed on first use, even when a cursor is loaded while
// other statics are being made.
HandleTable<IconObject>& Icons() {
  static HandleTable<IconObject> table(HandleKind::User);
  return table;
}

// Every handle of this file comes from here: the table's id for the object, as an HICON.
HICON Add(std::shared_ptr<IconObject> o) { return ToHandle<HICON>(Icons().Insert(std::move(o))); }

// A shape from a picture of characters: '#' black, '.' white, 'o' the colour, ' ' clear.
std::shared_ptr<IconObject> FromArt(const std::vector<const char*>& art, COLORREF color, POINT hot, bool icon) {
  // The mask starts all white and the image all black, which under AND then XOR leaves the screen
  // unchanged, so every untouched pixel is clear. Rows past the 32nd are ignored and a short row
  // leaves the rest of its line clear.
  auto o = std::make_shared<IconObject>();
  o->width = o->height = 32;
  o->hotspot = hot;
  o->icon = icon;
  // Of the screen's depth, made without the screen: cursors loaded while the statics are made
  // must not open the display before the program has started.
  o->color = CreateBitmap(32, 32, 1, 32, nullptr);
  o->mask = CreateBitmap(32, 32, 1, 1, nullptr);
  // Memory DCs made without a screen DC, for drawing into the two bitmaps.
  HDC c = CreateCompatibleDC(nullptr), m = CreateCompatibleDC(nullptr);
  HGDIOBJ oc = SelectObject(c, o->color), om = SelectObject(m, o->mask);
  RECT all{0, 0, 32, 32};
  FillRect(c, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  FillRect(m, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  for (size_t y = 0; y < art.size() && y < 32; ++y)
    for (size_t x = 0; art[y][x] && x < 32; ++x) {
      char ch = art[y][x];
      if (ch == ' ') continue;
      // A black mask pixel makes the pixel opaque: ShapeOf then shows the image pixel set just
      // below ('#' black, '.' white, anything else `color`).
      SetPixel(m, static_cast<int>(x), static_cast<int>(y), RGB(0, 0, 0));
      SetPixel(c, static_cast<int>(x), static_cast<int>(y),
               ch == '#' ? RGB(0, 0, 0) : ch == '.' ? RGB(255, 255, 255) : color);
    }
  // The original bitmaps go back into the DCs before they are deleted, so neither new bitmap is
  // left selected.
  SelectObject(c, oc);
  SelectObject(m, om);
  DeleteDC(c);
  DeleteDC(m);
  o->shared = true;
  return o;
}

// Each string is one row from the top, each character one column. The hotspots in Standard point
// into these pictures: kIBeam's {3, 8} is the bar in column 3, halfway down its 16 rows; kCross's
// {7, 7} is where its bars meet.
const std::vector<const char*> kArrow = {
    "#", "##", "#.#", "#..#", "#...#", "#....#", "#.....#", "#......#", "#.......#", "#........#",
    "#.....#####", "#..#..#", "#.# #..#", "##  #..#", "#    #..#", "     #..#", "      #..#", "      ###"};
const std::vector<const char*> kIBeam = {"### ###", "   #", "   #", "   #", "   #", "   #", "   #", "   #",
                                         "   #", "   #", "   #", "   #", "   #", "   #", "   #", "### ###"};
const std::vector<const char*> kCross = {"       #", "       #", "       #", "       #", "       #", "       #",
                                         "       #", "###############", "       #", "       #", "       #",
                                         "       #", "       #", "       #", "       #"};
const std::vector<const char*> kHourglass = {"###########", "#.........#", " #.......#", "  #.....#", "   #...#",
                                             "    #.#", "   #...#", "  #.....#", " #.......#", "#.........#",
                                             "###########"};
const std::vector<const char*> kSizeWE = {"   #       #", "  ##       ##", " #.#########.#", "#.............#",
                                          " #.#########.#", "  ##       ##", "   #       #"};
const std::vector<const char*> kSizeNS = {"   #", "  #.#", " #...#", "#.....#", "###.###", "  #.#", "  #.#",
                                          "  #.#", "###.###", "#.....#", " #...#", "  #.#", "   #"};
const std::vector<const char*> kSizeAll = {"      #", "     #.#", "    #...#", "      #", "  #   #   #", " ##   #   ##",
                                           "#.#########.#", " ##   #   ##", "  #   #   #", "      #", "    #...#",
                                           "     #.#", "      #"};
const std::vector<const char*> kNo = {"    #####", "  ##.....##", " #..#####..#", "#..#     ##.#", "#.#     #..#",
                                      "#.#    #.#.#", "#.#   #.# .#", "#.#  #.#  .#", "#..##.#  #.#",
                                      " #..####..#", "  ##.....##", "    #####"};
const std::vector<const char*> kHand = {"    ##", "   #..#", "   #..#", "   #..###", "   #..#..###", "## #..#..#..#",
                                        "#..#.......#", " #.........#", "  #........#", "   #......#", "    ######"};
// The leading empty rows push the window picture down; 'o' is the title bar, drawn in the colour
// Standard passes (navy).
const std::vector<const char*> kWindow = {
    "", "", "", "  ############################", "  #oooooooooooooooooooooooooo#", "  #oooooooooooooooooooooooooo#",
    "  ############################", "  #..........................#", "  #..........................#",
    "  #..........................#", "  #..........................#", "  #..........................#",
    "  #..........................#", "  #..........................#", "  #..........................#",
    "  #..........................#", "  #..........................#", "  #..........................#",
    "  #..........................#", "  #..........................#", "  #..........................#",
    "  #..........................#", "  #..........................#", "  #..........................#",
    "  #..........................#", "  #..........................#", "  ############################"};
// The round sign: 'o' is its fill; the '.' marks are the symbol of the information icon drawn
// directly from this picture.
const std::vector<const char*> kSign = {
    "", "          ##########", "       ####oooooooooo####", "     ##oooooooooooooooooo##", "    #oooooooo....oooooooooo#",
    "   #ooooooooo....ooooooooooo#", "  #oooooooooooooooooooooooooo#", "  #oooooooooo.....ooooooooooo#",
    " #oooooooooooo....oooooooooooo#", " #oooooooooooo....oooooooooooo#", " #oooooooooooo....oooooooooooo#",
    " #oooooooooooo....oooooooooooo#", " #oooooooooooo....oooooooooooo#", "  #ooooooooooo....ooooooooooo#",
    "  #oooooooooo......oooooooooo#", "   #oooooooooooooooooooooooo#", "    #oooooooooooooooooooooo#",
    "     ##oooooooooooooooooo##", "       ####oooooooooo####", "           ##########"};

// The round sign with another symbol on it (white '.', black '#'), its top left at `at`.
std::shared_ptr<IconObject> SignWith(const std::vector<const char*>& symbol, POINT at, COLORREF color) {
  // The sign is copied into writable strings with its own '.' marks turned into fill, so only the
  // overlaid symbol shows on it.
  std::vector<std::string> rows;
  for (const char* r : kSign) {
    std::string row(r);
    for (char& ch : row)
      if (ch == '.') ch = 'o';
    rows.push_back(row);
  }
  for (size_t y = 0; y < symbol.size(); ++y) {
    // `at` is the symbol's column and row in the sign: kCrossMark at {11, 5} covers columns 11 to
    // 20 and rows 5 to 14. A space in the symbol keeps the sign's pixel.
    std::string& row = rows[static_cast<size_t>(at.y) + y];
    for (size_t x = 0; symbol[y][x]; ++x)
      if (symbol[y][x] != ' ') row[static_cast<size_t>(at.x) + x] = symbol[y][x];
  }
  std::vector<const char*> art;
  // The pointers refer into `rows`, which lives until FromArt has drawn every pixel and returned.
  for (const std::string& row : rows) art.push_back(row.c_str());
  return FromArt(art, color, {16, 16}, true);
}

const std::vector<const char*> kCrossMark = {"..      ..", "...    ...", " ...  ... ", "  ......  ", "   ....   ",
                                             "   ....   ", "  ......  ", " ...  ... ", "...    ...", "..      .."};
const std::vector<const char*> kQuestionMark = {"  ....  ", " ...... ", "..    ..", "      ..", "     ...", "    ... ",
                                                "   ...  ", "   ..   ", "        ", "   ..   ", "   ..   "};
const std::vector<const char*> kExclamationMark = {"###", "###", "###", "###", "###", "###", " # ", "   ", "###", "###"};

// Built-in shapes, made on first request and kept for the process. The key adds 0x10000 for
// cursors, so the same number asked for as a cursor and as an icon (32512 is the arrow and the
// application icon) gets two different handles.
HICON Standard(ULONG_PTR id, bool cursor) {
  static std::mutex m;
  static std::map<ULONG_PTR, HICON> made;
  std::lock_guard lock(m);
  ULONG_PTR key = id | (cursor ? 0x10000 : 0);
  if (auto it = made.find(key); it != made.end()) return it->second;
  std::shared_ptr<IconObject> o;
  if (cursor) {
    switch (id) {
      // These ids share the arrow picture.
      case 32512: case 32650: case 32651: case 32516: o = FromArt(kArrow, 0, {0, 0}, false); break;
      case 32513: o = FromArt(kIBeam, 0, {3, 8}, false); break;
      case 32514: o = FromArt(kHourglass, 0, {5, 5}, false); break;
      case 32515: o = FromArt(kCross, 0, {7, 7}, false); break;
      case 32644: o = FromArt(kSizeWE, 0, {7, 3}, false); break;
      case 32645: o = FromArt(kSizeNS, 0, {3, 6}, false); break;
      case 32640: case 32646: case 32642: case 32643: o = FromArt(kSizeAll, 0, {6, 6}, false); break;
      case 32648: o = FromArt(kNo, 0, {6, 6}, false); break;
      case 32649: o = FromArt(kHand, 0, {5, 0}, false); break;
      // An unknown id returns before anything is cached; LoadCursorA and LoadIconA then set the
      // error.
      default: return nullptr;
    }
  } else {
    switch (id) {
      case 32512: case 32517: o = FromArt(kWindow, RGB(0, 0, 128), {16, 16}, true); break;
      case 32513: o = SignWith(kCrossMark, {11, 5}, RGB(255, 0, 0)); break;            // hand (error)
      case 32514: o = SignWith(kQuestionMark, {12, 4}, RGB(0, 0, 255)); break;         // question
      case 32515: o = SignWith(kExclamationMark, {14, 4}, RGB(255, 255, 0)); break;    // exclamation
      case 32516: o = FromArt(kSign, RGB(0, 0, 255), {16, 16}, true); break;
      default: return nullptr;
    }
  }
  // Recorded under the lock, so every later request for this id answers this same handle.
  HICON h = Add(o);
  made[key] = h;
  return h;
}

// One image of an icon or cursor: a DIB of double height, the image over the AND mask.
std::shared_ptr<IconObject> FromImage(const unsigned char* data, uint32_t size, bool cursor, POINT hot) {
  if (size < sizeof(BITMAPINFOHEADER)) return nullptr;
  BITMAPINFOHEADER h;
  std::memcpy(&h, data, sizeof h);
  int w = h.biWidth, hh = h.biHeight / 2;
  if (h.biSize < sizeof h || w <= 0 || hh <= 0 || w > 256 || hh > 256) return nullptr;
  if (h.biBitCount != 1 && h.biBitCount != 4 && h.biBitCount != 8 && h.biBitCount != 24 && h.biBitCount != 32)
    return nullptr;
  // Palettes exist only for 8 bits or fewer: biClrUsed entries, or 2 to the bit count when it is
  // zero (16 for 4 bits); 24- and 32-bit images have none.
  int colors = h.biBitCount <= 8 ? (h.biClrUsed ? static_cast<int>(h.biClrUsed) : 1 << h.biBitCount) : 0;
  if (colors > 256) return nullptr;
  size_t headerSize = h.biSize + static_cast<size_t>(colors) * 4;
  // Rows are padded to whole 4-byte words: 32 pixels at 4 bits give (128 + 31) / 32 * 4 = 16
  // bytes, and the 1-bit mask (32 + 31) / 32 * 4 = 4 bytes.
  size_t xorStride = ((static_cast<size_t>(w) * h.biBitCount + 31) / 32) * 4;
  size_t andStride = ((static_cast<size_t>(w) + 31) / 32) * 4;
  if (headerSize + xorStride * hh + andStride * hh > size) return nullptr;
  // A copy of the header and palette, so that the height can be changed without writing into the
  // resource's bytes.
  std::vector<unsigned char> info(headerSize);
  std::memcpy(info.data(), data, headerSize);
  auto* bi = reinterpret_cast<BITMAPINFO*>(info.data());
  // With the halved height and no stated image size, CreateDIBitmap reads only the colour image's
  // rows.
  bi->bmiHeader.biHeight = hh;
  bi->bmiHeader.biSizeImage = 0;
  auto o = std::make_shared<IconObject>();
  o->width = w;
  o->height = hh;
  o->hotspot = hot;
  o->icon = !cursor;
  o->shared = true;
  HDC screen = GetDC(nullptr);
  o->color = CreateDIBitmap(screen, &bi->bmiHeader, CBM_INIT, data + headerSize, bi, DIB_RGB_COLORS);
  ReleaseDC(nullptr, screen);
  struct {
    BITMAPINFOHEADER h;
    RGBQUAD c[2];
  } mono{};
  // A 1-bit header for the mask rows: palette entry 0 stays black from the zero-initialisation and
  // entry 1 is white, so a set bit lands as white, meaning clear.
  mono.h = BITMAPINFOHEADER{sizeof(BITMAPINFOHEADER), w, hh, 1, 1, BI_RGB, 0, 0, 0, 2, 0};
  mono.c[1] = RGBQUAD{255, 255, 255, 0};
  o->mask = CreateBitmap(w, hh, 1, 1, nullptr);
  HDC m = CreateCompatibleDC(nullptr);
  HGDIOBJ om = SelectObject(m, o->mask);
  // The mask rows start right after the colour image, at headerSize + xorStride * hh.
  SetDIBitsToDevice(m, 0, 0, static_cast<DWORD>(w), static_cast<DWORD>(hh), 0, 0, 0, static_cast<UINT>(hh),
                    data + headerSize + xorStride * hh, reinterpret_cast<BITMAPINFO*>(&mono), DIB_RGB_COLORS);
  SelectObject(m, om);
  DeleteDC(m);
  return o;
}

// Reads n bytes as a little-endian number: the bytes 02 00 give 2.
uint32_t Le(const unsigned char* p, int n) {
  uint32_t v = 0;
  for (int i = n - 1; i >= 0; --i) v = (v << 8) | p[i];
  return v;
}

// Icon and cursor resources hold their whole .ico/.cur file: a directory of images. The
// image of the standard size is taken, else the first.
HICON LoadFromResource(HINSTANCE instance, LPCSTR name, bool cursor) {
  const rc::Entry* file = FindEntry(instance, name, cursor ? RT_GROUP_CURSOR : RT_GROUP_ICON);
  // The directory is a 6-byte header (reserved 0, type 1 for icons or 2 for cursors, image count)
  // followed by one 16-byte entry per image: width at byte 0, height at 1, hotspot at 4 and 6 for
  // cursors, byte count at 8, offset at 12.
  if (!file || file->size < 6) return nullptr;
  const unsigned char* d = file->data;
  uint32_t count = Le(d + 4, 2);
  if (Le(d, 2) != 0 || Le(d + 2, 2) != (cursor ? 2u : 1u) || 6 + 16 * static_cast<size_t>(count) > file->size)
    return nullptr;
  const unsigned char* pick = nullptr;
  // The first entry is kept until a 32 by 32 entry turns up, which ends the search: entries of 16,
  // 32 and 48 pixels pick the second.
  for (uint32_t i = 0; i < count; ++i) {
    const unsigned char* e = d + 6 + 16 * i;
    if (!pick || (e[0] == 32 && e[1] == 32)) pick = e;
    if (e[0] == 32 && e[1] == 32) break;
  }
  if (!pick) return nullptr;
  uint32_t bytes = Le(pick + 8, 4), offset = Le(pick + 12, 4);
  // The size is compared with what is left after the offset, so offset plus bytes cannot wrap
  // around.
  if (offset > file->size || bytes > file->size - offset) return nullptr;
  POINT hot = cursor ? POINT{static_cast<LONG>(Le(pick + 4, 2)), static_cast<LONG>(Le(pick + 6, 2))} : POINT{0, 0};
  auto o = FromImage(d + offset, bytes, cursor, hot);
  return o ? Add(o) : nullptr;
}

// Loading the same resource again answers the same shared handle.
HICON FromResource(HINSTANCE instance, LPCSTR name, bool cursor) {
  static std::mutex m;
  static std::map<std::string, HICON> loaded;
  // Module name, kind and either "#" with the number or the name itself: the same name loaded as
  // an icon and as a cursor gives two entries. A failed load is not recorded, so it is tried again
  // next time.
  std::string key = ModuleName(instance) + (cursor ? "|c|" : "|i|") +
                    (IS_INTRESOURCE(name) ? "#" + std::to_string(reinterpret_cast<ULONG_PTR>(name)) : std::string(name));
  std::lock_guard lock(m);
  if (auto it = loaded.find(key); it != loaded.end()) return it->second;
  HICON h = LoadFromResource(instance, name, cursor);
  if (h) loaded[key] = h;
  return h;
}

std::mutex g_cursorMutex;
HCURSOR g_cursor = nullptr;
// The cursor last handed to the screen; g_anyHanded tells a null cursor handed over from none
// handed yet.
HCURSOR g_handed = nullptr;  // the cursor the screen shows
bool g_anyHanded = false;
// ShowCursor's count; in this file only ShowCursor reads or changes it.
int g_showCount = 0;

// One bitmap's pixels as 0x00RRGGBB, top row first (a 1-bit one black and white).
std::vector<uint32_t> BitmapPixels(HBITMAP bitmap, int width, int height, int firstRow) {
  std::vector<uint32_t> out(static_cast<size_t>(width) * height, 0);
  BITMAP bm{};
  if (!bitmap || !GetObjectA(bitmap, sizeof bm, &bm)) return out;
  BITMAPINFO bi{};
  bi.bmiHeader = BITMAPINFOHEADER{sizeof(BITMAPINFOHEADER), width, -bm.bmHeight, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
  std::vector<uint32_t> all(static_cast<size_t>(width) * bm.bmHeight, 0);
  HDC dc = CreateCompatibleDC(nullptr);
  GetDIBits(dc, bitmap, 0, static_cast<UINT>(bm.bmHeight), all.data(), &bi, DIB_RGB_COLORS);
  DeleteDC(dc);
  for (int y = 0; y < height && firstRow + y < bm.bmHeight; ++y)
    for (int x = 0; x < width; ++x)
      out[static_cast<size_t>(y) * width + x] = all[static_cast<size_t>(firstRow + y) * width + x] & 0xFFFFFF;
  return out;
}

// The classic shape (mask ANDed, image XORed) as a pointer with alpha: where the mask is
// black the image shows; where it is white the screen shows through, and where the image
// would invert the screen there (which no alpha can say) the pointer is black, as a
// pointer's outline.
std::shared_ptr<const display::CursorImage> ShapeOf(IconObject& o) {
  std::call_once(o.shapeMade, [&] {
    auto shape = std::make_shared<display::CursorImage>();
    shape->width = o.width;
    shape->height = o.height;
    // Icons used as pointers point at their centre: 32 by 32 gives 16, 16.
    shape->hotX = o.icon ? o.width / 2 : o.hotspot.x;
    shape->hotY = o.icon ? o.height / 2 : o.hotspot.y;
    const std::vector<uint32_t> mask = BitmapPixels(o.mask, o.width, o.height, 0);
    // A shape without a colour image keeps its image under the mask, in one bitmap.
    const std::vector<uint32_t> image = o.color ? BitmapPixels(o.color, o.width, o.height, 0)
                                                : BitmapPixels(o.mask, o.width, o.height, o.height);
    shape->argb.resize(mask.size());
    for (size_t i = 0; i < mask.size(); ++i) {
      // Mask black: the image pixel, opaque. Mask white and image non-black (an inverting pixel):
      // opaque black. Both white and black: 0, fully clear.
      if (!mask[i]) shape->argb[i] = 0xFF000000u | image[i];
      else shape->argb[i] = image[i] ? 0xFF000000u : 0;
    }
    o.shape = std::move(shape);
  });
  return o.shape;
}

}  // namespace

// Null for a handle the table does not hold, including one DestroyIcon removed.
std::shared_ptr<IconObject> FindIcon(HICON h) { return Icons().Find(HandleId(h)); }

}  // namespace plat::user

using namespace plat::user;

HCURSOR LoadCursorA(HINSTANCE instance, LPCSTR name) {
  HCURSOR c = nullptr;
  // A null instance with a numeric name means a built-in shape; anything else is a resource of
  // that module.
  if (!instance && IS_INTRESOURCE(name)) c = Standard(reinterpret_cast<ULONG_PTR>(name), true);
  else c = FromResource(instance, name, true);
  if (!c) ::SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
  return c;
}

HICON LoadIconA(HINSTANCE instance, LPCSTR name) {
  HICON c = nullptr;
  if (!instance && IS_INTRESOURCE(name)) c = Standard(reinterpret_cast<ULONG_PTR>(name), false);
  else c = FromResource(instance, name, false);
  if (!c) ::SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
  return c;
}

// The shape goes to the screen at once, as the system's pointer changes at once: a handler
// that shows the wait cursor and works without returning to its loop is seen to wait. Not
// before anything has drawn: the cursors set while a program starts must not open its display.
HCURSOR SetCursor(HCURSOR cursor) {
  std::shared_ptr<const plat::display::CursorImage> shape;
  // The shape is built before g_cursorMutex is taken; an unknown handle, null included, hands the
  // screen a null shape.
  if (auto o = FindIcon(cursor)) shape = ShapeOf(*o);
  std::lock_guard lock(g_cursorMutex);
  HCURSOR old = g_cursor;
  g_cursor = cursor;
  // The same cursor is not sent twice in a row, but the first call after the screen is used always
  // sends, even for a null cursor.
  if (ScreenWasUsed() && (!g_anyHanded || g_handed != cursor)) {
    g_handed = cursor;
    g_anyHanded = true;
    plat::display::Screen::Get().SetCursor(std::move(shape));
  }
  return old;
}

HCURSOR GetCursor() {
  std::lock_guard lock(g_cursorMutex);
  return g_cursor;
}

int ShowCursor(BOOL show) {
  std::lock_guard lock(g_cursorMutex);
  // Returns the new count: from 0, the first ShowCursor(FALSE) returns -1.
  return show ? ++g_showCount : --g_showCount;
}

HICON CreateIconIndirect(PICONINFO info) {
  if (!info || !info->hbmMask) {
    ::SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  BITMAP bm{};
  if (!GetObjectA(info->hbmMask, sizeof bm, &bm)) return nullptr;
  auto o = std::make_shared<IconObject>();
  o->icon = info->fIcon != FALSE;
  o->hotspot = POINT{static_cast<LONG>(info->xHotspot), static_cast<LONG>(info->yHotspot)};
  o->width = bm.bmWidth;
  // Without a colour bitmap, the mask bitmap holds the mask above the image, so the shape is half
  // its height.
  o->height = info->hbmColor ? bm.bmHeight : bm.bmHeight / 2;
  // The icon keeps copies: the caller still owns the bitmaps it passed.
  o->mask = static_cast<HBITMAP>(CopyImage(info->hbmMask, IMAGE_BITMAP, 0, 0, 0));
  if (info->hbmColor) o->color = static_cast<HBITMAP>(CopyImage(info->hbmColor, IMAGE_BITMAP, 0, 0, 0));
  return Add(o);
}

BOOL GetIconInfo(HICON icon, PICONINFO info) {
  auto o = FindIcon(icon);
  if (!o || !info) return FALSE;
  info->fIcon = o->icon;
  // Icons report their centre as the hotspot, as ShapeOf places them.
  info->xHotspot = static_cast<DWORD>(o->icon ? o->width / 2 : o->hotspot.x);
  info->yHotspot = static_cast<DWORD>(o->icon ? o->height / 2 : o->hotspot.y);
  // Fresh copies on every call, which the caller then owns.
  info->hbmMask = static_cast<HBITMAP>(CopyImage(o->mask, IMAGE_BITMAP, 0, 0, 0));
  info->hbmColor = o->color ? static_cast<HBITMAP>(CopyImage(o->color, IMAGE_BITMAP, 0, 0, 0)) : nullptr;
  return TRUE;
}

BOOL DestroyIcon(HICON icon) {
  auto o = FindIcon(icon);
  if (!o) return FALSE;
  // A shared handle still answers TRUE and keeps working.
  if (!o->shared) Icons().Remove(plat::HandleId(icon));
  return TRUE;
}

BOOL DestroyCursor(HCURSOR cursor) { return DestroyIcon(cursor); }

HICON CopyIcon(HICON icon) {
  auto o = FindIcon(icon);
  if (!o) return nullptr;
  // The copy is not shared, so DestroyIcon does remove it, and its pointer shape is built anew
  // when it is first set.
  auto c = std::make_shared<IconObject>();
  c->width = o->width;
  c->height = o->height;
  c->hotspot = o->hotspot;
  c->icon = o->icon;
  c->mask = static_cast<HBITMAP>(CopyImage(o->mask, IMAGE_BITMAP, 0, 0, 0));
  if (o->color) c->color = static_cast<HBITMAP>(CopyImage(o->color, IMAGE_BITMAP, 0, 0, 0));
  return Add(c);
}

BOOL DrawIconEx(HDC hdc, int x, int y, HICON icon, int cx, int cy, UINT, HBRUSH, UINT flags) {
  auto o = FindIcon(icon);
  if (!o) {
    ::SetLastError(ERROR_INVALID_CURSOR_HANDLE);
    return FALSE;
  }
  // A size of zero or less, or DI_DEFAULTSIZE, draws at the shape's own size.
  if (cx <= 0 || (flags & DI_DEFAULTSIZE)) cx = o->width;
  if (cy <= 0 || (flags & DI_DEFAULTSIZE)) cy = o->height;
  if (!flags) flags = DI_NORMAL;
  HDC mem = CreateCompatibleDC(hdc);
  // Black text and white background colours make the 1-bit mask blit as black for 0 bits and white
  // for 1 bits on a colour DC.
  COLORREF oldText = SetTextColor(hdc, RGB(0, 0, 0)), oldBk = SetBkColor(hdc, RGB(255, 255, 255));
  if (flags & DI_MASK) {
    HGDIOBJ old = SelectObject(mem, o->mask);
    // With the image to follow the mask is ANDed; alone it is copied, so the mask itself can be
    // seen.
    StretchBlt(hdc, x, y, cx, cy, mem, 0, 0, o->width, o->height, (flags & DI_IMAGE) ? SRCAND : SRCCOPY);
    SelectObject(mem, old);
  }
  if ((flags & DI_IMAGE) && o->color) {
    HGDIOBJ old = SelectObject(mem, o->color);
    // After the mask the image is XORed, the classic AND-then-XOR; without the mask it is copied
    // as a plain picture.
    StretchBlt(hdc, x, y, cx, cy, mem, 0, 0, o->width, o->height, (flags & DI_MASK) ? SRCINVERT : SRCCOPY);
    SelectObject(mem, old);
  }
  SetTextColor(hdc, oldText);
  SetBkColor(hdc, oldBk);
  DeleteDC(mem);
  return TRUE;
}

// The shape's own size, mask and image both.
BOOL DrawIcon(HDC hdc, int x, int y, HICON icon) { return DrawIconEx(hdc, x, y, icon, 0, 0, 0, nullptr, DI_NORMAL); }

#include "text/CodePageText.h"

#include <iconv.h>

#include <bitset>
#include <vector>

#include "WinSystem.h"
#include "kernel/LocaleData.h"
#include "text/Utf8.h"

namespace plat::text {
namespace {

constexpr UINT kJapaneseCodePage = 932;
constexpr UINT kWesternCodePage = 1252;

// The characters of the basic plane that code page 932 holds in two bytes, read once from the
// host's own conversion table. Without one, every character other than ASCII and half-width
// katakana counts two bytes, as the code page's double-byte range holds most of them.
struct DoubleByteTable {
  std::bitset<0x10000> twoBytes;
  bool fromHost = false;

  DoubleByteTable() {
    iconv_t cd = iconv_open("CP932", "UTF-32LE");
    if (cd == reinterpret_cast<iconv_t>(-1)) return;
    fromHost = true;
    for (char32_t c = 0x80; c < 0x10000; ++c) {
      if (c >= 0xD800 && c <= 0xDFFF) continue;
      char in[4] = {static_cast<char>(c), static_cast<char>(c >> 8), 0, 0};
      char out[8];
      char* from = in;
      char* to = out;
      size_t inLeft = sizeof in, outLeft = sizeof out;
      iconv(cd, nullptr, nullptr, nullptr, nullptr);
      if (iconv(cd, &from, &inLeft, &to, &outLeft) != static_cast<size_t>(-1) && to - out == 2) twoBytes.set(c);
    }
    iconv_close(cd);
  }
};

const DoubleByteTable& Table932() {
  static const DoubleByteTable table;  // made once, thread-safe
  return table;
}

bool IsHalfWidthKatakana(char32_t c) { return c >= 0xFF61 && c <= 0xFF9F; }

// Each character's start and its bytes in the code page.
struct Piece {
  size_t start;
  size_t bytes;
};

std::vector<Piece> Pieces(std::string_view s, UINT codePage) {
  std::vector<Piece> pieces;
  for (size_t pos = 0; pos < s.size();) {
    size_t length = 1;
    const char32_t c = DecodeAt(s, pos, &length);
    pieces.push_back(Piece{pos, CodePageBytes(c, codePage)});
    pos += length;
  }
  return pieces;
}

}  // namespace

UINT SystemCodePage() {
  return (locale::DefaultLcid() & 0x3FF) == LANG_JAPANESE ? kJapaneseCodePage : kWesternCodePage;
}

size_t CodePageBytes(char32_t c, UINT codePage) {
  if (codePage != kJapaneseCodePage || c < 0x80 || IsHalfWidthKatakana(c)) return 1;
  const DoubleByteTable& table = Table932();
  if (!table.fromHost) return 2;
  // Beyond the basic plane, and in it where the table has no code, the one-byte default stands in.
  return c < 0x10000 && table.twoBytes.test(c) ? 2 : 1;
}

size_t CodePageLength(std::string_view s, UINT codePage) {
  size_t total = 0;
  for (const Piece& p : Pieces(s, codePage)) total += p.bytes;
  return total;
}

size_t CodePageHead(std::string_view s, size_t limit, UINT codePage) {
  size_t used = 0;
  for (const Piece& p : Pieces(s, codePage)) {
    if (used + p.bytes > limit) return p.start;
    used += p.bytes;
  }
  return s.size();
}

size_t CodePageTail(std::string_view s, size_t limit, UINT codePage) {
  const std::vector<Piece> pieces = Pieces(s, codePage);
  size_t used = 0, start = s.size();
  for (auto it = pieces.rbegin(); it != pieces.rend(); ++it) {
    if (used + it->bytes > limit) break;
    used += it->bytes;
    start = it->start;
  }
  return start;
}

}  // namespace plat::text

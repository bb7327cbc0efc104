// What a UTF-8 text takes in the system's own code page. The stand-in keeps every narrow text
// in UTF-8, but the system sets some limits on what it shows as bytes of its code page (a title
// cut to 15 bytes, an 8.3 name): those are counted as Windows counts them there, so a name shows
// as much of itself as it would on Windows. The code page follows the locale: 932 for Japanese
// (ASCII and half-width katakana take 1 byte, other characters 2), 1252 otherwise (1 byte each).
// A character the code page cannot hold takes the 1 byte of what Windows puts in its place.
// Cuts fall between whole characters, never inside one.
#pragma once
#include <cstddef>
#include <string_view>

#include "WinTypes.h"

namespace plat::text {

// 932 in a Japanese locale (LUMORA_LCID), 1252 in any other.
UINT SystemCodePage();
// The bytes one character takes in `codePage` (932 or 1252).
size_t CodePageBytes(char32_t c, UINT codePage);
// The bytes the text takes in the code page.
size_t CodePageLength(std::string_view s, UINT codePage = SystemCodePage());
// The UTF-8 length of the longest start of `s` that takes at most `limit` bytes there.
size_t CodePageHead(std::string_view s, size_t limit, UINT codePage = SystemCodePage());
// Where (in UTF-8 bytes) the longest end of `s` that takes at most `limit` bytes there begins.
size_t CodePageTail(std::string_view s, size_t limit, UINT codePage = SystemCodePage());

}  // namespace plat::text

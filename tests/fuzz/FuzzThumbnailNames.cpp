// Names the thumbnail strip reads from a folder: any bytes as a thumbnail's path and as a
// picture's name. The title cut keeps at most 15 bytes of the system's code page, ends the
// name and never starts inside a character; a head cut (as the 8.3 names make theirs)
// keeps its limit and stops only where the next character would pass it; the picture a
// thumbnail stands for is empty or one of the five picture extensions; the comment's second
// group lies inside the comment.
#include <cstdint>
#include <cstdlib>

#include <set>
#include <string>
#include <string_view>

#include "FuzzSeeds.h"
#include "text/CodePageText.h"
#include "text/Utf8.h"
#include "ui/VexThumbnailView.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzzseeds::Write("thumbnail", "C:\\Image\\s\\Img_0001j.jpg");
  fuzzseeds::Write("kana", "\xE3\x81\x82\xE3\x81\x84\xE3\x81\x86\xE3\x81\x88\xE3\x81\x8Ax");
  fuzzseeds::Write("kanji", "顕微鏡写真の標本です");
  fuzzseeds::Write("comment", "[2004/01/01][Sample]");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // A CString ends at a NUL, as a name from the file system does.
  const std::string text(reinterpret_cast<const char*>(data), size);
  const CString name(text.c_str());
  const CString cut = CVexThumbnailView::CutTitle(name);
  const auto bytes = [](const CString& s) {
    return plat::text::CodePageLength(std::string_view(s, static_cast<size_t>(s.GetLength())));
  };
  if (bytes(cut) > 15) abort();
  if (bytes(name) <= 15 && cut != name) abort();
  if (name.Right(cut.GetLength()) != cut) abort();
  // Characters as the names are read, a stray byte one of its own.
  const std::string_view whole(name, static_cast<size_t>(name.GetLength()));
  std::set<size_t> starts{whole.size()};
  for (size_t pos = 0, n = 0; pos < whole.size(); pos += n) {
    starts.insert(pos);
    plat::text::DecodeAt(whole, pos, &n);
  }
  if (!starts.count(whole.size() - static_cast<size_t>(cut.GetLength()))) abort();
  const size_t head = plat::text::CodePageHead(whole, 6);
  if (plat::text::CodePageLength(whole.substr(0, head)) > 6) abort();
  if (head < whole.size()) {
    size_t next = 0;
    plat::text::DecodeAt(whole, head, &next);
    if (plat::text::CodePageLength(whole.substr(0, head + next)) <= 6) abort();
  }
  const CString picture = CVexThumbnailView::ResolveImagePath(name, TRUE);
  if (!picture.IsEmpty()) {
    CString lower = picture;
    lower.MakeLower();
    const bool known = lower.Right(4) == ".jpg" || lower.Right(5) == ".jpeg" || lower.Right(4) == ".bmp" ||
                       lower.Right(4) == ".tif" || lower.Right(5) == ".tiff";
    if (!known) abort();
  }
  const CString second = CVexThumbnailView::ExtractBracketed(name);
  if (!second.IsEmpty() && name.Find(second) < 0) abort();
  return 0;
}

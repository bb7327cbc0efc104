/*
 * Holds the paper forms in one static table: FindPaper looks a form up by its DMPAPER_ id, and
 * OnPaper turns the form's size into device pixels and swaps width and height to match the asked
 * orientation.
 */
#include "print/Papers.h"

#include <algorithm>
#include <utility>

namespace plat::print {

const std::vector<Paper>& Papers() {
  // Built once, on the first call.
  static const std::vector<Paper> papers{
      {DMPAPER_A3, 2970, 4200, "A3", "iso_a3_297x420mm"},
      {DMPAPER_A4, 2100, 2970, "A4", "iso_a4_210x297mm"},
      {DMPAPER_A5, 1480, 2100, "A5", "iso_a5_148x210mm"},
      {DMPAPER_B4, 2570, 3640, "B4 (JIS)", "jis_b4_257x364mm"},
      {DMPAPER_B5, 1820, 2570, "B5 (JIS)", "jis_b5_182x257mm"},
      {DMPAPER_LETTER, 2159, 2794, "Letter", "na_letter_8.5x11in"},
      {DMPAPER_LEGAL, 2159, 3556, "Legal", "na_legal_8.5x14in"},
  };
  return papers;
}

const Paper* FindPaper(short id) {
  const auto& papers = Papers();
  auto found = std::find_if(papers.begin(), papers.end(), [id](const Paper& p) { return p.id == id; });
  return found == papers.end() ? nullptr : &*found;
}

PrinterInfo OnPaper(PrinterInfo printer, short paper, short orientation) {
  if (const Paper* form = FindPaper(paper)) {
    // Tenths of a millimetre to device pixels, to the nearest.
    auto pixels = [&](int tenths) { return (tenths * printer.dpi * 2 + 254) / (254 * 2); };
    printer.paper = paper;
    printer.pageWidth = pixels(form->width);
    printer.pageHeight = pixels(form->height);
  }
  const bool landscape = orientation == DMORIENT_LANDSCAPE;
  // Swaps when the shape disagrees with the orientation, taking the margins along; a square page
  // counts as upright.
  if (landscape != (printer.pageWidth > printer.pageHeight)) {
    std::swap(printer.pageWidth, printer.pageHeight);
    std::swap(printer.offsetX, printer.offsetY);
  }
  printer.orientation = landscape ? DMORIENT_LANDSCAPE : DMORIENT_PORTRAIT;
  return printer;
}

}  // namespace plat::print

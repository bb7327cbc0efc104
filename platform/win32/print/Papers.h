// The paper forms the printers offer, and a printer's page laid out on one of them.
#pragma once
#include <vector>

#include "WinPrintDlg.h"
#include "print/Printers.h"

namespace plat::print {

struct Paper {
  short id;           // DMPAPER_
  int width, height;  // upright, in tenths of a millimetre
  const char* form;   // the form's name, as DEVMODE carries it
  const char* media;  // the name CUPS knows it by
};

// In the order the print setup lists them; A4 is the printers' own.
const std::vector<Paper>& Papers();
// Null for a paper no printer here takes.
const Paper* FindPaper(short id);
// `printer` with its page on `paper` turned to `orientation` (DMORIENT_); a paper no
// printer takes leaves the page as it was, an orientation other than landscape is upright.
PrinterInfo OnPaper(PrinterInfo printer, short paper, short orientation);

}  // namespace plat::print

// Reads printed PDF files back with poppler's tools: the page count and page pictures.
#pragma once
#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "TestEnv.h"

namespace printing {

inline bool HavePoppler() { return std::system("command -v pdfinfo >/dev/null 2>&1 && command -v pdftoppm >/dev/null 2>&1") == 0; }

inline std::string Run(const std::string& cmd) {
  std::string out;
  if (FILE* p = popen(cmd.c_str(), "r")) {
    char buf[512];
    while (fgets(buf, sizeof buf, p)) out += buf;
    pclose(p);
  }
  return out;
}

inline int PdfPageCount(const std::string& pdf) {
  std::string info = Run("pdfinfo '" + pdf + "'");
  auto at = info.find("Pages:");
  return at == std::string::npos ? -1 : std::atoi(info.c_str() + at + 6);
}

// The size of page 1 in points (1/72 inch), as pdfinfo reports it; 0 x 0 when it cannot tell.
struct PageSize {
  double width = 0, height = 0;
};
inline PageSize PdfPageSize(const std::string& pdf) {
  PageSize size;
  std::string info = Run("pdfinfo '" + pdf + "'");
  auto at = info.find("Page size:");
  if (at == std::string::npos || std::sscanf(info.c_str() + at + 10, "%lf x %lf", &size.width, &size.height) != 2)
    return PageSize{};
  return size;
}

struct PagePicture {
  int width = 0, height = 0;
  std::vector<unsigned char> rgb;
  // The pixel (x, y): its red, green and blue.
  const unsigned char* At(int x, int y) const { return &rgb[(static_cast<size_t>(y) * width + x) * 3]; }
  bool Dark(int x, int y) const {
    const unsigned char* p = At(x, y);
    return p[0] < 60 && p[1] < 60 && p[2] < 60;
  }
  bool White(int x, int y) const {
    const unsigned char* p = At(x, y);
    return p[0] > 250 && p[1] > 250 && p[2] > 250;
  }
  // The mean of the three channels over the pixels of row `y` from `left` to `right`.
  double RowMean(int y, int left, int right) const {
    double sum = 0;
    for (int x = left; x <= right; ++x) {
      const unsigned char* p = At(x, y);
      sum += p[0] + p[1] + p[2];
    }
    return sum / (3.0 * (right - left + 1));
  }
  // The first and the last row that hold a dark pixel; -1 and -1 when none does.
  std::pair<int, int> DarkRows() const {
    int first = -1, last = -1;
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x)
        if (Dark(x, y)) {
          if (first < 0) first = y;
          last = y;
          break;
        }
    return {first, last};
  }
};

// The box of a cell's dark pixels; empty (right < left) when it has none.
struct Box {
  int left = INT_MAX, top = INT_MAX, right = -1, bottom = -1;
  bool Empty() const { return right < left; }
};

// The built-in PDF printer's page at 300 dpi: A4, printable 2380 x 3408 from (50, 50).
constexpr int kPrintLeft = 50, kPrintTop = 50, kPrintWidth = 2380, kPrintHeight = 3408;

// The printable part of a page at 300 dpi, in page pixels.
struct Printable {
  int left = kPrintLeft, top = kPrintTop, width = kPrintWidth, height = kPrintHeight;
};

// The cell (`column`, `row`, from 1) of a page laid out `columns` x `rows` over the printable
// area, in page pixels at 300 dpi, as the printer output divides it.
inline Box CellOfPage(int column, int row, int columns, int rows, const Printable& area = {}) {
  const int cw = area.width / columns, ch = area.height / rows;
  return Box{area.left + (column - 1) * cw, area.top + (row - 1) * ch, area.left + column * cw - 1,
             area.top + row * ch - 1};
}

// The boxes of the pixels `pick` takes in each cell of a page printed at 300 dpi, cells left
// to right, then top to bottom; `outside` counts those of no cell (in the margins).
template <typename Pick>
std::vector<Box> BoxesByCell(const PagePicture& page, int columns, int rows, Pick pick, int* outside,
                             const Printable& area = {}) {
  std::vector<Box> boxes(static_cast<size_t>(columns * rows));
  *outside = 0;
  for (int y = 0; y < page.height; ++y)
    for (int x = 0; x < page.width; ++x) {
      if (!pick(x, y)) continue;
      const int dx = x - area.left, dy = y - area.top;
      const int column = dx < 0 ? -1 : dx / (area.width / columns), row = dy < 0 ? -1 : dy / (area.height / rows);
      if (column < 0 || column >= columns || row < 0 || row >= rows) {
        ++*outside;
        continue;
      }
      Box& b = boxes[static_cast<size_t>(row * columns + column)];
      b.left = std::min(b.left, x), b.right = std::max(b.right, x);
      b.top = std::min(b.top, y), b.bottom = std::max(b.bottom, y);
    }
  return boxes;
}

inline std::vector<Box> DarkBoxesByCell(const PagePicture& page, int columns, int rows, int* outside) {
  return BoxesByCell(page, columns, rows, [&](int x, int y) { return page.Dark(x, y); }, outside);
}

// Each of the first `count` boxes holds something and stands at least `gap` pixels inside
// its cell: it touches nothing of a neighbour's and does not leave the page.
inline testing::AssertionResult BoxesKeepToTheirCells(const std::vector<Box>& boxes, int columns, int rows,
                                                      int count, int gap, const char* what) {
  for (int i = 0; i < count; ++i) {
    const Box cell = CellOfPage(i % columns + 1, i / columns + 1, columns, rows), b = boxes[static_cast<size_t>(i)];
    const std::string where = "cell " + std::to_string(i + 1) + " (" + std::to_string(cell.left) + ".." +
                              std::to_string(cell.right) + " x " + std::to_string(cell.top) + ".." +
                              std::to_string(cell.bottom) + ")";
    if (b.Empty()) return testing::AssertionFailure() << where << " has no " << what;
    if (b.left < cell.left + gap || b.right > cell.right - gap || b.top < cell.top + gap ||
        b.bottom > cell.bottom - gap)
      return testing::AssertionFailure() << where << " its " << what << " at " << b.left << ".." << b.right << " x "
                                         << b.top << ".." << b.bottom << " reaches its edge";
  }
  return testing::AssertionSuccess();
}

// On a page printed grey, the white boxes captions are drawn in: each of the first `count`
// cells has one, and it stays `gap` pixels inside its cell, so no caption's box covers a
// neighbour's caption or leaves the page.
inline testing::AssertionResult CaptionBoxesKeepToTheirCells(const PagePicture& page, int columns, int rows,
                                                             int count, int gap = 4) {
  if (page.width <= 0) return testing::AssertionFailure() << "no page picture";
  int outside = 0;
  const auto printable = [&](int x, int y) {
    return x >= kPrintLeft && x < kPrintLeft + kPrintWidth && y >= kPrintTop && y < kPrintTop + kPrintHeight;
  };
  const std::vector<Box> boxes =
      BoxesByCell(page, columns, rows, [&](int x, int y) { return printable(x, y) && page.White(x, y); }, &outside);
  return BoxesKeepToTheirCells(boxes, columns, rows, count, gap, "caption box");
}

// The first `count` cells of a page printed `columns` x `rows` with captions in a font `em`
// pixels high (pictures light, so only the captions are dark): each cell holds dark text,
// centred under its picture, kept at least `gap` pixels from every side of its cell, so no
// caption touches its neighbour's or leaves the page, and no text stands in the margins.
inline testing::AssertionResult CaptionsKeepToTheirCells(const PagePicture& page, int columns, int rows, int count,
                                                         int em, int gap = 4) {
  if (page.width <= 0) return testing::AssertionFailure() << "no page picture";
  int outside = 0;
  const std::vector<Box> boxes = DarkBoxesByCell(page, columns, rows, &outside);
  if (outside > 0) return testing::AssertionFailure() << outside << " dark pixels outside every cell";
  if (auto kept = BoxesKeepToTheirCells(boxes, columns, rows, count, gap, "caption"); !kept) return kept;
  for (int i = 0; i < count; ++i) {
    const Box cell = CellOfPage(i % columns + 1, i / columns + 1, columns, rows), b = boxes[static_cast<size_t>(i)];
    const int off = (b.left + b.right) / 2 - (cell.left + cell.right) / 2;
    if (off < -em / 2 || off > em / 2)
      return testing::AssertionFailure() << "cell " << i + 1 << " its text at " << b.left << ".." << b.right
                                         << " is not centred";
  }
  return testing::AssertionSuccess();
}

// The pictures of the first `count` cells (each a smooth top-to-bottom ramp, printed on white
// paper across the middle of its cell) gain no line one or two rows thick: no row of a picture
// is darker than the rows three above and three below it by more than `step` levels.
inline testing::AssertionResult PicturesGainNoLine(const PagePicture& page, int columns, int rows, int count,
                                                   double step = 6) {
  if (page.width <= 0) return testing::AssertionFailure() << "no page picture";
  constexpr int kAside = 3;
  for (int i = 0; i < count; ++i) {
    const Box cell = CellOfPage(i % columns + 1, i / columns + 1, columns, rows);
    const int width = cell.right - cell.left + 1, centre = (cell.left + cell.right) / 2;
    // The middle three fifths of the cell: a row of the picture shows no paper there.
    const int left = centre - 3 * width / 10, right = centre + 3 * width / 10;
    std::vector<char> picture(static_cast<size_t>(cell.bottom - cell.top + 1));
    int pictureRows = 0;
    for (int y = cell.top; y <= cell.bottom; ++y) {
      bool paper = false;
      for (int x = left; x <= right && !paper; ++x) paper = page.White(x, y);
      picture[static_cast<size_t>(y - cell.top)] = !paper;
      pictureRows += !paper;
    }
    if (pictureRows < 10) return testing::AssertionFailure() << "cell " << i + 1 << " has no picture";
    const auto inPicture = [&](int y) { return y >= cell.top && y <= cell.bottom && picture[size_t(y - cell.top)]; };
    for (int y = cell.top; y <= cell.bottom; ++y) {
      if (!inPicture(y - kAside) || !inPicture(y) || !inPicture(y + kAside)) continue;
      const double above = page.RowMean(y - kAside, left, right), here = page.RowMean(y, left, right),
                   below = page.RowMean(y + kAside, left, right);
      if (here < std::min(above, below) - step)
        return testing::AssertionFailure() << "cell " << i + 1 << " has a dark line at row " << y << ": " << here
                                           << " between " << above << " and " << below;
    }
  }
  return testing::AssertionSuccess();
}

// A pixel of strong colour: the test pictures' own, neither the paper nor grey text.
inline bool Coloured(const PagePicture& page, int x, int y) {
  const unsigned char* p = page.At(x, y);
  return std::max({p[0], p[1], p[2]}) - std::min({p[0], p[1], p[2]}) > 40;
}

// What one cell of a printed page holds: the box of its picture (pixels of strong colour), the
// box of its dark text, and the runs of rows that text takes, top to bottom (first, last row).
struct CellPrint {
  Box picture, text;
  std::vector<std::pair<int, int>> lines;
};

// The cells of a page printed `columns` x `rows` over `area`, left to right, then top to
// bottom; `outside` counts the dark pixels of no cell.
inline std::vector<CellPrint> ReadCells(const PagePicture& page, const Printable& area, int columns, int rows,
                                        int* outside) {
  std::vector<CellPrint> cells;
  for (int row = 1; row <= rows; ++row)
    for (int column = 1; column <= columns; ++column) {
      const Box cell = CellOfPage(column, row, columns, rows, area);
      CellPrint read;
      int run = -1;
      // One row past the cell, with nothing read in it, ends a run that reaches the cell's foot.
      for (int y = cell.top; y <= cell.bottom + 1; ++y) {
        bool text = false;
        for (int x = cell.left; y <= cell.bottom && x <= cell.right; ++x) {
          Box* box = page.Dark(x, y) ? &read.text : Coloured(page, x, y) ? &read.picture : nullptr;
          if (!box) continue;
          text = text || box == &read.text;
          box->left = std::min(box->left, x), box->right = std::max(box->right, x);
          box->top = std::min(box->top, y), box->bottom = std::max(box->bottom, y);
        }
        if (text && run < 0) run = y;
        if (!text && run >= 0) read.lines.emplace_back(run, y - 1), run = -1;
      }
      cells.push_back(read);
    }
  *outside = 0;
  BoxesByCell(page, columns, rows, [&](int x, int y) { return page.Dark(x, y); }, outside, area);
  return cells;
}

// The first `count` cells, each printed with a picture of 5:4 (landscape or upright) and its
// two caption lines: each picture keeps its aspect, and under it stand two whole lines of text
// (each at least `line` rows high), below the picture and clear of it, `gap` pixels inside the
// cell, which keeps to the page.
inline testing::AssertionResult BothCaptionLinesWhole(const std::vector<CellPrint>& cells, const Printable& area,
                                                      int columns, int rows, int count, int line, int gap = 4) {
  for (int i = 0; i < count && i < int(cells.size()); ++i) {
    const Box cell = CellOfPage(i % columns + 1, i / columns + 1, columns, rows, area);
    const CellPrint& c = cells[size_t(i)];
    const std::string where = "cell " + std::to_string(i + 1);
    if (c.picture.Empty()) return testing::AssertionFailure() << where << " has no picture";
    const int w = c.picture.right - c.picture.left + 1, h = c.picture.bottom - c.picture.top + 1;
    const int longSide = std::max(w, h), shortSide = std::min(w, h);
    if (std::abs(4 * longSide - 5 * shortSide) > 2 * 9)
      return testing::AssertionFailure() << where << " its picture of " << w << " x " << h << " is not 5:4";
    if (c.picture.left < cell.left + gap || c.picture.right > cell.right - gap || c.picture.top < cell.top + gap)
      return testing::AssertionFailure() << where << " its picture reaches its edge";
    if (c.lines.size() != 2)
      return testing::AssertionFailure() << where << " has " << c.lines.size() << " lines of text, not two";
    for (const auto& [top, bottom] : c.lines)
      if (bottom - top + 1 < line)
        return testing::AssertionFailure() << where << " has a line cut to " << bottom - top + 1 << " rows, "
                                           << top << ".." << bottom << ", under a picture down to " << c.picture.bottom;
    if (c.text.top <= c.picture.bottom)
      return testing::AssertionFailure() << where << " its text from " << c.text.top << " meets its picture, down to "
                                         << c.picture.bottom;
    if (c.text.left < cell.left + gap || c.text.right > cell.right - gap || c.text.bottom > cell.bottom - gap)
      return testing::AssertionFailure() << where << " (" << cell.left << ".." << cell.right << " x " << cell.top
                                         << ".." << cell.bottom << ") its text at " << c.text.left << ".."
                                         << c.text.right << " x " << c.text.top << ".." << c.text.bottom
                                         << " reaches its edge";
  }
  return testing::AssertionSuccess();
}

// The PDF files in a native folder (none when it does not exist).
inline std::vector<std::string> PdfsIn(const std::string& folder) {
  std::vector<std::string> found;
  std::error_code ec;
  for (const auto& e : std::filesystem::directory_iterator(folder, ec))
    if (e.path().extension() == ".pdf") found.push_back(e.path().string());
  return found;
}

// The one PDF file in a native folder when it holds just one and that one has `pages` pages
// (a job written whole); "" otherwise.
inline std::string TheOnePdf(const std::string& folder, int pages) {
  const std::vector<std::string> found = PdfsIn(folder);
  return found.size() == 1 && PdfPageCount(found[0]) == pages ? found[0] : std::string();
}

// A picture file in binary PPM; none (width 0) when it is not one.
inline PagePicture ReadPpm(const std::string& path) {
  PagePicture pic;
  std::ifstream ppm(path, std::ios::binary);
  std::string magic;
  int maxval = 0;
  ppm >> magic >> pic.width >> pic.height >> maxval;
  ppm.get();
  if (magic != "P6" || pic.width <= 0 || pic.height <= 0) return PagePicture{};
  pic.rgb.resize(static_cast<size_t>(pic.width) * pic.height * 3);
  ppm.read(reinterpret_cast<char*>(pic.rgb.data()), static_cast<std::streamsize>(pic.rgb.size()));
  return pic;
}

// Page `page` (1-based) at `dpi` dots per inch.
inline PagePicture RenderPdfPage(const std::string& pdf, int page, int dpi) {
  const std::string root = testenv::ScratchDir() + "/page" + std::to_string(page);
  Run("pdftoppm -r " + std::to_string(dpi) + " -f " + std::to_string(page) + " -l " + std::to_string(page) +
      " -singlefile '" + pdf + "' '" + root + "'");
  return ReadPpm(root + ".ppm");
}

// The picture page `page` (1-based) of a PDF the built-in printer wrote carries, pixel for
// pixel: the printer writes each page as one picture at its resolution, so this is the page as
// printed, read without scaling it (much faster than rendering a large paper).
inline PagePicture PdfPagePicture(const std::string& pdf, int page) {
  const std::string root = testenv::ScratchDir() + "/picture" + std::to_string(page);
  std::filesystem::remove(root + "-000.ppm");
  Run("pdfimages -f " + std::to_string(page) + " -l " + std::to_string(page) + " '" + pdf + "' '" + root + "'");
  return ReadPpm(root + "-000.ppm");
}

}  // namespace printing

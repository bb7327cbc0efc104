#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>

#include "Faults.h"
#include "HandleTable.h"
#include "Pictures.h"
#include "StretchedRamps.h"
#include "WinGdi.h"
#include "imaging/ImageHolder.h"
#include "imaging/ImageStore.h"
#include "imaging/ImagingCore.h"

using namespace plat::imaging;
using namespace imagingtest;

namespace {

BITMAP SelectedBitmap(LONG dc) {
  BITMAP bm{};
  HGDIOBJ bitmap = GetCurrentObject(plat::ToHandle<HDC>(uint32_t(dc)), OBJ_BITMAP);
  EXPECT_NE(bitmap, nullptr);
  EXPECT_EQ(GetObject(bitmap, sizeof bm, &bm), int(sizeof bm));
  return bm;
}

}  // namespace

TEST(ImageDc, SelectedBitmapIsThePicturesOwnMemory) {
  ImagingCore c;
  Give(c, Flat(640, 512, 24, 0));
  const LONG dc = c.GetImageDC();
  ASSERT_NE(dc, 0);
  const BITMAP bm = SelectedBitmap(dc);
  EXPECT_EQ(bm.bmWidth, 640);
  EXPECT_EQ(bm.bmHeight, 512);
  EXPECT_EQ(bm.bmWidthBytes, 640 * 3);
  EXPECT_EQ(bm.bmBitsPixel, 24);
  ASSERT_EQ(bm.bmBits, c.Picture()->Bits0());
  // A capture written straight into the bits: rows bottom-up, blue first.
  auto* bits = static_cast<uint8_t*>(bm.bmBits);
  const size_t topRow = size_t(511) * bm.bmWidthBytes;
  bits[topRow + 0] = 0x11;
  bits[topRow + 1] = 0x22;
  bits[topRow + 2] = 0x33;
  EXPECT_EQ(c.GetPixel(0, 0), LONG(RGB(0x33, 0x22, 0x11)));
  // And GDI drawing lands in the picture too.
  SetPixel(plat::ToHandle<HDC>(uint32_t(dc)), 5, 7, RGB(200, 100, 50));
  EXPECT_EQ(c.GetPixel(5, 7), LONG(RGB(200, 100, 50)));
  EXPECT_EQ(c.ReleaseImageDC(), status::kOk);
  EXPECT_EQ(c.ReleaseImageDC(), status::kInvalidArgument);
}

TEST(ImageDc, DrawingThroughTheDcNeverShowsInAnotherHolder) {
  ImagingCore shown, saver;
  Give(shown, Flat(32, 16, 24, 9, 9, 9));
  const LONG h = shown.GetBitmap();
  ASSERT_EQ(saver.SetBitmap(h), status::kOk);
  const LONG dc = saver.GetImageDC();
  ASSERT_NE(dc, 0);
  RECT r{0, 0, 8, 8};
  HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
  FillRect(plat::ToHandle<HDC>(uint32_t(dc)), &r, red);
  DeleteObject(red);
  // The saver draws on its own copy, which becomes its picture once the drawing is done.
  EXPECT_EQ(saver.GetBitmap(), h);
  EXPECT_EQ(saver.GetPixel(2, 2), LONG(RGB(9, 9, 9)));
  EXPECT_EQ(saver.ReleaseImageDC(), status::kOk);
  EXPECT_NE(saver.GetBitmap(), h);
  EXPECT_EQ(saver.GetPixel(2, 2), LONG(RGB(255, 0, 0)));
  EXPECT_EQ(shown.GetPixel(2, 2), LONG(RGB(9, 9, 9)));
}

// A picture that is read, or on show, is not drawn on in place: readers keep seeing the
// whole picture as it was until the DC is released, and what they took stays as it was.
TEST(ImageDc, DrawingOverAPictureBeingReadShowsOnlyWhenDone) {
  const struct {
    bool read, onShow;
  } cases[] = {{true, false}, {false, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "read " << c.read << " on show " << c.onShow);
    ImagingCore control;
    Give(control, Flat(16, 16, 24, 9, 9, 9));
    const LONG h = control.GetBitmap();
    std::shared_ptr<const Dib> reading = c.read ? control.Picture() : nullptr;
    const LONG dc = control.GetImageDC(c.onShow);
    ASSERT_NE(dc, 0);
    EXPECT_NE(SelectedBitmap(dc).bmBits, ImageStore::Instance().Find(DWORD(h))->Bits0());
    SetPixel(plat::ToHandle<HDC>(uint32_t(dc)), 3, 3, RGB(255, 0, 0));
    EXPECT_EQ(ImageStore::Instance().Find(DWORD(h))->GetPixel(3, 3), LONG(RGB(9, 9, 9)));
    EXPECT_EQ(control.ReleaseImageDC(), status::kOk);
    EXPECT_EQ(control.GetBitmap(), h) << "the only holder keeps its handle";
    EXPECT_EQ(control.GetPixel(3, 3), LONG(RGB(255, 0, 0)));
    if (reading) EXPECT_EQ(reading->GetPixel(3, 3), LONG(RGB(9, 9, 9)));
  }
}

TEST(ImageDc, GreyPicturesShowTheirGreyTable) {
  ImagingCore c;
  Give(c, Flat(8, 8, 8, 77));
  const LONG dc = c.GetImageDC();
  ASSERT_NE(dc, 0);
  EXPECT_EQ(SelectedBitmap(dc).bmBitsPixel, 8);
  EXPECT_EQ(GetPixel(plat::ToHandle<HDC>(uint32_t(dc)), 3, 3), RGB(77, 77, 77));
  EXPECT_EQ(c.ReleaseImageDC(), status::kOk);
}

TEST(ImageDc, MemoryOutlivesThePictureWhileTheDcIsOpen) {
  ImagingCore c;
  Give(c, Flat(16, 16, 24, 1));
  const LONG dc = c.GetImageDC();
  ASSERT_NE(dc, 0);
  void* bits = SelectedBitmap(dc).bmBits;
  ASSERT_EQ(c.SetBitmap(0), status::kOk);  // the picture is gone from the store
  std::memset(bits, 0x5A, 16 * 3);          // still writable, no one else's memory
  EXPECT_EQ(c.ReleaseImageDC(), status::kOk);
}

TEST(ImageDc, NoPictureOrAFaultGivesNoDc) {
  ImagingCore empty;
  EXPECT_EQ(empty.GetImageDC(), 0);
  ImagingCore c;
  Give(c, Flat(4, 4, 24, 1));
  plat::faults::Scope f("imaging.GetImageDC", 1);
  EXPECT_EQ(c.GetImageDC(), 0);
}

TEST(ImageDc, RenderDrawsThePictureStretchedIntoTheRectangle) {
  Dib small = Flat(2, 2, 24, 0);
  SetPixel(small, 0, 0, 0, 0, 255);  // red top left
  SetPixel(small, 1, 1, 255, 0, 0);  // blue bottom right
  ImagingCore source, page;
  Give(source, small);
  Give(page, Flat(8, 8, 24, 255, 255, 255));
  const LONG dc = page.GetImageDC();
  ASSERT_NE(dc, 0);
  ASSERT_EQ(source.RenderToDC(plat::ToHandle<HDC>(uint32_t(dc)), 2, 2, 4, 4), status::kOk);
  ASSERT_EQ(page.ReleaseImageDC(), status::kOk);
  EXPECT_EQ(page.GetPixel(1, 1), LONG(RGB(255, 255, 255)));
  EXPECT_EQ(page.GetPixel(2, 2), LONG(RGB(255, 0, 0)));
  EXPECT_EQ(page.GetPixel(3, 3), LONG(RGB(255, 0, 0)));
  EXPECT_EQ(page.GetPixel(4, 2), LONG(RGB(0, 0, 0)));
  EXPECT_EQ(page.GetPixel(5, 5), LONG(RGB(0, 0, 255)));
  EXPECT_EQ(page.GetPixel(6, 6), LONG(RGB(255, 255, 255)));
  EXPECT_EQ(source.RenderToDC(nullptr, 0, 0, 4, 4), status::kInvalidArgument);
  ImagingCore empty;
  EXPECT_EQ(empty.RenderToDC(plat::ToHandle<HDC>(uint32_t(dc)), 0, 0, 4, 4), status::kNoImage);
}

// A printer's DC starts in the stretch mode that ANDs the rows a shrink drops (a grey 127
// beside 128 gives black). Rendering takes no notice of it: a smooth picture rendered smaller
// or larger, at whole, broken, odd and even ratios, 24 or 8 bits, gains no line. Each row and
// column lies within one level of the source values it covers and none is darker than both
// its neighbours; the DC keeps its mode.
TEST(ImageDc, RenderedGradientsGainNoLineWhateverTheDcsStretchMode) {
  struct Case {
    int sw, sh, dw, dh, bits;
  } cases[] = {
      {1280, 1024, 634, 507, 24}, {2048, 1536, 634, 475, 24}, {1536, 1536, 507, 507, 24}, {1280, 1024, 952, 761, 24},
      {1024, 1536, 338, 507, 8},  {1023, 1021, 509, 511, 24}, {1000, 1000, 500, 500, 8},  {7, 9, 3, 4, 24},
      {640, 480, 1704, 1363, 24}, {3, 4, 7, 9, 8},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.sw << "x" << c.sh << "@" << c.bits << " -> " << c.dw << "x" << c.dh);
    const Dib picture = Gradient(c.sw, c.sh, c.bits);
    ImagingCore source, page;
    Give(source, picture);
    Give(page, Flat(c.dw + 4, c.dh + 4, 24, 255, 255, 255));
    const HDC dc = plat::ToHandle<HDC>(uint32_t(page.GetImageDC()));
    ASSERT_NE(dc, nullptr);
    ASSERT_EQ(GetStretchBltMode(dc), BLACKONWHITE);
    ASSERT_EQ(source.RenderToDC(dc, 2, 2, float(c.dw), float(c.dh)), status::kOk);
    EXPECT_EQ(GetStretchBltMode(dc), BLACKONWHITE);
    ASSERT_EQ(page.ReleaseImageDC(), status::kOk);
    // Down the middle column the ramp from top to bottom (green; the grey of 8 bits), along
    // the middle row the one from left to right (blue; the grey).
    const int down = c.bits == 24 ? 1 : 0, across = 0, bytes = c.bits / 8;
    const auto sample = [&](int x, int y, int channel) { return int(picture.Row(y)[bytes * x + channel]); };
    const auto shown = [&](int i, int j, int channel) {
      const LONG p = page.GetPixel(float(2 + i), float(2 + j));
      return channel == 1 ? int(GetGValue(p)) : int(GetBValue(p));
    };
    // The ramps rise to the right and downwards: the covered source columns (rows) bound a row's
    // (column's) source values from below and above.
    const int mi = c.dw / 2, mj = c.dh / 2;
    const auto [x0, x1] = stretched::Covered(mi, c.dw, c.sw);
    const auto [y0, y1] = stretched::Covered(mj, c.dh, c.sh);
    EXPECT_TRUE(stretched::RampGainsNoLine(
        c.dh, c.sh, [&](int j) { return shown(mi, j, down); }, [&](int k) { return sample(x0, k, down); },
        [&](int k) { return sample(x1, k, down); }, "row"));
    EXPECT_TRUE(stretched::RampGainsNoLine(
        c.dw, c.sw, [&](int i) { return shown(i, mj, across); }, [&](int k) { return sample(k, y0, across); },
        [&](int k) { return sample(k, y1, across); }, "column"));
  }
}

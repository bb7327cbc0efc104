/*
 * Carries out the picture operations of one imaging control. Each public operation first asks its
 * fault point, then turns float arguments into whole pixels with ToInt or ToPos, and then works in
 * one of two ways. Modify changes a private copy of the held picture in place; Transform builds a
 * new picture from the held one and puts it in its place. GetImageDC and ReleaseImageDC share
 * imageDc_, drawnAside_ and drawnFrom_ and are meant to be called in pairs. SplitColorPlanes and
 * MergeColorPlanes share slots 0 to 2 and splitSource_.
 */
#include "imaging/ImagingCore.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "Faults.h"
#include "HandleTable.h"
#include "WinSystem.h"
#include "imaging/ColorPlanes.h"
#include "imaging/Filters.h"
#include "imaging/Geometry.h"
#include "imaging/ImageFile.h"
#include "imaging/LoadCut.h"

namespace plat::imaging {
namespace {

// Sizes come as floats and are cut to whole pixels; a position names the pixel it
// lies in (so -0.5 is left of the picture, not in its first column).
bool ToInt(float f, int* out) {
  // 2147483520 is the largest float below 2^31, so the int conversion that follows is always
  // defined; NaN and infinities are refused. The conversion truncates toward zero, so 10.9 gives
  // 10 and -0.5 gives 0.
  if (!std::isfinite(f) || f < -2147483520.0f || f > 2147483520.0f) return false;
  *out = int(f);
  return true;
}
// Flooring first makes -0.5 give -1, which lies outside the picture, where ToInt alone would give
// 0.
bool ToPos(float f, int* out) { return ToInt(std::floor(f), out); }

// A nonzero status means the point is set to fail, and every caller returns it before doing any
// work.
Status Fault(const char* point) { return Status(plat::faults::Check(point)); }

}  // namespace

ImagingCore::ImagingCore() {
  // An identity table, so that ApplyLookupTable before any SetLutEntry leaves every pixel as it
  // was.
  for (int i = 0; i < 256; ++i) lut_[i] = uint8_t(i);
}

template <class F>
Status ImagingCore::Modify(F change) {
  if (held_.Empty()) return status::kNoImage;
  std::shared_ptr<Dib> dib = held_.ForWrite();
  // A null result means the private copy could not be made.
  if (!dib) return status::kNoMemory;
  return change(*dib);
}

template <class F>
Status ImagingCore::Transform(F make) {
  // The shared pointer keeps the input alive while `make` reads it.
  std::shared_ptr<const Dib> in = held_.Picture();
  if (!in) return status::kNoImage;
  Dib out;
  // A failing `make` returns its status and leaves the held picture untouched.
  if (Status st = make(*in, &out)) return st;
  return held_.Replace(std::move(out)) ? status::kOk : status::kNoMemory;
}

Status ImagingCore::SetBitmap(LONG handle) {
  if (Status st = Fault("imaging.SetBitmap")) return st;
  if (held_.Hold(DWORD(handle))) return status::kOk;
  // After a failed Hold nothing is held, so the previous picture is dropped rather than kept.
  held_.Clear();
  return status::kInvalidArgument;
}

Status ImagingCore::CreateImage(float width, float height, short bits) {
  if (Status st = Fault("imaging.CreateImage")) return st;
  int w, h;
  // SizeAllowed also judges the bit depth, before any memory is asked for.
  if (!ToInt(width, &w) || !ToInt(height, &h) || !Dib::SizeAllowed(w, h, bits)) return status::kInvalidArgument;
  Dib d = Dib::Create(w, h, bits);
  if (d.Empty() || !held_.Adopt(std::move(d))) return status::kNoMemory;
  return status::kOk;
}

float ImagingCore::ImageWidth() const {
  auto p = held_.Picture();
  return p ? float(p->Width()) : 0.0f;
}

float ImagingCore::ImageHeight() const {
  auto p = held_.Picture();
  return p ? float(p->Height()) : 0.0f;
}

short ImagingCore::BitsPerPixel() const {
  auto p = held_.Picture();
  return p ? short(p->Bits()) : 0;
}

LONG ImagingCore::GetImageDC(bool onShow) {
  // On a fault the answer is 0, the same as for no DC.
  if (Fault("imaging.GetImageDC")) return 0;
  // Asked again, the DC still open over this picture is the answer.
  if (HDC open = imageDc_.Dc(); open && drawnFrom_ == held_.Handle()) return LONG(plat::HandleId(open));
  bool aside = false;
  std::shared_ptr<Dib> picture = held_.ForDrawing(!onShow, &aside);
  if (!picture) return 0;
  HDC dc = imageDc_.Open(picture);
  if (!dc) return 0;
  // The copy is kept only when drawing goes to a copy; null otherwise, so that the release has
  // nothing to put back.
  drawnAside_ = aside ? std::move(picture) : nullptr;
  // Recorded so that the release can tell whether another picture was held in the meantime.
  drawnFrom_ = held_.Handle();
  return LONG(plat::HandleId(dc));
}

Status ImagingCore::ReleaseImageDC() {
  if (Status st = Fault("imaging.ReleaseImageDC")) return st;
  if (!imageDc_.Release()) return status::kInvalidArgument;
  // Moving the copy out empties drawnAside_ on every path that follows, including the failing one.
  std::shared_ptr<Dib> drawn = std::move(drawnAside_);
  // A picture held meanwhile in place of the one drawn on stays.
  if (drawn && held_.Handle() == drawnFrom_ && !held_.Replace(std::move(drawn))) return status::kNoMemory;
  return status::kOk;
}

Status ImagingCore::RenderToDC(HDC dc, float left, float top, float width, float height) {
  if (Status st = Fault("imaging.RenderToDC")) return st;
  std::shared_ptr<const Dib> p = held_.Picture();
  if (!p) return status::kNoImage;
  int l, t, w, h;
  // The position is floored and the size truncated, so a width of 0.9 becomes 0 and is refused.
  if (!dc || !ToPos(left, &l) || !ToPos(top, &t) || !ToInt(width, &w) || !ToInt(height, &h) || w <= 0 || h <= 0)
    return status::kInvalidArgument;
  // Drawn as the control paints, not in the DC's own stretch mode: a printer's DC starts in
  // one that ANDs the rows a shrink drops, and so draws dark lines across smooth pictures.
  const auto draw = [&] { return p->Draw(dc, l, t, w, h, 0, 0, p->Width(), p->Height()) > 0; };
  // Anything but a raster printer is drawn in one call; a Draw result of 0 or less counts as
  // kFileError.
  if (GetDeviceCaps(dc, TECHNOLOGY) != DT_RASPRINTER) return draw() ? status::kOk : status::kFileError;
  // A page is drawn in bands of rows, each the whole stretch clipped to it (so the same pixels
  // as at once), and a close asked of the program stops it between two: a large picture
  // stretched onto the page would hold the close for seconds.
  loadcut::Scope cuttable("imaging.RenderBand");
  // Destination rows per band are scaled so that each band covers about kBandRows rows of the
  // picture. Shrinking 1000 rows to h=100 gives kBandRows/10 (at least 1); enlarging to 3000 gives
  // 3*kBandRows, clamped to kBandRows. The 64-bit product cannot overflow.
  const int band = int(std::clamp<int64_t>(int64_t(loadcut::kBandRows) * h / p->Height(), 1, loadcut::kBandRows));
  // Here `top` is the band's offset below `t`, not the parameter of that name, which this loop
  // hides.
  for (int top = 0; top < h; top += band) {
    // The close is checked before every band, the first one included.
    if (loadcut::Cut()) return status::kCancelled;
    // Saving and restoring the DC gives each band a clip taken from the DC's own clip, not one
    // narrowed by the previous band.
    const int saved = SaveDC(dc);
    IntersectClipRect(dc, l, t + top, l + w, t + std::min(h, top + band));
    const bool drawn = draw();
    RestoreDC(dc, saved);
    if (!drawn) return status::kFileError;
  }
  return status::kOk;
}

LONG ImagingCore::GetPixel(float x, float y) const {
  auto p = held_.Picture();
  int ix, iy;
  // With no picture or a non-finite coordinate the answer is -1; otherwise the Dib answers for the
  // floored position.
  if (!p || !ToPos(x, &ix) || !ToPos(y, &iy)) return -1;
  return p->GetPixel(ix, iy);
}

Status ImagingCore::CropImage(float left, float top, float width, float height) {
  if (Status st = Fault("imaging.CropImage")) return st;
  int l, t, w, h;
  if (!ToPos(left, &l) || !ToPos(top, &t) || !ToInt(width, &w) || !ToInt(height, &h))
    return status::kInvalidArgument;
  // A crop that keeps every pixel keeps the picture itself: no second block of its size.
  if (auto p = held_.Picture(); p && l == 0 && t == 0 && w >= p->Width() && h >= p->Height()) return status::kOk;
  return Transform([&](const Dib& in, Dib* out) { return Crop(in, l, t, w, h, out); });
}

Status ImagingCore::ResizeImage(float width, float height, short filter) {
  if (Status st = Fault("imaging.ResizeImage")) return st;
  int w, h;
  // Only 0 and 2 are accepted; 1 is refused.
  if (!ToInt(width, &w) || !ToInt(height, &h) || (filter != 0 && filter != 2)) return status::kInvalidArgument;
  const ResizeFilter f = filter == 0 ? ResizeFilter::Nearest : ResizeFilter::Smooth;
  return Transform([&](const Dib& in, Dib* out) { return Resize(in, w, h, f, out); });
}

Status ImagingCore::Rotate(LONG angle, short flags, LONG fill) {
  if (Status st = Fault("imaging.Rotate")) return st;
  return Transform([&](const Dib& in, Dib* out) {
    // Only bit 0 of `flags` is read, and the high byte of `fill` is dropped.
    return imaging::Rotate(in, angle, (flags & 1) != 0, COLORREF(fill) & 0xFFFFFF, out);
  });
}

Status ImagingCore::FlipHorizontal() {
  if (Status st = Fault("imaging.FlipHorizontal")) return st;
  // Flips and the negative work in place, so once the private copy exists they always succeed.
  return Modify([](Dib& d) {
    imaging::FlipHorizontal(d);
    return status::kOk;
  });
}

Status ImagingCore::FlipVertical() {
  if (Status st = Fault("imaging.FlipVertical")) return st;
  return Modify([](Dib& d) {
    imaging::FlipVertical(d);
    return status::kOk;
  });
}

Status ImagingCore::Negative() {
  if (Status st = Fault("imaging.Negative")) return st;
  return Modify([](Dib& d) {
    imaging::Negative(d);
    return status::kOk;
  });
}

Status ImagingCore::Grayscale(short bits) {
  if (Status st = Fault("imaging.Grayscale")) return st;
  // This goes through Transform because the output is a new picture built from the input.
  return Transform([&](const Dib& in, Dib* out) { return imaging::Grayscale(in, bits, out); });
}

// The value checks run before a shared picture is copied, so a refused or neutral
// value costs nothing.
template <class F>
Status ImagingCore::Adjust(const char* point, bool valid, bool neutral, F change) {
  // Order matters: a fault, then a refused value, then no picture, then a neutral value; only the
  // last step copies a shared picture.
  if (Status st = Fault(point)) return st;
  if (!valid) return status::kInvalidArgument;
  if (held_.Empty()) return status::kNoImage;
  if (neutral) return status::kOk;
  return Modify(change);
}

namespace {
// The range shared by brightness, contrast, saturation and sharpen.
bool InRange(int v) { return v >= -1000 && v <= 1000; }
}  // namespace

Status ImagingCore::ChangeBrightness(short value) {
  return Adjust("imaging.ChangeBrightness", InRange(value), value == 0,
                [&](Dib& d) { return imaging::ChangeBrightness(d, value); });
}

Status ImagingCore::ChangeContrast(short value) {
  return Adjust("imaging.ChangeContrast", InRange(value), value == 0,
                [&](Dib& d) { return imaging::ChangeContrast(d, value); });
}

Status ImagingCore::ChangeSaturation(short value) {
  return Adjust("imaging.ChangeSaturation", InRange(value), value == 0,
                [&](Dib& d) { return imaging::ChangeSaturation(d, value); });
}

Status ImagingCore::ChangeHue(short degrees) {
  // Every angle is accepted; any multiple of 360 (for example 720 or -360) counts as neutral.
  return Adjust("imaging.ChangeHue", true, degrees % 360 == 0, [&](Dib& d) { return imaging::ChangeHue(d, degrees); });
}

Status ImagingCore::ApplyGamma(short value) {
  // Zero and negative values are refused; 100 leaves the picture unchanged.
  return Adjust("imaging.ApplyGamma", value > 0, value == 100, [&](Dib& d) { return imaging::ApplyGamma(d, value); });
}

Status ImagingCore::Sharpen(short value) {
  if (Status st = Fault("imaging.Sharpen")) return st;
  if (!InRange(value)) return status::kInvalidArgument;
  // A neutral value still answers kNoImage when no picture is held.
  if (value == 0) return held_.Empty() ? status::kNoImage : status::kOk;
  return Transform([&](const Dib& in, Dib* out) { return imaging::Sharpen(in, value, out); });
}

Status ImagingCore::AverageFilter(short size) {
  if (Status st = Fault("imaging.AverageFilter")) return st;
  return Transform([&](const Dib& in, Dib* out) { return imaging::AverageFilter(in, size, out); });
}

Status ImagingCore::MedianFilter(short size) {
  if (Status st = Fault("imaging.MedianFilter")) return st;
  return Transform([&](const Dib& in, Dib* out) { return imaging::MedianFilter(in, size, out); });
}

Status ImagingCore::SplitColorPlanes(LONG mode) {
  if (Status st = Fault("imaging.SplitColorPlanes")) return st;
  std::shared_ptr<const Dib> in = held_.Picture();
  if (!in) return status::kNoImage;
  std::array<Dib, 3> planes;
  if (Status st = SplitPlanes(*in, int(mode), &planes)) return st;
  std::array<ImageHolder, 3> made;
  // All three planes are adopted before any slot is touched, so a failure leaves the old slots as
  // they were.
  for (int i = 0; i < 3; ++i)
    if (!made[i].Adopt(std::move(planes[i]))) return status::kNoMemory;
  for (int i = 0; i < 3; ++i) slots_[i] = std::move(made[i]);
  // Only a mode-2 split remembers the source picture; any other mode forgets it.
  if (mode == 2)
    splitSource_.Hold(held_.Handle());
  else
    splitSource_.Clear();
  return status::kOk;
}

Status ImagingCore::MergeColorPlanes(LONG mode) {
  if (Status st = Fault("imaging.MergeColorPlanes")) return st;
  // The shared pointers keep the three planes alive while they are merged.
  std::array<std::shared_ptr<const Dib>, 3> keep;
  std::array<const Dib*, 3> planes{};
  for (int i = 0; i < 3; ++i) {
    keep[i] = slots_[i].Picture();
    if (!keep[i]) return status::kNoImage;
    planes[i] = keep[i].get();
  }
  // The source is null for other modes, or when no mode-2 split is remembered.
  std::shared_ptr<const Dib> source = mode == 2 ? splitSource_.Picture() : nullptr;
  Dib out;
  if (Status st = MergePlanes(planes, int(mode), source.get(), &out)) return st;
  // Adopt when no picture is held, otherwise Replace, so other holders of the old picture keep it.
  const bool ok = held_.Empty() ? held_.Adopt(std::move(out)) : held_.Replace(std::move(out));
  if (!ok) return status::kNoMemory;
  // After a successful merge the source is forgotten, so a second mode-2 merge gets none.
  splitSource_.Clear();
  return status::kOk;
}

LONG ImagingCore::GetImageSlot(short slot) const {
  // A slot out of range answers 0, the same as an empty slot.
  return slot >= 0 && slot < kSlots ? LONG(slots_[slot].Handle()) : 0;
}

Status ImagingCore::SetImageSlot(short slot, LONG handle) {
  if (Status st = Fault("imaging.SetImageSlot")) return st;
  if (slot < 0 || slot >= kSlots) return status::kInvalidArgument;
  // Unlike SetBitmap, a failed Hold here is not followed by Clear.
  return slots_[slot].Hold(DWORD(handle)) ? status::kOk : status::kInvalidArgument;
}

Status ImagingCore::SetLutEntry(short index, short value) {
  if (index < 0 || index > 255 || value < 0 || value > 255) return status::kInvalidArgument;
  lut_[index] = uint8_t(value);
  return status::kOk;
}

Status ImagingCore::ApplyLookupTable(short flags) {
  if (Status st = Fault("imaging.ApplyLookupTable")) return st;
  // Only flags 0 is accepted.
  if (flags != 0) return status::kInvalidArgument;
  return Modify([&](Dib& d) {
    ApplyLut(d, lut_);
    return status::kOk;
  });
}

Status ImagingCore::ReadFileInfo(const std::string& path, short page) {
  if (Status st = Fault("imaging.ReadFileInfo")) return st;
  if (page != 0) return status::kInvalidArgument;
  FileInfo info;
  if (Status st = imagefile::ReadInfo(path, &info)) return st;
  // info_ changes only on success, so a failed query keeps the previous answer.
  info_ = info;
  return status::kOk;
}

Status ImagingCore::LoadFile(const std::string& path, short bits, short page, short count) {
  if (Status st = Fault("imaging.LoadFile")) return st;
  Dib d;
  // The scope lets a close asked of the program cut the load short.
  loadcut::Scope cuttable;
  if (Status st = imagefile::Load(path, &d, nullptr)) return st;
  return held_.Adopt(std::move(d)) ? status::kOk : status::kNoMemory;
}

Status ImagingCore::SaveFile(const std::string& path, short format, short bits, short quality, short options) {
  // Reset before the fault check, so that any failed save, a fault included, leaves no saved file.
  savedFile_.reset();
  if (Status st = Fault("imaging.SaveFile")) return st;
  std::shared_ptr<const Dib> in = held_.Picture();
  if (!in) return status::kNoImage;
  return imagefile::Save(path, *in, format, bits, quality, fields_, (options & kSaveKeepExisting) != 0, &savedFile_);
}

Status ImagingCore::SaveToMemory(void* block, size_t capacity, short format, short bits, short quality, LONG* size) {
  if (Status st = Fault("imaging.SaveToMemory")) return st;
  std::shared_ptr<const Dib> in = held_.Picture();
  if (!in) return status::kNoImage;
  // kNoImage is answered before a null block or size is checked.
  if (!block || !size) return status::kInvalidArgument;
  uint64_t bytes = 0;
  const Status st = imagefile::EncodeInto(*in, format, bits, quality, fields_, static_cast<uint8_t*>(block),
                                          capacity, &bytes);
  // The size is also given on kNoMemory, so the caller learns how large a block is needed; it is
  // capped at 0x7FFFFFFF.
  if (st == status::kOk || st == status::kNoMemory) *size = bytes > 0x7FFFFFFF ? 0x7FFFFFFF : LONG(bytes);
  return st;
}

Status ImagingCore::SaveToMemory(LONG* memoryHandle, short format, short bits, short quality, LONG* size) {
  if (!memoryHandle || !size) return status::kInvalidArgument;
  const HGLOBAL block = plat::ToHandle<HGLOBAL>(uint32_t(*memoryHandle));
  const size_t capacity = GlobalSize(block);
  void* at = GlobalLock(block);
  // A handle that cannot be locked is refused before anything is encoded.
  if (!at) return status::kInvalidArgument;
  const Status st = SaveToMemory(at, capacity, format, bits, quality, size);
  GlobalUnlock(block);
  return st;
}

Status ImagingCore::ReadFileField(const std::string& path, short page, short field, FieldValue* value) {
  if (Status st = Fault("imaging.ReadFileField")) return st;
  *value = std::monostate{};
  if (page != 0 || field < 0 || field >= FileFields::kCount) return status::kInvalidArgument;
  FileFields f;
  if (Status st = imagefile::ReadFields(path, &f)) return st;
  *value = f.Get(field);
  return status::kOk;
}

Status ImagingCore::SetFileField(short field, FieldValue value) {
  // A field or value that FileFields refuses answers kInvalidArgument.
  return fields_.Set(field, std::move(value)) ? status::kOk : status::kInvalidArgument;
}

}  // namespace plat::imaging

/*
 * Dispatches late-bound calls on an imaging control. Invoke takes the control's lock, Call routes
 * methods and property gets or puts by DISPID, and Args converts each VARIANT argument to the type
 * the member needs, throwing BadArguments on a wrong count or type. Picture edits go to core_ and
 * answer a status. PictureChanged then updates the view, and a repaint is asked for through the
 * `after` out-value, carried out only once the lock is released. The window procedure, Paint and
 * Mouse share the control's state with calls from other threads under lock_. Mouse messages drive
 * panning and the band region and are passed on to the host as events.
 */
#include "imaging/ImagingControl.h"

#include <cmath>
#include <cstring>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "Faults.h"
#include "HandleTable.h"
#include "WinGdi.h"
#include "WinSync.h"
#include "imaging/ColorAdjust.h"

namespace plat::imaging {

namespace {

// Sent by a thread that does not own the window to have it repainted now.
constexpr UINT kRepaintMessage = WM_USER + 0x3F01;

// Thrown by Args and caught in Invoke, which returns its code as the call's HRESULT.
struct BadArguments {
  HRESULT code;
};

// The arguments of one call, read as the types the member takes.
class Args {
 public:
  // The count is checked once, at construction, so each member states how many arguments it takes
  // before reading any; e.g. two arguments to a member built with expected 1 fail with
  // DISP_E_BADPARAMCOUNT and core_ is never called.
  Args(VARIANT* args, UINT count, UINT expected) : args_(args) {
    if (count != expected) throw BadArguments{DISP_E_BADPARAMCOUNT};
  }
  short Short(UINT i) const { return As(i, VT_I2).iVal; }
  LONG Long(UINT i) const { return As(i, VT_I4).lVal; }
  float Float(UINT i) const { return As(i, VT_R4).fltVal; }
  bool Bool(UINT i) const { return As(i, VT_BOOL).boolVal != 0; }
  // The converted copy owns its own string, so it is cleared once its text has been taken out as
  // UTF-8.
  std::string Text(UINT i) const {
    VARIANT v = As(i, VT_BSTR);
    std::string text = plat::ole::Utf8FromBstr(v.bstrVal);
    VariantClear(&v);
    return text;
  }
  // Only a by-reference 32-bit value is accepted, with no conversion, because the returned pointer
  // leads straight to the caller's variable.
  LONG* LongRef(UINT i) const {
    if (args_[i].vt != (VT_I4 | VT_BYREF)) throw BadArguments{DISP_E_TYPEMISMATCH};
    return args_[i].plVal;
  }
  const VARIANT& Raw(UINT i) const { return args_[i]; }

 private:
  // Converts into a fresh variant rather than in place, so the caller's argument keeps its type;
  // any failed conversion becomes a type mismatch.
  VARIANT As(UINT i, VARTYPE vt) const {
    VARIANT v;
    VariantInit(&v);
    if (FAILED(VariantChangeType(&v, &args_[i], 0, vt))) throw BadArguments{DISP_E_TYPEMISMATCH};
    return v;
  }
  VARIANT* args_;
};

// Each Answer writes nothing when the caller asked for no result.
void Answer(VARIANT* result, short v) {
  if (result) result->vt = VT_I2, result->iVal = v;
}
void Answer(VARIANT* result, LONG v) {
  if (result) result->vt = VT_I4, result->lVal = v;
}
void Answer(VARIANT* result, float v) {
  if (result) result->vt = VT_R4, result->fltVal = v;
}
void AnswerBool(VARIANT* result, bool v) {
  if (result) result->vt = VT_BOOL, result->boolVal = v ? VARIANT_TRUE : VARIANT_FALSE;
}

// Maps a put's value onto a FieldValue: a single 16- or 32-bit number becomes a one-element int
// array, and byte or 32-bit arrays are copied out of their first dimension. Any other type returns
// false.
bool FieldFromVariant(const VARIANT& v, FieldValue* out) {
  switch (v.vt) {
    case VT_EMPTY: *out = std::monostate{}; return true;
    case VT_BSTR: *out = plat::ole::Utf8FromBstr(v.bstrVal); return true;
    case VT_I2: *out = std::vector<int32_t>{v.iVal}; return true;
    case VT_I4: *out = std::vector<int32_t>{v.lVal}; return true;
    case VT_ARRAY | VT_UI1:
    case VT_ARRAY | VT_I4: {
      // The defaults 0 and -1 give a count of 0 if either bound call fails; bounds 0 to 9 give n =
      // 10.
      LONG low = 0, high = -1;
      SafeArrayGetLBound(v.parray, 1, &low);
      SafeArrayGetUBound(v.parray, 1, &high);
      size_t n = high >= low ? size_t(high - low + 1) : 0;
      void* data = nullptr;
      if (FAILED(SafeArrayAccessData(v.parray, &data))) return false;
      if (v.vt == (VT_ARRAY | VT_UI1)) {
        auto* p = static_cast<const uint8_t*>(data);
        *out = std::vector<uint8_t>(p, p + n);
      } else {
        auto* p = static_cast<const int32_t*>(data);
        *out = std::vector<int32_t>(p, p + n);
      }
      SafeArrayUnaccessData(v.parray);
      return true;
    }
    default: return false;
  }
}

// Bytes and numbers come back as arrays, text as a string; an unset field is empty.
void VariantFromField(const FieldValue& value, VARIANT* out) {
  // The result starts empty, so an unset field, or an array that cannot be created, comes back as
  // VT_EMPTY.
  VariantInit(out);
  if (auto* text = std::get_if<std::string>(&value)) {
    out->vt = VT_BSTR;
    out->bstrVal = plat::ole::BstrFromUtf8(*text);
    return;
  }
  // n * size is the byte count: 1 byte per element for bytes, 4 for ints.
  auto makeArray = [&](VARTYPE vt, const void* data, size_t n, size_t size) {
    SAFEARRAYBOUND bound{ULONG(n), 0};
    SAFEARRAY* array = SafeArrayCreate(vt, 1, &bound);
    if (!array) return;
    void* at = nullptr;
    SafeArrayAccessData(array, &at);
    if (n) std::memcpy(at, data, n * size);
    SafeArrayUnaccessData(array);
    out->vt = VT_ARRAY | vt;
    out->parray = array;
  };
  if (auto* bytes = std::get_if<std::vector<uint8_t>>(&value)) makeArray(VT_UI1, bytes->data(), bytes->size(), 1);
  if (auto* ints = std::get_if<std::vector<int32_t>>(&value)) makeArray(VT_I4, ints->data(), ints->size(), 4);
}

// Properties that callers only set; they are kept and read back as set.
struct Setting {
  DISPID id;
  VARTYPE vt;
};
// The listed DISPIDs are stored as doubles in settings_ and converted back to the listed type on a
// get.
constexpr Setting kSettings[] = {{5, VT_BOOL},    {6, VT_I2},    {19, VT_I2},   {20, VT_BOOL},
                                 {57, VT_BOOL},   {146, VT_I4},  {237, VT_BOOL}, {272, VT_BOOL},
                                 {-500, VT_BOOL}, {-504, VT_I2},  {-520, VT_I2}};

const Setting* FindSetting(DISPID id) {
  for (const Setting& s : kSettings)
    if (s.id == id) return &s;
  return nullptr;
}

// A static object whose constructor registers the control's factory during static initialisation,
// before any control can be asked for.
struct Registrar {
  Registrar() { ImagingControl::Register(); }
} registrar;

}  // namespace

const CLSID& ImagingControl::Clsid() {
  static const CLSID clsid = {0x00110000, 0xB1BA, 0x11CE, {0xAB, 0xC6, 0xF5, 0xB2, 0xE7, 0x9D, 0x9E, 0x3F}};
  return clsid;
}

// The factory makes a fresh control for each creation request under Clsid().
void ImagingControl::Register() {
  plat::ole::ControlRegistry::Register(Clsid(), [] { return std::make_unique<ImagingControl>(); });
}

HRESULT ImagingControl::Invoke(DISPID id, WORD flags, VARIANT* args, UINT count, VARIANT* result, std::string* error) {
  int after = kNothing;
  HRESULT hr;
  try {
    // The guard's scope ends with the try block, so a BadArguments thrown partway through a call
    // still unlocks.
    std::lock_guard<std::mutex> guard(lock_);
    hr = Call(id, flags, args, count, result, &after);
  } catch (const BadArguments& bad) {
    hr = bad.code;
  }
  // Every failure, argument errors included, gets the same message; only the HRESULT tells them
  // apart.
  if (FAILED(hr) && error) *error = "The imaging control refused the call.";
  // Repaint takes lock_ itself to read autoRepaint_, so it must run after the guard above is gone,
  // because a std::mutex locked twice by one thread is undefined.
  if (after != kNothing) Repaint(after == kRepaintNow);
  return hr;
}

HRESULT ImagingControl::Call(DISPID id, WORD flags, VARIANT* args, UINT count, VARIANT* result, int* after) {
  // A method flag wins when property flags are set as well.
  if (flags & DISPATCH_METHOD) return Method(id, args, count, result, after);
  // A put flag makes the call a put even when the get flag is also set.
  if (flags & (DISPATCH_PROPERTYGET | DISPATCH_PROPERTYPUT))
    return Property(id, (flags & DISPATCH_PROPERTYPUT) != 0, args, count, result, after);
  return DISP_E_MEMBERNOTFOUND;
}

// Tells the view only about a new picture or a changed size; e.g. a flip of a 640x480 picture
// keeps its size and skips SetPicture, while a resize to 320x240 calls it.
void ImagingControl::PictureChanged(bool newPicture) {
  int w = int(core_.ImageWidth()), h = int(core_.ImageHeight());
  if (newPicture || w != lastWidth_ || h != lastHeight_) view_.SetPicture(w, h);
  lastWidth_ = w;
  lastHeight_ = h;
}

// Every edit answers its status and asks for a repaint whether or not the status is a success.
HRESULT ImagingControl::Method(DISPID id, VARIANT* a, UINT n, VARIANT* result, int* after) {
  // Picture edits: a status, and the picture shown again.
  auto edit = [&](Status st, bool newPicture = false) {
    Answer(result, st);
    PictureChanged(newPicture);
    *after = kRepaint;
    return S_OK;
  };
  switch (id) {
    // Each case builds Args with the member's argument count first, so a wrong count throws before
    // core_ is touched.
    case 282: { Args x(a, n, 1); return edit(core_.AverageFilter(x.Short(0))); }
    case 283: { Args x(a, n, 1); return edit(core_.MedianFilter(x.Short(0))); }
    case 284: { Args x(a, n, 1); return edit(core_.ChangeContrast(x.Short(0))); }
    case 286: { Args x(a, n, 0); return edit(core_.FlipVertical()); }
    case 287: { Args x(a, n, 1); return edit(core_.Grayscale(x.Short(0))); }
    case 289: { Args x(a, n, 1); return edit(core_.ChangeHue(x.Short(0))); }
    case 290: { Args x(a, n, 1); return edit(core_.ChangeBrightness(x.Short(0))); }
    case 291: { Args x(a, n, 0); return edit(core_.Negative()); }
    case 294: { Args x(a, n, 1); return edit(core_.Sharpen(x.Short(0))); }
    case 295: { Args x(a, n, 1); return edit(core_.ChangeSaturation(x.Short(0))); }
    case 296: { Args x(a, n, 0); return edit(core_.FlipHorizontal()); }
    case 305: { Args x(a, n, 3); return edit(core_.Rotate(x.Long(0), x.Short(1), x.Long(2))); }
    case 312: { Args x(a, n, 1); return edit(core_.ApplyGamma(x.Short(0))); }
    // CreateImage and LoadFile pass true, so the view is told even when the new picture has the
    // old size.
    case 314: { Args x(a, n, 3); return edit(core_.CreateImage(x.Float(0), x.Float(1), x.Short(2)), true); }
    case 319: { Args x(a, n, 3); return edit(core_.ResizeImage(x.Float(0), x.Float(1), x.Short(2))); }
    case 322: {
      Args x(a, n, 4);
      return edit(core_.LoadFile(x.Text(0), x.Short(1), x.Short(2), x.Short(3)), true);
    }
    case 327: { Args x(a, n, 1); return edit(core_.ApplyLookupTable(x.Short(0))); }
    // Splitting planes answers a status but leaves the shown picture alone, so no repaint is asked
    // for.
    case 331: { Args x(a, n, 1); Answer(result, core_.SplitColorPlanes(x.Long(0))); return S_OK; }
    case 332: { Args x(a, n, 1); return edit(core_.MergeColorPlanes(x.Long(0))); }
    case 339: { Args x(a, n, 4); return edit(core_.CropImage(x.Float(0), x.Float(1), x.Float(2), x.Float(3))); }
    case 297: {
      Args x(a, n, 0);
      // The check's value is answered as the status; only zero asks for an immediate paint, which
      // Invoke carries out as Repaint(true).
      Status st = Status(plat::faults::Check("imaging.ForceRepaint"));
      Answer(result, st);
      if (st == 0) *after = kRepaintNow;
      return S_OK;
    }
    case 301: {
      Args x(a, n, 5);
      Answer(result, core_.SaveFile(x.Text(0), x.Short(1), x.Short(2), x.Short(3), x.Short(4)));
      return S_OK;
    }
    case 315: {
      Args x(a, n, 5);
      // The DC comes in as a 32-bit id inside a LONG and is turned back into a handle.
      HDC dc = plat::ToHandle<HDC>(uint32_t(x.Long(0)));
      Answer(result, core_.RenderToDC(dc, x.Float(1), x.Float(2), x.Float(3), x.Float(4)));
      return S_OK;
    }
    case 316: {
      Args x(a, n, 0);
      // A shown picture may be painted while another thread draws on it: that thread draws
      // on a copy, shown once the DC is released. The window's own thread paints nothing
      // while it draws, so it draws on the picture itself (an annotation's drag on a large
      // still would copy the whole picture at every step).
      Answer(result, core_.GetImageDC(IsWindowVisible(Window()) != FALSE && !OnWindowThread()));
      return S_OK;
    }
    // Releasing the image DC counts as an edit: what was drawn through it is now part of the
    // picture, so the view is refreshed.
    case 317: { Args x(a, n, 0); return edit(core_.ReleaseImageDC()); }
    case 335:
    case 336: {
      Args x(a, n, 4);
      // Both rectangle setters share this path and differ only in their fault name and target: 335
      // sets the display rectangle, 336 the clip.
      Status st = Status(plat::faults::Check(id == 335 ? "imaging.SetDisplaySourceRect" : "imaging.SetDisplayRect"));
      FRect r{x.Float(0), x.Float(1), x.Float(2), x.Float(3)};
      // Negative sizes are refused here, unlike the band region, which allows them; a width of -1
      // answers kInvalidArgument and changes nothing.
      if (st == 0 && (r.width < 0 || r.height < 0)) st = status::kInvalidArgument;
      if (st == 0) {
        if (id == 335)
          view_.SetDisplay(r);
        else
          view_.SetClip(r);
        *after = kRepaint;
      }
      Answer(result, st);
      return S_OK;
    }
    case 341: { Args x(a, n, 2); Answer(result, core_.ReadFileInfo(x.Text(0), x.Short(1))); return S_OK; }
    case 344: {
      Args x(a, n, 4);
      // Setting the region directly ends any drag in progress, so a later mouse move does not
      // overwrite it.
      region_ = {x.Float(0), x.Float(1), x.Float(2), x.Float(3)};
      tracking_ = false;
      *after = kRepaint;
      return S_OK;
    }
    case 345: {
      Args x(a, n, 0);
      // Only one draw DC is lent at a time: a second request, or a failed fault check, answers 0
      // without calling GetDC.
      if (drawDc_ || plat::faults::Check("imaging.GetDrawDC")) {
        Answer(result, LONG(0));
        return S_OK;
      }
      drawDc_ = GetDC(Window());
      // Lent on the window's thread while it raises the painted event, the context draws only
      // where that paint put the picture back: elsewhere the overlays are on the screen still,
      // and drawing them again over themselves would thicken their blended edges. The paint's
      // place is the window thread's own: no other thread looks at it.
      if (drawDc_ && OnWindowThread() && painted_)
        IntersectClipRect(drawDc_, painted_->left, painted_->top, painted_->right, painted_->bottom);
      // The caller gets the DC as a LONG id, and member 346 gives it back.
      Answer(result, LONG(plat::HandleId(drawDc_)));
      return S_OK;
    }
    case 346: {
      Args x(a, n, 0);
      Status st = Status(plat::faults::Check("imaging.ReleaseDrawDC"));
      // Releasing when no DC is lent answers kInvalidArgument.
      if (st == 0 && !drawDc_) st = status::kInvalidArgument;
      if (st == 0) {
        ReleaseDC(Window(), drawDc_);
        drawDc_ = nullptr;
      }
      Answer(result, st);
      return S_OK;
    }
    case 368: {
      Args x(a, n, 5);
      // Arguments 0 and 4 must be by-reference LONGs; LongRef hands core_ the caller's own
      // variables.
      Answer(result, core_.SaveToMemory(x.LongRef(0), x.Short(1), x.Short(2), x.Short(3), x.LongRef(4)));
      return S_OK;
    }
    case 900: {
      // The stand-in's own member: the identity of the file the last SaveFile put in place
      // (volume, index high and low, size high and low), 0; 2 when that save put none.
      Args x(a, n, 5);
      const auto& saved = core_.SavedFile();
      if (saved) {
        // The 64-bit size is split into its high and low 32 bits; e.g. 4294967312 gives 1 and 16.
        const DWORD values[5] = {saved->volume, saved->indexHigh, saved->indexLow, DWORD(saved->size >> 32),
                                 DWORD(saved->size)};
        // Written only when a file was recorded; otherwise the variables are neither checked for
        // type nor changed.
        for (UINT i = 0; i < 5; ++i) *x.LongRef(i) = LONG(values[i]);
      }
      Answer(result, saved ? status::kOk : status::kFileNotFound);
      return S_OK;
    }
    case 425: {
      Args x(a, n, 3);
      FieldValue value;
      Status st = core_.ReadFileField(x.Text(0), x.Short(1), x.Short(2), &value);
      // On a failed read the result is VT_EMPTY and the status is not passed on; the call itself
      // still succeeds.
      if (result) {
        if (st == 0)
          VariantFromField(value, result);
        else
          VariantInit(result);
      }
      return S_OK;
    }
    default: return DISP_E_MEMBERNOTFOUND;
  }
}

HRESULT ImagingControl::Property(DISPID id, bool put, VARIANT* a, UINT n, VARIANT* result, int* after) {
  // Indexed properties first: their index comes before a put's value.
  switch (id) {
    // Put-only: argument 0 is the index and argument 1 the value.
    case 479: {
      if (!put) return DISP_E_MEMBERNOTFOUND;
      Args x(a, n, 2);
      core_.SetLutEntry(x.Short(0), x.Short(1));
      return S_OK;
    }
    // A get takes only the index; a put takes the index and then the value.
    case 482: {
      if (put) {
        Args x(a, n, 2);
        core_.SetImageSlot(x.Short(0), x.Long(1));
      } else {
        Args x(a, n, 1);
        Answer(result, core_.GetImageSlot(x.Short(0)));
      }
      return S_OK;
    }
    case 490: {
      if (!put) return DISP_E_MEMBERNOTFOUND;
      Args x(a, n, 2);
      FieldValue value;
      // The raw variant is used so the value keeps its own type; a byte array stays bytes rather
      // than being converted.
      if (!FieldFromVariant(x.Raw(1), &value)) return DISP_E_TYPEMISMATCH;
      core_.SetFileField(x.Short(0), std::move(value));
      return S_OK;
    }
    // Get-only, with the two coordinates serving as its index.
    case 491: {
      if (put) return DISP_E_MEMBERNOTFOUND;
      Args x(a, n, 2);
      Answer(result, core_.GetPixel(x.Float(0), x.Float(1)));
      return S_OK;
    }
    default: break;
  }
  // Every remaining property takes no argument on a get and exactly one on a put.
  Args x(a, n, put ? 1 : 0);
  // r is a copy, and index picks left, top, width or height in that order; e.g. id 27 in the clip
  // group gives 27 - 25 = 2, the width. A put changes that one field and hands the whole rectangle
  // to set.
  auto rect = [&](FRect r, int index, bool settable, auto set) -> HRESULT {
    float* field = index == 0 ? &r.left : index == 1 ? &r.top : index == 2 ? &r.width : &r.height;
    if (!put) {
      Answer(result, *field);
      return S_OK;
    }
    if (!settable) return DISP_E_MEMBERNOTFOUND;
    *field = x.Float(0);
    set(r);
    *after = kRepaint;
    return S_OK;
  };
  // Used for the display and source rectangles, whose puts fail before set would be called.
  auto noSet = [](const FRect&) {};
  switch (id) {
    case 1:
      if (put) {
        // Setting the bitmap by handle counts as a new picture, so the view is reset even when the
        // size matches.
        core_.SetBitmap(x.Long(0));
        PictureChanged(true);
        *after = kRepaint;
      } else {
        Answer(result, core_.GetBitmap());
      }
      return S_OK;
    case 2:
      if (!put) return AnswerBool(result, autoRepaint_), S_OK;
      autoRepaint_ = x.Bool(0);
      // Switching automatic repaint on repaints at once; switching it off asks for nothing.
      if (autoRepaint_) *after = kRepaint;
      return S_OK;
    case -501:
      if (!put) return Answer(result, LONG(backColor_)), S_OK;
      // Only the low 24 bits, the RGB part of a COLORREF, are kept; e.g. 0x80FF0000 is stored as
      // 0xFF0000.
      backColor_ = COLORREF(x.Long(0)) & 0xFFFFFF;
      *after = kRepaint;
      return S_OK;
    // Read-only properties break out on a put and reach DISP_E_MEMBERNOTFOUND at the end of the
    // function.
    case 10: if (put) break; Answer(result, core_.ImageWidth()); return S_OK;
    case 11: if (put) break; Answer(result, core_.ImageHeight()); return S_OK;
    case 12: if (put) break; Answer(result, core_.BitsPerPixel()); return S_OK;
    case 21: case 22: case 23: case 24: return rect(view_.Display(), id - 21, false, noSet);
    case 25: case 26: case 27: case 28:
      return rect(view_.Clip(), id - 25, true, [&](const FRect& r) { view_.SetClip(r); });
    case 29: case 30: case 31: case 32: return rect(view_.Source(), id - 29, false, noSet);
    case 40: if (put) break; Answer(result, float(core_.LastFileInfo().width)); return S_OK;
    case 41: if (put) break; Answer(result, float(core_.LastFileInfo().height)); return S_OK;
    case 43: if (put) break; Answer(result, core_.LastFileInfo().format); return S_OK;
    case 44: if (put) break; Answer(result, LONG(core_.LastFileInfo().fileBytes)); return S_OK;
    case 45: {
      if (put) break;
      // A size a LONG cannot hold reads as the largest LONG, never as a wrapped small one.
      const uint64_t bytes = core_.LastFileInfo().imageBytes;
      // e.g. 3000000000 bytes reads as 2147483647.
      Answer(result, bytes > 0x7FFFFFFFu ? LONG(0x7FFFFFFF) : LONG(bytes));
      return S_OK;
    }
    case 48:
      if (!put) return AnswerBool(result, regionEnabled_), S_OK;
      regionEnabled_ = x.Bool(0);
      *after = kRepaint;
      return S_OK;
    case 49: case 50: case 51: case 52:
      return rect(region_, id - 49, true, [&](const FRect& r) { region_ = r; });
    case 60: if (put) break; Answer(result, float(view_.ClientWidth())); return S_OK;
    case 61: if (put) break; Answer(result, float(view_.ClientHeight())); return S_OK;
    case 136: if (put) break; Answer(result, view_.Display().left); return S_OK;
    case 137: if (put) break; Answer(result, view_.Display().top); return S_OK;
    case 154:
      if (!put) return Answer(result, view_.Mode()), S_OK;
      view_.SetMode(x.Short(0));
      *after = kRepaint;
      return S_OK;
    case 155:
      if (!put) return Answer(result, view_.Zoom()), S_OK;
      // A zoom that SetZoom refuses reaches the caller as DISP_E_OVERFLOW, with no repaint.
      if (!view_.SetZoom(x.Float(0))) return DISP_E_OVERFLOW;
      *after = kRepaint;
      return S_OK;
    case 160:
      if (!put) return AnswerBool(result, mouseTracksRegion_), S_OK;
      mouseTracksRegion_ = x.Bool(0);
      // Switching tracking off also ends a drag in progress, so the next left release fires no
      // region event.
      if (!mouseTracksRegion_) tracking_ = false;
      return S_OK;
    case 275:
      if (!put) return AnswerBool(result, panEnabled_), S_OK;
      panEnabled_ = x.Bool(0);
      // Switching panning off ends a pan in progress, so later moves no longer shift the picture.
      if (!panEnabled_) panning_ = false;
      return S_OK;
    case 172: case 173: case 174: {
      // These three only change how Paint shows the picture; the held picture is untouched.
      short* field = id == 172 ? &paintContrast_ : id == 173 ? &paintGamma_ : &paintBrightness_;
      if (!put) return Answer(result, *field), S_OK;
      *field = x.Short(0);
      *after = kRepaint;
      return S_OK;
    }
    case 223:
      if (!put) return Answer(result, frameWidth_), S_OK;
      frameWidth_ = x.Float(0);
      *after = kRepaint;
      return S_OK;
    case 224:
      if (!put) return Answer(result, LONG(frameColor_)), S_OK;
      frameColor_ = COLORREF(x.Long(0)) & 0xFFFFFF;
      *after = kRepaint;
      return S_OK;
    default:
      // A listed setting is stored as a double whatever type it is given and is read back in its
      // listed type. One never set reads as 0.
      if (const Setting* s = FindSetting(id)) {
        if (put) {
          VARIANT v;
          VariantInit(&v);
          // Any value convertible to a number is accepted, whatever the setting's listed type.
          if (FAILED(VariantChangeType(&v, &x.Raw(0), 0, VT_R8))) return DISP_E_TYPEMISMATCH;
          settings_[id] = v.dblVal;
          return S_OK;
        }
        VARIANT v;
        VariantInit(&v);
        v.vt = VT_R8;
        v.dblVal = settings_.count(id) ? settings_[id] : 0.0;
        // The conversion's HRESULT is the call's, so a stored value that does not fit the listed
        // type fails the get; e.g. 100000 into VT_I2 overflows.
        if (result) return VariantChangeType(result, &v, 0, s->vt);
        return S_OK;
      }
      return DISP_E_MEMBERNOTFOUND;
  }
  return DISP_E_MEMBERNOTFOUND;
}

// True only when called on the thread that created the window.
bool ImagingControl::OnWindowThread() const {
  return GetWindowThreadProcessId(Window(), nullptr) == GetCurrentThreadId();
}

// now forces a paint even with automatic repaint off, and on the window's thread it paints before
// returning.
void ImagingControl::Repaint(bool now) {
  HWND hwnd = Window();
  if (!hwnd) return;
  bool automatic;
  {
    std::lock_guard<std::mutex> guard(lock_);
    automatic = autoRepaint_;
  }
  if (!now && !automatic) return;
  // Hidden controls (the pipeline's working controls) have nothing to show, so their
  // worker threads never wait for the window's thread.
  if (!IsWindowVisible(hwnd)) return;
  if (!OnWindowThread()) {
    // Another thread never waits for the window's thread: it asks, and the window paints
    // when its thread comes to it. Asks made meanwhile come to one paint, so a busy
    // window shows fewer pictures instead of holding up the thread that makes them.
    const int ask = kRepaintAsked | (now ? kRepaintAskedNow : 0);
    // fetch_or returns the old bits, so only the first ask since the last handled message posts
    // one. Three asks from a worker, one of them with now, post a single message, and that message
    // paints at once.
    if ((repaintAsked_.fetch_or(ask) & kRepaintAsked) == 0) PostMessageA(hwnd, kRepaintMessage, 0, 0);
    return;
  }
  // The host hears that a repaint is needed before the synchronous paint that UpdateWindow forces
  // when now is set.
  InvalidateRect(hwnd, nullptr, FALSE);
  FireEvent(kEventRepaintNeeded);
  if (now) UpdateWindow(hwnd);
}

LRESULT ImagingControl::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CREATE:
    case WM_SIZE: {
      RECT client{};
      GetClientRect(Window(), &client);
      {
        std::lock_guard<std::mutex> guard(lock_);
        // The client size is read by Paint and by calls on other threads, so it is set under the
        // lock.
        view_.SetClient(client.right - client.left, client.bottom - client.top);
      }
      // WM_CREATE only records the size, while a resize also marks the whole client for painting.
      if (message == WM_SIZE) InvalidateRect(Window(), nullptr, FALSE);
      return 0;
    }
    case kRepaintMessage:
      // The bits are cleared before painting, so asks arriving during the paint post a new
      // message.
      Repaint((repaintAsked_.exchange(0) & kRepaintAskedNow) != 0);
      return 0;
    case WM_ERASEBKGND:
      return 1;  // the paint fills the background itself, without flicker
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(Window(), &ps);
      if (dc) Paint(dc);
      EndPaint(Window(), &ps);
      std::optional<RECT> outer;
      {
        std::lock_guard<std::mutex> guard(lock_);
        // Makes this paint's rectangle visible to GetDrawDC during the painted event and saves the
        // one an enclosing paint set. A failed BeginPaint stores an empty rectangle, so a DC lent
        // then clips to nothing.
        outer = std::exchange(painted_, dc ? ps.rcPaint : RECT{});
      }
      // Fired without the lock, since the host's handler may call back into the control.
      FireEvent(kEventPainted);
      std::lock_guard<std::mutex> guard(lock_);
      painted_ = outer;  // a paint inside the event's handler ends before this one
      return 0;
    }
    case WM_RBUTTONUP:
      // After its MouseUp event the release goes on, so the host gets its WM_CONTEXTMENU.
      Mouse(message, wParam, lParam);
      break;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MOUSEMOVE:
    case WM_LBUTTONUP:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDBLCLK:
      Mouse(message, wParam, lParam);
      return 0;
    // A draw DC still lent when the window goes away is released here, while the window still
    // exists for ReleaseDC.
    case WM_NCDESTROY: {
      std::lock_guard<std::mutex> guard(lock_);
      if (drawDc_) ReleaseDC(Window(), drawDc_);
      drawDc_ = nullptr;
      break;
    }
    default: break;
  }
  return plat::ole::Control::WindowProc(message, wParam, lParam);
}

// All state is copied under the lock and the drawing is done without it, so calls on other threads
// wait for no GDI work. The shared pointer keeps the picture alive after the lock is released.
void ImagingControl::Paint(HDC dc) {
  std::shared_ptr<const Dib> picture;
  FRect display, source, clip;
  COLORREF back, frame;
  float frameWidth;
  short contrast, gamma, brightness;
  int cw, ch;
  {
    std::lock_guard<std::mutex> guard(lock_);
    picture = core_.Picture();
    display = view_.Display();
    source = view_.Source();
    clip = view_.Clip();
    back = backColor_;
    frame = frameColor_;
    frameWidth = frameWidth_;
    contrast = paintContrast_;
    gamma = paintGamma_;
    brightness = paintBrightness_;
    cw = view_.ClientWidth();
    ch = view_.ClientHeight();
  }
  // The whole client is filled first, because WM_ERASEBKGND erases nothing.
  RECT all{0, 0, cw, ch};
  HBRUSH backBrush = CreateSolidBrush(back);
  FillRect(dc, &all, backBrush);
  DeleteObject(backBrush);
  // A missing picture, or an empty display or source rectangle, leaves only the background, frame
  // and band.
  if (picture && display.width > 0 && display.height > 0 && source.width > 0 && source.height > 0) {
    // The display-only adjustments work on a copy; the held picture stays as it is.
    std::shared_ptr<const Dib> shown = picture;
    // Brightness, contrast and gamma are applied in that order. A gamma of 100 leaves it alone,
    // and one of 0 or below is not applied.
    if (contrast != 0 || gamma != 100 || brightness != 0) {
      auto copy = std::make_shared<Dib>(picture->Clone());
      if (brightness) ChangeBrightness(*copy, brightness);
      if (contrast) ChangeContrast(*copy, contrast);
      if (gamma != 100 && gamma > 0) ApplyGamma(*copy, gamma);
      shown = copy;
    }
    // SaveDC and RestoreDC undo the clip, so the frame and band below are not limited by it.
    int saved = SaveDC(dc);
    // The clip is widened outward to whole pixels; e.g. left 10.4 and width 5.2 clip from 10 to
    // 16.
    IntersectClipRect(dc, int(std::floor(clip.left)), int(std::floor(clip.top)), int(std::ceil(clip.left + clip.width)),
                      int(std::ceil(clip.top + clip.height)));
    // A shrunk picture shows the average of the pixels each screen pixel covers, so its
    // colours stay true; an enlarged one shows each pixel as a crisp block.
    shown->Draw(dc, int(std::lround(display.left)), int(std::lround(display.top)), int(std::lround(display.width)),
                int(std::lround(display.height)), int(source.left), int(source.top), int(source.width),
                int(source.height));
    RestoreDC(dc, saved);
  }
  // The frame is drawn as nested one-pixel rectangles, working inward from the client edge; e.g.
  // 2.6 rounds to 3 rings.
  int width = int(std::lround(frameWidth));
  if (width > 0) {
    HBRUSH frameBrush = CreateSolidBrush(frame);
    for (int i = 0; i < width; ++i) {
      RECT r{i, i, cw - i, ch - i};
      FrameRect(dc, &r, frameBrush);
    }
    DeleteObject(frameBrush);
  }
  // The band is drawn last so it lies over both the picture and the frame.
  DrawBand(dc);
}

void ImagingControl::DrawBand(HDC dc) const {
  FRect r;
  {
    std::lock_guard<std::mutex> guard(lock_);
    if (!regionEnabled_) return;
    r = region_;
  }
  // A band dragged up or left has a negative size; it is drawn normalised.
  float l = r.width < 0 ? r.left + r.width : r.left, t = r.height < 0 ? r.top + r.height : r.top;
  // e.g. left 50 with width -20 gives a band from 30 to 50.
  RECT band{int(l), int(t), int(l + std::fabs(r.width)), int(t + std::fabs(r.height))};
  // A band of zero width or height draws nothing.
  if (band.right > band.left && band.bottom > band.top) DrawFocusRect(dc, &band);
}

void ImagingControl::Mouse(UINT message, WPARAM wParam, LPARAM lParam) {
  // Coordinates are signed 16-bit values, so a captured pointer left of or above the window gives
  // negative numbers.
  const LONG x = LONG(SHORT(LOWORD(lParam))), y = LONG(SHORT(HIWORD(lParam)));
  // Shift is bit 1 and Control bit 2. Button 1 is left and 2 right, and a move combines the held
  // buttons, so both held gives 3.
  const short shift = short(((wParam & MK_SHIFT) ? 1 : 0) | ((wParam & MK_CONTROL) ? 2 : 0));
  short button = 0;
  if (message == WM_LBUTTONDOWN || message == WM_LBUTTONUP || message == WM_LBUTTONDBLCLK) button = 1;
  if (message == WM_RBUTTONDOWN || message == WM_RBUTTONUP || message == WM_RBUTTONDBLCLK) button = 2;
  if (message == WM_MOUSEMOVE) button = short(((wParam & MK_LBUTTON) ? 1 : 0) | ((wParam & MK_RBUTTON) ? 2 : 0));
  // Event arguments in the order button, shift, x, y.
  VARIANT args[4];
  for (VARIANT& v : args) VariantInit(&v);
  args[0].vt = VT_I2, args[0].iVal = button;
  args[1].vt = VT_I2, args[1].iVal = shift;
  args[2].vt = VT_I4, args[2].lVal = x;
  args[3].vt = VT_I4, args[3].lVal = y;

  bool bandEnded = false, bandMoved = false, panned = false;
  {
    std::lock_guard<std::mutex> guard(lock_);
    const bool leftHeld = message == WM_LBUTTONUP || (message == WM_MOUSEMOVE && (wParam & MK_LBUTTON));
    // While a pan is in progress, moves and the left release go to the pan alone, and band
    // tracking is left as it is.
    if (panning_ && (message == WM_MOUSEMOVE || message == WM_LBUTTONUP)) {
      // A picture placed anew meanwhile (another size) is dragged on from where it is now.
      const FRect& now = view_.Display();
      if (now.width != panFrom_.width || now.height != panFrom_.height) {
        panFrom_ = now;
        panPress_ = POINT{x, y};
      }
      // Each move is measured from the press and applied to the placement at the press, so moves
      // replace each other rather than adding up.
      if (leftHeld) panned = view_.Pan(panFrom_, float(x - panPress_.x), float(y - panPress_.y));
      // A move with the left button no longer down also ends the pan.
      if (message == WM_LBUTTONUP || !leftHeld) panning_ = false;
    } else if (message == WM_LBUTTONDOWN && panEnabled_) {
      panning_ = true;
      panPress_ = POINT{x, y};
      panFrom_ = view_.Display();
    } else if (message == WM_LBUTTONDOWN && regionEnabled_ && mouseTracksRegion_) {
      tracking_ = true;
      // The band starts at the press with zero size, and its size follows the pointer's offset,
      // which may be negative.
      region_ = {float(x), float(y), 0, 0};
      bandMoved = true;
    } else if (tracking_ && message == WM_MOUSEMOVE) {
      region_.width = float(x) - region_.left;
      region_.height = float(y) - region_.top;
      bandMoved = true;
    } else if (tracking_ && message == WM_LBUTTONUP) {
      region_.width = float(x) - region_.left;
      region_.height = float(y) - region_.top;
      tracking_ = false;
      bandEnded = true;
    }
  }
  // Capture keeps moves and the release coming while the pointer is outside the window during a
  // drag.
  if (message == WM_LBUTTONDOWN || message == WM_RBUTTONDOWN) SetCapture(Window());
  if ((message == WM_LBUTTONUP || message == WM_RBUTTONUP) && GetCapture() == Window()) ReleaseCapture();
  // A band change is repainted whatever the automatic-repaint setting.
  if (bandMoved || bandEnded) InvalidateRect(Window(), nullptr, FALSE);
  // The moved picture is shown before the host hears the pointer over it.
  if (panned) Repaint(true);

  switch (message) {
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN: FireEvent(DISPID_MOUSEDOWN, args, 4); break;
    case WM_MOUSEMOVE: FireEvent(DISPID_MOUSEMOVE, args, 4); break;
    case WM_LBUTTONUP:
    case WM_RBUTTONUP: FireEvent(DISPID_MOUSEUP, args, 4); break;
    case WM_LBUTTONDBLCLK:
    // A double click fires with no arguments.
    case WM_RBUTTONDBLCLK: FireEvent(DISPID_DBLCLICK); break;
    default: break;
  }
  // Fired after MouseUp, so the host sees the release before the finished region.
  if (bandEnded) FireEvent(kEventRegionDone);
}

}  // namespace plat::imaging

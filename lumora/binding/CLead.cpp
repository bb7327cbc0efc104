/*
 * Wraps one hosted ActiveX imaging control so the program can call plain C++ members instead of
 * IDispatch. Each image member makes at most one dispatch call through CWnd's GetProperty,
 * SetProperty or InvokeHelper, with a fixed dispatch ID and the variant types of its arguments and
 * result. Nothing is cached or checked here: the control alone holds the picture and its settings.
 * The control must first be created with CreateControl or Create, because every call goes through
 * its control site. Failures raised by the control reach callers as exceptions from MFC's dispatch
 * helpers, not as return codes.
 */
#include "binding/CLead.h"

// Lets MFC build a CLead from its CRuntimeClass; it pairs with DECLARE_DYNCREATE in the class
// declaration.
IMPLEMENT_DYNCREATE(CLead, CWnd)

CLSID const& CLead::GetClsid() {
  // A function-local static, built once on first use, so every caller gets a reference to the same
  // object; CreateControl hands it to COM to find the registered control.
  static const CLSID clsid = {0x00110000, 0xB1BA, 0x11CE, {0xAB, 0xC6, 0xF5, 0xB2, 0xE7, 0x9D, 0x9E, 0x3F}};
  return clsid;
}

// When pPersist is given, MFC loads the control's initial properties from that file (read as a
// storage when bStorage is TRUE) instead of the control's defaults; answers FALSE when the control
// cannot be instantiated.
BOOL CLead::CreateControl(LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID,
                          CFile* pPersist, BOOL bStorage) {
  return CWnd::CreateControl(GetClsid(), lpszWindowName, dwStyle, rect, pParentWnd, nID, pPersist, bStorage);
}

// Code that creates windows the generic way gets the hosted control. The class name and creation
// context are ignored, and no persisted state is loaded, since CreateControl's defaults (null
// file, FALSE) apply.
BOOL CLead::Create(LPCSTR, LPCSTR lpszWindowName, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID,
                   CCreateContext*) {
  return CreateControl(lpszWindowName, dwStyle, rect, pParentWnd, nID);
}

LONG CLead::GetBitmap() {
  // A control whose window has gone holds no picture: 0, the empty handle, rather than a
  // call to nothing that would throw at a caller that outlived it.
  if (!::IsWindow(m_hWnd)) return 0;
  LONG result;
  // ID 1 is both read here and written by SetBitmap, so a handle stored there reads back through
  // the same property as a 32-bit VT_I4 value.
  GetProperty(1, VT_I4, &result);
  return result;
}

void CLead::SetBitmap(LONG newValue) {
  SetProperty(1, VT_I4, newValue);
}

void CLead::SetValue146(LONG newValue) {
  SetProperty(146, VT_I4, newValue);
}

void CLead::SetFlag272(BOOL newValue) {
  // MFC sends a BOOL given under VT_BOOL as a VARIANT_BOOL, so any nonzero newValue reaches the
  // control as true.
  SetProperty(272, VT_BOOL, newValue);
}

short CLead::CreateImage(float width, float height, short bits) {
  short result = 0;
  // The VTS string is the only type information for the variadic arguments, read in order: two
  // floats, then a short. It must match the arguments exactly, or MFC reads the wrong bytes. The
  // cast is there because the VTS macros are char string literals and InvokeHelper takes const
  // BYTE*.
  InvokeHelper(314, DISPATCH_METHOD, VT_I2, &result, reinterpret_cast<const BYTE*>(VTS_R4 VTS_R4 VTS_I2), width, height, bits);
  return result;
}

float CLead::GetImageWidth() {
  float result;
  // Read as VT_R4, so the dimension arrives as a float; callers that need whole pixels must round
  // it themselves.
  GetProperty(10, VT_R4, &result);
  return result;
}

float CLead::GetImageHeight() {
  float result;
  GetProperty(11, VT_R4, &result);
  return result;
}

short CLead::GetBitsPerPixel() {
  short result;
  GetProperty(12, VT_I2, &result);
  return result;
}

void CLead::SetAutoSize(BOOL newValue) {
  // AutoSize, Appearance, BorderStyle and BackColor use negative dispatch IDs, which OLE reserves
  // for standard properties; they still go through the same SetProperty path as the control's own
  // IDs.
  SetProperty(-500, VT_BOOL, newValue);
}

void CLead::SetAppearance(short newValue) {
  SetProperty(-520, VT_I2, newValue);
}

void CLead::SetBorderStyle(short newValue) {
  SetProperty(-504, VT_I2, newValue);
}

LONG CLead::GetBackColor() {
  LONG result;
  // One ID, -501, serves both get and put, so a color written by SetBackColor reads back here
  // unchanged in width (VT_I4).
  GetProperty(-501, VT_I4, &result);
  return result;
}

void CLead::SetBackColor(LONG newValue) {
  SetProperty(-501, VT_I4, newValue);
}

void CLead::SetAutoRepaint(BOOL newValue) {
  SetProperty(2, VT_BOOL, newValue);
}

short CLead::ForceRepaint() {
  short result = 0;
  // VTS_NONE is an empty descriptor: no arguments are passed, and only the short status comes
  // back.
  InvokeHelper(297, DISPATCH_METHOD, VT_I2, &result, reinterpret_cast<const BYTE*>(VTS_NONE));
  return result;
}

void CLead::SetFlag5(BOOL newValue) {
  SetProperty(5, VT_BOOL, newValue);
}

void CLead::SetMode6(short newValue) {
  SetProperty(6, VT_I2, newValue);
}

void CLead::SetMode19(short newValue) {
  SetProperty(19, VT_I2, newValue);
}

void CLead::SetFlag20(BOOL newValue) {
  SetProperty(20, VT_BOOL, newValue);
}

void CLead::SetFlag57(BOOL newValue) {
  SetProperty(57, VT_BOOL, newValue);
}

void CLead::SetFlag160(BOOL newValue) {
  SetProperty(160, VT_BOOL, newValue);
}

void CLead::SetFlag237(BOOL newValue) {
  SetProperty(237, VT_BOOL, newValue);
}

void CLead::SetFlag275(BOOL newValue) {
  SetProperty(275, VT_BOOL, newValue);
}

float CLead::GetDisplayTop() {
  float result;
  // Top is ID 22 and Left is ID 21, so these getters do not follow ID order; check the ID, not the
  // position, when adding neighbours.
  GetProperty(22, VT_R4, &result);
  return result;
}

float CLead::GetDisplayLeft() {
  float result;
  GetProperty(21, VT_R4, &result);
  return result;
}

float CLead::GetDisplayWidth() {
  float result;
  GetProperty(23, VT_R4, &result);
  return result;
}

float CLead::GetDisplayHeight() {
  float result;
  GetProperty(24, VT_R4, &result);
  return result;
}

float CLead::GetValue25() {
  float result;
  GetProperty(25, VT_R4, &result);
  return result;
}

// IDs 25 to 28 are read-write pairs sharing one ID each, while 29 to 32, 60, 61, 136 and 137 are
// only read.
void CLead::SetValue25(float newValue) {
  SetProperty(25, VT_R4, newValue);
}

float CLead::GetValue26() {
  float result;
  GetProperty(26, VT_R4, &result);
  return result;
}

void CLead::SetValue26(float newValue) {
  SetProperty(26, VT_R4, newValue);
}

float CLead::GetValue27() {
  float result;
  GetProperty(27, VT_R4, &result);
  return result;
}

void CLead::SetValue27(float newValue) {
  SetProperty(27, VT_R4, newValue);
}

float CLead::GetValue28() {
  float result;
  GetProperty(28, VT_R4, &result);
  return result;
}

void CLead::SetValue28(float newValue) {
  SetProperty(28, VT_R4, newValue);
}

float CLead::GetValue29() {
  float result;
  GetProperty(29, VT_R4, &result);
  return result;
}

float CLead::GetValue30() {
  float result;
  GetProperty(30, VT_R4, &result);
  return result;
}

float CLead::GetValue31() {
  float result;
  GetProperty(31, VT_R4, &result);
  return result;
}

float CLead::GetValue32() {
  float result;
  GetProperty(32, VT_R4, &result);
  return result;
}

float CLead::GetValue60() {
  float result;
  GetProperty(60, VT_R4, &result);
  return result;
}

float CLead::GetValue61() {
  float result;
  GetProperty(61, VT_R4, &result);
  return result;
}

float CLead::GetValue136() {
  float result;
  GetProperty(136, VT_R4, &result);
  return result;
}

float CLead::GetValue137() {
  float result;
  GetProperty(137, VT_R4, &result);
  return result;
}

short CLead::GetPaintSizeMode() {
  short result;
  GetProperty(154, VT_I2, &result);
  return result;
}

void CLead::SetPaintSizeMode(short newValue) {
  SetProperty(154, VT_I2, newValue);
}

float CLead::GetPaintZoom() {
  float result;
  GetProperty(155, VT_R4, &result);
  return result;
}

void CLead::SetPaintZoom(float newValue) {
  SetProperty(155, VT_R4, newValue);
}

short CLead::Method335(float left, float top, float width, float height) {
  short result = 0;
  // Same four-float shape as SetDisplayRect but a different method, ID 335; the header's
  // SetDisplaySourceRect and SetRect335 both forward here.
  InvokeHelper(335, DISPATCH_METHOD, VT_I2, &result, reinterpret_cast<const BYTE*>(VTS_R4 VTS_R4 VTS_R4 VTS_R4), left, top, width, height);
  return result;
}

short CLead::SetDisplayRect(float left, float top, float width, float height) {
  short result = 0;
  // Arguments go in left, top, width, height order, matching the descriptor. For example, left 10
  // and width 100 put the right edge at 110; passing a right edge of 110 as the width would double
  // the span.
  InvokeHelper(336, DISPATCH_METHOD, VT_I2, &result, reinterpret_cast<const BYTE*>(VTS_R4 VTS_R4 VTS_R4 VTS_R4), left, top, width, height);
  return result;
}

void CLead::SetValue223(float newValue) {
  SetProperty(223, VT_R4, newValue);
}

void CLead::SetValue224(LONG newValue) {
  // This one sends a LONG (VT_I4), while SetValue223 sends a float, although their IDs are
  // adjacent.
  SetProperty(224, VT_I4, newValue);
}

void CLead::SetPaintContrast(short newValue) {
  // Contrast, gamma and brightness are the consecutive IDs 172, 173 and 174, each sent as a short.
  SetProperty(172, VT_I2, newValue);
}

void CLead::SetPaintGamma(short newValue) {
  SetProperty(173, VT_I2, newValue);
}

void CLead::SetPaintBrightness(short newValue) {
  SetProperty(174, VT_I2, newValue);
}

void CLead::SetRegionEnabled(BOOL newValue) {
  // Region edges use IDs 49 to 52, and each getter and setter pair shares one ID, so a value set
  // here reads back through the matching getter.
  SetProperty(48, VT_BOOL, newValue);
}

float CLead::GetRegionLeft() {
  float result;
  GetProperty(49, VT_R4, &result);
  return result;
}

float CLead::GetRegionTop() {
  float result;
  GetProperty(50, VT_R4, &result);
  return result;
}

float CLead::GetRegionWidth() {
  float result;
  GetProperty(51, VT_R4, &result);
  return result;
}

float CLead::GetRegionHeight() {
  float result;
  GetProperty(52, VT_R4, &result);
  return result;
}

void CLead::SetRegionLeft(float newValue) {
  SetProperty(49, VT_R4, newValue);
}

void CLead::SetRegionTop(float newValue) {
  SetProperty(50, VT_R4, newValue);
}

void CLead::SetRegionWidth(float newValue) {
  SetProperty(51, VT_R4, newValue);
}

void CLead::SetRegionHeight(float newValue) {
  SetProperty(52, VT_R4, newValue);
}

void CLead::SetRegionRect(float left, float top, float width, float height) {
  // Sets all four edges in one method call (ID 344) instead of four puts. VT_EMPTY with a null
  // result pointer tells InvokeHelper to discard any return value.
  InvokeHelper(344, DISPATCH_METHOD, VT_EMPTY, nullptr, reinterpret_cast<const BYTE*>(VTS_R4 VTS_R4 VTS_R4 VTS_R4), left, top, width, height);
}

short CLead::Method282(short newValue) {
  short result = 0;
  InvokeHelper(282, DISPATCH_METHOD, VT_I2, &result, reinterpret_cast<const BYTE*>(VTS_I2), newValue);
  return result;
}

short CLead::Method283(short newValue) {
  short result = 0;
  InvokeHelper(283, DISPATCH_METHOD, VT_I2, &result, reinterpret_cast<const BYTE*>(VTS_I2), newValue);
  return result;
}

short CLead::ChangeContrast(short newValue) {
  short result = 0;
  // The image-processing methods from here to MergeColorPlanes share one shape: a fixed method ID,
  // the arguments listed in the VTS string, and a short status handed back without inspection.
  InvokeHelper(284, DISPATCH_METHOD, VT_I2, &result, reinterpret_cast<const BYTE*>(VTS_I2), newValue);
  return result;
}

short CLead::FlipVertical() {
  short result = 0;
  InvokeHelper(286, DISPATCH_METHOD, VT_I2, &result, reinterpret_cast<const BYTE*>(VTS_NONE));
  return result;
}

short CLead::Grayscale(short newValue) {
  short result = 0;
  InvokeHelper(287, DISPATCH_METHOD, VT_I2, &result, reinterpret_cast<const BYTE*>(VTS_I2), newValue);
  return result;
}

short CLead::ChangeHue(short newValue) {
  short result = 0;
  InvokeHelper(289, DISPATCH_METHOD, VT_I2, &result, reinterpret_cast<const BYTE*>(VTS_I2), newValue);
  return result;
}

short CLead::ChangeBrightness(short newValue) {
  short result = 0;
  InvokeHelper(290, DISPATCH_METHOD, VT_I2, &result, reinterpret_cast<const BYTE*>(VTS_I2), newValue);
  return result;
}

short CLead::Negative() {
  short result = 0;
  InvokeHelper(291, DISPATCH_METHOD, VT_I2, &result, reinterpret_cast<const BYTE*>(VTS_NONE));
  return result;
}

short CLead::Sharpen(short newValue) {
  short result = 0;
  InvokeHelper(294, DISPATCH_METHOD, VT_I2, &result, reinterpret_cast<const BYTE*>(VTS_I2), newValue);
  return result;
}

short CLead::ChangeSaturation(short newValue) {
  short result = 0;
  InvokeHelper(295, DISPATCH_METHOD, VT_I2, &result, reinterpret_cast<const BYTE*>(VTS_I2), newValue);
  return result;
}

short CLead::FlipHorizontal() {
  short result = 0;
  InvokeHelper(296, DISPATCH_METHOD, VT_I2, &result, reinterpret_cast<const BYTE*>(VTS_NONE));
  return result;
}

short CLead::Rotate(LONG angle, short flags, LONG fill) {
  short result = 0;
  // angle and fill travel as 32-bit LONGs and flags as a short, in exactly the VTS_I4 VTS_I2
  // VTS_I4 order.
  InvokeHelper(305, DISPATCH_METHOD, VT_I2, &result, reinterpret_cast<const BYTE*>(VTS_I4 VTS_I2 VTS_I4), angle, flags, fill);
  return result;
}

short CLead::ApplyGamma(short newValue) {
  short result = 0;
  InvokeHelper(312, DISPATCH_METHOD, VT_I2, &result, reinterpret_cast<const BYTE*>(VTS_I2), newValue);
  return result;
}

short CLead::ResizeImage(float width, float height, short filter) {
  short result = 0;
  InvokeHelper(319, DISPATCH_METHOD, VT_I2, &result, reinterpret_cast<const BYTE*>(VTS_R4 VTS_R4 VTS_I2), width, height, filter);
  return result;
}

short CLead::CropImage(float left, float top, float width, float height) {
  short result = 0;
  InvokeHelper(339, DISPATCH_METHOD, VT_I2, &result, reinterpret_cast<const BYTE*>(VTS_R4 VTS_R4 VTS_R4 VTS_R4), left, top, width, height);
  return result;
}

short CLead::Method315(LONG dc, float left, float top, float width, float height) {
  short result = 0;
  // dc is a device-context handle carried in a LONG ahead of the four floats; the header's
  // RenderToDC forwards here.
  InvokeHelper(315, DISPATCH_METHOD, VT_I2, &result, reinterpret_cast<const BYTE*>(VTS_I4 VTS_R4 VTS_R4 VTS_R4 VTS_R4), dc, left, top, width, height);
  return result;
}

short CLead::SplitColorPlanes(LONG newValue) {
  short result = 0;
  InvokeHelper(331, DISPATCH_METHOD, VT_I2, &result, reinterpret_cast<const BYTE*>(VTS_I4), newValue);
  return result;
}

short CLead::MergeColorPlanes(LONG newValue) {
  short result = 0;
  InvokeHelper(332, DISPATCH_METHOD, VT_I2, &result, reinterpret_cast<const BYTE*>(VTS_I4), newValue);
  return result;
}

LONG CLead::GetImageSlot(short slot) {
  LONG result = 0;
  // An indexed property: ID 482 names a set of handles, and slot, the one argument to
  // DISPATCH_PROPERTYGET, picks the element.
  InvokeHelper(482, DISPATCH_PROPERTYGET, VT_I4, &result, reinterpret_cast<const BYTE*>(VTS_I2), slot);
  return result;
}

void CLead::SetImageSlot(short slot, LONG handle) {
  // The put form of the same indexed property. MFC treats the last argument as the new value, so
  // slot must come first and handle last.
  InvokeHelper(482, DISPATCH_PROPERTYPUT, VT_EMPTY, nullptr, reinterpret_cast<const BYTE*>(VTS_I2 VTS_I4), slot, handle);
}

void CLead::SetLutEntry(short index, short value) {
  // A put-only indexed property, with no getter here: index picks the table entry and value is
  // stored there. ApplyLookupTable (ID 327) is a separate method call.
  InvokeHelper(479, DISPATCH_PROPERTYPUT, VT_EMPTY, nullptr, reinterpret_cast<const BYTE*>(VTS_I2 VTS_I2), index, value);
}

short CLead::ApplyLookupTable(short newValue) {
  short result = 0;
  InvokeHelper(327, DISPATCH_METHOD, VT_I2, &result, reinterpret_cast<const BYTE*>(VTS_I2), newValue);
  return result;
}

LONG CLead::GetImageDC() {
  LONG result = 0;
  // The DC handle comes back as a VT_I4 value; ReleaseImageDC is a separate method, ID 317.
  InvokeHelper(316, DISPATCH_METHOD, VT_I4, &result, reinterpret_cast<const BYTE*>(VTS_NONE));
  return result;
}

short CLead::ReleaseImageDC() {
  short result = 0;
  InvokeHelper(317, DISPATCH_METHOD, VT_I2, &result, reinterpret_cast<const BYTE*>(VTS_NONE));
  return result;
}

LONG CLead::GetPixel(float x, float y) {
  LONG result = 0;
  // An indexed get with two float coordinates; the pixel value comes back as a 32-bit LONG.
  InvokeHelper(491, DISPATCH_PROPERTYGET, VT_I4, &result, reinterpret_cast<const BYTE*>(VTS_R4 VTS_R4), x, y);
  return result;
}

LONG CLead::GetDrawDC() {
  LONG result = 0;
  InvokeHelper(345, DISPATCH_METHOD, VT_I4, &result, reinterpret_cast<const BYTE*>(VTS_NONE));
  return result;
}

short CLead::ReleaseDrawDC() {
  short result = 0;
  InvokeHelper(346, DISPATCH_METHOD, VT_I2, &result, reinterpret_cast<const BYTE*>(VTS_NONE));
  return result;
}

short CLead::ReadFileInfo(LPCTSTR path, short page) {
  short result = 0;
  // Under VTS_BSTR, MFC turns path into a BSTR for the call and frees it afterwards, so path only
  // has to live for the call itself.
  InvokeHelper(341, DISPATCH_METHOD, VT_I2, &result, reinterpret_cast<const BYTE*>(VTS_BSTR VTS_I2), path, page);
  return result;
}

float CLead::GetFileWidth() {
  float result;
  GetProperty(40, VT_R4, &result);
  return result;
}

float CLead::GetFileHeight() {
  float result;
  GetProperty(41, VT_R4, &result);
  return result;
}

short CLead::GetFileBitsPerPixel() {
  short result;
  // The header's GetFileFormat returns this same value, ID 43.
  GetProperty(43, VT_I2, &result);
  return result;
}

LONG CLead::GetFileValue44() {
  LONG result;
  GetProperty(44, VT_I4, &result);
  return result;
}

LONG CLead::GetFileValue45() {
  LONG result;
  GetProperty(45, VT_I4, &result);
  return result;
}

short CLead::LoadFile(LPCTSTR path, short bits, short page, short count) {
  short result = 0;
  InvokeHelper(322, DISPATCH_METHOD, VT_I2, &result, reinterpret_cast<const BYTE*>(VTS_BSTR VTS_I2 VTS_I2 VTS_I2), path, bits, page, count);
  return result;
}

short CLead::SaveFile(LPCTSTR path, short format, short bits, short quality, short options) {
  short result = 0;
  InvokeHelper(301, DISPATCH_METHOD, VT_I2, &result, reinterpret_cast<const BYTE*>(VTS_BSTR VTS_I2 VTS_I2 VTS_I2 VTS_I2), path, format, bits, quality, options);
  return result;
}

short CLead::SaveToMemory(LONG* memory, short format, short bits, short quality, LONG* size) {
  short result = 0;
  // VTS_PI4 passes memory and size by reference: the control writes back through both pointers, so
  // each must point at a LONG that outlives the call.
  InvokeHelper(368, DISPATCH_METHOD, VT_I2, &result, reinterpret_cast<const BYTE*>(VTS_PI4 VTS_I2 VTS_I2 VTS_I2 VTS_PI4), memory, format, bits, quality, size);
  return result;
}

short CLead::GetSavedFileId(LONG* volume, LONG* indexHigh, LONG* indexLow, LONG* sizeHigh, LONG* sizeLow) {
  short result = 0;
  // All five outputs are by-reference LONGs, and the control writes through each one, so every
  // pointer must address a writable LONG.
  InvokeHelper(900, DISPATCH_METHOD, VT_I2, &result, reinterpret_cast<const BYTE*>(VTS_PI4 VTS_PI4 VTS_PI4 VTS_PI4 VTS_PI4), volume, indexHigh, indexLow, sizeHigh, sizeLow);
  return result;
}

VARIANT CLead::ReadFileField(LPCTSTR path, short page, short field) {
  VARIANT result;
  // VariantInit leaves result VT_EMPTY before InvokeHelper fills it. The caller owns the returned
  // VARIANT and must VariantClear it, since it may hold an allocated value such as a BSTR.
  VariantInit(&result);
  InvokeHelper(425, DISPATCH_METHOD, VT_VARIANT, &result, reinterpret_cast<const BYTE*>(VTS_BSTR VTS_I2 VTS_I2), path, page, field);
  return result;
}

void CLead::SetFileField(short field, const VARIANT& value) {
  // VTS_VARIANT takes a pointer, hence &value; as with every put, the field index comes first and
  // the value last.
  InvokeHelper(490, DISPATCH_PROPERTYPUT, VT_EMPTY, nullptr, reinterpret_cast<const BYTE*>(VTS_I2 VTS_VARIANT), field, &value);
}

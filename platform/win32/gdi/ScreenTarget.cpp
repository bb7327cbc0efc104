/*
 * Exposes the screen's pixels as a 32-bit drawing surface and opens device contexts on it. The
 * constructor locks the screen once to read the first row's address and the size. Lock and Unlock
 * keep a nesting count, and a Screen access stays held while the count is above zero. Changed
 * marks a dirty rectangle through that held access, or through a short-lived lock when none is
 * held. CreateDCA sends "DISPLAY" to this target and any other device to a printer context.
 */
#include "gdi/ScreenTarget.h"
#include "print/PrinterTarget.h"

#include <cstring>
#include <strings.h>

#include "display/Screen.h"
#include "WinPrintDlg.h"
#include "gdi/ApiSupport.h"

namespace plat::gdi {

struct ScreenTarget::Held {
  display::Screen::Access access;
};

ScreenTarget::ScreenTarget() {
  auto access = display::Screen::Get().Lock();
  surface_.bits = reinterpret_cast<uint8_t*>(access.Row(0));
  surface_.width = access.Width();
  surface_.height = access.Height();
  surface_.bpp = 32;
  // The stride assumes 4 bytes per pixel with no row padding, so a width of 1024 gives 4096.
  surface_.stride = static_cast<ptrdiff_t>(surface_.width) * 4;
}

ScreenTarget::~ScreenTarget() = default;

void ScreenTarget::Lock() {
  // Only the outermost Lock takes the screen access; nested calls only raise the count.
  if (depth_++ == 0) held_ = std::make_unique<Held>(Held{display::Screen::Get().Lock()});
}

void ScreenTarget::Unlock() {
  // Unlock at depth zero does nothing, so extra calls cannot drive the count negative.
  if (depth_ > 0 && --depth_ == 0) held_.reset();
}

void ScreenTarget::Changed(const RECT& r) {
  if (held_)
    held_->access.MarkDirty(r);
  else
    display::Screen::Get().Lock().MarkDirty(r);
}

HDC CreateDesktopDc() { return CreateDcOn(std::make_shared<ScreenTarget>()); }

SIZE ScreenSize() {
  auto& screen = display::Screen::Get();
  return {screen.Width(), screen.Height()};
}

}  // namespace plat::gdi

using namespace plat::gdi;

HDC CreateDCA(LPCSTR driver, LPCSTR device, LPCSTR, const void* initData) {
  auto is = [](LPCSTR s) { return s && strcasecmp(s, "DISPLAY") == 0; };
  // "DISPLAY" is matched case-insensitively. The device name is checked only when there is no
  // driver name.
  if (is(driver) || (!driver && is(device))) return CreateDesktopDc();
  // A printer's DEVMODE carries the copies, paper and orientation the print dialogs chose.
  return plat::print::CreatePrinterDc(device, static_cast<const DEVMODEA*>(initData));
}

// GetDC and ReleaseDC belong to the window manager (user/WindowDc.cpp).

// The still pane under the menus: a menu dropped from the menu bar covers the top of the
// pane, and closing it has the pane paint that part again. The zoom text in the pane's
// corner, drawn over the picture with a dark shadow, looks the same after every close.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "ControlPanelRig.h"
#include "binding/CLead.h"
#include "display/Screen.h"
#include "user/Driver.h"

namespace {

namespace driver = plat::user::driver;

constexpr const char* kIni = "C:\\Frame\\menus.ini";
constexpr int kImageMenu = 1;

class StillPaneUnderMenus : public ControlPanelRig {
 protected:
  // The Image menu opened by a click on its title, then closed with Esc; `dropped` is
  // where it showed on the screen.
  bool OpenAndCloseImageMenu(RECT* dropped) const {
    RECT title{};
    if (!::GetMenuItemRect(frame->m_hWnd, ::GetMenu(frame->m_hWnd), kImageMenu, &title)) return false;
    // Not so soon after the last click that the two make a double click.
    std::this_thread::sleep_for(std::chrono::milliseconds(::GetDoubleClickTime() + 50));
    driver::Click((title.left + title.right) / 2, (title.top + title.bottom) / 2);
    HWND menu = nullptr;
    if (!Until([&] { return (menu = ::FindWindowA("#32768", nullptr)) != nullptr && ::IsWindowVisible(menu); }))
      return false;
    ::GetWindowRect(menu, dropped);
    driver::PressKey(VK_ESCAPE);
    driver::PressKey(VK_ESCAPE);
    return Until([] { return ::FindWindowA("#32768", nullptr) == nullptr; });
  }
  // The pane's paints done: checked between messages on the window's thread, so never
  // in the middle of a paint.
  static bool Painted(HWND pane) {
    return PumpUntil([&] { return !::GetUpdateRect(pane, nullptr, FALSE); });
  }
  // The screen's pixels of the top right corner of the pane, where the zoom text lies.
  static std::vector<plat::display::Pixel> Corner(HWND pane) {
    RECT client{};
    ::GetClientRect(pane, &client);
    POINT corner{client.right - 260, 0};
    ::ClientToScreen(pane, &corner);
    RECT r{corner.x, corner.y, corner.x + 260, corner.y + 60}, got{};
    return plat::display::Screen::Get().Copy(r, &got);
  }
};

TEST_F(StillPaneUnderMenus, TheZoomTextLooksTheSameAfterEachMenuClosedOverThePane) {
  // The installed fonts, whose text blends its edges into what lies below, as the user sees it.
  Set("FONT", "");
  // Live view in the small right pane; the still picture in the large left one, under the menus.
  WritePrivateProfileStringA("USER", "LiveWindowLeft", "0", kIni);
  StartPanel((std::string("/i ") + kIni).c_str());
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_TRUE(SplashGone());
  CVexDisplayOutput* still = frame->LeftDisplay();
  ASSERT_EQ(still->GetDisplayMode(), CVexDisplayOutput::kStill);
  HWND pane = still->GetImagingControl()->m_hWnd;

  ASSERT_TRUE(AsUser([&] {
    RECT button{};
    ::GetWindowRect(::GetDlgItem(panel->m_hWnd, 1038), &button);
    driver::Click((button.left + button.right) / 2, (button.top + button.bottom) / 2);
    return true;
  }));
  ASSERT_TRUE(PumpUntil([&] { return doc->GetImageState() == 1 && !panel->IsCaptureRunning() && !frame->IsCapturing(); }, 60));
  ASSERT_TRUE(Painted(pane));
  const auto shown = Corner(pane);
  ASSERT_FALSE(shown.empty());
  EXPECT_GT(std::count(shown.begin(), shown.end(), plat::display::Pixel(0xFFFFFF)), 20) << "the zoom text is there";

  RECT corner{}, paneRect{};
  ::GetWindowRect(pane, &paneRect);
  corner = RECT{paneRect.right - 260, paneRect.top, paneRect.right, paneRect.top + 60};
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    RECT dropped{}, over{};
    ASSERT_TRUE(AsUser([&] { return OpenAndCloseImageMenu(&dropped); }));
    // It lay over part of the pane, not over the text.
    ASSERT_TRUE(::IntersectRect(&over, &dropped, &paneRect));
    ASSERT_FALSE(::IntersectRect(&over, &dropped, &corner));
    ASSERT_TRUE(Painted(pane));
    const auto now = Corner(pane);
    ASSERT_EQ(now.size(), shown.size());
    size_t differ = 0;
    for (size_t p = 0; p < now.size(); ++p) differ += now[p] != shown[p];
    EXPECT_EQ(differ, 0u) << "pixels of the zoom text's corner changed by the closed menu";
  }
}

}  // namespace

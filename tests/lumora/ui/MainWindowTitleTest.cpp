// The main window's title names what is in force as soon as the user's act is done, without
// waiting for the next picture: the setting file named at start or loaded from the File
// menu, the picture opened, the name a picture was saved under, a new still. The menus
// and the file dialogs are worked by the keys and the mouse, entering where the screen's
// input enters.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <string>

#include "ControlPanelRig.h"
#include "DrivePath.h"
#include "user/Driver.h"

namespace {

namespace driver = plat::user::driver;
namespace responder = plat::user::responder;

constexpr int kNameField = 1152;  // the file dialogs' name field
constexpr int kCaptureButton = 1038;

// A 2 x 2 picture as a 24-bit BMP file.
void WriteSmallBmp(const char* windowsPath) {
  const unsigned char file[] = {'B', 'M', 70, 0, 0, 0, 0, 0, 0, 0, 54, 0, 0, 0,  // file header
                                40, 0, 0, 0, 2, 0, 0, 0, 2, 0, 0, 0, 1, 0, 24, 0, 0, 0, 0, 0, 16, 0, 0, 0,
                                0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,  // info header
                                0, 0, 255, 0, 255, 0, 0, 0, 255, 0, 0, 0, 255, 255, 255, 0, 0, 0};  // rows
  std::ofstream(plat::path::ToNative(windowsPath).value_or(""), std::ios::binary)
      .write(reinterpret_cast<const char*>(file), sizeof file);
}

class MainWindowTitle : public ControlPanelRig {
 protected:
  void StartWith(const char* commandLine) {
    StartPanel(commandLine);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(SplashGone());
  }
  std::string Title() const {
    char text[512] = {};
    ::GetWindowTextA(frame->m_hWnd, text, sizeof text);
    return text;
  }
  // The next file dialog gets `name` typed into its emptied name field and Return.
  static void TypeIntoNextFileDialog(const std::string& name) {
    responder::Push([name](const responder::Shown& shown) {
      RECT field{};
      ::GetWindowRect(::GetDlgItem(shown.hwnd, kNameField), &field);
      driver::Click((field.left + field.right) / 2, (field.top + field.bottom) / 2);
      driver::PressKey(VK_END);
      driver::PressKey(VK_HOME, driver::kShift);
      driver::TypeText(name);
      driver::PressKey(VK_RETURN);
      return 0;
    });
  }
  // File > `keys` (the items' letters), with `name` typed into the file dialog it opens;
  // done when the window takes input again.
  bool FileCommand(const std::string& keys, const std::string& name) {
    TypeIntoNextFileDialog(name);
    driver::PressKey('F', driver::kAlt);
    driver::TypeText(keys);
    return PumpUntil([&] { return !responder::HasScript() && frame->IsWindowEnabled() && !frame->IsBusy(); });
  }
  bool CaptureButton() {
    CRect r;
    ::GetWindowRect(::GetDlgItem(panel->m_hWnd, kCaptureButton), &r);
    driver::Click(r.CenterPoint().x, r.CenterPoint().y);
    return PumpUntil([&] { return doc->GetImageState() == 1 && !frame->IsCapturing() && frame->IsWindowEnabled(); });
  }
};

TEST_F(MainWindowTitle, EachActTheTitleNamesShowsInItAtOnce) {
  ::CreateDirectoryA("C:\\Frame\\Sets", nullptr);
  for (const char* name : {"C:\\Frame\\Sets\\lab.vex", "C:\\Frame\\Sets\\other.vex"})
    std::ofstream(plat::path::ToNative(name).value_or("")) << "[USER]\nAutoSave=0\nFileFormat=3\nFineMode=0\n";
  WriteSmallBmp("C:\\Frame\\pic.bmp");
  ::DeleteFileA("C:\\Frame\\copy.bmp");
  ASSERT_NO_FATAL_FAILURE(StartWith("/i C:\\Frame\\frame.ini /c C:\\Frame\\Sets\\lab"));

  const struct {
    const char* name;
    std::function<bool()> act;
    const char* title;
  } acts[] = {
      {"started with /c", [] { return true; }, "Valdane Lumora       /lab.vex"},
      {"File > Setting > Load", [&] { return FileCommand("gl", "C:\\Frame\\Sets\\other.vex"); },
       "Valdane Lumora       /other.vex"},
      // Saving the settings under another name keeps the file in force.
      {"File > Setting > Save", [&] { return FileCommand("gs", "C:\\Frame\\Sets\\third.vex"); },
       "Valdane Lumora       /other.vex"},
      {"File > Open", [&] { return FileCommand("o", "C:\\Frame\\pic.bmp"); },
       "Valdane Lumora   * [C:\\Frame\\pic.bmp]   2x  2      /other.vex"},
      {"File > Save As", [&] { return FileCommand("a", "C:\\Frame\\copy.bmp"); },
       "Valdane Lumora    [C:\\Frame\\copy.bmp]   2x  2      /other.vex"},
      {"the capture button", [&] { return CaptureButton(); },
       "Valdane Lumora  * [NO NAME] 1280x1024      /other.vex"},
  };
  for (const auto& a : acts) {
    SCOPED_TRACE(a.name);
    ASSERT_TRUE(a.act());
    EXPECT_EQ(Title(), a.title);
  }
  EXPECT_EQ(doc->GetCurrentSettingFile(), CString("C:\\Frame\\Sets\\other.vex"));
}

}  // namespace

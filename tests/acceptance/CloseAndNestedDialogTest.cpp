// The program closed by a logout's SIGTERM and by the desktop's close while a window that
// waits for an answer is open inside another window, or inside a handler that goes on with
// the windows once it has its answer: the colour and font choosers of the Scale window and
// of the annotation settings, the settings the palette's Set opens, the boxes over the Scale
// and retouch windows, the JPEG quality asked inside Save As, the print type dialog's font
// chooser and the print dialog it opens, the folder browser of the control panel and the text
// a click on the still asks for. Each time the windows end innermost first with their cancel,
// and the program ends with status 0 and its settings written, whatever was open.
#include <signal.h>

#include <filesystem>
#include <optional>
#include <string>

#include "ProgramOnX.h"

namespace acceptance {
namespace {

namespace fs = std::filesystem;

constexpr const char* kIni = "C:\\Lumora\\Lumora.ini";

enum class CloseBy { kSigterm, kDesktop };

class CloseAndNestedDialog;
struct Nested {
  const char* name;
  // Opens the window on the program started by it: its caption, none when it did not show.
  std::optional<RECT> (CloseAndNestedDialog::*open)();
};

class CloseAndNestedDialog : public ProgramOnX, public testing::WithParamInterface<std::tuple<Nested, CloseBy>> {
 public:
  // ---- the Scale window (Image > Scale), a window of its own beside the main window
  std::optional<RECT> Scale() {
    StartLive(&main_);
    if (HasFatalFailure()) return std::nullopt;
    Menu(1, "s");
    return WaitForDialog("the Scale window", main_);
  }
  std::optional<RECT> ScaleLineColour() {
    const auto scale = Scale();
    if (!scale) return std::nullopt;
    Click(DialogPoint(*scale, 277, 72));
    return WaitForDialog("the line colour chooser", scale);
  }
  // The back colour is chosen once the back is filled (the box beside it).
  std::optional<RECT> ScaleBackColour() {
    const auto scale = Scale();
    if (!scale) return std::nullopt;
    Click(DialogPoint(*scale, 351, 72));
    Click(DialogPoint(*scale, 333, 72));
    return WaitForDialog("the back colour chooser", scale);
  }
  // The details' Measurement source and Measuring Pixels with no picture shown: the box that
  // says so (OK alone).
  std::optional<RECT> ScaleBox() {
    const auto scale = Scale();
    if (!scale) return std::nullopt;
    const Picture shortWindow = Shot();
    Click(DialogPoint(*scale, 384, 70));
    const RECT below{scale->left, scale->bottom + 200, scale->left + 120, scale->bottom + 240};
    if (!WaitForScreen([&](const Picture& p) { return Changed(shortWindow, p, below) > 100; }, "the details"))
      return std::nullopt;
    Click(DialogPoint(*scale, 16, 142));
    Click(DialogPoint(*scale, 35, 160));
    return WaitForDialog("the box over the Scale window", scale);
  }

  // ---- the annotation palette (Image > Annotation) over a still: a tool and its Set
  bool PaletteOverAStill() {
    StartLive(&main_);
    Capture();
    if (HasFatalFailure()) return false;
    const Picture before = Shot();
    Menu(1, "a");
    const RECT palette = InMain(RECT{5, 130, 80, 215});
    return WaitForScreen([&](const Picture& p) { return Changed(before, p, palette) > 1000; }, "the palette");
  }
  std::optional<RECT> Settings(POINT tool, const char* what) {
    if (!PaletteOverAStill()) return std::nullopt;
    Click(InMain(tool.x, tool.y));
    Click(InMain(44, 208));  // Set
    return WaitForDialog(what, main_);
  }
  std::optional<RECT> RectangleSetting() { return Settings(kRectangleTool, "Rectangle Setting"); }
  std::optional<RECT> Chooser(const std::optional<RECT>& dialog, int dluX, int dluY, const char* what) {
    if (!dialog) return std::nullopt;
    Click(DialogPoint(*dialog, dluX, dluY));
    return WaitForDialog(what, dialog);
  }
  std::optional<RECT> RectangleSettingColour() {
    return Chooser(Settings(kRectangleTool, "Rectangle Setting"), 66, 35, "the colour chooser");
  }
  std::optional<RECT> LineSettingColour() {
    return Chooser(Settings(kLineTool, "Straight line Setting"), 66, 35, "the colour chooser");
  }
  std::optional<RECT> TextSettingColour() {
    return Chooser(Settings(kTextTool, "Text Setting"), 100, 80, "the colour chooser");
  }
  std::optional<RECT> TextSettingFont() {
    return Chooser(Settings(kTextTool, "Text Setting"), 187, 22, "the font chooser");
  }
  // The text tool and a click on the still: the dialog that asks for the words.
  std::optional<RECT> TextOnTheStill() {
    if (!PaletteOverAStill()) return std::nullopt;
    Click(InMain(kTextTool.x, kTextTool.y));
    Click(InPane(300, 400));
    return WaitForDialog("the text dialog", main_);
  }

  // ---- Image > Retouch, and Grayscale from its own Image menu (its last item but one):
  // the question over it (Yes and No)
  std::optional<RECT> RetouchQuestion() {
    StartLive(&main_);
    Capture();
    if (HasFatalFailure()) return std::nullopt;
    Menu(1, "r");
    const std::optional<RECT> retouch = WaitForDialog("the retouch dialog", main_);
    if (!retouch) return std::nullopt;
    const Picture before = Shot();
    Click(POINT{retouch->left + 22, retouch->bottom + 10});  // its menu's "Image"
    const RECT under{retouch->left + 10, retouch->bottom + 24, retouch->left + 100, retouch->bottom + 60};
    if (!WaitForScreen([&](const Picture& p) { return Changed(before, p, under) > 200; }, "the retouch menu"))
      return std::nullopt;
    Press("Up");
    Press("Up");
    Press("Return");
    return WaitForDialog("the grayscale question", retouch);
  }

  // ---- File > Save As of the still as a JPEG: the quality asked inside the file dialog
  std::optional<RECT> SaveAsJpegQuality() {
    StartLive(&main_);
    Capture();
    if (HasFatalFailure()) return std::nullopt;
    const auto saveAs = TypeSaveName("C:\\Image\\q.jpg");
    if (!saveAs) return std::nullopt;
    return WaitForDialog("the JPEG quality dialog", saveAs);
  }

  // ---- File > Layout Print of a picture ticked in the strip: the print type dialog's
  // font chooser (Set Font), and the print dialog its OK opens
  std::optional<RECT> PrintType() {
    PutPictures({"p1.jpg"}, 640, 512, "gray20", "gray80");
    StartLive(&main_);
    if (HasFatalFailure() || !TickInStrip(0)) return std::nullopt;
    Menu(0, "y");
    return WaitForDialog("the print type dialog", main_);
  }
  std::optional<RECT> PrintTypeFont() { return Chooser(PrintType(), 223, 23, "the font chooser"); }
  std::optional<RECT> PrintDialog() {
    const auto printType = PrintType();
    if (!printType) return std::nullopt;
    Press("Return");
    return WaitForDialog("the print dialog", printType);
  }

  // ---- the control panel's Save page and its "..." beside the image folder
  std::optional<RECT> FolderBrowser() {
    StartLive(&main_);
    if (HasFatalFailure()) return std::nullopt;
    return OpenSaveFolderBrowser();
  }

 protected:
  // The palette's tools, where it opens over the large pane's top-left corner.
  static constexpr POINT kTextTool{61, 80}, kLineTool{28, 113}, kRectangleTool{61, 113};

  std::optional<RECT> main_;
};

TEST_P(CloseAndNestedDialog, TheProgramEndsWithItsSettingsWritten) {
  const auto& [nested, by] = GetParam();
  fs::create_directories(DriveC() + "/Image");
  ASSERT_TRUE((this->*nested.open)()) << nested.name;
  fs::remove(Native(kIni));
  if (by == CloseBy::kSigterm)
    Signal(SIGTERM);
  else
    CloseByWindowManager();
  EXPECT_EQ(WaitForExit(120), 0);
  EXPECT_TRUE(fs::exists(Native(kIni))) << "the INI is written at the end";
  const std::string out = Output();
  EXPECT_EQ(out.find("terminate called"), std::string::npos) << out;
}

INSTANTIATE_TEST_SUITE_P(
    , CloseAndNestedDialog,
    testing::Combine(
        testing::Values(Nested{"ScaleLineColour", &CloseAndNestedDialog::ScaleLineColour},
                        Nested{"ScaleBackColour", &CloseAndNestedDialog::ScaleBackColour},
                        Nested{"ScaleBox", &CloseAndNestedDialog::ScaleBox},
                        Nested{"RectangleSetting", &CloseAndNestedDialog::RectangleSetting},
                        Nested{"RectangleSettingColour", &CloseAndNestedDialog::RectangleSettingColour},
                        Nested{"LineSettingColour", &CloseAndNestedDialog::LineSettingColour},
                        Nested{"TextSettingColour", &CloseAndNestedDialog::TextSettingColour},
                        Nested{"TextSettingFont", &CloseAndNestedDialog::TextSettingFont},
                        Nested{"TextOnTheStill", &CloseAndNestedDialog::TextOnTheStill},
                        Nested{"RetouchQuestion", &CloseAndNestedDialog::RetouchQuestion},
                        Nested{"SaveAsJpegQuality", &CloseAndNestedDialog::SaveAsJpegQuality},
                        Nested{"PrintTypeFont", &CloseAndNestedDialog::PrintTypeFont},
                        Nested{"PrintDialog", &CloseAndNestedDialog::PrintDialog},
                        Nested{"FolderBrowser", &CloseAndNestedDialog::FolderBrowser}),
        testing::Values(CloseBy::kSigterm, CloseBy::kDesktop)),
    [](const testing::TestParamInfo<std::tuple<Nested, CloseBy>>& info) {
      return std::string(std::get<0>(info.param).name) +
             (std::get<1>(info.param) == CloseBy::kSigterm ? "BySigterm" : "ByTheDesktop");
    });

}  // namespace
}  // namespace acceptance

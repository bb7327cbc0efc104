// The long-exposure seconds and the user tools on the real program, worked with the mouse
// and the keyboard: three digits typed into the seconds field, a value beyond the range
// corrected after the prompt, digits typed slowly; tools added, reordered and renamed in
// the tools dialog, and the Option menu that shows them and starts the one clicked.
// Judged by the screen, the files the tools write and the INI.
#include <filesystem>
#include <fstream>

#include "ProgramOnX.h"

namespace acceptance {
namespace panel_and_tools {
namespace {

namespace fs = std::filesystem;

// Places in the main window (its top-left 0, 0): the seconds field and the read-out.
constexpr RECT kSeconds{816, 434, 852, 453}, kReadout{660, 410, 810, 440};
// The Option menu's popup: its left end, where its items start and how tall each is (the
// two fixed items, the separator, then the tools).
constexpr int kPopupLeft = 162, kFirstItem = 45, kItem = 18, kSeparator = 8, kPopupRight = 305;
constexpr int kFirstTool = kFirstItem + 2 * kItem + kSeparator;
// The tools dialog, in dialog units from its client area.
constexpr POINT kFirstLine{100, 21}, kAdd{251, 23}, kDown{251, 71}, kTitle{177, 90}, kCommand{140, 104}, kOk{197, 153};

bool Lit(uint32_t px) { return Green(px) > 128 && Red(px) < 100 && Blue(px) < 100; }

class PanelAndTools : public ProgramOnX {
 protected:
  void StartAtTenSeconds() {
    WriteIni("[USER]\r\nLongExposureMode=1\r\nLongExposureTime=10\r\n");
    StartLive();
  }
  void StartLive() {
    Start();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(WaitForScreen([&](const Picture& p) { return Distinct(p, SmallPane()) > 200; }, "the live picture"));
  }
  // How wide the green digits of the seconds field spread: two digits of its font about
  // 13 columns, three about 21.
  int DigitsSpan(const Picture& p) const {
    const RECT field = InMain(kSeconds);
    int first = -1, last = -1;
    for (int x = field.left; x < field.right; ++x)
      if (Count(p, RECT{x, field.top, x + 1, field.bottom}, Lit) > 0) {
        if (first < 0) first = x;
        last = x;
      }
    return first < 0 ? 0 : last - first + 1;
  }
  bool ThreeDigits(const std::string& what) {
    return WaitForScreen([&](const Picture& p) { return DigitsSpan(p) >= 18; }, what);
  }
  // A click into the seconds field and everything in it selected, then `digits` typed.
  void TypeSeconds(const std::string& digits) {
    const RECT field = InMain(kSeconds);
    Click(POINT{field.right - 6, (field.top + field.bottom) / 2});
    Press("End");
    Press("shift+Home");
    Type(digits);
  }
  // Until the read-out shows something other than in `before`: the seconds applied.
  bool ReadoutChanged(const Picture& before, const std::string& what) {
    return WaitForScreen([&](const Picture& p) { return Changed(before, p, InMain(kReadout)) > 40; }, what);
  }
  void Close() {
    EXPECT_EQ(CloseByAltF4(), 0);
  }
  std::string User(const std::string& key) const { return Ini("USER", key); }

  // ---- tools

  // A tool that is a small shell script: it writes its name into C:\Tools\ran.txt.
  void WriteTool(const std::string& name) {
    fs::create_directories(Native("C:\\Tools"));
    const std::string path = Native("C:\\Tools") + "/" + name + ".sh";
    std::ofstream(path) << "#!/bin/sh\necho " << name << " >> '" << Native("C:\\Tools") << "/ran.txt'\n";
    fs::permissions(path, fs::perms::owner_all);
  }
  std::string Ran() const {
    std::ifstream in(Native("C:\\Tools") + "/ran.txt");
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  // The tools dialog from Option > Launcher Property; its caption.
  std::optional<RECT> ToolsDialog() {
    Menu(4, "l");
    return WaitForDialog("the tools dialog");
  }
  void Ok(const RECT& dialog) {
    Click(DialogPoint(dialog, kOk.x, kOk.y));
    ASSERT_TRUE(WaitForMainWindowActive("the tools dialog closed"));
  }
  // The Option menu opened by its title; the picture of it open.
  Picture OpenOption() {
    Menu(4, "");
    return Shot();
  }
  RECT ToolRow(int tool) const {
    return InMain(RECT{kPopupLeft + 3, kFirstTool + tool * kItem, kPopupRight - 3, kFirstTool + (tool + 1) * kItem});
  }
  // How many tools the open menu lists: rows below the separator with text on the menu's grey.
  int Tools(const Picture& menu) const {
    int tools = 0;
    while (tools < 9) {
      const RECT row = ToolRow(tools);
      const int face = Count(menu, row, [](uint32_t px) { return px == kFace; });
      const int text = Count(menu, row, [](uint32_t px) { return Red(px) < 64 && Green(px) < 64 && Blue(px) < 64; });
      if (face < (row.right - row.left) * (row.bottom - row.top) / 2 || text < 20) break;
      ++tools;
    }
    return tools;
  }
  // The pixels of one tool's row, to compare with another row's.
  int RowsDiffer(const Picture& a, int rowA, const Picture& b, int rowB) const {
    const RECT ra = ToolRow(rowA), rb = ToolRow(rowB);
    int n = 0;
    ForEach(a, ra, [&](int x, int y, uint32_t pa) { n += pa != At(b, x, y - ra.top + rb.top); });
    return n;
  }
  void ClickTool(int tool) {
    const RECT row = ToolRow(tool);
    Click(POINT{row.left + 40, (row.top + row.bottom) / 2});
  }
};

TEST_F(PanelAndTools, ThreeDigitsTypedIntoTheSecondsFieldAreTaken) {
  ASSERT_NO_FATAL_FAILURE(StartAtTenSeconds());
  const Picture before = Shot();
  TypeSeconds("150");
  ASSERT_TRUE(ReadoutChanged(before, "the read-out at 150 s"));
  EXPECT_TRUE(ThreeDigits("three digits in the field"));
  SaveShot("150 seconds");
  Close();
  EXPECT_EQ(User("LongExposureMode"), "1");
  EXPECT_EQ(User("LongExposureTime"), "150");
}

TEST_F(PanelAndTools, TwoHundredSecondsAreRefusedWithThePromptAnd170Taken) {
  ASSERT_NO_FATAL_FAILURE(StartAtTenSeconds());
  TypeSeconds("200");
  ASSERT_TRUE(WaitForDialog("the range prompt"));
  SaveShot("range prompt");
  Press("Return");
  ASSERT_TRUE(WaitForMainWindowActive("the prompt answered"));
  EXPECT_TRUE(ThreeDigits("170 in the field"));
  Close();
  EXPECT_EQ(User("LongExposureTime"), "170");
}

// Each digit is applied half a second after it is typed; the next one still reaches the
// field.
TEST_F(PanelAndTools, DigitsTypedSlowlyAllCount) {
  ASSERT_NO_FATAL_FAILURE(StartAtTenSeconds());
  Picture before = Shot();
  TypeSeconds("1");
  ASSERT_TRUE(ReadoutChanged(before, "the read-out at 1 s"));
  for (const char* digit : {"5", "0"}) {
    before = Shot();
    Type(digit);
    ASSERT_TRUE(ReadoutChanged(before, std::string("the read-out after ") + digit));
  }
  EXPECT_TRUE(ThreeDigits("150 in the field"));
  Close();
  EXPECT_EQ(User("LongExposureTime"), "150");
}

TEST_F(PanelAndTools, TheOptionMenuShowsTheToolsAsEditedAndStartsTheOneClicked) {
  WriteTool("one");
  WriteTool("two");
  ASSERT_NO_FATAL_FAILURE(StartLive());
  // Two tools added in the dialog: each title typed over "Tool Title", then its program.
  auto dialog = ToolsDialog();
  ASSERT_TRUE(dialog);
  for (const char* name : {"one", "two"}) {
    Click(DialogPoint(*dialog, kAdd.x, kAdd.y));
    Type(std::string("Tool ") + name);
    Click(DialogPoint(*dialog, kCommand.x, kCommand.y));
    Type(std::string("C:\\Tools\\") + name + ".sh");
  }
  ASSERT_NO_FATAL_FAILURE(Ok(*dialog));
  const Picture added = OpenOption();
  SaveShot("two tools");
  ASSERT_EQ(Tools(added), 2);
  ClickTool(0);
  EXPECT_TRUE(WaitUntil([&] { return Ran() == "one\n"; }, "the first item starts tool one"));

  // "Tool one" moved down: the rows change places, and the first item starts tool two.
  ASSERT_TRUE(dialog = ToolsDialog());
  Click(DialogPoint(*dialog, kFirstLine.x, kFirstLine.y));
  Click(DialogPoint(*dialog, kDown.x, kDown.y));
  ASSERT_NO_FATAL_FAILURE(Ok(*dialog));
  const Picture reordered = OpenOption();
  SaveShot("reordered");
  ASSERT_EQ(Tools(reordered), 2);
  EXPECT_EQ(RowsDiffer(reordered, 0, added, 1), 0) << "the second row moved up";
  EXPECT_EQ(RowsDiffer(reordered, 1, added, 0), 0) << "the first row moved down";
  ClickTool(0);
  EXPECT_TRUE(WaitUntil([&] { return Ran() == "one\ntwo\n"; }, "the first item starts tool two"));

  // The first tool renamed: its row reads otherwise, the other row stays, and the item
  // still starts the same program.
  ASSERT_TRUE(dialog = ToolsDialog());
  Click(DialogPoint(*dialog, kFirstLine.x, kFirstLine.y));
  Click(DialogPoint(*dialog, kTitle.x, kTitle.y));
  Press("End");
  Press("shift+Home");
  Type("Second");
  ASSERT_NO_FATAL_FAILURE(Ok(*dialog));
  const Picture renamed = OpenOption();
  SaveShot("renamed");
  ASSERT_EQ(Tools(renamed), 2);
  EXPECT_GT(RowsDiffer(renamed, 0, reordered, 0), 20) << "the renamed row";
  EXPECT_EQ(RowsDiffer(renamed, 1, reordered, 1), 0) << "the other row";
  ClickTool(0);
  EXPECT_TRUE(WaitUntil([&] { return Ran() == "one\ntwo\ntwo\n"; }, "the renamed item starts tool two"));
  ASSERT_TRUE(WaitForMainWindowActive("the menu closed"));
  Close();
  EXPECT_TRUE(fs::exists(Native("C:\\Lumora") + "/Lumora.tdt")) << "the list stored";
}

}  // namespace
}  // namespace panel_and_tools
}  // namespace acceptance

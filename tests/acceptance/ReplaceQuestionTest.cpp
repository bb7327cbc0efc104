// The question before a picture is replaced, on the real program, for a picture that is there
// but does not answer (a share or a stick that fails for that one file with an I/O error): Save
// As of a capture under its name, and File > Save of it opened before it stopped answering. Each
// asks, as for a picture that answers; answered to keep it, nothing is written; answered to
// replace it, the JPEG quality dialog follows and the picture is saved over it, without a box.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "ProgramOnX.h"
#include "TestEnv.h"

namespace acceptance {
namespace {

namespace fs = std::filesystem;

struct Row {
  const char* name;
  bool saveAs;   // else File > Save of the opened picture
  bool replace;  // the question's answer
};

class ReplaceQuestion : public ProgramOnX, public testing::WithParamInterface<Row> {
 protected:
  static std::string Bytes(const std::string& native) {
    std::ifstream in(native, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
};

TEST_P(ReplaceQuestion, APictureThatDoesNotAnswerIsAskedAbout) {
  const Row& row = GetParam();
  Set("BOARD_NOISE", "0");
  const std::string folder = DriveC() + "/Image";
  const std::string picture = folder + "/U.jpg";
  const std::string lever = UnansweredFile(picture);
  fs::create_directories(folder + "/s");
  ASSERT_EQ(Shell("convert -size 640x512 xc:red '" + picture + "' && convert '" + picture + "' -resize 100x80 '" +
                  folder + "/s/Uj.jpg' && echo ok"),
            "ok\n");
  const std::string before = Bytes(picture);
  ASSERT_NO_FATAL_FAILURE(Start());  // live view without noise: no frame differs from the last

  std::optional<RECT> saveAs;
  if (row.saveAs) {
    ASSERT_NO_FATAL_FAILURE(Capture());
    std::ofstream(lever) << "EIO\n";
    saveAs = TypeSaveName("C:\\Image\\U.jpg");
    ASSERT_TRUE(saveAs);
  } else {
    ASSERT_NO_FATAL_FAILURE(Menu(0, "o"));  // File > Open
    const auto open = WaitForDialog("the open dialog");
    ASSERT_TRUE(open);
    ASSERT_TRUE(TypeFileName(*open, "C:\\Image\\U.jpg"));
    Press("Return");
    ASSERT_TRUE(WaitForScreen(
        [&](const Picture& p) {
          return Count(p, LargePane(), [](uint32_t px) { return Red(px) > 200 && Green(px) < 60 && Blue(px) < 60; }) >
                 200000;
        },
        "the red picture U.jpg in the large pane"));
    ASSERT_TRUE(WaitForMainWindowActive("the end of the open"));
    std::ofstream(lever) << "EIO\n";
    ASSERT_NO_FATAL_FAILURE(Menu(0, "s"));  // File > Save
  }
  const auto question = WaitForDialog("the question whether to replace U.jpg", saveAs);
  ASSERT_TRUE(question);
  if (row.replace) {
    Press("Return");  // OK, or Yes
    ASSERT_TRUE(WaitForDialog("the JPEG quality dialog", question));
    Press("Return");
    ASSERT_TRUE(WaitUntil([&] { return Bytes(picture) != before; }, "U.jpg saved over"));
    ASSERT_TRUE(WaitForMainWindowActive("the end of the save"));
  } else {
    Press("Escape");  // Cancel
    if (saveAs) {
      ASSERT_TRUE(WaitForScreen(
          [&](const Picture& p) {
            const auto caption = acceptance::ActiveCaption(p);
            return caption && caption->left == saveAs->left && caption->top == saveAs->top;
          },
          "the save dialog open again"));
      Press("Escape");
    }
    ASSERT_TRUE(WaitForMainWindowActive("the question answered"));
    // The program answers on: the save dialog came back and went; an opened picture gives way
    // to a capture (the capture under Save As is the one the large pane shows already).
    if (!saveAs) {
      ASSERT_NO_FATAL_FAILURE(Capture());
    }
    EXPECT_EQ(Bytes(picture), before);
  }
  EXPECT_TRUE(LogLines().empty());
  EXPECT_TRUE(Running());
}

INSTANTIATE_TEST_SUITE_P(Save, ReplaceQuestion,
                         testing::Values(Row{"SaveAsKept", true, false}, Row{"SaveAsReplaced", true, true},
                                         Row{"SaveKept", false, false}, Row{"SaveReplaced", false, true}),
                         [](const testing::TestParamInfo<Row>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace acceptance

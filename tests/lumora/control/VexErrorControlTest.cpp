// Reporting errors: the message table, the error box, the rolling log beside the
// program and the end of the program when one error type keeps coming back.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "Faults.h"
#include "control/VexDoc.h"
#include "control/VexErrorControl.h"
#include "user/Responder.h"

namespace {

namespace responder = plat::user::responder;

struct Seen {
  std::string code, message;
};
std::vector<Seen> g_boxes;

std::string ItemText(HWND dialog, int id) {
  char text[512] = {};
  GetDlgItemTextA(dialog, id, text, sizeof text);
  return text;
}

// Answers the next `count` error boxes: notes their code line and message, presses OK.
void AnswerErrorBoxes(int count) {
  for (int i = 0; i < count; ++i)
    responder::Push([](const responder::Shown& shown) {
      g_boxes.push_back({ItemText(shown.hwnd, 1143), ItemText(shown.hwnd, 1144)});
      EndDialog(shown.hwnd, IDOK);
      return IDOK;
    });
}

std::vector<int> g_exits;
void RecordExit(int code) { g_exits.push_back(code); }

std::string ReadLog() {
  std::string text;
  HANDLE f = CreateFileA(CVexErrorControl::LogPath(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  if (f == INVALID_HANDLE_VALUE) return text;
  char buf[8192];
  DWORD got = 0;
  while (ReadFile(f, buf, sizeof buf, &got, nullptr) && got) text.append(buf, got);
  CloseHandle(f);
  return text;
}

std::vector<std::string> LogLines() {
  std::vector<std::string> lines;
  const std::string text = ReadLog();
  size_t pos = 0;
  while (pos < text.size()) {
    size_t end = text.find('\n', pos);
    lines.push_back(text.substr(pos, end - pos));
    pos = end + 1;
  }
  return lines;
}

void WriteLogLines(int count) {
  std::string text;
  for (int i = 0; i < count; ++i) text += "old " + std::to_string(i) + "\n";
  HANDLE f = CreateFileA(CVexErrorControl::LogPath(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  DWORD written = 0;
  WriteFile(f, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
  CloseHandle(f);
}

class ErrorReporting : public ::testing::Test {
 protected:
  void SetUp() override {
    CreateDirectoryA("C:\\Lumora", nullptr);  // the program's folder, where the log goes
    DeleteFileA(CVexErrorControl::LogPath());
    g_boxes.clear();
    g_exits.clear();
    // Each test counts from its own first report.
    CVexErrorControl::NoteSuccess();
    CVexErrorControl::SetExitHook(RecordExit);
  }
  void TearDown() override { CVexErrorControl::SetExitHook(nullptr); }
  CVexErrorControl errors;
};

TEST_F(ErrorReporting, PairsWithAndWithoutMessage) {
  const struct {
    int type, detail;
    const char* message;  // null: no message
  } cases[] = {
      {1, 1, "メモリが足りません"},
      {2, 4, "環境ファイルの書込に失敗しました"},
      {5, 1, "環境ファイルの読込に失敗しました"},
      {5, 2, nullptr},
      {110, 9, "撮影に失敗しました"},
      {110, 7, "カメラの初期化に失敗しました"},
      {110, 11, "暗すぎます\n光量を上げてやり直してください"},
      {110, 23, "通信ｴﾗｰ\nｶﾒﾗﾏｲｺﾝ･ｴｺｰﾊﾞｯｸの内容が間違っています。"},
      {241, 1, "ウィンドウの初期化に失敗しました"},
      {241, 27, "画像の処理に失敗しました"},
      {310, 1, "メモリが足りません"},
      {413, 1, "アノテーションオブジェクトの作成に失敗しました"},
      {900, 1, "スケールオブジェクトの作成に失敗しました"},
      {110, 0, nullptr},
      {110, 24, nullptr},
      {2, 5, nullptr},
      {241, 28, nullptr},
      {247, 1, nullptr},
      {0, 0, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.type) + ":" + std::to_string(c.detail));
    EXPECT_EQ(errors.GetErrorMessage(c.type, c.detail), c.message ? 1 : 0);
    EXPECT_STREQ(errors.GetMessageText(), c.message ? c.message : "");
  }
}

TEST_F(ErrorReporting, ShowsLogsAndCodesThePair) {
  AnswerErrorBoxes(1);
  errors.ReportError(4, 1);
  ASSERT_EQ(g_boxes.size(), 1u);
  EXPECT_EQ(g_boxes[0].code, "エラーコード: 004:001");
  EXPECT_EQ(g_boxes[0].message, "ウィンドウの初期化に失敗しました");
  const auto lines = LogLines();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].rfind("004:0001 ", 0), 0u) << lines[0];
  // "yyyy/mm/dd.hh:mm:ss" after the pair, then the message.
  ASSERT_GT(lines[0].size(), 29u);
  EXPECT_EQ(lines[0][13], '/');
  EXPECT_EQ(lines[0][19], '.');
  EXPECT_EQ(lines[0].substr(29), "ウィンドウの初期化に失敗しました");
  EXPECT_TRUE(g_exits.empty());
}

TEST_F(ErrorReporting, PairsWithoutMessageShowAndLogNothing) {
  errors.ReportError(110, 0);
  errors.ReportError(2, 5);
  EXPECT_TRUE(responder::History().empty());
  EXPECT_EQ(ReadLog(), "");
}

TEST_F(ErrorReporting, LogKeepsTheLastHundredLines) {
  const struct {
    int before, after;
    const char* first;
  } cases[] = {{99, 100, "old 0"}, {100, 100, "old 1"}};
  for (const auto& c : cases) {
    WriteLogLines(c.before);
    ASSERT_EQ(errors.GetErrorMessage(120, 2), 1);
    ASSERT_EQ(errors.WriteLog(120, 2), 1);
    const auto lines = LogLines();
    ASSERT_EQ(static_cast<int>(lines.size()), c.after) << c.before;
    EXPECT_EQ(lines.front(), c.first);
    EXPECT_EQ(lines.back().rfind("120:0002 ", 0), 0u);
  }
}

TEST_F(ErrorReporting, MessageWithLineBreakWritesTwoLines) {
  AnswerErrorBoxes(1);
  errors.ReportError(110, 10);
  const auto lines = LogLines();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[1], "光量を下げてやりなおしてください");
}

TEST_F(ErrorReporting, EleventhRepeatInARowEndsTheProgramAndTheLogSaysWhy) {
  AnswerErrorBoxes(11);
  for (int i = 0; i < 10; ++i) errors.ReportError(110, 1);
  EXPECT_EQ(g_boxes.size(), 10u);
  EXPECT_TRUE(g_exits.empty());
  errors.ReportError(110, 2);
  EXPECT_EQ(g_exits, std::vector<int>{-1});
  EXPECT_EQ(g_boxes.size(), 10u);  // the eleventh is not shown
  const auto lines = LogLines();
  ASSERT_EQ(lines.size(), 11u);
  EXPECT_EQ(lines.back().rfind("110:0002 ", 0), 0u) << lines.back();
  EXPECT_NE(lines.back().find("Lumora ended: 11 reports of error type 110 in a row"), std::string::npos) << lines.back();
}

// Errors with successful operations between them are no storm: opening a damaged picture
// now and then over a day must not end the program. A success counts once, from any thread.
TEST_F(ErrorReporting, ASuccessfulOperationStartsTheCountAgain) {
  for (int i = 0; i < 10; ++i) errors.ReportError(120, 0);
  std::thread([] { CVexErrorControl::NoteSuccess(); }).join();
  for (int i = 0; i < 10; ++i) errors.ReportError(120, 0);
  EXPECT_TRUE(g_exits.empty()) << "twenty reports of one type, never eleven in a row";
  errors.ReportError(120, 0);
  EXPECT_EQ(g_exits, std::vector<int>{-1});
}

std::string g_iniAtExit;
void NoteIniAtExit(int code) {
  g_exits.push_back(code);
  char value[16] = {};
  GetPrivateProfileStringA("USER", "ExposureTime", "<none>", value, sizeof value, CVexDoc::GetDefaultIniPath());
  g_iniAtExit = value;
}

// The run's settings are not lost with the program: they are in the INI file before it ends.
TEST_F(ErrorReporting, TheLimitWritesTheSettingsBeforeTheEnd) {
  TheSettingSources() = VexSettingSources{};
  auto doc = std::make_unique<CVexDoc>();
  doc->m_bAutoDelete = FALSE;
  doc->AddView(&errors);
  DeleteFileA(CVexDoc::GetDefaultIniPath());
  doc->SetExposureTime(7);
  CVexErrorControl::SetExitHook(NoteIniAtExit);
  for (int i = 0; i < 11; ++i) errors.ReportError(430, 0);
  doc->RemoveView(&errors);
  EXPECT_EQ(g_exits, std::vector<int>{-1});
  EXPECT_EQ(g_iniAtExit, "7");
}

TEST_F(ErrorReporting, AnotherTypeStartsTheCountAgain) {
  // Pairs without a message count too; one report of another type resets the count.
  for (int i = 0; i < 10; ++i) errors.ReportError(110, 0);
  errors.ReportError(120, 0);
  for (int i = 0; i < 10; ++i) errors.ReportError(110, 0);
  EXPECT_TRUE(g_exits.empty());
  errors.ReportError(110, 0);
  EXPECT_EQ(g_exits, std::vector<int>{-1});
}

// A log that cannot be opened (its folder gone), or whose read fails part-way (an I/O error):
// the failure is shown, the error's box still comes, and the lines the log held stay.
TEST_F(ErrorReporting, LogFailureIsShownAndTheErrorStillIs) {
  const struct {
    const char* what;
    bool folderGone;
  } cases[] = {{"the folder gone", true}, {"a read failing", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    responder::Reset();
    g_boxes.clear();
    CVexErrorControl::NoteSuccess();
    if (c.folderGone) {
      RemoveDirectoryA("C:\\Lumora");
    } else {
      CreateDirectoryA("C:\\Lumora", nullptr);
      WriteLogLines(50);
    }
    responder::Push([](const responder::Shown&) { return IDOK; });
    AnswerErrorBoxes(1);
    std::optional<plat::faults::Scope> failing;
    if (!c.folderGone) failing.emplace("ReadFile", ERROR_GEN_FAILURE, 0, 1);
    errors.ReportError(1, 1);
    failing.reset();
    const auto shown = responder::History();
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown[0].text, "Log Read Error");
    EXPECT_EQ(shown[0].caption, "Lumora Error");
    EXPECT_EQ(g_boxes.size(), 1u);
    if (!c.folderGone) {
      EXPECT_EQ(LogLines().size(), 50u);
      EXPECT_EQ(LogLines().front(), "old 0");
    }
  }
}

TEST_F(ErrorReporting, BoxThatCannotOpenIsReplacedByAMessage) {
  responder::FailNextDialog();
  responder::Push([](const responder::Shown&) { return IDOK; });
  errors.ReportError(1, 1);
  const auto shown = responder::History();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_TRUE(shown[0].messageBox);
  EXPECT_EQ(shown[0].text, "Error Dialog Init Error");
  EXPECT_EQ(shown[0].caption, "Lumora Error");
  EXPECT_EQ(shown[0].type & MB_ICONERROR, static_cast<UINT>(MB_ICONERROR));
  EXPECT_EQ(LogLines().size(), 1u);  // logged before the box was tried
}

}  // namespace

// The document's commands as the menu sends them to the main window: File Open, Save
// and Save As, the setting files, deletion and pointer modes, answered as a user would
// through the file dialog and the questions that follow it.
#include <gtest/gtest.h>

#include <unistd.h>
#include <windows.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Config.h"
#include "DialogDriver.h"
#include "Faults.h"
#include "TouchFile.h"
#include "control/VexApp.h"
#include "control/VexDoc.h"
#include "control/VexErrorControl.h"
#include "pipeline/output/VexDisplayOutput.h"
#include "pipeline/output/VexFileOutput.h"
#include "FrameRecorder.h"
#include "PipeWithWriter.h"
#include "TestEnv.h"
#include "ui/MainFrame.h"
#include "user/Responder.h"

namespace responder = plat::user::responder;

// A file output that notes the save the frame runs instead of writing a picture: these
// tests are about the document's questions and answers, not about the file.
class NotedFileOutput : public CVexFileOutput {
  DECLARE_DYNCREATE(NotedFileOutput)
 public:
  int Output(SHORT) override { return 1; }
};
IMPLEMENT_DYNCREATE(NotedFileOutput, CVexFileOutput)

namespace {

class VexDocCommands : public ::testing::Test {
 protected:
  void SetUp() override {
    responder::Reset();
    saved = CMainFrame::Classes();
    if (!writesPictures)
      for (auto& entry : CMainFrame::Classes().objects)
        if (entry.id == IDW_FILE_OUTPUT) entry.cls = RUNTIME_CLASS(NotedFileOutput);
    CreateDirectoryA("C:\\Image", nullptr);
    char line[] = "";
    app.SetStartupInfo(nullptr, line, SW_SHOW);
    ASSERT_TRUE(app.InitInstance());
    frame = dynamic_cast<CMainFrame*>(app.m_pMainWnd);
    ASSERT_NE(frame, nullptr);
    doc = dynamic_cast<CVexDoc*>(frame->GetActiveDocument());
    ASSERT_NE(doc, nullptr);
    recorder = std::make_unique<FrameRecorder>(frame);
    ASSERT_TRUE(PumpUntilEnabled(frame)) << "the first live frame enables the window";
    doc->SetFileFormat(3);
  }
  void TearDown() override {
    recorder.reset();
    if (app.m_pMainWnd) app.m_pMainWnd->DestroyWindow();
    CMainFrame::Classes() = saved;
    responder::Reset();
  }
  // The next modal window must carry `caption`; `act` answers it (a box's button).
  void Then(const std::string& caption, std::function<int(HWND)> act) {
    responder::Push([this, caption, act](const responder::Shown& shown) {
      seen.push_back(shown.caption);
      EXPECT_EQ(shown.caption, caption) << shown.text;
      return act(shown.hwnd);
    });
  }
  // A file dialog answered with a typed name; it is cancelled when the name is refused.
  void TypeName(const std::string& caption, const std::string& name) {
    Then(caption, [name](HWND dlg) {
      dialogdriver::TypeAndOk(dlg, name);
      if (dialogdriver::StillOpen(dlg)) dialogdriver::Press(dlg, IDCANCEL);
      return 0;
    });
  }
  // A message box's answer.
  void Answer(const std::string& caption, int button) {
    Then(caption, [button](HWND) { return button; });
  }
  // The next error box: its code line is noted and OK pressed.
  void NoteErrorBox(std::vector<std::string>* codes) {
    Then("  エラー", [codes](HWND dlg) {
      codes->push_back(dialogdriver::Text(GetDlgItem(dlg, 1143)));
      SendMessageA(dlg, WM_COMMAND, IDOK, 0);
      return 0;
    });
  }
  void Command(UINT id) { frame->SendMessage(WM_COMMAND, id, 0); }
  std::string LastText() const {
    auto shown = responder::History();
    return shown.empty() ? "" : shown.back().text;
  }

  // The program's own file output writes the pictures; otherwise saves are only noted.
  bool writesPictures = false;
  CVexApp app;
  CMainFrame* frame = nullptr;
  CVexDoc* doc = nullptr;
  std::unique_ptr<FrameRecorder> recorder;
  CMainFrame::Composition saved;
  std::vector<std::string> seen;
};

TEST_F(VexDocCommands, SaveAsAsksBeforeReplacingAPicture) {
  Touch("C:\\Image\\old.bmp");
  doc->m_nImageState = 1;
  for (int answer : {IDCANCEL, IDOK}) {
    const int saves = recorder->saves;
    TypeName("File Save Dialog", "C:\\Image\\old");  // filter Bmp (FileFormat 3) adds ".bmp"
    Answer("File Save Dialog", answer);             // the overwrite question
    Command(ID_FILE_SAVE_AS);
    EXPECT_EQ(LastText(), "C:\\Image\\old.bmp ファイルは既に存在します。\n上書きしますか？");
    EXPECT_EQ(recorder->saves, saves + (answer == IDOK ? 1 : 0)) << answer;
  }
  EXPECT_STREQ(doc->GetSavePath(), "C:\\Image\\old.bmp");
  EXPECT_EQ(doc->GetSaveFormat(), 6);
  EXPECT_EQ(doc->GetSaveQuality(), 0);
  EXPECT_EQ(seen, (std::vector<std::string>{"File Save Dialog", "File Save Dialog", "File Save Dialog",
                                            "File Save Dialog"}));
  EXPECT_FALSE(frame->IsBusy());
}

// The opened picture, there or one that cannot be looked at now (a share that does not answer
// for it; here a link that leads only to itself), is asked about before it is written back.
TEST_F(VexDocCommands, SaveOfAnOpenedPictureWritesItBackOrOpensSaveAs) {
  Touch("C:\\Image\\opened.tif");
  ASSERT_EQ(symlink("loop.tif", (testenv::DriveC() + "/Image/loop.tif").c_str()), 0);
  for (const std::string opened : {"C:\\Image\\opened.tif", "C:\\Image\\loop.tif"}) {
    SCOPED_TRACE(opened);
    responder::Reset();
    seen.clear();
    doc->SetLoadPath(opened.c_str());
    const struct {
      int answer;
      int saves;
    } cases[] = {{IDCANCEL, 0}, {IDYES, 1}, {IDNO, 0}};
    for (const auto& c : cases) {
      doc->m_nImageState = 3;  // a save done marks the picture saved; each row starts opened
      const int saves = recorder->saves;
      Answer("上書き保存", c.answer);
      if (c.answer == IDNO) Then("File Save Dialog", [](HWND dlg) { dialogdriver::Press(dlg, IDCANCEL); return 0; });
      Command(ID_FILE_SAVE);
      EXPECT_EQ(recorder->saves, saves + c.saves) << c.answer;
      EXPECT_TRUE(frame->IsWindowEnabled());
    }
    EXPECT_STREQ(doc->GetSavePath(), opened.c_str());
    EXPECT_TRUE(doc->SaveMayReplace()) << "the name answered Yes";
    EXPECT_EQ(doc->GetSaveFormat(), 3);
    ASSERT_FALSE(responder::History().empty());
    EXPECT_EQ(responder::History()[0].text, opened + " ファイルは既に存在します。\n上書きしますか？");
    EXPECT_EQ(seen.size(), 4u);
  }
  unlink((testenv::DriveC() + "/Image/loop.tif").c_str());
}

TEST_F(VexDocCommands, SaveFollowsTheImageState) {
  doc->m_nImageState = 0;
  Command(ID_FILE_SAVE);
  EXPECT_EQ(LastText(), "画像が表示されていません。\n操作を中止します。");
  Command(ID_FILE_SAVE_AS);
  EXPECT_EQ(recorder->saves, 0);

  // A fresh capture without automatic saving gets the next automatic name.
  doc->m_nImageState = 1;
  doc->SetAutoSave(0).SetFileFormat(4);
  Command(ID_FILE_SAVE);
  EXPECT_EQ(recorder->saves, 1);
  EXPECT_STREQ(doc->GetSavePath(), "C:\\Image\\Img_001.tif");
  EXPECT_EQ(doc->GetSaveFormat(), 3);

  // With automatic saving the capture was written already: the user is asked.
  Touch("C:\\Image\\Img_001.tif");
  doc->SetAutoSave(1);
  Answer("上書き保存", IDYES);
  Command(ID_FILE_SAVE);
  EXPECT_EQ(recorder->saves, 2);
  EXPECT_STREQ(doc->GetSavePath(), "C:\\Image\\Img_001.tif");
}

TEST_F(VexDocCommands, JpegSaveAsksTheQualityAndOverlays) {
  doc->m_nImageState = 1;
  doc->SetAnnotationsDrawn(1);
  doc->SetScaleDrawn(1);
  doc->SetFileOutputState(1);
  int presetShown = 0;
  Then("Overlay Select", [](HWND dlg) {
    SendMessageA(GetDlgItem(dlg, 1199), BM_CLICK, 0, 0);  // no scale
    SendMessageA(dlg, WM_COMMAND, IDOK, 0);
    return 0;
  });
  Then("Jpeg Quality", [&](HWND dlg) {
    presetShown = IsDlgButtonChecked(dlg, 1097) == BST_CHECKED;
    SendMessageA(GetDlgItem(dlg, 1098), BM_CLICK, 0, 0);
    SendMessageA(dlg, WM_COMMAND, IDOK, 0);
    return 0;
  });
  doc->SaveImage("C:\\Image\\shot.JPG");
  EXPECT_EQ(presetShown, 1);
  EXPECT_EQ(recorder->saves, 1);
  EXPECT_EQ(doc->GetOverlayChoice(), 1);
  EXPECT_EQ(doc->GetSaveFormat(), 98);
  EXPECT_EQ(doc->GetSaveQuality(), 35);
  EXPECT_EQ(doc->GetSaveBits(), 24);

  // An opened picture offers its annotations only.
  doc->m_nImageState = 3;
  int scaleEnabled = -1;
  Then("Overlay Select", [&](HWND dlg) {
    scaleEnabled = IsWindowEnabled(GetDlgItem(dlg, 1199));
    SendMessageA(dlg, WM_COMMAND, IDOK, 0);
    return 0;
  });
  Then("Jpeg Quality", [](HWND dlg) { SendMessageA(dlg, WM_COMMAND, IDCANCEL, 0); return 0; });
  doc->SaveImage("C:\\Image\\shot2.jpg");
  EXPECT_EQ(scaleEnabled, 0);
  EXPECT_EQ(recorder->saves, 1);  // cancelled at the quality

  // A quality dialog that cannot be shown is reported and the save stops.
  doc->SetAnnotationsDrawn(0);
  doc->SetScaleDrawn(0);
  responder::FailNextDialog();
  std::string code;
  Then("  エラー", [&code](HWND dlg) {
    code = dialogdriver::Text(GetDlgItem(dlg, 1143));
    SendMessageA(dlg, WM_COMMAND, IDOK, 0);
    return 0;
  });
  doc->SaveImage("C:\\Image\\shot3.jpg");
  EXPECT_EQ(recorder->saves, 1);
  EXPECT_EQ(code, "エラーコード: 421:002");
}

TEST_F(VexDocCommands, UnknownExtensionIsRefusedWithItsMessage) {
  doc->m_nImageState = 1;
  doc->SetAnnotationsDrawn(1);
  doc->SaveImage("C:\\Image\\shot.png");
  EXPECT_EQ(LastText(), "ファイルフォーマットが未対応です");
  EXPECT_EQ(recorder->saves, 0);
  EXPECT_TRUE(seen.empty());  // nothing else was asked
}

// A 2 x 2 picture as a 24-bit BMP file: what the open flow can show.
void WriteSmallBmp(const char* path) {
  const unsigned char file[] = {'B', 'M', 70, 0, 0, 0, 0, 0, 0, 0, 54, 0, 0, 0,  // file header
                                40, 0, 0, 0, 2, 0, 0, 0, 2, 0, 0, 0, 1, 0, 24, 0, 0, 0, 0, 0, 16, 0, 0, 0,
                                0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,  // info header
                                0, 0, 255, 0, 255, 0, 0, 0, 255, 0, 0, 0, 255, 255, 255, 0, 0, 0};  // rows
  HANDLE h = CreateFileA(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(h, INVALID_HANDLE_VALUE);
  DWORD written = 0;
  WriteFile(h, file, sizeof file, &written, nullptr);
  CloseHandle(h);
}

TEST_F(VexDocCommands, OpenShowsTheChosenPicture) {
  WriteSmallBmp("C:\\Image\\pic.bmp");
  TypeName("File Open Dialog", "C:\\Image\\pic.bmp");
  Command(ID_FILE_OPEN);
  EXPECT_STREQ(doc->GetLoadPath(), "C:\\Image\\pic.bmp");
  EXPECT_EQ(recorder->redisplays, 1);
  EXPECT_EQ(frame->IsLiveRunning(), 1);  // live view runs on after the open
  EXPECT_FALSE(frame->IsBusy());

  Then("File Open Dialog", [](HWND dlg) { dialogdriver::Press(dlg, IDCANCEL); return 0; });
  Command(ID_FILE_OPEN);
  EXPECT_EQ(recorder->redisplays, 1);
}

TEST_F(VexDocCommands, SettingFilesAreSavedAndLoadedThroughTheDialog) {
  CreateDirectoryA("C:\\Sets", nullptr);
  doc->SetExposureTime(5);
  TypeName("Save Setting File", "C:\\Sets\\lab");
  Command(32797);
  char value[16] = {};
  GetPrivateProfileStringA("USER", "ExposureTime", "", value, sizeof value, "C:\\Sets\\lab.vex");
  EXPECT_STREQ(value, "5");
  EXPECT_STREQ(doc->GetCurrentSettingFile(), "");  // saving does not change the current file

  doc->SetExposureTime(9);
  TypeName("Load Setting File", "C:\\Sets\\lab.vex");
  Command(32796);
  EXPECT_EQ(doc->GetExposureTime(), 5u);
  EXPECT_STREQ(doc->GetCurrentSettingFile(), "C:\\Sets\\lab.vex");
  EXPECT_EQ(frame->GetSettingLoadMode(), 0);
  EXPECT_TRUE(frame->IsWindowEnabled());
}

// A setting file that is a named pipe (its writer waiting with other settings), or that cannot
// be looked at (a share that does not answer for it; here a link that leads only to itself):
// loading it says the file cannot be read and changes nothing, and saving over it, once the
// replace question is answered, says the file cannot be written and leaves it. Neither waits.
TEST_F(VexDocCommands, APipeAsASettingFileIsNeitherReadNorReplaced) {
  CreateDirectoryA("C:\\Sets", nullptr);
  testenv::PipeWithWriter pipe(testenv::DriveC() + "/Sets/pipe.vex", "[USER]\r\nExposureTime=5\r\n");
  ASSERT_TRUE(pipe.Made());
  const std::string loop = testenv::DriveC() + "/Sets/loop.vex";
  ASSERT_EQ(symlink("loop.vex", loop.c_str()), 0);
  const struct {
    const char* name;
    std::function<bool()> untouched;
  } cases[] = {
      {"C:\\Sets\\pipe.vex", [&pipe] { return pipe.StillAPipe(); }},
      {"C:\\Sets\\loop.vex", [&loop] { return std::filesystem::is_symlink(loop); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> codes;
    doc->SetExposureTime(9);
    TypeName("Load Setting File", c.name);
    NoteErrorBox(&codes);
    Command(32796);
    EXPECT_EQ(codes, std::vector<std::string>{"エラーコード: 005:001"});
    EXPECT_EQ(doc->GetExposureTime(), 9u);
    EXPECT_STREQ(doc->GetCurrentSettingFile(), "") << "no file it could not read becomes the current one";
    EXPECT_EQ(frame->GetSettingLoadMode(), 0);
    EXPECT_TRUE(frame->IsWindowEnabled());

    codes.clear();
    TypeName("Save Setting File", c.name);
    Answer("Save Setting File", IDYES);  // replace it
    NoteErrorBox(&codes);
    Command(32797);
    EXPECT_EQ(codes, std::vector<std::string>{"エラーコード: 002:002"});
    EXPECT_TRUE(c.untouched());
    EXPECT_EQ(GetFileAttributesA((std::string(c.name) + "~").c_str()), INVALID_FILE_ATTRIBUTES);
  }
  unlink(loop.c_str());
}

// File > Setting > Load... of a file with no USER section (empty, bytes of no setting file)
// says it cannot be read and changes nothing: the settings, the file in force and the title
// stay as the last good load left them.
TEST_F(VexDocCommands, LoadOfAFileWithoutUserChangesNothing) {
  CreateDirectoryA("C:\\Sets", nullptr);
  ASSERT_TRUE(WritePrivateProfileStringA("USER", "ExposureTime", "5", "C:\\Sets\\lab.vex"));
  TypeName("Load Setting File", "C:\\Sets\\lab.vex");
  Command(32796);
  ASSERT_STREQ(doc->GetCurrentSettingFile(), "C:\\Sets\\lab.vex");
  doc->SetExposureTime(9);
  CString title;
  frame->GetWindowText(title);
  ASSERT_NE(std::string(title).find("/lab.vex"), std::string::npos) << title;

  const struct {
    const char* name;
    std::string bytes;
  } cases[] = {{"empty.vex", ""}, {"garbage.vex", std::string("\x89PNG\r\n\x1a\n\0\0[USER\0]\n", 18)}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = std::string("C:\\Sets\\") + c.name;
    HANDLE h = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    DWORD written = 0;
    WriteFile(h, c.bytes.data(), static_cast<DWORD>(c.bytes.size()), &written, nullptr);
    CloseHandle(h);
    std::vector<std::string> codes;
    TypeName("Load Setting File", path);
    NoteErrorBox(&codes);
    Command(32796);
    EXPECT_EQ(codes, std::vector<std::string>{"エラーコード: 005:001"});
    EXPECT_EQ(doc->GetExposureTime(), 9u);
    EXPECT_STREQ(doc->GetCurrentSettingFile(), "C:\\Sets\\lab.vex");
    CString now;
    frame->GetWindowText(now);
    EXPECT_EQ(now, title);
    EXPECT_TRUE(frame->IsWindowEnabled());
  }
}

// The still pane takes the mode as its mouse tool: 1 zooms, 2 pans, 0 edits annotations.
TEST_F(VexDocCommands, PointerCommandsSetTheModeAndTellTheDisplay) {
  CVexDisplayOutput* still = frame->GetStillDisplay();
  ASSERT_NE(still, nullptr);
  const struct {
    UINT command;
    SHORT mode;
  } cases[] = {{32801, 1}, {32792, 2}, {32811, 0}, {32801, 1}};
  for (const auto& c : cases) {
    const int updates = recorder->UpdateCount();
    Command(c.command);
    EXPECT_EQ(doc->GetPointerMode(), c.mode) << c.command;
    EXPECT_EQ(still->GetMouseTool(), c.mode) << c.command;
    EXPECT_EQ(recorder->UpdateCount(), updates + 1);
    EXPECT_EQ(recorder->LastUpdateFlags(), 0x1000u);
    EXPECT_TRUE(frame->IsWindowEnabled());
  }
}

TEST_F(VexDocCommands, DeleteAsksOnlyWhenPicturesAreChosen) {
  Command(32804);
  auto shown = responder::History();
  ASSERT_FALSE(shown.empty());
  EXPECT_EQ(shown.back().text, "画像が選択されていません。\n操作を中止します。");
  EXPECT_EQ(shown.back().caption, "Lumora Caution");
  EXPECT_EQ(shown.back().type & MB_ICONMASK, static_cast<UINT>(MB_ICONERROR));

  CreateDirectoryA("C:\\Pics", nullptr);
  CreateDirectoryA("C:\\Pics\\s", nullptr);
  for (const char* name : {"C:\\Pics\\K.jpg", "C:\\Pics\\s\\Kj.jpg"}) {
    HANDLE h = CreateFileA(name, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    CloseHandle(h);
  }
  doc->SetListFolder("C:\\Pics\\s");
  ASSERT_EQ(doc->ScanList(), 1);
  doc->SetListSelected(1, 0, 1);
  Then("画像ファイルの削除", [](HWND dlg) {
    SendMessageA(dlg, WM_COMMAND, IDOK, 0);
    return 0;
  });
  const int updates = recorder->UpdateCount();
  Command(32804);
  EXPECT_EQ(seen, std::vector<std::string>{"画像ファイルの削除"});
  EXPECT_EQ(GetFileAttributesA("C:\\Pics\\K.jpg"), INVALID_FILE_ATTRIBUTES);
  EXPECT_EQ(recorder->LastUpdateFlags(), 0x100000u);  // the thumbnails hear of it
  EXPECT_EQ(recorder->UpdateCount(), updates + 1);
  EXPECT_TRUE(frame->IsWindowEnabled());
}

}  // namespace

namespace {

std::string FileText(const char* path) {
  std::string text;
  HANDLE h = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  if (h == INVALID_HANDLE_VALUE) return "<none>";
  char buf[4096];
  DWORD n = 0;
  while (ReadFile(h, buf, sizeof buf, &n, nullptr) && n > 0) text.append(buf, n);
  CloseHandle(h);
  return text;
}

// A disk filling up part-way through the keys leaves the file as it was, leaves no
// copy behind, and the user hears of it; the next good save replaces the file whole.
TEST_F(VexDocCommands, SettingsWriteFailingPartWayKeepsTheFileAndSaysSo) {
  const struct {
    const char* file;
    void (*save)(CVexDoc&);
    const char* code;
  } cases[] = {
      {"C:\\Image\\lab.vex", [](CVexDoc& d) { d.SaveSettingFile("C:\\Image\\lab.vex"); }, "エラーコード: 002:002"},
      {"C:\\Lumora\\Lumora.ini", [](CVexDoc& d) { d.SaveSettings(); }, "エラーコード: 002:001"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    doc->m_nExposureTime = 3;
    c.save(*doc);
    const std::string before = FileText(c.file);
    ASSERT_NE(before.find("ExposureTime=3"), std::string::npos);

    doc->m_nExposureTime = 9;
    std::vector<std::string> codes;
    NoteErrorBox(&codes);
    {
      plat::faults::Scope full("WritePrivateProfileStringA", ERROR_DISK_FULL, 10);
      c.save(*doc);
    }
    EXPECT_EQ(FileText(c.file), before);
    EXPECT_EQ(codes, std::vector<std::string>{c.code});
    EXPECT_EQ(GetFileAttributesA((std::string(c.file) + "~").c_str()), INVALID_FILE_ATTRIBUTES);

    const size_t asked = seen.size();
    c.save(*doc);
    EXPECT_NE(FileText(c.file).find("ExposureTime=9"), std::string::npos);
    EXPECT_EQ(seen.size(), asked);  // no error this time
  }
}

// ---- the error limit and the settings at the end

std::vector<int> g_endCodes;
std::string g_exposureAtEnd;
// Stands for the process end: notes the code and what the INI file held at that moment.
void NoteEnd(int code) {
  g_endCodes.push_back(code);
  char value[16] = {};
  GetPrivateProfileStringA("USER", "ExposureTime", "<none>", value, sizeof value, CVexDoc::GetDefaultIniPath());
  g_exposureAtEnd = value;
}

void WriteDamagedPicture(const char* path) {
  const char text[] = "BM this is no picture";
  HANDLE h = CreateFileA(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(h, INVALID_HANDLE_VALUE);
  DWORD written = 0;
  WriteFile(h, text, sizeof text - 1, &written, nullptr);
  CloseHandle(h);
}

class ErrorLimit : public VexDocCommands {
 protected:
  void SetUp() override {
    VexDocCommands::SetUp();
    g_endCodes.clear();
    g_exposureAtEnd.clear();
    CVexErrorControl::NoteSuccess();  // the start's own reports are not counted here
    CVexErrorControl::SetExitHook(NoteEnd);
  }
  void TearDown() override {
    CVexErrorControl::SetExitHook(nullptr);
    SetFileAttributesA(CVexDoc::GetDefaultIniPath(), FILE_ATTRIBUTE_NORMAL);
    VexDocCommands::TearDown();
  }
  // The INI file written with `exposure`, then made read-only; its text.
  std::string ReadOnlyIni(int exposure) {
    doc->SetExposureTime(exposure);
    doc->SaveSettings();
    const CString ini = CVexDoc::GetDefaultIniPath();
    SetFileAttributesA(ini, FILE_ATTRIBUTE_READONLY);
    return FileText(ini);
  }
};

// Damaged pictures opened now and then, with good ones between, are answered every time;
// opened one after another they are a storm, which ends the program with its settings kept.
TEST_F(ErrorLimit, DamagedPicturesEndTheProgramOnlyInARow) {
  WriteSmallBmp("C:\\Image\\good.bmp");
  WriteDamagedPicture("C:\\Image\\bad.bmp");
  for (const bool goodBetween : {true, false}) {
    SCOPED_TRACE(goodBetween ? "good pictures between" : "in a row");
    g_endCodes.clear();
    CVexErrorControl::NoteSuccess();
    doc->SetExposureTime(goodBetween ? 4 : 6);
    std::vector<std::string> codes;
    for (int i = 0; i < 11; ++i) {
      TypeName("File Open Dialog", "C:\\Image\\bad.bmp");
      if (goodBetween || i < 10) NoteErrorBox(&codes);  // the eleventh in a row shows nothing
      Command(ID_FILE_OPEN);
      if (goodBetween) {
        TypeName("File Open Dialog", "C:\\Image\\good.bmp");
        Command(ID_FILE_OPEN);
      }
    }
    EXPECT_EQ(codes.size(), goodBetween ? 11u : 10u);
    for (const std::string& code : codes) EXPECT_EQ(code.rfind("エラーコード: 120:", 0), 0u) << code;
    if (goodBetween) {
      EXPECT_TRUE(g_endCodes.empty());
      EXPECT_STREQ(doc->GetLoadPath(), "C:\\Image\\good.bmp");
    } else {
      EXPECT_EQ(g_endCodes, std::vector<int>{-1});
      EXPECT_EQ(g_exposureAtEnd, "6") << "the settings are written before the end";
    }
  }
}

// A storm whose settings cannot be kept says so before the program ends, and the file stays.
TEST_F(ErrorLimit, AStormThatCannotKeepTheSettingsSaysSoFirst) {
  const std::string before = ReadOnlyIni(3);
  doc->SetExposureTime(8);
  std::vector<std::string> codes;
  for (int i = 0; i < 11; ++i) NoteErrorBox(&codes);
  for (int i = 0; i < 11; ++i) frame->ReportError(3, 1);
  ASSERT_EQ(codes.size(), 11u);
  EXPECT_EQ(codes[9], "エラーコード: 003:001");
  EXPECT_EQ(codes[10], "エラーコード: 002:001");
  EXPECT_EQ(g_endCodes, std::vector<int>{-1});
  EXPECT_EQ(FileText(CVexDoc::GetDefaultIniPath()), before);
}

// Closing with an INI file that cannot be written: the user hears of it while the window is
// still there, the file stays as it was, and the document's end does not try again.
TEST_F(ErrorLimit, ClosingWithAReadOnlyIniSaysSoAndKeepsTheFile) {
  const std::string before = ReadOnlyIni(3);
  doc->SetExposureTime(8);
  std::vector<std::string> codes;
  NoteErrorBox(&codes);
  recorder.reset();
  frame->SendMessage(WM_CLOSE);
  EXPECT_EQ(codes, std::vector<std::string>{"エラーコード: 002:001"});
  EXPECT_EQ(app.m_pMainWnd, nullptr) << "the program closed";
  EXPECT_EQ(FileText(CVexDoc::GetDefaultIniPath()), before);
  EXPECT_EQ(responder::History().size(), 1u) << "one box, shown once";
}

}  // namespace

// ---- saves that fail

namespace {

// The program's own file output writes Quick pictures of 640 x 480 as BMP files.
class SavesThatFail : public VexDocCommands {
 protected:
  void SetUp() override {
    writesPictures = true;
    CreateDirectoryA("C:\\Lumora", nullptr);
    const CString ini = CVexDoc::GetDefaultIniPath();
    WritePrivateProfileStringA("USER", "FineMode", "0", ini);
    WritePrivateProfileStringA("USER", "QuickPhotoMode", "13", ini);
    VexDocCommands::SetUp();
    frame->StopLive();
  }
  void TearDown() override {
    plat::faults::DisarmAll();
    plat::config::Set("DISK_FREE", std::nullopt);
    VexDocCommands::TearDown();
    DeleteFileA(CVexDoc::GetDefaultIniPath());
  }
  std::string Title() const {
    CString title;
    frame->GetWindowText(title);
    return std::string(title);
  }
  // A capture as the shutter takes it, saved by the shooting flow with `autoSave`; a
  // time-lapse shot is saved directly. Answers whether the shot counts as done.
  int Shoot(DWORD autoSave, bool timeLapse) {
    doc->SetDirectMode(timeLapse ? 1 : 0);
    doc->SetAutoSave(autoSave);
    if (timeLapse) doc->MakeAutoSaveName();  // the run's names follow the automatic one
    frame->BroadcastUpdate(0x2, 0);  // the shooting flow is built again, with its save or without
    const int done = frame->CaptureStill(timeLapse ? 1 : 0);
    doc->SetDirectMode(0);
    return done;
  }
};

// Each way a save fails, on each road a picture is saved by (File > Save, File > Save As,
// the shooting flow's automatic save, a time-lapse shot's direct save): no file is written,
// the error is reported, and the picture stays marked unsaved ("*") under the name its title
// had. File > Save afterwards writes it and only then drops the "*".
TEST_F(SavesThatFail, ThePictureStaysUnsavedUnderItsName) {
  const struct {
    const char* name;
    std::function<void()> arrange;
    LONG detail;
  } failures[] = {
      {"the disk full", [] { plat::config::Set("DISK_FREE", "2000"); }, 4},
      // The picture's file is the first one written or made after the fault is armed; the
      // error log, written next, is not hit.
      {"a write fault", [] { plat::faults::Arm("WriteFile", ERROR_WRITE_FAULT, 0, 1); }, 5},
      {"a folder that cannot be written", [] { plat::faults::Arm("CreateFileA", ERROR_ACCESS_DENIED, 0, 1); }, 1},
  };
  enum Road { kSave, kSaveAs, kAutomatic, kTimeLapse };
  const char* const roads[] = {"File > Save", "File > Save As", "automatic save", "time-lapse"};
  for (const auto& failure : failures) {
    for (Road road : {kSave, kSaveAs, kAutomatic, kTimeLapse}) {
      SCOPED_TRACE(std::string(failure.name) + ", " + roads[road]);
      std::vector<std::string> codes;
      std::string before, tried;
      CString formerName;
      if (road == kSave || road == kSaveAs) {
        ASSERT_EQ(Shoot(0, false), 1);
        before = Title();
        ASSERT_EQ(before.rfind("Valdane Lumora  * [NO NAME]", 0), 0u) << before;
        formerName = doc->GetSavePath();
        failure.arrange();
        if (road == kSaveAs) TypeName("File Save Dialog", "C:\\Image\\full_disk");  // the filter adds ".bmp"
        NoteErrorBox(&codes);
        Command(road == kSave ? ID_FILE_SAVE : ID_FILE_SAVE_AS);
        tried = road == kSave ? std::string(doc->GetSavePath()) : "C:\\Image\\full_disk.bmp";
      } else {
        failure.arrange();
        EXPECT_EQ(Shoot(1, road == kTimeLapse), road == kTimeLapse ? 0 : 1);
        tried = doc->GetSavePath();
        before = "Valdane Lumora  * [" + tried + "]";
        codes.push_back(std::to_string(doc->GetLastErrorType()) + ":" + std::to_string(doc->GetLastErrorDetail()));
      }
      plat::faults::DisarmAll();
      plat::config::Set("DISK_FREE", std::nullopt);

      const std::string code = std::to_string(failure.detail);
      EXPECT_EQ(codes, std::vector<std::string>{road == kSave || road == kSaveAs ? "エラーコード: 420:00" + code
                                                                                 : "420:" + code});
      EXPECT_EQ(GetFileAttributesA(tried.c_str()), INVALID_FILE_ATTRIBUTES) << tried;
      EXPECT_EQ(doc->GetImageState(), 1);
      EXPECT_EQ(Title().rfind(before, 0), 0u) << Title();
      if (road == kSaveAs) { EXPECT_EQ(doc->GetSavePath(), formerName); }

      Command(ID_FILE_SAVE);
      const std::string saved(doc->GetSavePath());
      EXPECT_NE(GetFileAttributesA(saved.c_str()), INVALID_FILE_ATTRIBUTES) << saved;
      EXPECT_EQ(doc->GetImageState(), 2);
      EXPECT_EQ(Title().rfind("Valdane Lumora    [" + saved + "]", 0), 0u) << Title();
    }
  }
}

}  // namespace

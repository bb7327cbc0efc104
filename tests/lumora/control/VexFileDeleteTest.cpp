// Deleting the pictures chosen in the thumbnail strip, one question at a time.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "Config.h"
#include "TouchFile.h"
#include "TestEnv.h"
#include "display/Png.h"
#include "control/VexDoc.h"
#include "control/VexErrorControl.h"
#include "control/VexFileDelete.h"
#include "control/VexPathlistControl.h"
#include "user/Responder.h"

namespace responder = plat::user::responder;

namespace {

const char kQuestion[] = "画像ファイルの削除";

bool Exists(const CString& path) { return GetFileAttributesA(path) != INVALID_FILE_ATTRIBUTES; }

class VexFileDelete : public ::testing::Test {
 protected:
  void SetUp() override {
    responder::Reset();
    deleter.SetDocument(&doc);
    deleter.SetErrorControl(&errors);
  }
  void TearDown() override { responder::Reset(); }
  // Pictures named in `names` (the first the newest) with thumbnails, all chosen, in a
  // folder that holds nothing else (the tests of one process share drive C:).
  void Choose(const CString& folder, const std::vector<CString>& names) {
    std::filesystem::remove_all(Native(folder));
    CreateDirectoryA(folder, nullptr);
    CreateDirectoryA(folder + "\\s", nullptr);
    for (size_t i = 0; i < names.size(); ++i) {
      Touch(folder + "\\" + names[i], 2000 - static_cast<long long>(i));
      Touch(folder + "\\s\\" + CVexPathlistControl::ThumbnailNameOf(names[i]), 2000 - static_cast<long long>(i));
    }
    doc.SetListFolder(folder + "\\s");
    ASSERT_EQ(doc.ScanList(), static_cast<int>(names.size()));
    for (size_t i = 0; i < names.size(); ++i) doc.SetListSelected(1, static_cast<int>(i), 1);
  }
  // Answers the next deletion question with `button`, noting the path it showed.
  void Answer(int button) {
    responder::Push([this, button](const responder::Shown& shown) {
      EXPECT_EQ(shown.caption, kQuestion);
      char text[300] = {};
      GetDlgItemTextA(shown.hwnd, 1101, text, sizeof text);
      shownPaths.emplace_back(text);
      GetDlgItemTextA(shown.hwnd, 1102, text, sizeof text);
      question = text;
      SendMessageA(shown.hwnd, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED), 0);
      return 0;
    });
  }
  // Answers the next error box, noting its code line.
  void AnswerError() {
    responder::Push([this](const responder::Shown& shown) {
      EXPECT_EQ(shown.caption, "  エラー");
      char text[100] = {};
      GetDlgItemTextA(shown.hwnd, 1143, text, sizeof text);
      errorCodes.emplace_back(text);
      SendMessageA(shown.hwnd, WM_COMMAND, IDOK, 0);
      return 0;
    });
  }
  static std::string Native(const CString& path) {
    std::string native = testenv::DriveC() + "/" + std::string(static_cast<LPCSTR>(path) + 3);
    std::replace(native.begin(), native.end(), '\\', '/');
    return native;
  }
  static int Asked() {
    int n = 0;
    for (const auto& shown : responder::History())
      if (shown.caption == kQuestion) ++n;
    return n;
  }
  CVexDoc doc;
  CVexErrorControl errors;
  CVexFileDelete deleter;
  std::vector<std::string> shownPaths;
  std::vector<std::string> errorCodes;
  std::string question;
};

TEST_F(VexFileDelete, DeleteAllOnTheSecondOfFourTakesTheRestWithoutAsking) {
  Choose("C:\\Pics", {"P0.jpg", "P1.bmp", "P2.tif", "P3.JPG"});
  Answer(1002);  // skip P3 (the walk starts at the last entry)
  Answer(1001);  // delete P2 and all that follow
  deleter.DeleteSelectedFiles();
  EXPECT_EQ(shownPaths, (std::vector<std::string>{"C:\\Pics\\P3.jpg", "C:\\Pics\\P2.tif"}));
  EXPECT_EQ(question, "以下のファイルを削除しますか？");
  EXPECT_TRUE(Exists("C:\\Pics\\P3.JPG"));
  EXPECT_TRUE(Exists("C:\\Pics\\s\\P3j.jpg"));
  for (const char* gone : {"C:\\Pics\\P2.tif", "C:\\Pics\\s\\P2t.jpg", "C:\\Pics\\P1.bmp", "C:\\Pics\\s\\P1b.jpg",
                           "C:\\Pics\\P0.jpg", "C:\\Pics\\s\\P0j.jpg"})
    EXPECT_FALSE(Exists(gone)) << gone;
  EXPECT_EQ(doc.DropMarkedFromList(), 1);
  EXPECT_STREQ(doc.GetListName(0), "P3j.jpg");
  EXPECT_TRUE(errorCodes.empty());
}

// In the installed fonts the question's path line is as tall as the characters it draws,
// so the underscore of a name is not cut at its bottom.
TEST_F(VexFileDelete, TheQuestionShowsThePathWhole) {
  plat::config::Set("FONT", "");
  Choose("C:\\Shown", {"img_001.jpg"});
  int cell = 0, place = 0;
  responder::Push([&](const responder::Shown& shown) {
    HWND path = GetDlgItem(shown.hwnd, 1101);
    RECT r;
    GetClientRect(path, &r);
    place = r.bottom;
    HDC dc = GetDC(path);
    HGDIOBJ font = reinterpret_cast<HFONT>(SendMessageA(path, WM_GETFONT, 0, 0));
    HGDIOBJ old = SelectObject(dc, font ? font : GetStockObject(DEFAULT_GUI_FONT));  // what it draws with
    TEXTMETRICA tm{};
    GetTextMetricsA(dc, &tm);
    cell = tm.tmHeight;
    SelectObject(dc, old);
    ReleaseDC(path, dc);
    RedrawWindow(shown.hwnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    GetWindowRect(shown.hwnd, &r);
    plat::display::SavePng(testenv::ScratchDir() + "/delete-question.png", &r);
    SendMessageA(shown.hwnd, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);  // deleted: nothing stays behind
    return 0;
  });
  deleter.DeleteSelectedFiles();
  plat::config::Set("FONT", std::nullopt);
  EXPECT_GE(place, cell);
}

// Every answer that deletes stops at the first picture (or thumbnail) that cannot be deleted,
// with its one report: "Delete" to each question as "Delete all" once. Those before it stay
// deleted, it and the rest stay with their thumbnails and in the list. A folder that cannot
// be written (its pictures read-only too, as copied from a disc; the folder alone does not
// stop the root user) stops at the picture asked about.
TEST_F(VexFileDelete, EveryAnswerStopsAtTheFirstPictureThatCannotBeDeleted) {
  namespace fs = std::filesystem;
  const std::vector<CString> names = {"D0.jpg", "D1.jpg", "D2.jpg", "D3.jpg", "D4.jpg"};  // D4 asked first
  const struct {
    const char* what;
    std::vector<CString> locked;  // read-only files
    bool lockedFolder;
    std::vector<bool> gone;  // by picture, D0 first
    std::vector<bool> thumbnailGone;
    int reached;  // the pictures asked about when each is asked
  } cases[] = {
      {"all deletable", {}, false, {1, 1, 1, 1, 1}, {1, 1, 1, 1, 1}, 5},
      {"a read-only picture in the middle", {"D2.jpg"}, false, {0, 0, 0, 1, 1}, {0, 0, 0, 1, 1}, 3},
      {"a read-only thumbnail in the middle", {"s\\D2j.jpg"}, false, {0, 0, 1, 1, 1}, {0, 0, 0, 1, 1}, 3},
      {"a read-only folder", {"D0.jpg", "D1.jpg", "D2.jpg", "D3.jpg", "D4.jpg"}, true, {0, 0, 0, 0, 0},
       {0, 0, 0, 0, 0}, 1},
  };
  const struct {
    const char* what;
    int button;
    bool each;  // the button answers every question, else the first
  } answers[] = {{"delete each", IDOK, true}, {"delete all", 1001, false}};
  const CString folder = "C:\\Locked";
  for (const auto& answer : answers) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(answer.what) + ", " + c.what);
      if (fs::exists(Native(folder))) fs::permissions(Native(folder), fs::perms::owner_all, fs::perm_options::add);
      Choose(folder, names);
      for (const CString& name : c.locked) ASSERT_TRUE(SetFileAttributesA(folder + "\\" + name, FILE_ATTRIBUTE_READONLY));
      if (c.lockedFolder)
        fs::permissions(Native(folder), fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                        fs::perm_options::remove);
      responder::Reset();
      // A question or box more than expected fails the case instead of waiting for an answer.
      responder::OnUnscriptedDialog([](const responder::Shown& shown) {
        ADD_FAILURE() << "another box: " << shown.caption;
        ::EndDialog(shown.hwnd, 3);  // stop
        return 0;
      });
      errorCodes.clear();
      const int asked = answer.each ? c.reached : 1;
      for (int i = 0; i < asked; ++i) Answer(answer.button);
      const bool fails = !c.locked.empty();
      if (fails) AnswerError();
      deleter.DeleteSelectedFiles();
      EXPECT_EQ(Asked(), asked);
      EXPECT_EQ(errorCodes, fails ? std::vector<std::string>{"エラーコード: 700:001"} : std::vector<std::string>{});
      int kept = 0;
      for (size_t i = 0; i < names.size(); ++i) {
        EXPECT_EQ(!Exists(folder + "\\" + names[i]), c.gone[i]) << (LPCSTR)names[i];
        EXPECT_EQ(!Exists(folder + "\\s\\" + CVexPathlistControl::ThumbnailNameOf(names[i])), c.thumbnailGone[i])
            << (LPCSTR)names[i];
        kept += c.gone[i] ? 0 : 1;
      }
      // The entries of the pictures deleted leave the list; the others stay.
      EXPECT_EQ(doc.DropMarkedFromList(), kept);
      responder::OnUnscriptedDialog(nullptr);
    }
  }
  fs::permissions(Native(folder), fs::perms::owner_all, fs::perm_options::add);
}

// A picture another program removed after the list was read, before the walk or while its
// own question is up: it is not asked about (or, asked, not reported), and its thumbnail and
// its entry go as a deleted picture's do, whichever answer deletes.
TEST_F(VexFileDelete, APictureGoneLosesItsThumbnailAndItsEntry) {
  const std::vector<CString> names = {"G0.jpg", "G1.jpg", "G2.jpg", "G3.jpg"};  // G3 asked first
  const struct {
    const char* what;
    int button;
    bool each;
    bool whileAsked;  // G3 goes while its question is up, else G1 before the walk
    int asked;
  } cases[] = {
      {"delete each, gone before", IDOK, true, false, 3},
      {"delete all, gone before", 1001, false, false, 1},
      {"delete each, gone while asked", IDOK, true, true, 4},
      {"delete all, gone while asked", 1001, false, true, 1},
  };
  const CString folder = "C:\\Gone";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Choose(folder, names);
    responder::Reset();
    responder::OnUnscriptedDialog([](const responder::Shown& shown) {
      ADD_FAILURE() << "another box: " << shown.caption;
      ::EndDialog(shown.hwnd, 3);
      return 0;
    });
    if (c.whileAsked) {
      responder::Push([&](const responder::Shown& shown) {
        EXPECT_TRUE(DeleteFileA(folder + "\\G3.jpg"));
        SendMessageA(shown.hwnd, WM_COMMAND, MAKEWPARAM(c.button, BN_CLICKED), 0);
        return 0;
      });
    } else {
      ASSERT_TRUE(DeleteFileA(folder + "\\G1.jpg"));
    }
    for (int i = c.whileAsked ? 1 : 0; i < c.asked; ++i) Answer(c.button);
    deleter.DeleteSelectedFiles();
    EXPECT_EQ(Asked(), c.asked);
    for (const CString& name : names) {
      EXPECT_FALSE(Exists(folder + "\\" + name)) << (LPCSTR)name;
      EXPECT_FALSE(Exists(folder + "\\s\\" + CVexPathlistControl::ThumbnailNameOf(name))) << (LPCSTR)name;
    }
    EXPECT_EQ(doc.DropMarkedFromList(), 0) << "no entry stays";
    responder::OnUnscriptedDialog(nullptr);
  }

  // A gone picture's thumbnail that cannot be deleted says so, as a picture's would, and the
  // walk ends there: it and the pictures not reached stay listed.
  SCOPED_TRACE("its thumbnail read-only");
  Choose(folder, names);
  ASSERT_TRUE(DeleteFileA(folder + "\\G1.jpg"));
  ASSERT_TRUE(SetFileAttributesA(folder + "\\s\\G1j.jpg", FILE_ATTRIBUTE_READONLY));
  responder::Reset();
  errorCodes.clear();
  Answer(1001);
  AnswerError();
  deleter.DeleteSelectedFiles();
  EXPECT_EQ(errorCodes, std::vector<std::string>{"エラーコード: 700:001"});
  EXPECT_TRUE(Exists(folder + "\\s\\G1j.jpg"));
  EXPECT_TRUE(Exists(folder + "\\G0.jpg"));
  EXPECT_EQ(doc.DropMarkedFromList(), 2);
  SetFileAttributesA(folder + "\\s\\G1j.jpg", FILE_ATTRIBUTE_NORMAL);
}

// A ticked picture that cannot be looked at (a share that does not answer for it; here a link
// that leads only to itself) is not gone: it is asked about, and is one that cannot be deleted.
// Each answer: "delete" and "delete all" give its one report and end the walk, "skip" and
// "cancel" touch nothing; it keeps its thumbnail and its entry. A picture really gone (removed
// by another program, asked about first) still takes its thumbnail and its entry.
TEST_F(VexFileDelete, APictureThatCannotBeLookedAtIsAskedAboutAndKept) {
  namespace fs = std::filesystem;
  const CString folder = "C:\\Unanswered";
  const struct {
    const char* what;
    std::vector<int> buttons;  // U's answer, then K's when the walk goes on
    bool reported;
  } cases[] = {
      {"delete", {IDOK}, true},
      {"delete all", {1001}, true},
      {"skip", {1002, 1002}, false},
      {"cancel", {IDCANCEL}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Choose(folder, {"K.jpg", "U.jpg", "G.jpg"});  // G the oldest, asked about first
    ASSERT_TRUE(DeleteFileA(folder + "\\G.jpg"));
    fs::remove(Native(folder + "\\U.jpg"));
    fs::create_symlink("U.jpg", Native(folder + "\\U.jpg"));
    responder::Reset();
    responder::OnUnscriptedDialog([](const responder::Shown& shown) {
      ADD_FAILURE() << "another box: " << shown.caption;
      ::EndDialog(shown.hwnd, 3);
      return 0;
    });
    shownPaths.clear();
    errorCodes.clear();
    for (int button : c.buttons) Answer(button);
    if (c.reported) AnswerError();
    deleter.DeleteSelectedFiles();
    std::vector<std::string> asked = {"C:\\Unanswered\\U.jpg", "C:\\Unanswered\\K.jpg"};
    asked.resize(c.buttons.size());
    EXPECT_EQ(shownPaths, asked);
    EXPECT_EQ(errorCodes, c.reported ? std::vector<std::string>{"エラーコード: 700:001"} : std::vector<std::string>{});
    EXPECT_TRUE(fs::is_symlink(Native(folder + "\\U.jpg")));
    EXPECT_TRUE(Exists(folder + "\\s\\Uj.jpg"));
    EXPECT_TRUE(Exists(folder + "\\K.jpg"));
    EXPECT_FALSE(Exists(folder + "\\s\\Gj.jpg"));
    EXPECT_EQ(doc.DropMarkedFromList(), 2);
    EXPECT_STREQ(doc.GetListName(0), "Kj.jpg");
    EXPECT_STREQ(doc.GetListName(1), "Uj.jpg");
    responder::OnUnscriptedDialog(nullptr);
  }
}

TEST_F(VexFileDelete, EachAnswerDecidesOnePicture) {
  Choose("C:\\Pics", {"A0.jpg", "A1.jpg", "A2.jpg", "A3.jpg"});
  Answer(IDOK);      // A3 deleted
  Answer(1002);      // A2 stays
  Answer(IDCANCEL);  // A1 and A0 are not asked about
  deleter.DeleteSelectedFiles();
  EXPECT_EQ(Asked(), 3);
  EXPECT_FALSE(Exists("C:\\Pics\\A3.jpg"));
  EXPECT_FALSE(Exists("C:\\Pics\\s\\A3j.jpg"));
  for (const char* kept : {"C:\\Pics\\A2.jpg", "C:\\Pics\\A1.jpg", "C:\\Pics\\A0.jpg"}) EXPECT_TRUE(Exists(kept));
  EXPECT_EQ(doc.DropMarkedFromList(), 3);
}

TEST_F(VexFileDelete, PathsLongerThan254EndTheDeletion) {
  // Folder and names sized so that the pictures' paths are 254 and 255 characters.
  const CString folder = "C:\\" + CString('f', 120);
  const CString base = CString('n', 254 - folder.GetLength() - 1 - 4);
  const struct {
    std::vector<CString> names;  // newest first; the last is asked about first
    std::vector<int> answers;
    int asked;
    bool error;
  } cases[] = {
      {{base + ".jpg"}, {IDOK}, 1, false},
      {{base + "x.jpg"}, {}, 0, true},
      // "Delete all" from the 254 one reaches the 255 one and stops there.
      {{base + "x.jpg", base + ".jpg"}, {1001}, 1, true},
  };
  int round = 0;
  for (const auto& c : cases) {
    CString where;
    where.Format("%s%d", (LPCSTR)folder.Left(folder.GetLength() - 1), round++);
    Choose(where, c.names);
    responder::Reset();
    errorCodes.clear();
    for (int a : c.answers) Answer(a);
    if (c.error) AnswerError();
    deleter.DeleteSelectedFiles();
    EXPECT_EQ(Asked(), c.asked) << round;
    EXPECT_EQ(errorCodes, c.error ? std::vector<std::string>{"エラーコード: 700:002"} : std::vector<std::string>{})
        << round;
    EXPECT_FALSE(Exists(where + "\\" + base + ".jpg")) << round;  // the 254 one, when asked, went
    EXPECT_EQ(Exists(where + "\\" + base + "x.jpg"), c.names.front().GetLength() > base.GetLength() + 4) << round;
  }
}

TEST_F(VexFileDelete, PictureWhoseThumbnailHasGoneLeavesTheListQuietly) {
  Choose("C:\\Pics", {"T0.jpg", "T1.jpg"});
  DeleteFileA("C:\\Pics\\s\\T1j.jpg");  // gone since the list was read
  Answer(IDOK);
  Answer(IDCANCEL);
  deleter.DeleteSelectedFiles();
  EXPECT_FALSE(Exists("C:\\Pics\\T1.jpg"));
  for (const auto& shown : responder::History()) EXPECT_NE(shown.text, "DletePath didn't input");
  EXPECT_EQ(doc.DropMarkedFromList(), 1);
  EXPECT_STREQ(doc.GetListName(0), "T0j.jpg");
}

TEST_F(VexFileDelete, SingleStepsReportWhatWentWrong) {
  CreateDirectoryA("C:\\Pics", nullptr);
  CreateDirectoryA("C:\\Pics\\s", nullptr);
  Touch("C:\\Pics\\U.JPG", 100);
  Touch("C:\\Pics\\s\\UJ.jpg", 100);
  EXPECT_STREQ(CVexFileDelete::ThumbnailPathOf("C:\\Pics\\U.JPG"), "C:\\Pics\\s\\UJ.jpg");  // the letter as written
  EXPECT_STREQ(CVexFileDelete::ThumbnailPathOf("C:\\Pics\\V.jpg"), "");
  EXPECT_STREQ(CVexFileDelete::ThumbnailPathOf("C:\\Pics\\U"), "");

  EXPECT_EQ(deleter.SetDeletePath(""), 0);
  const auto shown = responder::History();
  ASSERT_FALSE(shown.empty());
  EXPECT_EQ(shown.back().text, "DletePath didn't input");
  EXPECT_EQ(shown.back().caption, "Lumora Error");

  EXPECT_EQ(deleter.SetDeletePath("C:\\Pics\\Missing.jpg"), 1);
  AnswerError();
  EXPECT_EQ(deleter.DeleteFile(), 0);
  EXPECT_EQ(errorCodes, std::vector<std::string>{"エラーコード: 700:001"});
  EXPECT_EQ(deleter.SetDeletePath("C:\\Pics\\U.JPG"), 1);
  EXPECT_EQ(deleter.DeleteFile(), 1);
  EXPECT_FALSE(Exists("C:\\Pics\\U.JPG"));

  deleter.DeleteSelectedFiles();  // nothing chosen: nothing asked
  EXPECT_EQ(Asked(), 0);
}

}  // namespace

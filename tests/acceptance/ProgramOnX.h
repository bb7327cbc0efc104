// The fixture of the acceptance scenarios: the real build/lumora on a private X server
// with the sdl back end, its own drive C: and home, driven by X mouse and key events and
// judged by pictures of the screen, its files and its INI, read from outside.
//
// Points are in the program's screen coordinates (its sdl window's top-left is 0, 0).
// Every wait is for a condition, with a generous deadline; a wait that runs out fails
// the scenario and leaves a picture of the screen in build/acceptance/, as does any
// failed scenario when it ends.
#pragma once
#include <gtest/gtest.h>
#include <sys/types.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Pictures.h"
#include "ReferencePicture.h"
#include "XDisplay.h"
#include "Xvfb.h"

namespace acceptance {

class ProgramOnX : public testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // A stand-in setting for the program (LUMORA_<key>), before Start.
  void Set(const std::string& key, const std::string& value) {
    settings_[key] = value;
    unset_.erase(std::remove(unset_.begin(), unset_.end(), key), unset_.end());
  }
  // The stand-in setting left unset for the program (LUMORA_DISPLAY: its default back end),
  // before Start.
  void Unset(const std::string& key) {
    settings_.erase(key);
    unset_.push_back(key);
  }
  // A square of one colour (0xRRGGBB) in what the camera sees.
  struct SceneSquare {
    RECT place;
    uint32_t colour;
  };
  // The camera sees a `width` x `height` grey field shading gently to red rightwards and to
  // green downwards (a picture of many colours, unlike an empty pane) with `squares` on it,
  // without sensor noise, so that the same steps give the same picture; before Start.
  void LookAtSquares(int width, int height, const std::vector<SceneSquare>& squares);
  // An environment variable of the program other than its stand-in settings (LD_PRELOAD); before Start.
  void SetEnvironment(const std::string& name, const std::string& value) { environment_[name] = value; }
  // The file at the native path `file` fails every look, open and removal of the program with an
  // I/O error (a share or a stick that does not answer for that one file) while the file at the
  // returned path exists; before Start.
  std::string UnansweredFile(const std::string& file);
  // The program starts with `signal` ignored, as under nohup; before Start.
  void StartIgnoring(int signal) { ignored_.push_back(signal); }
  // The program starts with DISPLAY naming `display` ("": unset) and SDL choosing its video
  // driver itself, as from a login without a desktop (ssh); before LaunchUnseen.
  void StartWithDisplay(const std::string& display) { programDisplay_ = display; }
  // The program starts on the scenario's own X server again.
  void StartOnOwnDisplay() { programDisplay_.reset(); }
  pid_t Pid() const { return pid_; }
  // Starts build/lumora with `args` and waits until its main window shows.
  void Start(const std::vector<std::string>& args = {});
  // Starts it and waits only for its X window: for a start that shows a window of its own
  // (an error met as it starts) before the main window. WaitForMainWindow waits for the rest.
  void Launch(const std::vector<std::string>& args = {});
  // Starts it and waits for nothing: a program that shows no window on the scenario's server.
  void LaunchUnseen(const std::vector<std::string>& args = {});
  // Until the main window shows and the splash has gone (Start's own wait).
  void WaitForMainWindow();
  // Until the splash has gone from the screen's centre.
  bool WaitForSplashToGo();
  bool Running();
  // Waits for the program to end; its exit status, or -1 when it did not end in time.
  int WaitForExit(int seconds = 60);
  // Alt+F4 as the user ends the program, pressed again after a while as long as it runs on: a
  // moment of work (live view restarted after a change) shuts the window, and a disabled window
  // takes no keys. The exit status, or -1 when it did not end in `seconds`.
  int CloseByAltF4(int seconds = 120);
  // Starts one more copy of the program, as Start does, without waiting for any window;
  // `settings` (LUMORA_<key>) replace the scenario's own for that copy: a drive C: of its
  // own makes it a second operator's program.
  pid_t StartAnother(const std::vector<std::string>& args = {}, const std::map<std::string, std::string>& settings = {});
  // Waits for that copy to end; its exit status, or -1 when it did not end in time.
  int WaitForExitOf(pid_t pid, int seconds = 60);
  // Ends the program at once, as a kill does (it cleans up nothing).
  void KillNow();
  // Sends the program a signal (SIGTERM as a logout does, SIGHUP, SIGINT as Ctrl+C does).
  void Signal(int signal);
  // Ends the X server under the program, as a crash of the desktop or a logout that ends the
  // server first does; the scenario's own connection to it closes first. No picture of the
  // screen and no input after it.
  void EndXServer();
  // The display the program is shown on (":N").
  std::string DisplayName() const { return display_; }
  // What the program has written on its standard output and error so far.
  std::string Output() const;
  // A point the program holds (LUMORA_FAULTS "point=hold"): waits until its `pass`-th held
  // pass waits in `holds` (the program's LUMORA_FAULT_HOLDS, Holds() unless another copy's)
  // and keeps it there; `act` is done again every `every` seconds meanwhile. The descriptor
  // whose LetGo lets the pass go, or -1 when the pass did not come.
  int CatchHeld(const std::string& point, int pass, const std::string& holds = "",
                const std::function<void()>& act = nullptr, int every = 10);
  static void LetGo(int caught);
  std::string Holds() const { return scratch_ + "/holds"; }
  // The temp files a save writes before they take the picture's name, in `folder`.
  int TempFiles(const std::string& folder) const;
  // The scenario's own folder, for the files of other copies of the program.
  const std::string& Scratch() const { return scratch_; }

  // The X server's keyboard map ("us", "jp"), as setxkbmap sets it; before typing.
  void KeyboardMap(const std::string& layout);

  // ---- the screen
  Picture Shot();
  // Saves the screen as build/acceptance/<Suite>.<Test>-<name>.png; answers the path.
  std::string SaveShot(const std::string& name);
  // The main window, found when it first showed, and places in it from its top-left.
  RECT MainWindow() const { return main_; }
  POINT InMain(int x, int y) const { return POINT{main_.left + x, main_.top + y}; }
  RECT InMain(const RECT& r) const {
    return RECT{main_.left + r.left, main_.top + r.top, main_.left + r.right, main_.top + r.bottom};
  }
  XDisplay& X() { return *x_; }
  // The titles of the menu bar, left to right: 0 File, 1 Image, 2 View, 3 Live, 4 Option, 5 Help.
  POINT MenuTitle(int index) const;
  // The large picture pane (640 x 512) and the small one (320 x 256) above the control panel.
  RECT LargePane() const { return InMain(RECT{7, 78, 7 + 640, 78 + 512}); }
  RECT SmallPane() const { return InMain(RECT{654, 78, 654 + 320, 78 + 256}); }
  // The large pane's point (x, y) on the screen.
  POINT InPane(int x, int y) const { return POINT{LargePane().left + x, LargePane().top + y}; }
  // The thumbnail strip under the large pane, and the thumbnail of its slot at `place` from the
  // left (0 to 4, 110 pixels apart; the newest picture of a page rightmost).
  RECT Strip() const { return InMain(RECT{7, 592, 647, 704}); }
  RECT StripThumbnail(int place) const { return InMain(RECT{62 + 110 * place, 620, 150 + 110 * place, 688}); }
  // The active window's caption bar and the top-left of its client area below it (for a
  // dialog, whose controls lie at their template's dialog units from there).
  std::optional<RECT> ActiveCaption() { return acceptance::ActiveCaption(Shot()); }
  // The main window's caption bar, once the window is active, shows its title as `reference`.
  void ExpectTitle(const std::string& reference);
  POINT DialogPoint(const RECT& caption, int dluX, int dluY) const;
  // A dialog's whole window, its frame included, from its caption bar and its template's size
  // in dialog units.
  RECT DialogWindow(const RECT& caption, int dluCx, int dluCy) const;
  // A message box's whole window, its frame included, from its caption bar: the box is as
  // high as its text needs, so its bottom is found on the screen, where its face ends.
  RECT MessageBoxWindow(const RECT& caption);

  // ---- input, as the user's hand makes it
  void MoveTo(POINT p);
  void Click(POINT p, int button = 1);
  void DoubleClick(POINT p);
  // Clicks `p` until the screen shows `taken`: a click that a window still disabled by its
  // last piece of work swallowed is made again, as a user would, seldom enough that a
  // control slow to answer is not clicked twice.
  bool ClickUntil(POINT p, const std::function<bool(const Picture&)>& taken, const std::string& what);
  // The same for any piece of input: `act` is done again while the screen does not show `taken`
  // (first at once, or only after a while when the caller has just done it: `actedNow`).
  bool ActUntil(const std::function<void()>& act, const std::function<bool(const Picture&)>& taken, const std::string& what,
                bool actedNow = false);
  void Drag(POINT from, POINT to, int steps = 8);
  // Wheel notches over `p`: positive away from the user (up), negative towards.
  void Wheel(POINT p, int notches);
  void Type(const std::string& text);
  // A key with modifiers: "Return", "alt+f", "ctrl+shift+Tab" (X key symbol names).
  void Press(const std::string& chord);
  // The window manager's close of the program's desktop window (its close box).
  void CloseByWindowManager();
  // The board's external trigger (a foot switch) held down for `holdMs`. The program
  // listens for it when the scenario has set LUMORA_BOARD_TRIGGER to TriggerPipe().
  // `pipe`: another copy's trigger pipe (its LUMORA_BOARD_TRIGGER).
  bool PulseTrigger(int holdMs, const std::string& pipe = "");
  std::string TriggerPipe() const { return scratch_ + "/trigger"; }

  // ---- the program's own steps, as the user takes them
  // The capture button under the small pane; waits for the still in the large pane and
  // for the main window to be active again.
  void Capture();
  // Start() and then live view running in the small pane; the main window's caption bar
  // into `mainCaption` when asked for.
  void StartLive(std::optional<RECT>* mainCaption = nullptr);
  // Starts the program, captures and saves the camera's whole Fine picture as the TIFF file
  // C:\Image\<name>.tif, and holds that save at the imaging control (instead of Start); the
  // descriptor whose LetGo lets it go, or -1 when it did not come.
  int HoldAFineSave(const std::string& name);
  // The picture that save wrote is whole, with its thumbnail and no temp file beside it.
  void ExpectTheFineSaveWhole(const std::string& name);
  // A menu command by its title and then its item's mnemonic key.
  void Menu(int title, const std::string& mnemonic);
  // Image > Annotation: the palette opens over the large pane's top-left corner.
  void OpenAnnotationPalette();
  // File > Exit ends the program with status 0, its INI written anew as it ends.
  void ExitWithTheSettingsWritten();
  // Pictures `names` (with ".jpg") in C:\Image, each with its thumbnail in C:\Image\s, made by
  // ImageMagick as a `width` x `height` gradient between the greys `from` and `to`.
  void PutPictures(const std::vector<std::string>& names, int width, int height, const std::string& from,
                   const std::string& to);
  // Clicks the strip's thumbnail at `place` (0 the leftmost) until it is ticked (its red frame).
  bool TickInStrip(int place);
  // Whether `p` shows the strip's thumbnail at `place` ticked.
  bool TickedInStrip(const Picture& p, int place) const;
  // The strip's own menu, and its first item, Select All: every picture of the strip ticked
  // (the first slot's red frame).
  void SelectAllInStrip();
  // File > Delete's question (by its caption bar): its button "全て削除".
  POINT DeleteAllButton(const RECT& question) const { return DialogPoint(question, 87, 47); }
  // File > Save As with `path` typed into the emptied name field and Return pressed; the
  // dialog's caption (none when it did not open or the name was not taken).
  std::optional<RECT> TypeSaveName(const std::string& path);
  // File > Save As with `path` typed into the dialog's name field; the overlays (when the
  // picture has any) and a JPEG's quality as offered. Waits until the picture is written and
  // the main window answers again: the saving window may stay a while after the picture
  // (its thumbnail is made then), and a dialog looked for meanwhile would be taken for it.
  // `Judged`: the overlay and quality dialogs are judged against their reviewed pictures
  // (overlay-select.png, jpeg-quality.png) before they are answered.
  enum class SaveDialogs { Answered, Judged };
  void SaveAs(const std::string& path, bool overlays = false, SaveDialogs dialogs = SaveDialogs::Answered);
  // File > Setting > Load... with `path` typed into its name field and Return pressed; the
  // dialog's caption (none when it did not open or the name was not taken).
  std::optional<RECT> TypeSettingFileToLoad(const std::string& path);
  // The name field of an open or save dialog, from its caption bar, in the scenario's locale
  // (the Japanese labels are wider, so the field starts further right).
  RECT FileNameField(const RECT& dialog) const;
  // A click into that field and, once its caret shows, `text` typed; false when the field did
  // not take it.
  bool TypeFileName(const RECT& dialog, const std::string& text);
  // The control panel's Save page and its "..." button beside the image folder: the folder
  // browser's caption (none when it did not open).
  std::optional<RECT> OpenSaveFolderBrowser();
  // Save As and then the folder browser of the Save page, each closed with Esc, show the save
  // folder C:\Image of an English drive with C:\Data and C:\Lumora beside it as their reviewed
  // pictures do (details-save-as.png, details-browse-folder.png).
  void ExpectSaveFolderDialogs();

  // ---- waits
  // Polls `condition` until it holds; a failure naming `what` when `seconds` run out.
  bool WaitUntil(const std::function<bool()>& condition, const std::string& what, int seconds = 60);
  // Until a picture of the screen satisfies `test`.
  bool WaitForScreen(const std::function<bool(const Picture&)>& test, const std::string& what, int seconds = 60);
  // Until a window other than the main window is active, and its caption is not `other`
  // (a dialog opened); its caption.
  std::optional<RECT> WaitForDialog(const std::string& what, std::optional<RECT> other = std::nullopt, int seconds = 60);
  // Until the main window is active again (a dialog or a progress window gone).
  bool WaitForMainWindowActive(const std::string& what, int seconds = 60);
  // Until `pane` shows the live picture and a frame after it (the sensor's noise differs
  // from frame to frame): the program has taken its first frame and answers the user.
  void WaitForLive(const RECT& pane);
  // Until the caret shows in `field` (a dark upright line): the field has the focus, and
  // keys typed now reach it.
  bool WaitForCaret(const RECT& field, int seconds = 60);
  // Until the file exists, is not empty and has kept its size for a moment.
  bool WaitForFile(const std::string& windowsPath, int seconds = 60);
  // Waits until `area` (screen coordinates) has settled (the same picture twice in a row)
  // and shows its reference picture, then judges it: a mismatch leaves the pictures named
  // in the failure. `aside` (in the area's coordinates) is left out.
  void ExpectShows(const RECT& area, const std::string& reference, testenv::Tolerance tolerance = {},
                   const RECT& aside = {});

  // ---- files, read from outside
  // The native path of a path on the scenario's drive C: (letters' case as on disk).
  std::string Native(const std::string& windowsPath) const;
  // A value of the program's INI file (C:\Lumora\Lumora.ini unless named).
  std::string Ini(const std::string& section, const std::string& key,
                  const std::string& windowsPath = "C:\\Lumora\\Lumora.ini") const;
  // Writes the program's INI file (C:\Lumora\Lumora.ini) before Start.
  void WriteIni(const std::string& text);
  // The lines of the error log beside the program, oldest first.
  std::vector<std::string> LogLines() const;
  // The error box the log's `count`-th line announces with its `code` ("120:0003"): waits
  // for the line and then for the box (over `other`, the window the error came from, when it
  // was a dialog), and answers it with Return.
  void AnswerErrorBox(size_t count, const std::string& code, std::optional<RECT> other = std::nullopt);
  // What a shell command prints.
  static std::string Shell(const std::string& command);
  // How many pixels differ by more than a few levels between two pictures of the same size
  // on drive C:, within `area` (picture pixels), as ImageMagick counts them; -1 when it could not.
  long Differing(const std::string& windowsPathA, const std::string& windowsPathB, const RECT& area) const;
  const std::string& DriveC() const { return driveC_; }

 private:
  std::string Name() const;
  void Kill();
  // The File menu's item by `mnemonic`, its file dialog (`what`) and `path` typed into it.
  std::optional<RECT> TypeIntoFileDialog(const std::string& mnemonic, const std::string& what, const std::string& path);
  pid_t Spawn(const std::vector<std::string>& args, const std::string& log,
              const std::map<std::string, std::string>& settings = {});

  std::unique_ptr<testenv::Xvfb> xvfb_;
  std::unique_ptr<XDisplay> x_;
  std::string scratch_, driveC_, home_, log_;
  std::map<std::string, std::string> settings_, environment_;
  std::vector<std::string> unset_;
  std::vector<int> ignored_;
  std::optional<std::string> programDisplay_;
  std::string display_;
  pid_t pid_ = -1;
  int status_ = -1;
  POINT origin_{0, 0};
  RECT main_{0, 0, 0, 0};
  int screenWidth_ = 1280, screenHeight_ = 1024;
  int shots_ = 0;
};

}  // namespace acceptance

/*
 * Runs the program as a child process on its own Xvfb display, drives it with XTest mouse and key
 * events, and judges it from screenshots taken at the program's window origin, so every point is
 * relative to that origin. SetUp builds a per-test scratch tree (drive C, home, log) and the X
 * server. Launch or Start spawns the program with a controlled environment and waits for its
 * window, the main window and the end of the splash. All waits go through WaitUntil, which polls
 * every 50 ms and fails when the deadline passes or the program ends. Windows paths are mapped
 * under the scratch drive by Native, and TearDown kills the program and fails the test on a
 * sanitizer summary in its log.
 */
#include "ProgramOnX.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "TestEnv.h"

namespace acceptance {
namespace fs = std::filesystem;
namespace {

using Clock = std::chrono::steady_clock;

// How often a wait looks again; never what decides it.
void Breathe() { std::this_thread::sleep_for(std::chrono::milliseconds(50)); }

// Letters are compared without ASCII case and strings of different lengths never match; Native
// uses it for file names, Ini for sections and keys.
bool SameLetters(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  return true;
}

// A missing or unreadable file gives an empty string, which TearDown and Output take as no output.
std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

}  // namespace

// Slashes from parameterised test names become underscores, so the result can serve as a single
// path component for the scratch folder and the screenshot names.
std::string ProgramOnX::Name() const {
  const auto* info = testing::UnitTest::GetInstance()->current_test_info();
  std::string name = std::string(info->test_suite_name()) + "." + info->name();
  for (char& c : name)
    if (c == '/') c = '_';
  return name;
}

// Each test gets its own tree under the scratch dir, so drive C, home and the log never carry over
// between tests; the X server exists before any launch, and a failed assertion here leaves x_
// null, which TearDown checks before taking a shot.
void ProgramOnX::SetUp() {
  scratch_ = testenv::ScratchDir() + "/" + Name();
  driveC_ = scratch_ + "/drive_c";
  home_ = scratch_ + "/home";
  log_ = scratch_ + "/lumora.log";
  fs::create_directories(driveC_);
  fs::create_directories(home_);
  xvfb_ = std::make_unique<testenv::Xvfb>();
  ASSERT_FALSE(xvfb_->Display().empty()) << "Xvfb did not start (scripts/install-deps installs it)";
  display_ = xvfb_->Display();
  x_ = std::make_unique<XDisplay>(display_);
  ASSERT_TRUE(x_->Usable()) << "the X server " << xvfb_->Display() << " cannot be driven through XTest";
}

void ProgramOnX::TearDown() {
  // The closing screenshot is taken before Kill, while the window can still be seen.
  if (HasFailure() && pid_ > 0 && Running() && x_) SaveShot("end");
  Kill();
  // The sanitizer build's program reports a fault or a leak on its output and in its exit
  // status; a scenario that let the program run on past it still fails.
  const std::string log = ReadAll(log_);
  if (log.find("SUMMARY: ") != std::string::npos && log.find("Sanitizer") != std::string::npos)
    ADD_FAILURE() << "the program reported a fault or a leak";
  if (HasFailure()) {
    if (!log.empty()) std::fprintf(stderr, "---- the program's output\n%s\n----\n", log.c_str());
  }
  // The X client goes before the server it talks to.
  x_.reset();
  xvfb_.reset();
}

void ProgramOnX::KeyboardMap(const std::string& layout) {
  // setxkbmap prints nothing on success, so any output at all is reported as the failure.
  const std::string cmd = "setxkbmap -display " + xvfb_->Display() + " " + layout + " 2>&1";
  const std::string out = Shell(cmd);
  ASSERT_TRUE(out.empty()) << cmd << ": " << out;
}

void ProgramOnX::Start(const std::vector<std::string>& args) {
  Launch(args);
  if (HasFatalFailure()) return;
  WaitForMainWindow();
}

void ProgramOnX::Launch(const std::vector<std::string>& args) {
  const std::string program = testenv::BinaryDir() + "/lumora";
  // The SCREEN setting, as "WxH", also sets the size of every Shot; text sscanf cannot read leaves
  // the previous size in place.
  ASSERT_EQ(access(program.c_str(), X_OK), 0) << program << " is not built";
  if (auto size = settings_.find("SCREEN"); size != settings_.end())
    std::sscanf(size->second.c_str(), "%dx%d", &screenWidth_, &screenHeight_);
  pid_ = Spawn(args, log_);
  ASSERT_GT(pid_, 0);
  std::optional<POINT> origin;
  // The origin of the X window titled "Lumora" becomes the point all clicks and shots are taken
  // from; WaitForMainWindow may move it again.
  ASSERT_TRUE(WaitUntil([&] { return (origin = x_->WindowOrigin("Lumora")).has_value(); }, "the program's X window"));
  origin_ = *origin;
}

// Spawns like Launch but neither waits for a window nor reads its origin, so clicks and shots keep
// the previous origin_.
void ProgramOnX::LaunchUnseen(const std::vector<std::string>& args) {
  const std::string program = testenv::BinaryDir() + "/lumora";
  ASSERT_EQ(access(program.c_str(), X_OK), 0) << program << " is not built";
  pid_ = Spawn(args, log_);
  ASSERT_GT(pid_, 0);
}

void ProgramOnX::WaitForMainWindow() {
  // The main window: the large area the desktop colour no longer shows, once the desktop
  // is drawn around it. The X window can be placed after it is first seen mapped (on a busy
  // machine its first place is the root's corner): its place is read again until it stays.
  ASSERT_TRUE(WaitForScreen(
      [&](const Picture& p) {
        // A window that has moved resets origin_ and fails this look, so the next Shot is grabbed
        // at the new place.
        if (const auto now = x_->WindowOrigin("Lumora"); now && (now->x != origin_.x || now->y != origin_.y)) {
          origin_ = *now;
          return false;
        }
        // Both corners must still show the desktop colour, so a picture the window covers whole is
        // never taken as the main window.
        if (At(p, 0, 0) != kDesktop || At(p, p.width - 1, p.height - 1) != kDesktop) return false;
        // The box starts inverted (left at the width, right at 0) so the first pixel that is not
        // desktop sets all four sides.
        RECT box{p.width, p.height, 0, 0};
        ForEach(p, RECT{0, 0, p.width, p.height}, [&](int x, int y, uint32_t px) {
          if (px == kDesktop) return;
          box.left = std::min<LONG>(box.left, x), box.top = std::min<LONG>(box.top, y);
          box.right = std::max<LONG>(box.right, x + 1), box.bottom = std::max<LONG>(box.bottom, y + 1);
        });
        // The box is stored on every look, even one too small to pass; WaitForMainWindowActive and
        // WaitForDialog compare captions to its top-left.
        main_ = box;
        return box.right - box.left > 600 && box.bottom - box.top > 400;
      },
      "the main window"));
  ASSERT_TRUE(WaitForSplashToGo());
}

bool ProgramOnX::WaitForSplashToGo() {
  // The splash, shown before the main window, covers the screen's centre for its two
  // seconds and takes the first click for itself: a user waits for it to go, and so do
  // the scenarios (on a slow machine live view is up before it has gone).
  return WaitForScreen(
      [&](const Picture& p) {
        // A strongly blue centre counts as the splash: (40, 60, 200) has blue over 100, over red
        // plus 60 and over green plus 40, so the wait goes on.
        const uint32_t c = At(p, p.width / 2, p.height / 2);
        return !(Blue(c) > 100 && Blue(c) > Red(c) + 60 && Blue(c) > Green(c) + 40);
      },
      "the splash to close");
}

// Forks the program with a fixed environment; fork failure returns -1, which callers assert
// against, and a failed execv ends the child with 127.
pid_t ProgramOnX::Spawn(const std::vector<std::string>& args, const std::string& log,
                        const std::map<std::string, std::string>& settings) {
  const std::string program = testenv::BinaryDir() + "/lumora";
  // The holds folder must exist before the child starts, since LUMORA_FAULT_HOLDS points the
  // program at it.
  fs::create_directories(Holds());
  const pid_t pid = fork();
  if (pid == 0) {
    // Ends with the test process, however that ends (SIGTERM only asks it to close).
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    // Ignored dispositions survive execv, so the program starts with these signals ignored.
    for (int ignored : ignored_) signal(ignored, SIG_IGN);
    // The test process's own stand-in settings are not the program's.
    std::vector<std::string> drop;
    // Names are collected first and removed afterwards, because unsetenv changes environ while it
    // is being walked.
    for (char** e = environ; *e; ++e)
      if (std::string(*e).rfind("LUMORA_", 0) == 0) drop.push_back(std::string(*e).substr(0, std::string(*e).find('=')));
    for (const auto& k : drop) unsetenv(k.c_str());
    // No program display set means the Xvfb through SDL's x11 driver; an empty one means no
    // DISPLAY at all; any other value is used as given, leaving the video driver to the program.
    if (!programDisplay_) {
      setenv("DISPLAY", display_.c_str(), 1);
      setenv("SDL_VIDEODRIVER", "x11", 1);
    } else {
      if (programDisplay_->empty())
        unsetenv("DISPLAY");
      else
        setenv("DISPLAY", programDisplay_->c_str(), 1);
      unsetenv("SDL_VIDEODRIVER");
      unsetenv("WAYLAND_DISPLAY");
    }
    setenv("HOME", home_.c_str(), 1);
    setenv("XDG_DATA_HOME", (home_ + "/.local/share").c_str(), 1);
    setenv("XDG_CONFIG_HOME", (home_ + "/.config").c_str(), 1);
    setenv("LUMORA_DISPLAY", "sdl", 1);
    setenv("LUMORA_DRIVE_C", driveC_.c_str(), 1);
    setenv("LUMORA_PRINT_CUPS", "0", 1);
    setenv("LUMORA_OPENER", "none", 1);
    setenv("LUMORA_FAULT_HOLDS", Holds().c_str(), 1);
    // Order matters: environment_, then settings_, then the per-call settings overwrite earlier
    // values, and unset_ removes last, so a name in unset_ is gone whatever set it.
    for (const auto& [k, v] : environment_) setenv(k.c_str(), v.c_str(), 1);
    for (const auto& [k, v] : settings_) setenv(("LUMORA_" + k).c_str(), v.c_str(), 1);
    for (const auto& [k, v] : settings) setenv(("LUMORA_" + k).c_str(), v.c_str(), 1);
    for (const auto& k : unset_) unsetenv(("LUMORA_" + k).c_str());
    // The log is truncated on each spawn; if it cannot be opened the child keeps the test's own
    // stdout and stderr.
    FILE* out = std::fopen(log.c_str(), "w");
    if (out) {
      dup2(fileno(out), 1);
      dup2(fileno(out), 2);
    }
    // argv[0] is "lumora" whatever the binary's path.
    std::vector<char*> argv{const_cast<char*>("lumora")};
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(program.c_str(), argv.data());
    _exit(127);
  }
  return pid;
}

pid_t ProgramOnX::StartAnother(const std::vector<std::string>& args, const std::map<std::string, std::string>& settings) {
  // The second copy writes to another.log and its pid is not kept in pid_, so Running, Kill and
  // TearDown never see it; WaitForExitOf reaps it.
  const pid_t pid = Spawn(args, scratch_ + "/another.log", settings);
  EXPECT_GT(pid, 0);
  return pid;
}

// The status is the exit code, or 128 plus the signal for a signalled end (SIGKILL 9 gives 137);
// on timeout the copy is killed, reaped and -1 returned, and the wait also fails early if the main
// program ends meanwhile.
int ProgramOnX::WaitForExitOf(pid_t pid, int seconds) {
  int status = -1;
  const bool ended = WaitUntil(
      [&] {
        int s = 0;
        if (waitpid(pid, &s, WNOHANG) != pid) return false;
        status = WIFEXITED(s) ? WEXITSTATUS(s) : 128 + WTERMSIG(s);
        return true;
      },
      "the other copy to end", seconds);
  if (!ended) {
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    return -1;
  }
  return status;
}

// Reaps the child once: when waitpid returns it, its status goes to status_ and pid_ becomes -1,
// so later calls return false without calling waitpid.
bool ProgramOnX::Running() {
  if (pid_ <= 0) return false;
  int status = 0;
  const pid_t r = waitpid(pid_, &status, WNOHANG);
  if (r == 0) return true;
  if (r == pid_) {
    status_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    pid_ = -1;
  }
  return false;
}

int ProgramOnX::WaitForExit(int seconds) {
  // Returns the status_ kept by Running, or -1 on timeout; with no program running it returns at
  // once with the last status recorded.
  if (!WaitUntil([&] { return !Running(); }, "the program to end", seconds)) return -1;
  return status_;
}

// Alt+F4 is pressed again every 10 s while the program still runs, in case a press was lost; the
// result is the exit status or -1.
int ProgramOnX::CloseByAltF4(int seconds) {
  Press("alt+F4");
  auto pressed = Clock::now();
  const bool ended = WaitUntil(
      [&] {
        if (!Running()) return true;
        if (Clock::now() - pressed > std::chrono::seconds(10)) {
          Press("alt+F4");
          pressed = Clock::now();
        }
        return false;
      },
      "the program to end by Alt+F4", seconds);
  return ended ? status_ : -1;
}

// SIGKILL at once, without the 20 s SIGTERM grace Kill gives.
void ProgramOnX::KillNow() {
  if (!Running()) return;
  kill(pid_, SIGKILL);
  waitpid(pid_, nullptr, 0);
  pid_ = -1;
}

void ProgramOnX::Signal(int signal) {
  ASSERT_TRUE(Running()) << "no program to signal";
  kill(pid_, signal);
}

int ProgramOnX::CatchHeld(const std::string& point, int pass, const std::string& holds,
                          const std::function<void()>& act, int every) {
  // Opening for writing without waiting succeeds only while the pass waits at the other end.
  const std::string pipe = (holds.empty() ? Holds() : holds) + "/" + point + "." + std::to_string(pass);
  int caught = -1;
  auto acted = Clock::now();
  WaitUntil(
      [&] {
        // The descriptor returned keeps the program held until LetGo closes it; -1 comes back
        // after the 120 s wait fails.
        caught = open(pipe.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        if (caught >= 0) return true;
        // The action is retried every `every` seconds while nothing is caught, the first time only
        // after that much time has passed.
        if (act && Clock::now() - acted > std::chrono::seconds(every)) {
          act();
          acted = Clock::now();
        }
        return false;
      },
      "the program held at " + point + " (pass " + std::to_string(pass) + ")", 120);
  return caught;
}

int ProgramOnX::TempFiles(const std::string& folder) const {
  int n = 0;
  std::error_code ec;
  // Counts "~lum*.tmp" files; a missing folder sets ec, ends the iteration and gives 0.
  for (const auto& e : fs::directory_iterator(Native(folder), ec))
    n += e.path().filename().string().rfind("~lum", 0) == 0 && e.path().extension() == ".tmp";
  return n;
}

void ProgramOnX::LetGo(int caught) {
  // Closing the write end gives the waiting reader its end of file; -1 from a failed catch is
  // ignored.
  if (caught >= 0) close(caught);
}

void ProgramOnX::Kill() {
  if (!Running()) return;
  // SIGTERM first, up to 20 s of reaping through Running, then SIGKILL and a blocking reap.
  kill(pid_, SIGTERM);
  const auto deadline = Clock::now() + std::chrono::seconds(20);
  while (Running() && Clock::now() < deadline) Breathe();
  if (Running()) {
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
    pid_ = -1;
  }
}

void ProgramOnX::EndXServer() {
  // Nothing that uses x_ may be called after this; TearDown's shot checks x_ first.
  x_.reset();
  xvfb_.reset();
}

std::string ProgramOnX::Output() const { return ReadAll(log_); }

// The grab starts at origin_, so picture coordinates are the same as those Click and MoveTo take.
Picture ProgramOnX::Shot() { return x_->Grab(origin_.x, origin_.y, screenWidth_, screenHeight_); }

std::string ProgramOnX::SaveShot(const std::string& name) {
  const std::string folder = testenv::BinaryDir() + "/acceptance";
  fs::create_directories(folder);
  std::string safe = name;
  for (char& c : safe)
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-' && c != '_') c = '_';
  // Shots are numbered per test by shots_, and any character not a letter, digit, '-' or '_' in
  // the name becomes '_'.
  const std::string path = folder + "/" + Name() + "-" + std::to_string(++shots_) + "-" + safe + ".png";
  const Picture p = Shot();
  plat::display::WritePng(path, p.pixels.data(), p.width, p.height, p.width);
  std::fprintf(stderr, "screenshot: %s\n", path.c_str());
  return path;
}

POINT ProgramOnX::MenuTitle(int index) const {
  static const int kCentres[] = {20, 60, 105, 143, 187, 234};
  // The index is clamped to 0..5, so 9 clicks the sixth title's centre on row 31.
  return InMain(kCentres[index < 0 ? 0 : index > 5 ? 5 : index], 31);
}

POINT ProgramOnX::DialogPoint(const RECT& caption, int dluX, int dluY) const {
  // The client area starts below the caption bar and its separating line.
  return POINT{caption.left + dluX * 6 / 4, caption.bottom + 1 + dluY * 12 / 8};
}

RECT ProgramOnX::DialogWindow(const RECT& caption, int dluCx, int dluCy) const {
  constexpr int kFrame = 3;
  const POINT corner = DialogPoint(caption, dluCx, dluCy);
  // The client corner from the template size, widened by a 3-pixel frame on every side together
  // with the caption's top-left.
  return RECT{caption.left - kFrame, caption.top - kFrame, corner.x + kFrame, corner.y + kFrame};
}

RECT ProgramOnX::MessageBoxWindow(const RECT& caption) {
  constexpr int kFrame = 3;
  // Down the face's left margin, beside the icon, the text and the buttons, to the frame's
  // lower edge (grey over black), once the box is drawn whole.
  const int x = caption.left + 1;
  int bottom = caption.bottom;
  EXPECT_TRUE(WaitForScreen(
      [&](const Picture& p) {
        int y = caption.bottom + 1;
        while (y + 1 < p.height && At(p, x, y) == kFace) ++y;
        bottom = y + 2;
        // Accepted once the face colour runs more than 20 rows below the caption and ends on grey
        // over black; bottom = y + 2 takes in the black row, and if the wait fails the last bottom
        // seen is used.
        return y > caption.bottom + 20 && At(p, x, y) == 0x808080 && At(p, x, y + 1) == 0;
      },
      "the message box drawn whole"));
  return RECT{caption.left - kFrame, caption.top - kFrame, caption.right + kFrame, bottom};
}

void ProgramOnX::MoveTo(POINT p) { x_->MoveTo(p.x + origin_.x, p.y + origin_.y); }

void ProgramOnX::Click(POINT p, int button) {
  MoveTo(p);
  x_->Button(button, true);
  x_->Button(button, false);
  // Sync flushes the events to the server before the next Shot.
  x_->Sync();
}

void ProgramOnX::DoubleClick(POINT p) {
  // Two clicks with no pause between them, so they fall within any double-click time.
  Click(p);
  Click(p);
}

void ProgramOnX::Drag(POINT from, POINT to, int steps) {
  MoveTo(from);
  x_->Button(1, true);
  // Intermediate points by integer steps: 4 steps from (0, 0) to (100, 40) pass (25, 10), (50,
  // 20), (75, 30) and (100, 40).
  for (int i = 1; i <= steps; ++i)
    MoveTo(POINT{from.x + (to.x - from.x) * i / steps, from.y + (to.y - from.y) * i / steps});
  x_->Button(1, false);
  x_->Sync();
}

void ProgramOnX::Wheel(POINT p, int notches) {
  MoveTo(p);
  // X buttons 4 and 5 are the wheel's up and down; each notch is a full press and release.
  for (int i = 0; i < std::abs(notches); ++i) Click(p, notches > 0 ? 4 : 5);
}

void ProgramOnX::Type(const std::string& text) {
  EXPECT_TRUE(x_->Type(text)) << "no key of the keyboard map types something in \"" << text << "\"";
  x_->Sync();
}

void ProgramOnX::Press(const std::string& chord) {
  std::vector<std::string> keys;
  std::stringstream s(chord);
  // The chord is split on '+', short modifier names are mapped to the left keys, and other parts
  // are passed on as X key names such as "Return" or "F4".
  for (std::string part; std::getline(s, part, '+');) keys.push_back(part);
  for (std::string& k : keys) {
    if (k == "ctrl") k = "Control_L";
    else if (k == "shift") k = "Shift_L";
    else if (k == "alt") k = "Alt_L";
  }
  for (const auto& k : keys) EXPECT_TRUE(x_->Key(k, true)) << "no key " << k;
  // Keys are released in reverse order of pressing, so modifiers are held around the last key.
  for (auto k = keys.rbegin(); k != keys.rend(); ++k) x_->Key(*k, false);
  x_->Sync();
}

void ProgramOnX::CloseByWindowManager() {
  EXPECT_TRUE(x_->Close("Lumora")) << "the program's X window is not there to close";
}

// Stops at the first fatal failure; the caption, when asked for, is the active window's once live
// view moves in the small pane.
void ProgramOnX::StartLive(std::optional<RECT>* mainCaption) {
  Start();
  ASSERT_FALSE(HasFatalFailure());
  WaitForLive(SmallPane());
  ASSERT_FALSE(HasFatalFailure());
  if (mainCaption) {
    *mainCaption = ActiveCaption();
    ASSERT_TRUE(*mainCaption) << "the main window active";
  }
}

int ProgramOnX::HoldAFineSave(const std::string& name) {
  fs::create_directories(DriveC() + "/Image");
  // The INI and the fault setting must be in place before the start, since both are read when the
  // program is spawned.
  WriteIni("[USER]\r\nFineMode=1\r\n");
  Set("FAULTS", "imaging.SaveFile=hold");
  StartLive();
  if (HasFatalFailure()) return -1;
  Capture();
  if (HasFatalFailure()) return -1;
  if (!TypeSaveName("C:\\Image\\" + name + ".tif")) {
    ADD_FAILURE() << "the Save As dialog did not take the name";
    return -1;
  }
  // The caller owns the returned descriptor and must LetGo it; -1 on any failure before the hold.
  return CatchHeld("imaging.SaveFile", 1);
}

void ProgramOnX::ExpectTheFineSaveWhole(const std::string& name) {
  // The fine save is judged by its size (3840 x 3072), its thumbnail at s\<name>t.jpg and no
  // temporary file left beside it.
  EXPECT_EQ(Shell("identify -format '%w %h' '" + Native("C:\\Image\\" + name + ".tif") + "' 2>&1"), "3840 3072");
  EXPECT_TRUE(fs::exists(Native("C:\\Image\\s\\" + name + "t.jpg"))) << "and its thumbnail";
  EXPECT_EQ(TempFiles("C:\\Image"), 0);
}

void ProgramOnX::ExpectSaveFolderDialogs() {
  {
    SCOPED_TRACE("Save As");
    Menu(0, "a");
    const auto caption = WaitForDialog("the Save As dialog");
    ASSERT_TRUE(caption);
    // The name field's caret blinks.
    ExpectShows(DialogWindow(*caption, 300, 176), "details-save-as.png", testenv::Tolerance{0, 40});
    Press("Escape");
    ASSERT_TRUE(WaitForMainWindowActive("Save As closed"));
  }
  {
    SCOPED_TRACE("the folder browser of the Save page");
    const auto caption = OpenSaveFolderBrowser();
    ASSERT_TRUE(caption);
    ExpectShows(DialogWindow(*caption, 200, 176), "details-browse-folder.png");
    Press("Escape");
    ASSERT_TRUE(WaitForMainWindowActive("the folder browser closed"));
  }
}

std::optional<RECT> ProgramOnX::OpenSaveFolderBrowser() {
  // Each clicked again while the panel is shut for a moment (live view starting after the last
  // step takes no clicks on the panes).
  const Picture before = Shot();
  // The Save page counts as shown once more than 200 pixels change in its area.
  const RECT page = InMain(RECT{770, 550, 970, 640});
  if (!ClickUntil(InMain(757, 532), [&](const Picture& p) { return Changed(before, p, page) > 200; }, "the Save page"))
    return std::nullopt;
  const auto opened = [&](const Picture& p) {
    const auto caption = acceptance::ActiveCaption(p);
    // The browser counts as open once the active caption sits more than 8 pixels away from the
    // main window's.
    return caption && (std::abs(caption->left - main_.left) > 8 || std::abs(caption->top - main_.top) > 8);
  };
  if (!ClickUntil(InMain(941, 573), opened, "the folder browser")) return std::nullopt;  // the "..." button
  return WaitForDialog("the folder browser");
}

void ProgramOnX::Capture() {
  const Picture before = Shot();
  // Taken: the button's camera turns red while the still is made, or the still is there.
  const RECT lamp = InMain(RECT{735, 450, 765, 470});
  const auto still = [&](const Picture& p) {
    // A still is more than 100 distinct colours in the large pane and more than 100000 pixels
    // changed from before the click.
    return Distinct(p, LargePane()) > 100 && Changed(before, p, LargePane()) > 100000;
  };
  ASSERT_TRUE(ClickUntil(
      InMain(749, 470),
      [&](const Picture& p) {
        return still(p) || Count(p, lamp, [](uint32_t px) { return Red(px) > 180 && Green(px) < 80 && Blue(px) < 80; }) > 2;
      },
      "the capture started"));
  // The still may take up to 120 s after the capture has started.
  ASSERT_TRUE(WaitForScreen(still, "the still picture in the large pane", 120));
  ASSERT_TRUE(WaitForMainWindowActive("the end of the capture"));
}

void ProgramOnX::OpenAnnotationPalette() {
  const Picture withoutPalette = Shot();
  ASSERT_NO_FATAL_FAILURE(Menu(1, "a"));
  // The palette counts as shown when more than 2000 pixels change in the strip at the window's
  // left.
  ASSERT_TRUE(WaitForScreen(
      [&](const Picture& p) { return Changed(withoutPalette, p, InMain(RECT{10, 50, 75, 200})) > 2000; },
      "the annotation palette"));
}

void ProgramOnX::Menu(int title, const std::string& mnemonic) {
  // The top of the drop-down, below the title.
  const POINT at = MenuTitle(title);
  const RECT under{at.x - 16, at.y + 11, at.x + 100, at.y + 31};
  const Picture before = Shot();
  // Clicked at once: the area under the title can change without the menu (what the last
  // step left there being drawn again), and the mnemonic must come after the click.
  Click(at);
  // actedNow is true, so the first retry waits 10 s after the click just above.
  ASSERT_TRUE(ActUntil([&] { Click(at); }, [&](const Picture& p) { return Changed(before, p, under) > 200; },
                       "the menu to drop", true));
  // An empty mnemonic types nothing and leaves the menu dropped.
  Type(mnemonic);
}

void ProgramOnX::ExitWithTheSettingsWritten() {
  // The INI is removed first, so its existence afterwards shows the exit wrote it.
  std::filesystem::remove(Native("C:\\Lumora\\Lumora.ini"));
  Menu(0, "x");
  EXPECT_EQ(WaitForExit(120), 0);
  EXPECT_TRUE(std::filesystem::exists(Native("C:\\Lumora\\Lumora.ini"))) << "the INI is written at the end";
}

std::optional<RECT> ProgramOnX::TypeIntoFileDialog(const std::string& mnemonic, const std::string& what,
                                                   const std::string& path) {
  Menu(0, mnemonic);
  if (HasFatalFailure()) return std::nullopt;
  const auto dialog = WaitForDialog(what);
  // The caption of the file dialog is returned after Return; nullopt if the menu, the dialog or
  // the typed name failed.
  if (!dialog || !TypeFileName(*dialog, path)) return std::nullopt;
  Press("Return");
  return dialog;
}

void ProgramOnX::LookAtSquares(int width, int height, const std::vector<SceneSquare>& squares) {
  std::vector<plat::display::Pixel> scene(size_t(width) * height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      // The background ramps red 100..139 across and green 100..139 down with blue 120: at x = 320
      // of 640, red is 100 + 320 * 40 / 640 = 120.
      const uint32_t r = 100 + x * 40 / width, g = 100 + y * 40 / height, b = 120;
      uint32_t colour = r << 16 | g << 8 | b;
      for (const SceneSquare& s : squares)
        if (x >= s.place.left && x < s.place.right && y >= s.place.top && y < s.place.bottom) colour = s.colour;
      scene[size_t(y) * width + x] = colour;
    }
  const std::string path = driveC_ + "/scene.png";
  ASSERT_TRUE(plat::display::WritePng(path, scene.data(), width, height, width));
  // The scene reaches the program through settings read at Spawn, so this must come before the
  // launch.
  Set("BOARD_SCENE_FILE", path);
  Set("BOARD_NOISE", "0");
}

void ProgramOnX::SaveAs(const std::string& path, bool overlays, SaveDialogs dialogs) {
  const auto dialog = TypeSaveName(path);
  ASSERT_TRUE(dialog);
  if (overlays) {
    // Each follow-up dialog is waited for apart from the save dialog, so the save dialog is never
    // taken for it.
    const auto overlay = WaitForDialog("the overlay dialog", dialog);
    ASSERT_TRUE(overlay);
    if (dialogs == SaveDialogs::Judged) ExpectShows(DialogWindow(*overlay, 99, 69), "overlay-select.png");
    Press("Return");
  }
  // The JPEG quality dialog is expected only for a lowercase ".jpg" suffix.
  if (path.size() > 4 && path.substr(path.size() - 4) == ".jpg") {
    const auto quality = WaitForDialog("the JPEG quality dialog", dialog);
    ASSERT_TRUE(quality);
    if (dialogs == SaveDialogs::Judged) ExpectShows(DialogWindow(*quality, 187, 59), "jpeg-quality.png");
    Press("Return");
  }
  ASSERT_TRUE(WaitForFile(path, 120));
  ASSERT_TRUE(WaitForMainWindowActive("the end of the save of " + path));
}

long ProgramOnX::Differing(const std::string& a, const std::string& b, const RECT& area) const {
  const std::string crop = "[" + std::to_string(area.right - area.left) + "x" + std::to_string(area.bottom - area.top) +
                           "+" + std::to_string(area.left) + "+" + std::to_string(area.top) + "]";
  // ImageMagick's absolute-error metric with 3% fuzz over the crop "[WxH+X+Y]" counts the
  // differing pixels; no output gives -1.
  const std::string out =
      Shell("compare -metric AE -fuzz 3% '" + Native(a) + crop + "' '" + Native(b) + crop + "' null: 2>&1");
  return out.empty() ? -1 : std::atol(out.c_str());
}

std::optional<RECT> ProgramOnX::TypeSaveName(const std::string& path) {
  return TypeIntoFileDialog("a", "the save dialog", path);
}

std::optional<RECT> ProgramOnX::TypeSettingFileToLoad(const std::string& path) {
  // "gl" is typed as two mnemonics, the second in the submenu the first opens.
  return TypeIntoFileDialog("gl", "the load dialog", path);
}

void ProgramOnX::PutPictures(const std::vector<std::string>& names, int width, int height, const std::string& from,
                             const std::string& to) {
  std::filesystem::create_directories(DriveC() + "/Image/s");
  const std::string folder = Native("C:\\Image");
  // names.at(0) throws on an empty list; every name must end in a four-character extension, which
  // is cut to make the stem.
  const std::string first = folder + "/" + names.at(0);
  const std::string stem = names[0].substr(0, names[0].size() - 4);
  // The first picture is a vertical gradient with its 100 x 80 thumbnail in s\<stem>j.jpg; the
  // rest are copies of both under their own names.
  ASSERT_EQ(Shell("convert -size " + std::to_string(width) + "x" + std::to_string(height) + " gradient:" + from + "-" +
                  to + " '" + first + "' && convert '" + first + "' -resize 100x80 '" + folder + "/s/" + stem +
                  "j.jpg' && echo ok"),
            "ok\n");
  for (size_t i = 1; i < names.size(); ++i) {
    const std::string other = names[i].substr(0, names[i].size() - 4);
    std::filesystem::copy_file(first, folder + "/" + names[i]);
    std::filesystem::copy_file(folder + "/s/" + stem + "j.jpg", folder + "/s/" + other + "j.jpg");
  }
}

bool ProgramOnX::TickedInStrip(const Picture& p, int place) const {
  // Cells are 110 pixels apart; a tick is more than 100 strongly red pixels in the cell's 100 x 85
  // area.
  const RECT around = InMain(RECT{55 + 110 * place, 610, 155 + 110 * place, 695});
  return Count(p, around, [](uint32_t px) { return Red(px) > 180 && Green(px) < 80 && Blue(px) < 80; }) > 100;
}

bool ProgramOnX::TickInStrip(int place) {
  return ClickUntil(InMain(105 + 110 * place, 657), [&](const Picture& p) { return TickedInStrip(p, place); },
                    "picture " + std::to_string(place + 1) + " ticked");
}

void ProgramOnX::SelectAllInStrip() {
  // Right-clicks the third thumbnail's centre and takes the menu's first item by Down and Return,
  // then waits for the first cell's tick.
  const RECT t = StripThumbnail(2);
  const POINT at{(t.left + t.right) / 2, (t.top + t.bottom) / 2};
  const RECT menu{at.x, at.y, at.x + 100, at.y + 60};
  const Picture before = Shot();
  Click(at, 3);
  ASSERT_TRUE(WaitForScreen([&](const Picture& p) { return Changed(before, p, menu) > 200; }, "the strip's menu"));
  Press("Down");
  Press("Return");
  ASSERT_TRUE(WaitForScreen([&](const Picture& p) { return TickedInStrip(p, 0); }, "the pictures ticked"));
}

RECT ProgramOnX::FileNameField(const RECT& dialog) const {
  const auto lcid = settings_.find("LCID");
  const bool english = lcid != settings_.end() && lcid->second == "0x0409";
  // The English layout starts the field at 64 units and the others at 78: with a caption at left
  // 100, the English field begins at 196.
  const POINT topLeft = DialogPoint(dialog, english ? 64 : 78, 126), bottomRight = DialogPoint(dialog, 236, 138);
  return RECT{topLeft.x, topLeft.y, bottomRight.x, bottomRight.y};
}

bool ProgramOnX::TypeFileName(const RECT& dialog, const std::string& text) {
  // Inside the field's border, emptied: the caret alone shows in it.
  const RECT field = FileNameField(dialog);
  const RECT inside{field.left + 2, field.top + 2, field.right - 2, field.bottom - 2};
  Click(POINT{(field.left + field.right) / 2, (field.top + field.bottom) / 2});
  if (!WaitForCaret(inside)) return false;
  const Picture empty = Shot();
  Type(text);
  // The name counts as typed once more than 40 pixels change inside the field after the caret
  // showed in it empty.
  return WaitForScreen([&](const Picture& p) { return Changed(empty, p, inside) > 40; }, "the typed name");
}

bool ProgramOnX::ClickUntil(POINT at, const std::function<bool(const Picture&)>& taken, const std::string& what) {
  return ActUntil([&] { Click(at); }, taken, what);
}

bool ProgramOnX::ActUntil(const std::function<void()>& act, const std::function<bool(const Picture&)>& taken,
                          const std::string& what, bool actedNow) {
  // Unless actedNow, acted is set an hour back, so the first look that fails acts at once; after
  // that the action repeats every 10 s until taken, within WaitForScreen's own deadline.
  auto acted = actedNow ? Clock::now() : Clock::now() - std::chrono::hours(1);
  return WaitForScreen(
      [&](const Picture& p) {
        if (taken(p)) return true;
        if (Clock::now() - acted > std::chrono::seconds(10)) {
          act();
          acted = Clock::now();
        }
        return false;
      },
      what);
}

bool ProgramOnX::WaitForMainWindowActive(const std::string& what, int seconds) {
  return WaitForScreen(
      [&](const Picture& p) {
        const auto caption = acceptance::ActiveCaption(p);
        // Active means a caption within 8 pixels of the main window's top-left.
        return caption && std::abs(caption->left - main_.left) < 8 && std::abs(caption->top - main_.top) < 8;
      },
      what, seconds);
}

bool ProgramOnX::WaitUntil(const std::function<bool()>& condition, const std::string& what, int seconds) {
  const auto deadline = Clock::now() + std::chrono::seconds(seconds);
  for (;;) {
    // A condition already true returns at once without sleeping; with no program running (pid_ not
    // positive) only the deadline ends the wait.
    if (condition()) return true;
    if (pid_ > 0 && !Running()) {
      // It may have ended just after the look above, with what was waited for done.
      if (condition()) return true;
      ADD_FAILURE() << "the program ended (status " << status_ << ") while waiting for " << what;
      return false;
    }
    if (Clock::now() > deadline) {
      ADD_FAILURE() << "waited " << seconds << " s in vain for " << what;
      // The screenshot is saved only while a program is still running.
      if (pid_ > 0) SaveShot("waited-for-" + what);
      return false;
    }
    Breathe();
  }
}

bool ProgramOnX::WaitForScreen(const std::function<bool(const Picture&)>& test, const std::string& what, int seconds) {
  return WaitUntil([&] { return test(Shot()); }, what, seconds);
}

std::optional<RECT> ProgramOnX::WaitForDialog(const std::string& what, std::optional<RECT> other, int seconds) {
  std::optional<RECT> found;
  auto differs = [&](const RECT& r) {
    const bool mainWindow = std::abs(r.left - main_.left) < 8 && std::abs(r.top - main_.top) < 8;
    // Only left, top and right are compared with the other caption; a dialog differing from it in
    // bottom alone is not taken as new.
    return !mainWindow && (!other || r.left != other->left || r.top != other->top || r.right != other->right);
  };
  if (!WaitForScreen([&](const Picture& p) { return (found = acceptance::ActiveCaption(p)) && differs(*found); }, what,
                     seconds))
    return std::nullopt;
  return found;
}

void ProgramOnX::ExpectShows(const RECT& area, const std::string& reference, testenv::Tolerance tolerance,
                             const RECT& aside) {
  Picture last = Crop(Shot(), area, aside);
  WaitForScreen(
      [&](const Picture& p) {
        Picture now = Crop(p, area, aside);
        // Two looks in a row must match exactly, so a picture still being drawn is never judged.
        const bool same = now.pixels == last.pixels;
        last = std::move(now);
        return same && testenv::ShowsReference(last, reference, tolerance);
      },
      "the reference picture " + reference);
  // The last crop is judged even when the wait failed, so a mismatch is reported with the
  // reference named.
  EXPECT_TRUE(testenv::MatchesReference(last, reference, tolerance));
}

void ProgramOnX::ExpectTitle(const std::string& reference) {
  ASSERT_TRUE(WaitForMainWindowActive("the main window active"));
  const auto caption = ActiveCaption();
  ASSERT_TRUE(caption);
  ExpectShows(*caption, reference);
}

void ProgramOnX::WaitForLive(const RECT& pane) {
  Picture first;
  ASSERT_TRUE(WaitForScreen(
      [&](const Picture& p) {
        first = p;
        // The first look with more than 200 distinct colours is kept; live view counts as running
        // once more than 1000 pixels differ from it with no tolerance.
        return Distinct(p, pane) > 200;
      },
      "the live picture"));
  ASSERT_TRUE(WaitForScreen([&](const Picture& p) { return Changed(first, p, pane, 0) > 1000; }, "a new live frame"));
}

bool ProgramOnX::WaitForCaret(const RECT& field, int seconds) {
  return WaitForScreen(
      [&](const Picture& p) {
        for (int x = field.left; x < field.right; ++x) {
          int run = 0;
          for (int y = field.top; y < field.bottom; ++y) {
            const uint32_t px = At(p, x, y);
            // A caret is any column with nine dark pixels running down in a row.
            run = Red(px) < 64 && Green(px) < 64 && Blue(px) < 64 ? run + 1 : 0;
            if (run >= 9) return true;
          }
        }
        return false;
      },
      "the caret in the field", seconds);
}

bool ProgramOnX::WaitForFile(const std::string& windowsPath, int seconds) {
  std::uintmax_t last = 0;
  int same = 0;
  return WaitUntil(
      [&] {
        std::error_code ec;
        const auto size = fs::file_size(Native(windowsPath), ec);
        if (ec || size == 0) return false;
        // Done after four equal nonzero sizes in a row; a missing or empty file only waits,
        // keeping the count.
        same = size == last ? same + 1 : 0;
        last = size;
        return same >= 3;
      },
      "the file " + windowsPath, seconds);
}

std::string ProgramOnX::UnansweredFile(const std::string& file) {
  const std::string lever = Scratch() + "/unanswered";
  // Settings used at the next Spawn, so this comes before the launch; the returned lever path is
  // the switch the preloaded library is given.
  SetEnvironment("LD_PRELOAD", testenv::BinaryDir() + "/tests/libunanswered_file.so");
  SetEnvironment("UNANSWERED_FILE", file);
  SetEnvironment("UNANSWERED_FILE_SWITCH", lever);
  return lever;
}

std::string ProgramOnX::Native(const std::string& windowsPath) const {
  std::string rest = windowsPath;
  // The drive letter is dropped and every path maps under drive C, whatever the letter.
  if (rest.size() >= 2 && rest[1] == ':') rest = rest.substr(2);
  fs::path path = driveC_;
  std::stringstream parts(rest);
  for (std::string part; std::getline(parts, part, '\\');) {
    if (part.empty()) continue;
    fs::path next = path / part;
    std::error_code ec;
    // A part missing as written is looked up without case among existing entries, the last match
    // winning; with none it stays as given, so paths still to be made map too: "C:\image\S"
    // becomes drive_c/Image/s when those exist.
    if (!fs::exists(next, ec) && fs::is_directory(path, ec))
      for (const auto& entry : fs::directory_iterator(path, ec))
        if (SameLetters(entry.path().filename().string(), part)) next = entry.path();
    path = next;
  }
  return path.string();
}

std::string ProgramOnX::Ini(const std::string& section, const std::string& key, const std::string& windowsPath) const {
  std::ifstream in(Native(windowsPath));
  bool inSection = false;
  for (std::string line; std::getline(in, line);) {
    // CR is stripped from CRLF lines; the first matching key in a matching section wins, and a
    // missing key gives "" as an empty value does.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!line.empty() && line[0] == '[') {
      inSection = SameLetters(line, "[" + section + "]");
      continue;
    }
    const auto eq = line.find('=');
    if (inSection && eq != std::string::npos && SameLetters(line.substr(0, eq), key)) return line.substr(eq + 1);
  }
  return "";
}

void ProgramOnX::WriteIni(const std::string& text) {
  fs::create_directories(Native("C:\\Lumora"));
  // The whole INI is replaced with the given text.
  std::ofstream(Native("C:\\Lumora") + "/Lumora.ini") << text;
}

std::vector<std::string> ProgramOnX::LogLines() const {
  std::vector<std::string> lines;
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(Native("C:\\Lumora"), ec)) {
    std::string name = entry.path().filename().string();
    for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // Every file whose name ends in "err.log", in any case, is read, and their lines are joined in
    // directory order.
    if (!entry.is_regular_file() || name.size() < 7 || name.substr(name.size() - 7) != "err.log") continue;
    std::ifstream in(entry.path());
    for (std::string line; std::getline(in, line);) lines.push_back(line);
  }
  return lines;
}

void ProgramOnX::AnswerErrorBox(size_t count, const std::string& code, std::optional<RECT> other) {
  // The line is written before the box shows: once it is there, the next dialog is the box.
  ASSERT_TRUE(WaitUntil(
      [&] {
        const auto lines = LogLines();
        // The total across all logs must be exactly count and the last line must start with the
        // code and a space.
        return lines.size() == count && lines.back().rfind(code + " ", 0) == 0;
      },
      "the log's line " + code));
  ASSERT_TRUE(WaitForDialog("the error box", other));
  Press("Return");
  ASSERT_TRUE(WaitForMainWindowActive("the main window after the error box"));
}

bool ProgramOnX::PulseTrigger(int holdMs, const std::string& pipe) {
  // The program's board has the pipe open while it runs; a write never waits for it.
  const int fd = open((pipe.empty() ? TriggerPipe() : pipe).c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return false;
  const std::string line = std::to_string(holdMs) + "\n";
  // One line, the hold in milliseconds; a short write counts as failed.
  const bool written = write(fd, line.data(), line.size()) == static_cast<ssize_t>(line.size());
  close(fd);
  return written;
}

std::string ProgramOnX::Shell(const std::string& command) {
  std::string out;
  // Only stdout is read, so a command must add 2>&1 for its errors; the exit status is dropped,
  // hence callers compare output such as "ok\n".
  if (FILE* p = popen(command.c_str(), "r")) {
    char buf[512];
    while (std::fgets(buf, sizeof buf, p)) out += buf;
    pclose(p);
  }
  return out;
}

}  // namespace acceptance

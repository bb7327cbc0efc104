// The desktop that processes on one X display share: another process's top-level windows
// found by the walk over the desktop's children, read, asked to show and come forward, and
// raised; this process's own windows published on its X window and doing what others ask,
// and taking the keyboard back when clicked where no window manager gives it.
// Another process is played by a window this test makes on the X server itself.
#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <array>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "Config.h"
#include "Xvfb.h"
#include "display/DesktopRecord.h"
#include "display/Screen.h"
#include "display/XDesktop.h"
#include "user/Driver.h"
#include "windows.h"

namespace {

using plat::display::DesktopRecord;
using plat::display::DesktopWindow;
using plat::display::XDesktop;
using Kind = plat::display::InputEvent::Kind;

// ---- the record's text

DesktopRecord Sample() {
  DesktopRecord r;
  r.pid = 4242;
  DesktopWindow main;
  main.hwnd = 0x18010003;
  main.state = DesktopWindow::Visible | DesktopWindow::Iconic | DesktopWindow::Enabled;
  main.popup = 0x18020004;
  main.props = {{"Lumora", 1}, {"a name=with %, spaces\nand 撮影", 0xFFFFFFFFFFFFFFFFull}, {"#49152", 7}};
  DesktopWindow dialog;
  dialog.hwnd = 0x18020004;
  dialog.state = DesktopWindow::Visible | DesktopWindow::Enabled;
  dialog.popup = dialog.hwnd;
  r.windows = {main, dialog};
  return r;
}

TEST(DesktopRecord, ReadsBackWhatItWrote) {
  const DesktopRecord r = Sample();
  const auto back = DesktopRecord::Parse(r.Format());
  ASSERT_TRUE(back);
  EXPECT_EQ(back->pid, r.pid);
  ASSERT_EQ(back->windows.size(), 2u);
  for (size_t i = 0; i < 2; ++i) {
    EXPECT_EQ(back->windows[i].hwnd, r.windows[i].hwnd);
    EXPECT_EQ(back->windows[i].state, r.windows[i].state);
    EXPECT_EQ(back->windows[i].popup, r.windows[i].popup);
    EXPECT_EQ(back->windows[i].props, r.windows[i].props);
  }
  DesktopRecord empty;
  empty.pid = 1;
  ASSERT_TRUE(DesktopRecord::Parse(empty.Format()));
  EXPECT_TRUE(DesktopRecord::Parse(empty.Format())->windows.empty());
}

TEST(DesktopRecord, RefusesWhatIsNotAWholeRecord) {
  const std::string good = Sample().Format();
  const std::string head = "LumoraDesktop 1 1092\n";
  const struct {
    const char* what;
    std::string text;
  } cases[] = {
      {"nothing", ""},
      {"cut short", good.substr(0, good.size() - 5)},
      {"another kind of text", "hello\n"},
      {"a later version", "LumoraDesktop 2 1092\n"},
      {"no process", "LumoraDesktop 1 0\n"},
      {"a window without its handle", head + "0 1 0\n"},
      {"too few fields", head + "1 2\n"},
      {"a number too long", head + "123456789 1 1\n"},
      {"not a number", head + "1 x 1\n"},
      {"a property without a value", head + "1 1 1 =Lumora\n"},
      {"a property without a name", head + "1 1 1 5=\n"},
      {"a property without '='", head + "1 1 1 5\n"},
      {"a broken escape", head + "1 1 1 5=a%4\n"},
      {"a bad escape", head + "1 1 1 5=a%zz\n"},
      {"a raw control character", head + "1 1 1 5=a\tb\n"},
      {"too many windows", head + [] {
         std::string s;
         for (size_t i = 0; i <= DesktopRecord::kMaxWindows; ++i) s += "1 1 1\n";
         return s;
       }()},
      {"too large", head + std::string(DesktopRecord::kMaxBytes, 'x') + "\n"},
  };
  for (const auto& c : cases) EXPECT_FALSE(DesktopRecord::Parse(c.text)) << c.what;
}

// ---- requests of other processes, as the back end hands them over

HWND TopLevel(const char* title, DWORD style = WS_OVERLAPPEDWINDOW | WS_VISIBLE, HWND parent = nullptr) {
  return CreateWindowExA(0, "STATIC", title, style, 50, 50, 300, 200, parent, nullptr, nullptr, nullptr);
}

void Request(HWND hwnd, XDesktop::Request request, uint32_t arg = 0) {
  plat::display::InputEvent ev;
  ev.kind = Kind::WindowRequest;
  ev.request = static_cast<uint32_t>(request);
  ev.hwnd = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(hwnd));
  ev.arg = arg;
  plat::display::Screen::Get().PostInput(ev);
  plat::user::driver::WaitIdle();
}

TEST(WindowRequests, AnotherProcessRestoresAndActivatesATopLevelWindow) {
  HWND main = TopLevel("main");
  HWND other = TopLevel("other");
  plat::user::driver::WaitIdle();
  ShowWindow(main, SW_MINIMIZE);
  ASSERT_TRUE(IsIconic(main));
  ASSERT_EQ(GetActiveWindow(), other);
  Request(main, XDesktop::Request::Show, SW_RESTORE);
  EXPECT_FALSE(IsIconic(main));
  Request(main, XDesktop::Request::Foreground);
  EXPECT_EQ(GetActiveWindow(), main);
  // Asked of what is not a top-level window of this process, or asked what makes no sense:
  // nothing happens.
  HWND child = TopLevel("child", WS_CHILD | WS_VISIBLE, main);
  ShowWindow(other, SW_MINIMIZE);
  Request(child, XDesktop::Request::Show, SW_HIDE);
  EXPECT_TRUE(IsWindowVisible(child));
  Request(other, XDesktop::Request::Show, 77);
  EXPECT_TRUE(IsIconic(other));
  Request(other, static_cast<XDesktop::Request>(9), SW_RESTORE);
  EXPECT_TRUE(IsIconic(other));
  HWND gone = TopLevel("gone");
  DestroyWindow(gone);
  Request(gone, XDesktop::Request::Foreground);
  EXPECT_EQ(GetActiveWindow(), main);
  DestroyWindow(main);
  DestroyWindow(other);
}

// ---- on an X display

// The test's own connection, playing another process and looking at the server.
class XClient {
 public:
  explicit XClient(const std::string& display) {
    int screen = 0;
    c_ = xcb_connect(display.c_str(), &screen);
    root_ = xcb_setup_roots_iterator(xcb_get_setup(c_)).data->root;
  }
  ~XClient() { xcb_disconnect(c_); }
  xcb_window_t MakeWindow(int x, int y) {
    const xcb_window_t w = xcb_generate_id(c_);
    xcb_create_window(c_, XCB_COPY_FROM_PARENT, w, root_, static_cast<int16_t>(x), static_cast<int16_t>(y), 200, 150, 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT, 0, nullptr);
    xcb_map_window(c_, w);
    Sync();
    return w;
  }
  void Put(xcb_window_t w, const std::string& text) {
    xcb_change_property(c_, XCB_PROP_MODE_REPLACE, w, Atom("_LUMORA_DESKTOP"), XCB_ATOM_STRING, 8,
                        static_cast<uint32_t>(text.size()), text.data());
    Sync();
  }
  std::string Read(xcb_window_t w) {
    auto* r = xcb_get_property_reply(c_, xcb_get_property(c_, 0, w, Atom("_LUMORA_DESKTOP"), XCB_ATOM_STRING, 0, 1 << 16),
                                     nullptr);
    std::string text;
    if (r) text.assign(static_cast<const char*>(xcb_get_property_value(r)), xcb_get_property_value_length(r));
    free(r);
    return text;
  }
  // The next request sent to one of this client's windows: (request, handle, argument).
  std::optional<std::array<uint32_t, 3>> NextRequest() {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < deadline) {
      while (xcb_generic_event_t* ev = xcb_poll_for_event(c_)) {
        std::optional<std::array<uint32_t, 3>> got;
        if ((ev->response_type & 0x7F) == XCB_CLIENT_MESSAGE) {
          auto* m = reinterpret_cast<xcb_client_message_event_t*>(ev);
          if (m->type == Atom("_LUMORA_REQUEST"))
            got = std::array<uint32_t, 3>{m->data.data32[0], m->data.data32[1], m->data.data32[2]};
        }
        free(ev);
        if (got) return got;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return std::nullopt;
  }
  // Top first.
  std::vector<xcb_window_t> Stacking() {
    auto* t = xcb_query_tree_reply(c_, xcb_query_tree(c_, root_), nullptr);
    std::vector<xcb_window_t> out(xcb_query_tree_children(t), xcb_query_tree_children(t) + xcb_query_tree_children_length(t));
    free(t);
    return std::vector<xcb_window_t>(out.rbegin(), out.rend());
  }
  // Gives `w` the keyboard focus as a client does on a display without a window manager:
  // when `w` goes, the focus goes to nobody.
  void GiveFocus(xcb_window_t w) {
    xcb_set_input_focus(c_, XCB_INPUT_FOCUS_NONE, w, XCB_CURRENT_TIME);
    Sync();
  }
  xcb_window_t Focus() {
    auto* f = xcb_get_input_focus_reply(c_, xcb_get_input_focus(c_), nullptr);
    const xcb_window_t w = f ? f->focus : 0;
    free(f);
    return w;
  }
  void Unmap(xcb_window_t w) {
    xcb_unmap_window(c_, w);
    Sync();
  }
  bool Viewable(xcb_window_t w) {
    auto* a = xcb_get_window_attributes_reply(c_, xcb_get_window_attributes(c_, w), nullptr);
    const bool v = a && a->map_state == XCB_MAP_STATE_VIEWABLE;
    free(a);
    return v;
  }
  void Destroy(xcb_window_t w) {
    xcb_destroy_window(c_, w);
    Sync();
  }
  void Sync() { free(xcb_get_input_focus_reply(c_, xcb_get_input_focus(c_), nullptr)); }

 private:
  xcb_atom_t Atom(const char* name) {
    auto* r = xcb_intern_atom_reply(c_, xcb_intern_atom(c_, 0, static_cast<uint16_t>(std::strlen(name)), name), nullptr);
    const xcb_atom_t a = r ? r->atom : 0;
    free(r);
    return a;
  }
  xcb_connection_t* c_;
  xcb_window_t root_;
};

class SharedDesktop : public testing::Test {
 protected:
  void SetUp() override {
    if (xvfb_.Display().empty()) GTEST_SKIP() << "Xvfb is not available";
    xvfb_.UseForSdl();
    plat::config::Set("DISPLAY", "sdl");
    client_.emplace(xvfb_.Display());
  }
  // Static, so that the X server outlives the process screen that connects to it.
  static inline testenv::Xvfb xvfb_;
  std::optional<XClient> client_;
};

// Found after this process's own windows, read from what the other process published; a
// record of this process itself, or one that does not parse, is no window.
TEST_F(SharedDesktop, AnotherProcessesWindowsAreFoundReadAndAsked) {
  XClient& x = *client_;
  const xcb_window_t other = x.MakeWindow(10, 10), over = x.MakeWindow(20, 20), damaged = x.MakeWindow(30, 30),
                     mine = x.MakeWindow(40, 40);
  DesktopRecord r = Sample();
  r.pid = static_cast<uint32_t>(getpid()) + 1;
  x.Put(other, r.Format());
  x.Put(damaged, "LumoraDesktop 1 1\nnot a window\n");
  DesktopRecord self = Sample();
  self.pid = static_cast<uint32_t>(getpid());
  x.Put(mine, self.Format());

  HWND local = TopLevel("local");
  HWND found = nullptr;
  int foreign = 0;
  for (HWND h = GetWindow(GetDesktopWindow(), GW_CHILD); h; h = GetWindow(h, GW_HWNDNEXT)) {
    if (h == local) continue;
    ++foreign;
    if (!found && GetPropA(h, "LUMORA")) found = h;
  }
  EXPECT_EQ(foreign, 2) << "the other process's main window and its dialog";
  ASSERT_NE(found, nullptr);
  EXPECT_TRUE(IsWindow(found));
  EXPECT_EQ(GetPropA(found, "Lumora"), reinterpret_cast<HANDLE>(1));
  EXPECT_EQ(GetPropA(found, "a name=with %, spaces\nand 撮影"), reinterpret_cast<HANDLE>(~uintptr_t{0}));
  EXPECT_EQ(GetPropA(found, MAKEINTRESOURCEA(49152)), reinterpret_cast<HANDLE>(7));
  EXPECT_EQ(GetPropA(found, "absent"), nullptr);
  EXPECT_TRUE(IsIconic(found));
  EXPECT_TRUE(IsWindowVisible(found));
  HWND popup = GetLastActivePopup(found);
  EXPECT_NE(popup, found);
  EXPECT_EQ(GetWindow(found, GW_HWNDNEXT), popup);
  EXPECT_FALSE(IsIconic(popup));

  // Asked to show: the other process hears of it, and its X window, unmapped as a window
  // manager leaves an icon, is mapped again.
  x.Unmap(other);
  EXPECT_TRUE(ShowWindow(found, SW_RESTORE));
  auto request = x.NextRequest();
  ASSERT_TRUE(request);
  EXPECT_EQ(*request, (std::array<uint32_t, 3>{1, r.windows[0].hwnd, SW_RESTORE}));
  EXPECT_TRUE(x.Viewable(other));
  // Brought forward: its dialog is asked too, and its X window goes on top with the focus
  // (no window manager runs on this server).
  ASSERT_NE(x.Stacking().front(), other);
  EXPECT_TRUE(SetForegroundWindow(popup));
  request = x.NextRequest();
  ASSERT_TRUE(request);
  EXPECT_EQ(*request, (std::array<uint32_t, 3>{2, r.windows[1].hwnd, 0}));
  EXPECT_EQ(x.Stacking().front(), other);
  EXPECT_EQ(x.Focus(), other);

  // Gone from the desktop: the next walk finds nothing of it, and its handles are stale.
  x.Destroy(other);
  for (HWND h = GetWindow(GetDesktopWindow(), GW_CHILD); h; h = GetWindow(h, GW_HWNDNEXT)) EXPECT_EQ(h, local);
  EXPECT_FALSE(IsWindow(found));
  EXPECT_FALSE(ShowWindow(found, SW_RESTORE));
  EXPECT_FALSE(SetForegroundWindow(popup));
  EXPECT_EQ(GetPropA(found, "Lumora"), nullptr);
  DestroyWindow(local);
  x.Destroy(over);
  x.Destroy(damaged);
  x.Destroy(mine);
}

// This process on the sdl back end: its top-level windows and their properties are on its X
// window, and another process's request sent there restores its window.
TEST_F(SharedDesktop, ThisProcessPublishesItsWindowsAndDoesWhatIsAsked) {
  HWND main = TopLevel("main");
  SetPropA(main, "Lumora", reinterpret_cast<HANDLE>(1));
  ShowWindow(main, SW_MINIMIZE);
  plat::user::driver::WaitIdle();
  const uint32_t xwindow = plat::display::Screen::Get().DesktopWindow();
  ASSERT_NE(xwindow, 0u) << "the process's screen is shown on X";
  XClient& x = *client_;
  std::optional<DesktopRecord> record;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (std::chrono::steady_clock::now() < deadline) {
    record = DesktopRecord::Parse(x.Read(xwindow));
    if (record && !record->windows.empty() && (record->windows[0].state & DesktopWindow::Iconic)) break;
    plat::user::driver::WaitIdle();
  }
  ASSERT_TRUE(record);
  EXPECT_EQ(record->pid, static_cast<uint32_t>(getpid()));
  ASSERT_EQ(record->windows.size(), 1u);
  EXPECT_EQ(record->windows[0].hwnd, static_cast<uint32_t>(reinterpret_cast<uintptr_t>(main)));
  EXPECT_EQ(record->windows[0].props, (std::vector<std::pair<std::string, uint64_t>>{{"Lumora", 1}}));

  auto other = XDesktop::Open(xvfb_.Display());
  ASSERT_TRUE(other);
  other->Send(xwindow, XDesktop::Request::Show, record->windows[0].hwnd, SW_RESTORE);
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (IsIconic(main) && std::chrono::steady_clock::now() < until) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    plat::user::driver::WaitIdle();
  }
  EXPECT_FALSE(IsIconic(main));
  DestroyWindow(main);
}

// No window manager runs on this server: another client's window takes the keyboard focus
// and goes, and the focus goes with it, to nobody. A button pressed in this process's X
// window takes the focus back there.
TEST_F(SharedDesktop, AClickTakesTheKeyboardBackWhereNoWindowManagerGivesIt) {
  HWND main = TopLevel("main");
  plat::user::driver::WaitIdle();
  const uint32_t xwindow = plat::display::Screen::Get().DesktopWindow();
  ASSERT_NE(xwindow, 0u) << "the process's screen is shown on X";
  XClient& x = *client_;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!x.Viewable(xwindow) && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  ASSERT_TRUE(x.Viewable(xwindow));
  const xcb_window_t other = x.MakeWindow(10, 10);
  x.GiveFocus(other);
  x.Destroy(other);
  ASSERT_EQ(x.Focus(), static_cast<xcb_window_t>(XCB_NONE));

  // A click as the server hands it to SDL, at (5, 5) of the window.
  for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
    SDL_Event click{};
    click.button = SDL_MouseButtonEvent{type, 0, 0, 0, SDL_BUTTON_LEFT, 0, 1, 0, 5, 5};
    SDL_PushEvent(&click);
  }
  while (x.Focus() != xwindow && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_EQ(x.Focus(), xwindow);
  DestroyWindow(main);
}

}  // namespace

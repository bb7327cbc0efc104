#include "display/XDesktop.h"

#include <sys/mman.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "display/DisplayLoss.h"
#include "display/Screen.h"

namespace plat::display {
namespace {

// Replies are freed when they go out of scope.
template <class T>
struct Reply {
  T* p;
  ~Reply() { std::free(p); }
  T* operator->() const { return p; }
  explicit operator bool() const { return p != nullptr; }
};
template <class T>
Reply<T> Take(T* p) {
  return Reply<T>{p};
}

// How deep below the root a process's window can lie: a window manager puts each client
// in a frame, some in a frame within a frame.
constexpr int kDepth = 3;
// Windows looked at in one search at most, so a crowded desktop costs a bounded time.
constexpr size_t kMaxLooked = 4096;

// Takes what the process writes on stderr while it lives (into an anonymous file, so a writer
// never waits on a reader) and puts stderr back as it was.
class StderrCapture {
 public:
  StderrCapture() {
    std::fflush(stderr);
    file_ = ::memfd_create("stderr-capture", MFD_CLOEXEC);
    saved_ = file_ >= 0 ? ::dup(STDERR_FILENO) : -1;
    if (saved_ < 0 || ::dup2(file_, STDERR_FILENO) < 0) Release();
  }
  ~StderrCapture() {
    Restore();
    Release();
  }
  StderrCapture(const StderrCapture&) = delete;
  StderrCapture& operator=(const StderrCapture&) = delete;

  // What was written, stderr given back.
  std::string Taken() {
    Restore();
    std::string text;
    if (file_ < 0) return text;
    char chunk[512];
    for (off_t at = 0;;) {
      const ssize_t got = ::pread(file_, chunk, sizeof chunk, at);
      if (got <= 0 || text.size() > 4096) break;
      text.append(chunk, size_t(got));
      at += got;
    }
    return text;
  }

 private:
  void Restore() {
    if (saved_ < 0) return;
    std::fflush(stderr);
    ::dup2(saved_, STDERR_FILENO);
    ::close(saved_);
    saved_ = -1;
  }
  void Release() {
    if (saved_ >= 0) ::close(saved_);
    if (file_ >= 0) ::close(file_);
    saved_ = file_ = -1;
  }

  int file_ = -1;
  int saved_ = -1;
};

// The lines of `text` joined by "; ", without empty ones or trailing blanks.
std::string OneLine(const std::string& text) {
  std::string out, line;
  auto flush = [&] {
    while (!line.empty() && std::isspace(static_cast<unsigned char>(line.back()))) line.pop_back();
    if (line.empty()) return;
    if (!out.empty()) out += "; ";
    out += line;
    line.clear();
  };
  for (char ch : text) {
    if (ch == '\n')
      flush();
    else if (ch != '\r')
      line += ch;
  }
  flush();
  return out;
}

}  // namespace

XDesktop* XDesktop::Get() {
  static std::mutex mutex;
  static std::unique_ptr<XDesktop> desktop;
  static std::string key;
  static bool tried = false;
  std::lock_guard lock(mutex);
  if (DisplayLoss::Happened()) return nullptr;  // the server has gone: nothing is asked of it
  const std::string backend = BackendSetting();
  const char* name = std::getenv("DISPLAY");
  const std::string now = backend + "|" + (name ? name : "");
  if (!tried || now != key) {
    tried = true;
    key = now;
    desktop = backend == "sdl" && name && *name ? Open(name) : nullptr;
  }
  return desktop.get();
}

std::unique_ptr<XDesktop> XDesktop::Open(const std::string& display, std::string* refusal) {
  int screen = 0;
  xcb_connection_t* c = nullptr;
  std::string said;
  {
    // A server that refuses the connection gives a reason, which xcb writes straight to
    // stderr; it is taken from there so that the program reports it once, in its own words.
    StderrCapture capture;
    c = xcb_connect(display.empty() ? nullptr : display.c_str(), &screen);
    said = capture.Taken();
  }
  if (!c || xcb_connection_has_error(c)) {
    if (c) xcb_disconnect(c);
    if (refusal) *refusal = OneLine(said);
    return nullptr;
  }
  if (!said.empty()) std::fputs(said.c_str(), stderr);  // not ours: passed on as it was
  return std::unique_ptr<XDesktop>(new XDesktop(c, screen));
}

XDesktop::XDesktop(xcb_connection_t* c, int screen) : c_(c) {
  auto it = xcb_setup_roots_iterator(xcb_get_setup(c_));
  for (int i = 0; i < screen && it.rem; ++i) xcb_screen_next(&it);
  root_ = it.rem ? it.data->root : 0;
  recordAtom_ = Atom("_LUMORA_DESKTOP");
  requestAtom_ = Atom("_LUMORA_REQUEST");
}

XDesktop::~XDesktop() { xcb_disconnect(c_); }

uint32_t XDesktop::Atom(const char* name) {
  auto reply = Take(xcb_intern_atom_reply(c_, xcb_intern_atom(c_, 0, static_cast<uint16_t>(std::strlen(name)), name), nullptr));
  return reply ? reply->atom : 0;
}

void XDesktop::Publish(uint32_t xwindow, const DesktopRecord& record) {
  const std::string text = record.Format();
  std::lock_guard lock(mutex_);
  xcb_change_property(c_, XCB_PROP_MODE_REPLACE, xwindow, recordAtom_, XCB_ATOM_STRING, 8,
                      static_cast<uint32_t>(text.size()), text.data());
  xcb_flush(c_);
}

std::vector<XDesktop::Foreign> XDesktop::Others() {
  std::lock_guard lock(mutex_);
  std::vector<Foreign> found;
  const uint32_t self = static_cast<uint32_t>(getpid());
  std::vector<xcb_window_t> level{root_};
  size_t looked = 0;
  for (int depth = 0; depth < kDepth && !level.empty() && looked < kMaxLooked; ++depth) {
    // Every request of a level goes out before the first answer is read: one round trip each.
    std::vector<xcb_query_tree_cookie_t> trees;
    for (xcb_window_t w : level) trees.push_back(xcb_query_tree(c_, w));
    std::vector<xcb_window_t> children;
    for (auto cookie : trees) {
      auto tree = Take(xcb_query_tree_reply(c_, cookie, nullptr));
      if (!tree) continue;
      const xcb_window_t* kids = xcb_query_tree_children(tree.p);
      // The server lists children bottom first.
      for (int i = xcb_query_tree_children_length(tree.p) - 1; i >= 0 && looked < kMaxLooked; --i, ++looked)
        children.push_back(kids[i]);
    }
    std::vector<xcb_get_property_cookie_t> props;
    for (xcb_window_t w : children)
      props.push_back(xcb_get_property(c_, 0, w, recordAtom_, XCB_ATOM_STRING, 0, DesktopRecord::kMaxBytes / 4));
    level.clear();
    for (size_t i = 0; i < children.size(); ++i) {
      auto prop = Take(xcb_get_property_reply(c_, props[i], nullptr));
      if (!prop || prop->type == XCB_NONE) {
        level.push_back(children[i]);  // not one of ours: perhaps a frame holding one
        continue;
      }
      if (prop->format != 8 || prop->bytes_after != 0) continue;
      const std::string text(static_cast<const char*>(xcb_get_property_value(prop.p)),
                             static_cast<size_t>(xcb_get_property_value_length(prop.p)));
      auto record = DesktopRecord::Parse(text);
      if (record && record->pid != self) found.push_back(Foreign{children[i], std::move(*record)});
    }
  }
  return found;
}

void XDesktop::Send(uint32_t xwindow, Request request, uint32_t hwnd, uint32_t arg) {
  xcb_client_message_event_t ev{};
  ev.response_type = XCB_CLIENT_MESSAGE;
  ev.format = 32;
  ev.window = xwindow;
  ev.type = requestAtom_;
  ev.data.data32[0] = static_cast<uint32_t>(request);
  ev.data.data32[1] = hwnd;
  ev.data.data32[2] = arg;
  ev.data.data32[3] = static_cast<uint32_t>(getpid());
  std::lock_guard lock(mutex_);
  // No event mask: the event goes to the client that made the window, the other process.
  xcb_send_event(c_, 0, xwindow, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&ev));
  xcb_flush(c_);
}

bool XDesktop::Viewable(uint32_t xwindow) {
  auto attributes = Take(xcb_get_window_attributes_reply(c_, xcb_get_window_attributes(c_, xwindow), nullptr));
  return attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE;
}

void XDesktop::Map(uint32_t xwindow) {
  std::lock_guard lock(mutex_);
  if (Viewable(xwindow)) return;
  xcb_map_window(c_, xwindow);
  // Done by the server before this returns, as ShowWindow is: whoever looks next, on any
  // connection, sees the window mapped.
  free(xcb_get_input_focus_reply(c_, xcb_get_input_focus(c_), nullptr));
}

// A window manager runs and takes activation requests: it names its check window (which
// must still exist) and lists _NET_ACTIVE_WINDOW among what it supports.
bool XDesktop::ManagerActivates() {
  const uint32_t check = Atom("_NET_SUPPORTING_WM_CHECK"), supported = Atom("_NET_SUPPORTED"),
                 active = Atom("_NET_ACTIVE_WINDOW");
  auto owner = Take(xcb_get_property_reply(c_, xcb_get_property(c_, 0, root_, check, XCB_ATOM_WINDOW, 0, 1), nullptr));
  if (!owner || xcb_get_property_value_length(owner.p) != 4) return false;
  const xcb_window_t wm = *static_cast<const xcb_window_t*>(xcb_get_property_value(owner.p));
  auto alive = Take(xcb_get_window_attributes_reply(c_, xcb_get_window_attributes(c_, wm), nullptr));
  if (!alive) return false;
  auto list = Take(xcb_get_property_reply(c_, xcb_get_property(c_, 0, root_, supported, XCB_ATOM_ATOM, 0, 4096), nullptr));
  if (!list || list->format != 32) return false;
  const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(list.p));
  for (int i = 0; i < xcb_get_property_value_length(list.p) / 4; ++i)
    if (atoms[i] == active) return true;
  return false;
}

void XDesktop::Activate(uint32_t xwindow) {
  std::lock_guard lock(mutex_);
  if (ManagerActivates()) {
    xcb_client_message_event_t ev{};
    ev.response_type = XCB_CLIENT_MESSAGE;
    ev.format = 32;
    ev.window = xwindow;
    ev.type = Atom("_NET_ACTIVE_WINDOW");
    ev.data.data32[0] = 2;  // asked for by the user's own tool, as a pager does
    ev.data.data32[1] = XCB_CURRENT_TIME;
    xcb_send_event(c_, 0, root_, XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&ev));
  } else {
    const uint32_t above = XCB_STACK_MODE_ABOVE;
    xcb_configure_window(c_, xwindow, XCB_CONFIG_WINDOW_STACK_MODE, &above);
    if (Viewable(xwindow)) xcb_set_input_focus(c_, XCB_INPUT_FOCUS_POINTER_ROOT, xwindow, XCB_CURRENT_TIME);
  }
  // Handled by the server before this returns, so a program that ends right after has done it.
  free(xcb_get_input_focus_reply(c_, xcb_get_input_focus(c_), nullptr));
}

void XDesktop::TakeFocusOnClick(uint32_t xwindow) {
  std::lock_guard lock(mutex_);
  if (ManagerActivates()) return;
  auto focus = Take(xcb_get_input_focus_reply(c_, xcb_get_input_focus(c_), nullptr));
  if (focus && focus->focus == xwindow) return;
  // Back to the window under the pointer when this one goes, rather than to nobody.
  xcb_set_input_focus(c_, XCB_INPUT_FOCUS_POINTER_ROOT, xwindow, XCB_CURRENT_TIME);
  xcb_flush(c_);
}

}  // namespace plat::display

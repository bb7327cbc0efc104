// Activation moved through a main window, modeless tool windows and boxes over them, in many
// seeded orders, by clicks and keys as the user gives them and by the calls a program makes.
// After every step exactly one window is active and looks it, the focus lies inside it, and
// a key typed reaches it; while a box is up over a window, what asks for that window or one
// owning it gets the box (or a modeless window of the box's disabled owner that was active
// last, as Windows has it), never a window under the box.
#include <gtest/gtest.h>

#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "UserTestSupport.h"
#include "user/Driver.h"

using usertest::Recorder;
namespace driver = plat::user::driver;

namespace {

// A box as the dialog manager makes one: its owner disabled while it is up, shown active.
struct Box {
  HWND hwnd = nullptr;
  HWND owner = nullptr;
};

class ActivationWalk : public testing::Test {
 protected:
  void SetUp() override {
    rec_.handlers[WM_NCACTIVATE] = [this](HWND h, WPARAM w, LPARAM l) {
      looksActive_[h] = w != FALSE;
      return DefWindowProcA(h, WM_NCACTIVATE, w, l);
    };
    for (UINT key : {WM_KEYDOWN, WM_SYSKEYDOWN})
      rec_.handlers[key] = [this, key](HWND h, WPARAM w, LPARAM l) {
        if (w == 'K') keyTo_ = h;
        return DefWindowProcA(h, key, w, l);
      };
    main_ = rec_.Create("main", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 500, 400);
    fields_[main_] = rec_.Create("mainField", WS_CHILD | WS_VISIBLE, 10, 10, 100, 20, main_, 1);
    tools_ = {rec_.Create("tool1", WS_POPUP | WS_CAPTION | WS_VISIBLE, 600, 0, 250, 180, main_),
              rec_.Create("tool2", WS_POPUP | WS_CAPTION | WS_VISIBLE, 600, 250, 250, 180, main_)};
    for (HWND t : tools_)
      fields_[t] = rec_.Create((rec_.NameOf(t) + "Field").c_str(), WS_CHILD | WS_VISIBLE, 10, 10, 100, 20, t, 1);
    SetFocus(fields_[main_]);
    driver::WaitIdle();
  }
  void TearDown() override {
    if (box_.hwnd) CloseBox();
    DestroyWindow(main_);
  }

  static POINT Inside(HWND h) {
    RECT r;
    GetWindowRect(h, &r);
    return POINT{(r.left + r.right) / 2, r.bottom - 20};
  }
  static bool Owns(HWND owner, HWND h) {
    for (HWND o = GetWindow(h, GW_OWNER); o; o = GetWindow(o, GW_OWNER))
      if (o == owner) return true;
    return false;
  }
  // The window that asking for `h` activates: `h` itself, unless a box is up over `h` or over
  // a window `h` owns; then the box (or, as Windows has it, a window the box's disabled owner
  // owns that was active last: nullptr here, for Held to judge).
  HWND Expected(HWND h) const {
    if (box_.hwnd && (h == box_.owner || Owns(h, box_.owner))) return nullptr;
    return h;
  }
  // Whether the active window is one that holds the activation for the box's owner.
  bool Held(HWND active) const {
    return active == box_.hwnd || (GetWindow(active, GW_OWNER) == box_.owner && IsWindowEnabled(active));
  }

  void OpenBox(HWND owner) {
    box_.owner = owner;
    EnableWindow(owner, FALSE);
    box_.hwnd = rec_.Create("box", WS_POPUP | WS_CAPTION, 950, 600, 200, 120, owner);
    fields_[box_.hwnd] = rec_.Create("boxButton", WS_CHILD | WS_VISIBLE, 10, 60, 80, 24, box_.hwnd, IDOK);
    ShowWindow(box_.hwnd, SW_SHOW);
    SetFocus(fields_[box_.hwnd]);
  }
  // As the dialog manager ends a box: its owner enabled first, then the box goes.
  void CloseBox() {
    EnableWindow(box_.owner, TRUE);
    DestroyWindow(box_.hwnd);
    fields_.erase(box_.hwnd);
    looksActive_.erase(box_.hwnd);
    box_ = Box{};
  }

  struct Done {
    std::string what;
    HWND expected = nullptr;  // the window the step activates, when it is foreseen
    bool asksForBoxOwner = false;
  };
  Done Asked(const std::string& what, HWND w) const { return {what, Expected(w), box_.hwnd && !Expected(w)}; }
  // One step of the walk.
  Done Step(std::mt19937& random) {
    std::vector<HWND> windows{main_, tools_[0], tools_[1]};
    if (box_.hwnd) windows.push_back(box_.hwnd);
    HWND w = windows[random() % windows.size()];
    const std::string name = rec_.NameOf(w);
    const unsigned kind = random() % 8;
    // Hidden windows take no click and open no box.
    if ((kind < 6 || (kind == 6 && !box_.hwnd)) && !IsWindowVisible(w)) return {"nothing"};
    switch (kind) {
      case 0:
      case 1: {
        const POINT p = Inside(w);
        driver::Click(p.x, p.y);
        return Asked("click on " + name, w);
      }
      case 2: {
        // The field itself, where a click puts the focus.
        RECT r;
        GetWindowRect(fields_[w], &r);
        driver::Click((r.left + r.right) / 2, (r.top + r.bottom) / 2);
        return Asked("click in the field of " + name, w);
      }
      case 3:
        SetActiveWindow(w);
        return Asked("SetActiveWindow(" + name + ")", w);
      case 4:
        SetFocus(fields_[w]);
        return Asked("SetFocus(field of " + name + ")", w);
      case 5:
        SetForegroundWindow(w);
        return Asked("SetForegroundWindow(" + name + ")", w);
      case 6:
        if (box_.hwnd) {
          HWND owner = box_.owner;
          const bool boxActive = GetActiveWindow() == box_.hwnd;
          CloseBox();
          return {"box closed", boxActive ? owner : GetActiveWindow()};
        }
        // A box over an enabled window (a disabled one takes no command).
        if (!IsWindowEnabled(w)) return {"nothing"};
        OpenBox(w);
        return {"box opened over " + name, box_.hwnd};
      default: {
        // A tool window closed (hidden) or opened again; not one a box waits on.
        HWND t = tools_[random() % tools_.size()];
        if (t == box_.owner) return {"nothing"};
        ShowWindow(t, IsWindowVisible(t) ? SW_HIDE : SW_SHOW);
        return {std::string(IsWindowVisible(t) ? "shown " : "hidden ") + rec_.NameOf(t)};
      }
    }
  }

  Recorder rec_;
  HWND main_ = nullptr;
  std::vector<HWND> tools_;
  std::map<HWND, HWND> fields_;
  std::map<HWND, bool> looksActive_;
  HWND keyTo_ = nullptr;
  Box box_;
};

TEST_F(ActivationWalk, TheActiveWindowLooksActiveAndTakesTheKeysAfterEveryStep) {
  for (unsigned seed : {1u, 2u, 3u, 4u, 5u}) {
    std::mt19937 random(seed);
    std::ostringstream steps;
    for (int i = 0; i < 100; ++i) {
      const Done step = Step(random);
      driver::WaitIdle();
      steps << " / " << step.what;
      SCOPED_TRACE("seed " + std::to_string(seed) + ":" + steps.str());
      HWND active = GetActiveWindow();
      ASSERT_NE(active, nullptr);
      ASSERT_TRUE(IsWindowVisible(active) && IsWindowEnabled(active)) << rec_.NameOf(active);
      if (step.expected) {
        ASSERT_EQ(rec_.NameOf(active), rec_.NameOf(step.expected));
      }
      if (step.asksForBoxOwner) {
        ASSERT_TRUE(Held(active)) << rec_.NameOf(active) << " took the activation from the box";
      }
      for (const auto& [h, on] : looksActive_)
        ASSERT_EQ(on, h == active) << rec_.NameOf(h) << (on ? " looks active" : " looks inactive");
      HWND focus = GetFocus();
      ASSERT_TRUE(!focus || GetAncestor(focus, GA_ROOT) == active) << "the focus is in " << rec_.NameOf(focus);
      keyTo_ = nullptr;
      driver::PressKey('K');
      driver::WaitIdle();
      ASSERT_NE(keyTo_, nullptr) << "the key reached no window";
      ASSERT_EQ(GetAncestor(keyTo_, GA_ROOT), active) << "the key went to " << rec_.NameOf(keyTo_);
    }
    if (box_.hwnd) CloseBox();
  }
}

}  // namespace

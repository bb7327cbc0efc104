/*
 * A strip of five CLead controls showing one page of the document's thumbnail list, with a title
 * label above and a comment label below each picture. Slot 0 is the rightmost; with fewer than
 * five entries the first slots stay blank. The document owns the list, the ticks and the page
 * position: page buttons, jumps and the settings broadcast move or rebuild it, and m_nTop and
 * m_nCount mirror it. Refresh loads each shown entry's picture through the main frame. Clicks tick
 * entries, double clicks also load the picture into the main display, and the status bar shows the
 * range and the tick count.
 */
#include "VexThumbnailView.h"

#include <algorithm>
#include <string_view>

#include "LumoraResource.h"
#include "MainFrame.h"
#include "UpdateFlags.h"
#include "VexFileInfoDialog.h"
#include "binding/CLead.h"
#include "control/PathParts.h"
#include "control/VexBufferControl.h"
#include "control/VexDoc.h"
#include "control/VexErrorControl.h"
#include "control/VexPathlistControl.h"
#include "pipeline/VexCommentField.h"
#include "text/CodePageText.h"

IMPLEMENT_DYNCREATE(CVexThumbnailView, CFormView)

namespace {

// Labels by slot, slot 0 (rightmost) first.
constexpr int kTitleIds[CVexThumbnailView::kSlots] = {1138, 1137, 1136, 1135, 1134};
// kTitleIds[slot] is the label above that slot's picture and kCommentIds[slot] the label below it;
// OnPaint places the same ids column by column from the left, column q holding slot 4 - q.
constexpr int kCommentIds[CVexThumbnailView::kSlots] = {1095, 1087, 1086, 1085, 1084};

// The page buttons with their normal and busy pictures.
struct PageButton {
  int id;
  UINT normal;
  UINT busy;
};
// The order follows the button ids from kNextPage, since OnPageButton indexes this table and
// m_btnPage by id - kNextPage.
constexpr PageButton kPageButtons[4] = {
    {CVexThumbnailView::kNextPage, 224, 220},
    {CVexThumbnailView::kNextLine, 226, 223},
    {CVexThumbnailView::kPrevPage, 227, 222},
    {CVexThumbnailView::kPrevLine, 225, 221},
};

constexpr COLORREF kTicked = 0x0000FF;
constexpr UINT kStatusBarId = 0xE801;
constexpr size_t kMaxTitleBytes = 15;

CMainFrame* Frame() { return CMainFrame::Get(); }

void EnableMain(BOOL on) {
  if (CMainFrame* frame = Frame()) frame->EnableFrame(on);
}

// A thumbnail that cannot be looked at (a share that does not answer for it) may be there: its
// slot shows no picture, as a damaged one's, and the strip goes on.
int FileExists(const CString& path) { return !path.IsEmpty() && !PathGone(path); }

}  // namespace

BEGIN_MESSAGE_MAP(CVexThumbnailView, CFormView)
ON_WM_PAINT()
ON_WM_SIZE()
ON_WM_CONTEXTMENU()
ON_COMMAND_RANGE(CVexThumbnailView::kNextPage, CVexThumbnailView::kPrevLine, OnPageButton)
ON_COMMAND(ID_THUMB_SELECT_ALL, OnSelectAll)
ON_COMMAND(ID_THUMB_UNSELECT_ALL, OnUnselectAll)
ON_COMMAND(ID_THUMB_JUMP_TO_TOP, OnJumpToTop)
ON_COMMAND(ID_THUMB_JUMP_TO_END, OnJumpToEnd)
ON_COMMAND(ID_THUMB_PROPERTY, OnProperty)
END_MESSAGE_MAP()

BOOL CVexThumbnailView::OnCommand(WPARAM wParam, LPARAM lParam) {
  CMainFrame* frame = CMainFrame::Get();
  const auto run = [&] { return CFormView::OnCommand(wParam, lParam); };
  // With a frame, commands pass through its RunCommandMessage, with the base handling as the
  // callback; without one, the base handles them directly.
  return frame ? frame->RunCommandMessage(m_hWnd, wParam, lParam, run) : run();
}

BEGIN_EVENTSINK_MAP(CVexThumbnailView, CFormView)
ON_EVENT_RANGE(CVexThumbnailView, 1424, 1428, -605, OnMouseDownThumbnail, VTS_I2 VTS_I2 VTS_I4 VTS_I4)
ON_EVENT_RANGE(CVexThumbnailView, 1424, 1428, -601, OnDblClickThumbnail, VTS_NONE)
END_EVENTSINK_MAP()

CVexThumbnailView::CVexThumbnailView() : CFormView(IDD) {}

CVexThumbnailView::~CVexThumbnailView() {
  // Each control that was made is destroyed here; a slot that was never filled holds null.
  for (auto& lead : m_pLead)
    if (lead && lead->GetSafeHwnd()) lead->DestroyWindow();
}

CLead* CVexThumbnailView::GetThumbnailControl(int slot) const {
  return slot >= 0 && slot < kSlots ? m_pLead[static_cast<size_t>(slot)].get() : nullptr;
}

void CVexThumbnailView::OnInitialUpdate() {
  CFormView::OnInitialUpdate();
  for (size_t i = 0; i < m_btnPage.size(); ++i)
    if (!m_btnPage[i].GetSafeHwnd())
      m_btnPage[i].AttachButton(kPageButtons[i].id, SECBitmapButton::Al_Center, kPageButtons[i].normal, this);
}

int CVexThumbnailView::CreateThumbnailControls() {
  for (int slot = 0; slot < kSlots; ++slot) {
    auto lead = std::make_unique<CLead>();
    // A control that cannot be made marks all controls invalid and stops the loop; the handlers
    // that need the controls check m_bControlsValid.
    if (!lead->CreateControl("", WS_CHILD, CRect(0, 0, 1, 1), this, static_cast<UINT>(kFirstControl + slot))) {
      m_bControlsValid = 0;
      break;
    }
    lead->ShowWindow(SW_HIDE);
    lead->SetFlag237(TRUE);
    m_pLead[static_cast<size_t>(slot)] = std::move(lead);
  }
  if (!m_bControlsValid) return 0;
  for (int slot = 0; slot < kSlots; ++slot) {
    CLead* lead = GetThumbnailControl(slot);
    // Example: slot 0 goes to x 483 and slot 4 to x 59; OnPaint places them again from the view's
    // height.
    lead->MoveWindow(483 - 106 * slot, 23, 92, 74);
    lead->ShowWindow(SW_SHOW);
    lead->SetBackColor(static_cast<LONG>(RGB(255, 255, 255)));
    lead->SetValue223(1.0f);
    lead->SetValue224(static_cast<LONG>(::GetSysColor(COLOR_BTNFACE)));
  }
  ClearLabels();
  // The document is taken only here: before this call m_pDoc is null, and the list handlers return
  // early.
  m_pDoc = dynamic_cast<CVexDoc*>(GetDocument());
  EnableToolTips(TRUE);
  return 1;
}

void CVexThumbnailView::ClearLabels() {
  for (int slot = 0; slot < kSlots; ++slot) {
    SetDlgItemText(kTitleIds[slot], "");
    SetDlgItemText(kCommentIds[slot], "");
  }
}

// ---- layout

void CVexThumbnailView::OnPaint() {
  CPaintDC dc(this);
  CRect window;
  GetWindowRect(&window);
  const int h = window.Height();
  // The strip keeps its place under the large display, whatever its splitter says.
  CRect origin = window;
  ScreenToClient(&origin);
  CRect placed = window;
  if (CWnd* parent = GetParent()) parent->ScreenToClient(&placed);
  const CRect wanted(CPoint(2 + origin.left, 521 + origin.top), CSize(640, h));
  // The view is moved only when its place differs, so the repaint that the move causes does not
  // move it again.
  if (placed != wanted) MoveWindow(&wanted, TRUE);

  // Four double lines, light with dark one pixel to its right, at x 155, 265, 375 and 485,
  // separate the five columns of 110 pixels.
  for (int q = 0; q < 4; ++q) {
    CPen light(PS_SOLID, 1, RGB(240, 240, 240));
    CPen dark(PS_SOLID, 1, RGB(130, 130, 130));
    CPen* old = dc.SelectObject(&light);
    dc.MoveTo(155 + 110 * q, 10);
    dc.LineTo(155 + 110 * q, h - 10);
    dc.SelectObject(&dark);
    dc.MoveTo(156 + 110 * q, 10);
    dc.LineTo(156 + 110 * q, h - 10);
    dc.SelectObject(old);
  }
  dc.SelectStockObject(BLACK_PEN);

  auto place = [this](int id, int x, int y, int cx, int cy) {
    CWnd* item = GetDlgItem(id);
    if (!item) return;
    CRect now;
    item->GetWindowRect(&now);
    ScreenToClient(&now);
    // Each item is moved only when it is out of place, for the same reason.
    if (now != CRect(x, y, x + cx, y + cy)) item->MoveWindow(x, y, cx, cy);
  };
  place(kNextPage, 0, 0, 23, h);
  place(kNextLine, 23, 0, 23, h);
  place(kPrevLine, 594, 0, 23, h);
  place(kPrevPage, 617, 0, 23, h);
  // Example: a height of 135 gives top 10: title 10 to 33, picture 33 to 107, comment 107 to 131.
  // A height of 95 gives top -10, so titleTop is 0 and the title is 13 pixels high.
  const int top = (h - 105) / 2 - 5;
  // The pane the docked toolbar leaves puts the titles' top above the view, where their
  // first rows of pixels would be cut off: a title starts at the view's top then, and ends
  // where the thumbnail begins.
  const int titleTop = std::max(top, 0);
  constexpr int kComments[5] = {1084, 1085, 1086, 1087, 1095};
  for (int q = 0; q < kSlots; ++q) {
    place(1134 + q, 51 + 110 * q, titleTop, 98, top + 23 - titleTop);
    // Column q from the left holds slot 4 - q, so slot 0 is the rightmost.
    place(kFirstControl + 4 - q, 54 + 110 * q, top + 23, 92, 74);
    place(kComments[q], 51 + 110 * q, top + 97, 98, 24);
  }
}

void CVexThumbnailView::OnSize(UINT nType, int cx, int cy) {
  CFormView::OnSize(nType, cx, cy);
  // The strip's layout depends on its height, so the whole window is repainted at once.
  RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

// ---- the list and the slots

void CVexThumbnailView::GetSlotRange(int& first, int& last) const {
  // Example: 3 entries give first 2, so slots 2 to 4 hold entries 0 to 2; 5 or more entries give
  // first 0. A negative count counts as none.
  first = m_nCount < kSlots ? kSlots - std::max(m_nCount, 0) : 0;
  last = kSlots - 1;
}

CString CVexThumbnailView::SlotPath(int slot) const {
  int first = 0, last = 0;
  GetSlotRange(first, last);
  // Blank slots and an empty list give an empty path.
  if (!m_pDoc || m_nCount < 1 || slot < first || slot > last) return CString();
  return m_pDoc->GetListPath(slot - first, 0);
}

void CVexThumbnailView::ReloadList(int rebuild) {
  if (!m_pDoc) return;
  // A rebuild of 1 rescans the list, and any other value refreshes it; either way, the anchor of a
  // shift-click range is dropped.
  m_nCount = rebuild == 1 ? m_pDoc->ScanList() : m_pDoc->RefreshList();
  m_nTop = std::max(m_pDoc->GetListPageStart(), 0);
  m_nAnchor = -1;
}

int CVexThumbnailView::Refresh() {
  if (!m_pDoc) return 0;
  CVexDoc& doc = *m_pDoc;
  const CString loadPath = doc.GetLoadPath();
  const bool timeLapse = doc.IsDirectMode() != 0;
  if (!timeLapse) EnableMain(FALSE);
  // The destructor runs on every return: it restores the document's earlier load path, resets the
  // thumbnail choice to 0 and re-enables the main window unless the main window was left enabled
  // in direct mode.
  struct Restore {
    CVexDoc& doc;
    CString path;
    bool timeLapse;
    ~Restore() {
      doc.SetLoadPath(path);
      doc.SetThumbnailChoice(0);
      if (!timeLapse) EnableMain(TRUE);
    }
  } restore{doc, loadPath, timeLapse};

  ClearLabels();
  UpdatePageButtons();
  if (m_nCount < 1) {
    m_nTop = 0;
    m_nAnchor = -1;
    for (int slot = 0; slot < kSlots; ++slot) Blank(slot);
    return 1;
  }
  int first = 0, last = 0;
  GetSlotRange(first, last);
  for (int slot = 0; slot < first; ++slot) Blank(slot);
  doc.SetThumbnailChoice(1);
  for (int slot = first; slot <= last; ++slot) {
    const CString path = doc.GetListPath(slot - first, 0);
    // A listed file that is gone ends the refresh with 0, leaving later slots as they were; the
    // page buttons and jumps then rescan and refresh again.
    if (!FileExists(path)) return 0;
    // MakeThumbnail is reached with this path as the document's load path and the thumbnail choice
    // at 1; restore puts both back.
    doc.SetLoadPath(path);
    doc.ClearLastError();
    // A thumbnail that cannot be read (damaged, empty, not a picture, a pipe in its place)
    // records nothing: its slot shows no picture, not one of an earlier page, and the strip
    // goes on. Only memory that runs out stops it with a word.
    CMainFrame* frame = Frame();
    if (!frame || !frame->MakeThumbnail(slot)) Blank(slot);
    if (doc.GetLastErrorValue() == 1) {
      if (m_pErrorControl) m_pErrorControl->ReportError(600, 1);
      return 0;
    }
    const CString comment = ReadComment(slot, path);
    // The title is the picture's base name cut to its last 15 bytes; the comment label shows the
    // second part of the title field.
    SetDlgItemText(kTitleIds[slot], CutTitle(ResolveImagePath(path, FALSE)));
    SetDlgItemText(kCommentIds[slot], ExtractBracketed(comment));
    // The highlight follows the entry's tick in the document.
    SetHighlight(slot, doc.GetListSelected(slot - first, 0) == 1);
  }
  UpdateStatus();
  return 1;
}

void CVexThumbnailView::Blank(int slot) {
  CLead* lead = GetThumbnailControl(slot);
  lead->SetValue146(0);
  // The picture an earlier page left in the slot goes too.
  lead->SetBitmap(0);
  SetHighlight(slot, FALSE);
}

CString CVexThumbnailView::ResolveImagePath(const CString& thumbnail, BOOL fullPath) {
  // A name that is its letter alone names no picture.
  if (SplitPath(thumbnail).base.GetLength() < 2) return CString();
  const CString picture = CVexPathlistControl::PictureOfThumbnail(thumbnail);
  // fullPath TRUE returns the picture's path and FALSE only its base name; with no picture, both
  // give an empty string.
  if (picture.IsEmpty() || fullPath) return picture;
  return SplitPath(picture).base;
}

CString CVexThumbnailView::CutTitle(const CString& name) {
  // Bytes of the system's code page, where a kanji takes two: the last 15 that hold whole
  // characters (14 when the 15th from the end is a kanji's second byte).
  const std::string_view text(name, static_cast<size_t>(name.GetLength()));
  return name.Mid(static_cast<int>(plat::text::CodePageTail(text, kMaxTitleBytes)));
}

CString CVexThumbnailView::ReadComment(int slot, const CString& path) {
  CLead* lead = GetThumbnailControl(slot);
  if (!lead) return CString();
  COleVariant field;
  // A read that throws an MFC exception gives an empty comment; MFC exceptions are caught by
  // pointer and must be deleted by the catcher.
  try {
    // The control hands the value over: it becomes this object's.
    *static_cast<VARIANT*>(&field) = lead->ReadFileField(path, 0, vexcomment::kTitleField);
  } catch (CException* e) {
    e->Delete();
    return CString();
  }
  return vexcomment::DecodeTitle(field);
}

CString CVexThumbnailView::ExtractBracketed(const CString& comment) { return vexcomment::SecondPart(comment); }

void CVexThumbnailView::SetHighlight(int slot, BOOL on) {
  CLead* lead = GetThumbnailControl(slot);
  if (!lead) return;
  // A ticked slot takes kTicked through SetValue224, with repainting held off around the change;
  // an unticked one takes back the button-face colour it was made with.
  if (on) {
    lead->SetAutoRepaint(FALSE);
    lead->SetValue224(static_cast<LONG>(kTicked));
    lead->SetAutoRepaint(TRUE);
  } else {
    lead->SetValue224(static_cast<LONG>(::GetSysColor(COLOR_BTNFACE)));
  }
  CenterPicture(lead);
}

void CVexThumbnailView::CenterPicture(CLead* lead) {
  lead->SetFlag5(FALSE);
  const float extentWidth = lead->GetValue60();
  const float extentHeight = lead->GetValue61();
  const float w = lead->GetDisplayWidth();
  const float h = lead->GetDisplayHeight();
  // Example: an extent 92 wide and a display 60 wide give left 16, so the picture sits centred
  // both ways.
  const float left = (extentWidth - w) / 2;
  const float top = (extentHeight - h) / 2;
  lead->SetRect335(left, top, w, h);
  lead->SetDisplayRect(left, top, w, h);
}

int CVexThumbnailView::ShowThumbnail(SHORT index, SHORT bufferIndex) {
  // Returns 0 while the controls are invalid, no buffer control is set or the slot is out of
  // range.
  if (!m_bControlsValid || !m_pBufferControl) return 0;
  CLead* lead = GetThumbnailControl(index);
  if (!lead) return 0;
  lead->SetValue146(0);
  lead->SetBitmap(m_pBufferControl->GetBuffer(bufferIndex));
  lead->ForceRepaint();
  lead->SetPaintSizeMode(3);
  CenterPicture(lead);
  return 1;
}

void CVexThumbnailView::UpdatePageButtons() {
  bool on[4] = {false, false, false, false};  // 1117, 1118, 1119, 1120
  // Page buttons are live only with more entries than slots: at m_nTop 0 only the first two, at
  // the last page start only the last two, and in between all four. Example: with 12 entries, top
  // 7 is the last page start.
  if (m_nCount > kSlots) {
    if (m_nTop == 0)
      on[0] = on[1] = true;
    else if (m_nTop == m_nCount - kSlots)
      on[2] = on[3] = true;
    else
      on[0] = on[1] = on[2] = on[3] = true;
  }
  for (int i = 0; i < 4; ++i)
    if (CWnd* button = GetDlgItem(kNextPage + i)) button->EnableWindow(on[i] ? TRUE : FALSE);
}

void CVexThumbnailView::UpdateHighlights() {
  int first = 0, last = 0;
  GetSlotRange(first, last);
  for (int slot = 0; slot < kSlots; ++slot)
    SetHighlight(slot, m_pDoc && m_nCount > 0 && slot >= first && m_pDoc->GetListSelected(slot - first, 0) == 1);
}

void CVexThumbnailView::UpdateStatus() {
  const int n = std::max(m_nCount, 0);
  const int t = m_nTop;
  const int c = m_pDoc ? m_pDoc->CountSelectedImages() : 0;
  CString text;
  // Example: 12 entries at top 0 read "  8- 12 /  12", 3 entries read "  1-  3 /   3", and an
  // empty list reads "  0     /   0".
  if (n <= 1)
    text.Format("%3d     / %3d  Check:%3d", n > 0 ? t + 1 : 0, n, c);
  else if (n < kSlots)
    text.Format("%3d-%3d / %3d  Check:%3d", t + 1, t + n, n, c);
  else
    text.Format("%3d-%3d / %3d  Check:%3d", n - (t + 4), n - t, n, c);
  // The main window's status bar (its descendant 0xE801), pane 1.
  CMainFrame* frame = Frame();
  // The pane is written only when the frame's status bar exists and carries id 0xE801.
  if (frame && frame->StatusBar().GetSafeHwnd() && frame->StatusBar().GetDlgCtrlID() == static_cast<int>(kStatusBarId))
    frame->StatusBar().SetPaneText(1, text);
}

// ---- page buttons, jumps and ticks

void CVexThumbnailView::OnPageButton(UINT id) {
  const PageButton& info = kPageButtons[id - kNextPage];
  SECBitmapButton& button = m_btnPage[id - kNextPage];
  EnableMain(FALSE);
  CWaitCursor wait;
  // The busy picture is drawn at once, since the page change runs on this thread before any later
  // paint; the normal picture returns afterwards.
  const bool attached = button.GetSafeHwnd() != nullptr;
  if (attached) {
    button.SetBitmapResource(info.busy);
    button.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
  }
  if (m_bControlsValid && m_pDoc) {
    switch (id) {
      case kNextPage: m_nTop = m_pDoc->NextListPage(); break;
      case kNextLine: m_nTop = m_pDoc->NextListLine(); break;
      case kPrevPage: m_nTop = m_pDoc->PrevListPage(); break;
      default: m_nTop = m_pDoc->PrevListLine(); break;
    }
    m_nTop = std::max(m_nTop, 0);
    // A failed refresh rescans the list and refreshes once more; a second failure is left as it
    // is.
    if (!Refresh()) {
      ReloadList(1);
      Refresh();
    }
  }
  if (attached) button.SetBitmapResource(info.normal);
  EnableMain(TRUE);
}

void CVexThumbnailView::Jump(int toEnd) {
  if (!m_bControlsValid || !m_pDoc) return;
  // A negative page start counts as 0.
  m_nTop = std::max(toEnd ? m_pDoc->ListLastPage() : m_pDoc->ListFirstPage(), 0);
  if (!Refresh()) {
    ReloadList(1);
    Refresh();
  }
  UpdateStatus();
}

// "Jump to TOP" shows the last page (the newest pictures' far end), "Jump to END" the first.
void CVexThumbnailView::OnJumpToTop() { Jump(1); }
void CVexThumbnailView::OnJumpToEnd() { Jump(0); }

void CVexThumbnailView::TickAll(int tick) {
  if (!m_bControlsValid || !m_pDoc) return;
  // Every entry of the list, not only the shown page, is ticked or cleared, using the last
  // argument 1 as the shift-click range does, whose indices run over the whole list.
  for (int i = 0; i < m_nCount; ++i) m_pDoc->SetListSelected(tick, i, 1);
  UpdateHighlights();
  UpdateStatus();
}

void CVexThumbnailView::OnSelectAll() { TickAll(1); }
void CVexThumbnailView::OnUnselectAll() { TickAll(0); }

void CVexThumbnailView::OnMouseDownThumbnail(UINT id, short button, short shift, LONG, LONG) {
  if (!m_bControlsValid || !m_pDoc) return;
  const int slot = static_cast<int>(id) - kFirstControl;
  int first = 0, last = 0;
  GetSlotRange(first, last);
  const bool blank = m_nCount < 1 || slot < first || slot > last;
  // A right click only records the slot's picture, or an empty path for a blank slot, as the
  // document's load path for the context menu and OnProperty; nothing is ticked.
  if (button == 2) {
    // The context menu that follows works on this picture.
    m_pDoc->SetLoadPath(blank ? CString() : ResolveImagePath(SlotPath(slot), TRUE));
    return;
  }
  EnableMain(FALSE);
  CWaitCursor wait;
  if (!blank) {
    const int e = slot - first;
    // e indexes the shown page and a the whole list; a is what anchors a shift-click range.
    const int a = m_nTop + e;
    if (m_pDoc->GetListSelected(e, 0) != 1) {
      m_pDoc->SetListSelected(1, e, 0);
      SetHighlight(slot, TRUE);
      // A plain click, or a shift click with no anchor, starts a new anchor.
      if (shift == 0 || m_nAnchor == -1) {
        m_nAnchor = a;
      } else {
        // Example: anchor 8, m_nTop 10, first 0 and a shift click on slot 3 (a = 13) tick entries
        // 8 to 13; entries 10 to 13 are shown in slots 0 to 3 and are highlighted.
        for (int i = std::min(m_nAnchor, a); i <= std::max(m_nAnchor, a); ++i) {
          m_pDoc->SetListSelected(1, i, 1);
          const int on = i - m_nTop + first;
          if (on >= 0 && on < kSlots) SetHighlight(on, TRUE);
        }
      }
    } else {
      // Clearing a tick leaves the anchor where it was.
      m_pDoc->SetListSelected(0, e, 0);
      SetHighlight(slot, FALSE);
    }
    UpdateStatus();
  }
  EnableMain(TRUE);
  ::ReleaseCapture();
}

void CVexThumbnailView::OnDblClickThumbnail(UINT id) {
  if (!m_bControlsValid || !m_pDoc) return;
  CMainFrame* frame = Frame();
  const int slot = static_cast<int>(id) - kFirstControl;
  if (frame) frame->SetBusy(TRUE);
  EnableMain(FALSE);
  CWaitCursor wait;
  int first = 0, last = 0;
  GetSlotRange(first, last);
  const CString picture = ResolveImagePath(SlotPath(slot), TRUE);
  // Blank slots and entries with no picture do nothing beyond the busy state.
  if (m_nCount >= 1 && slot >= first && slot <= last && !picture.IsEmpty()) {
    const int e = slot - first;
    const int ticked = m_pDoc->GetListSelected(e, 0) == 1;
    // The double click flips the tick as a single click does, then loads the picture.
    m_pDoc->SetListSelected(ticked ? 0 : 1, e, 0);
    SetHighlight(slot, ticked ? FALSE : TRUE);
    UpdateStatus();
    m_pDoc->SetLoadPath(picture);
    m_pDoc->ClearLastError();
    const int live = frame && frame->IsLiveRunning() == 1;
    // A running live view is stopped around the redisplay and started again afterwards, with or
    // without an error.
    if (live) frame->StopLive();
    if (frame) frame->RedisplayImage();
    if (m_pDoc->GetLastErrorValue() == 1 && m_pErrorControl)
      m_pErrorControl->ReportError(static_cast<int>(m_pDoc->GetLastErrorType()), static_cast<int>(m_pDoc->GetLastErrorDetail()));
    if (live) frame->StartLive();
    ::ReleaseCapture();
  }
  EnableMain(TRUE);
  if (frame) frame->SetBusy(FALSE);
}

// ---- context menu and file information

void CVexThumbnailView::OnContextMenu(CWnd*, CPoint point) {
  // (-1, -1) comes from the keyboard; the menu then opens at the view's client point (5, 5).
  if (point.x == -1 && point.y == -1) {
    point = CPoint(5, 5);
    ClientToScreen(&point);
  }
  CMenu menu;
  if (!menu.LoadMenu(IDR_THUMBNAIL_MENU)) return;
  CMenu* popup = menu.GetSubMenu(0);
  CWnd* owner = AfxGetMainWnd();
  if (!popup || !owner) return;
  // The strip is the frame's active view while its menu is open, as after a click on it,
  // so the menu's commands come back here through the frame.
  if (auto* frame = dynamic_cast<CFrameWnd*>(owner); frame && frame->GetActiveView() != this) frame->SetActiveView(this);
  popup->TrackPopupMenu(0, point.x, point.y, owner);
}

void CVexThumbnailView::OnProperty() {
  if (!m_pDoc) return;
  const CString path = m_pDoc->GetLoadPath();
  // An empty load path, as a right click on a blank slot leaves, opens nothing.
  if (path.IsEmpty()) return;
  CVexFileInfoDialog dlg(nullptr);
  dlg.SetPath(path);
  if (dlg.DoModal() == -1 && m_pErrorControl) m_pErrorControl->ReportError(802, 1);
}

// ---- the update broadcast

void CVexThumbnailView::OnSettingsChanged(LONG flag) {
  if (!m_bControlsValid || !m_pDoc) return;
  switch (static_cast<unsigned long>(flag)) {
    case kUpdThumbFolder: {
      const CString folder = m_pDoc->GetThumbnailFolder();
      // A new folder is set with the extension "jpg" and rescanned, while the same folder is only
      // refreshed. The folder is remembered even when empty, and an empty one leaves the strip as
      // it is.
      if (folder != m_strFolder) {
        m_strFolder = folder;
        if (folder.IsEmpty()) return;
        m_pDoc->SetListFolder(folder);
        m_pDoc->SetListExtension("jpg");
        ReloadList(1);
      } else {
        if (folder.IsEmpty()) return;
        ReloadList(0);
      }
      Refresh();
      UpdateStatus();
      break;
    }
    case kUpdThumbNewFile:
      // AddSavedFile returns the new count, and the page start is read again from the document.
      m_nCount = m_pDoc->AddSavedFile();
      m_nTop = std::max(m_pDoc->GetListPageStart(), 0);
      Refresh();
      UpdateStatus();
      break;
    case kUpdThumbOverwrite:
      m_nTop = std::max(m_pDoc->GetListPageStart(), 0);
      Refresh();
      UpdateStatus();
      break;
    case kUpdThumbDeleted:
      // Marked entries are dropped and their marks cleared, then the strip jumps to the first
      // page.
      m_nCount = m_pDoc->DropMarkedFromList();
      m_pDoc->ClearListMarks();
      Jump(0);
      break;
    default:
      break;
  }
}

// Annotation editing on the still picture: the objects are made with the document's
// defaults, driven through their mouse protocol from the control's events, drawn into
// the picture the control holds and burnt into a picture being saved.
//
// Every path that reads or changes the objects, the selection, the clipboard or the scale
// object holds m_annotationLock; the save thread takes it only to burn. The user-interface
// thread reports its errors once it has let the lock go, so a save never waits for a
// message box.
#include <algorithm>
#include <new>

#include "VexDisplayEditing.h"
#include "annotation/objects/AnnEllipse.h"
#include "annotation/objects/AnnFree.h"
#include "annotation/objects/AnnLine.h"
#include "annotation/objects/AnnPolygon.h"
#include "annotation/objects/AnnPolyline.h"
#include "annotation/objects/AnnRectangle.h"
#include "annotation/objects/AnnScale.h"
#include "annotation/objects/AnnText.h"
#include "binding/CLead.h"
#include "control/VexBufferControl.h"
#include "control/VexDoc.h"
#include "control/VexErrorControl.h"
#include "ui/MainFrame.h"

using vexedit::EditLock;
using vexedit::ImageDC;

// ---- shared small pieces ----------------------------------------------------------------

CAnnObj* CVexDisplayOutput::Current() const {
  // The current index may be -1, or may point past the list after objects were removed, so it is
  // range-checked here and null stands for no current object.
  return m_nCurrentIndex >= 0 && m_nCurrentIndex < ObjectTotal() ? m_objects[m_nCurrentIndex].get() : nullptr;
}

// True only while the current object is still in its creation gesture, for example a polygon
// between presses.
bool CVexDisplayOutput::IsBeingCreated() const {
  const CAnnObj* current = Current();
  return current && current->IsCreating();
}

// Objects map between picture points and screen points with the zoom and scroll offset they hold.
// Each hit test and mouse step calls this first, so the object uses the view as it is now.
void CVexDisplayOutput::Prepare(CAnnObj& object) const {
  object.GetInfo().SetZoom(GetImageScale());
  const CPoint offset = GetScrollOffset();
  object.GetInfo().SetScrollOffset(offset.x, offset.y);
}

// When the picture's DC cannot be had, the press is undone here. The error is queued, not shown,
// because the lock is held. The held button and the mouse capture are dropped, and false tells the
// caller to undo what the press began.
bool CVexDisplayOutput::PressObject(CAnnObj& object, int handle, CPoint point) {
  ImageDC dc(Lead());
  if (!dc) {
    Report(kErrorType, 1);
    m_bButtonHeld = 0;
    ReleaseMouse();
    return false;
  }
  object.OnButtonDown(dc, handle, point, 1.0);
  return true;
}

void CVexDisplayOutput::ReleaseMouse() {
  CLead* lead = Lead();
  // Only a capture held by the control's own window is released, so one held by another window
  // stays.
  if (lead && ::GetCapture() == lead->m_hWnd) ::ReleaseCapture();
}

void CVexDisplayOutput::RefreshPicture() { ReloadCurrentImage(); }

// Reports are queued while an EditLock is held and shown when the outermost one ends.
void CVexDisplayOutput::Report(SHORT type, SHORT detail) { m_pendingReports.emplace_back(type, detail); }

void CVexDisplayOutput::FlushReports(std::vector<std::pair<SHORT, SHORT>>& reports) {
  // own is true when there is no window yet or the caller runs on the window's thread. Any other
  // thread posts each report so the window's thread shows it.
  const bool own = !m_hWnd || ::GetWindowThreadProcessId(m_hWnd, nullptr) == ::GetCurrentThreadId();
  for (const auto& [type, detail] : reports) {
    if (own) {
      if (m_pErrorControl) m_pErrorControl->ReportError(type, detail);
    } else {
      PostMessage(kReportLater, static_cast<WPARAM>(type), static_cast<LPARAM>(detail));
    }
  }
}

LRESULT CVexDisplayOutput::OnReportLater(WPARAM type, LPARAM detail) {
  // The posted pair comes back here on the window's thread, with the type in WPARAM and the detail
  // in LPARAM.
  if (m_pErrorControl) m_pErrorControl->ReportError(static_cast<int>(type), static_cast<int>(detail));
  return 0;
}

// The holder's own bodies are beyond the analysis: it sees display_ where its callers see display.
vexedit::EditLock::EditLock(CVexDisplayOutput& display) NO_THREAD_SAFETY_ANALYSIS : display_(display) {
  display_.m_annotationLock.lock();
  // The mutex is recursive, so EditLocks nest on one thread. The depth counts them so that only
  // the outermost one flushes reports.
  ++display_.m_nEditDepth;
}

vexedit::EditLock::~EditLock() NO_THREAD_SAFETY_ANALYSIS {
  std::vector<std::pair<SHORT, SHORT>> reports;
  // The queue is taken while still locked and shown after the unlock. For example, ClearSelection
  // inside OnAnnButtonDown goes from depth 2 to 1 and shows nothing; the press's own lock goes
  // from 1 to 0 and shows all.
  if (--display_.m_nEditDepth == 0) reports.swap(display_.m_pendingReports);
  display_.m_annotationLock.unlock();
  if (!reports.empty()) display_.FlushReports(reports);
}

int CVexDisplayOutput::GetAnnotationCount() const {
  // A plain recursive lock with no edit depth. It is also taken inside EditLock scopes, such as
  // SelectObject's call to GetAnnotation.
  vex::RecursiveMutexLock guard(m_annotationLock);
  return ObjectTotal();
}

CAnnObj* CVexDisplayOutput::GetAnnotation(int index) const {
  vex::RecursiveMutexLock guard(m_annotationLock);
  return index >= 0 && index < ObjectTotal() ? m_objects[index].get() : nullptr;
}

// ---- objects and the selection --------------------------------------------------------

// The selection names list positions: removing an object keeps it naming the same objects.
void CVexDisplayOutput::DeleteObjectAt(int index) {
  // An index outside the list changes nothing.
  if (index < 0 || index >= ObjectTotal()) return;
  m_objects.erase(m_objects.begin() + index);
  // The walk runs backwards so that RemoveAt does not skip an entry. For example, selection {1, 3,
  // 5} with object 3 deleted becomes {1, 4}. The count drops only when the removed entry lay
  // within the counted part.
  for (int i = static_cast<int>(m_selection.GetSize()) - 1; i >= 0; --i) {
    if (m_selection[i] == index) {
      m_selection.RemoveAt(i);
      if (i < m_nSelectionCount) --m_nSelectionCount;
    } else if (m_selection[i] > index) {
      --m_selection[i];
    }
  }
  // The count is kept between 0 and the array's size.
  m_nSelectionCount = std::clamp(m_nSelectionCount, 0, static_cast<int>(m_selection.GetSize()));
  if (m_nCurrentIndex == index) m_nCurrentIndex = -1;
  else if (m_nCurrentIndex > index) --m_nCurrentIndex;
  // The saved index is not shifted; it is only dropped once it no longer names a list position.
  if (m_nSavedIndex >= ObjectTotal()) m_nSavedIndex = -1;
  if (m_work.index == index) m_work.index = -1;
}

void CVexDisplayOutput::SelectObject(int index) {
  if (CAnnObj* object = GetAnnotation(index)) object->SetHandlesShown(1);
  // The index is recorded and counted even when no object has that index; handles are shown only
  // for one that does.
  m_selection.Add(index);
  ++m_nSelectionCount;
}

// Every selected object loses its handles and goes back to mode 0 before the selection is emptied.
void CVexDisplayOutput::ClearSelection() {
  EditLock lock(*this);
  for (int i = 0; i < m_selection.GetSize(); ++i) {
    if (CAnnObj* object = GetAnnotation(m_selection[i])) {
      object->SetHandlesShown(0);
      object->SetMode(0);
    }
  }
  m_nSelectionCount = 0;
  m_selection.RemoveAll();
}

void CVexDisplayOutput::DiscardInvalidCurrent() {
  CAnnObj* current = Current();
  // Only a current object whose IsValid answers 0 is removed.
  if (!current || current->IsValid() != 0) return;
  DeleteObjectAt(m_nCurrentIndex);
  m_nCurrentIndex = -1;
}

void CVexDisplayOutput::SetAnnotationMode(int on) {
  EditLock lock(*this);
  // Both the mode and the layer flag follow on; any value but 1 turns them off, and the drawing
  // tool is reset with them.
  m_bAnnotationMode = m_bAnnotationLayer = on == 1 ? 1 : 0;
  m_nDrawingTool = 0;
}

void CVexDisplayOutput::SetAnnotationsEnabled(int on) {
  EditLock lock(*this);
  m_bAnnotationsEnabled = on;
}

int CVexDisplayOutput::AbandonUnfinishedAnnotation() {
  EditLock lock(*this);
  // Returns 0 and leaves every flag as it was when nothing is being created.
  if (!IsBeingCreated()) return 0;
  DiscardInvalidCurrent();
  // An object still being drawn was never kept: it goes whatever its flag says.
  if (IsBeingCreated()) {
    DeleteObjectAt(m_nCurrentIndex);
    m_nCurrentIndex = -1;
  }
  m_bFigureInProgress = 0;
  m_bButtonHeld = 0;
  RefreshPicture();
  return 1;
}

int CVexDisplayOutput::DeleteCurrentAnnotation() {
  EditLock lock(*this);
  // Unlike AbandonUnfinishedAnnotation, the object goes whether or not it is valid.
  if (!IsBeingCreated()) return 0;
  DeleteObjectAt(m_nCurrentIndex);
  m_nCurrentIndex = -1;
  // The gesture that drew it ends with it.
  m_bFigureInProgress = 0;
  m_bButtonHeld = 0;
  RefreshPicture();
  return 1;
}

// ---- creating objects -----------------------------------------------------------------

std::unique_ptr<CAnnObj> CVexDisplayOutput::MakeAnnotation(int kind) {
  // Kinds 7 and 8 and any unknown kind make nothing. CreateObject treats that null as a failed
  // allocation and reports error 1.
  switch (kind) {
    case 1: return std::make_unique<CAnnRectangle>();
    case 2: return std::make_unique<CAnnEllipse>();
    case 3: return std::make_unique<CAnnLine>();
    case 4: return std::make_unique<CAnnPolygon>();
    case 5: return std::make_unique<CAnnPolyline>();
    case 6: return std::make_unique<CAnnFree>();
    case 9: return std::make_unique<CAnnText>();
    default: return nullptr;
  }
}

CAnnObj* CVexDisplayOutput::CreateObject(int kind, int drawingTool) {
  m_nDrawingTool = drawingTool;
  // An object still being made is replaced by the new one. The current index falls back to the
  // object that was current before the replaced one was made, if it still exists.
  if (IsBeingCreated()) {
    DeleteObjectAt(m_nCurrentIndex);
    m_nCurrentIndex = m_nSavedIndex >= 0 && m_nSavedIndex < ObjectTotal() ? m_nSavedIndex : -1;
  }
  // The current index is remembered so that a later replacement or a failed allocation can return
  // to it.
  m_nSavedIndex = m_nCurrentIndex;
  std::unique_ptr<CAnnObj> object;
  try {
    object = MakeAnnotation(kind);
    if (!object) throw std::bad_alloc();
    m_objects.push_back(std::move(object));
  } catch (const std::bad_alloc&) {
    if (m_nSavedIndex >= 0) m_nCurrentIndex = m_nSavedIndex;
    Report(kErrorType, 1);
    return nullptr;
  }
  CAnnObj* made = m_objects.back().get();
  // The new object is last in the list and becomes current. Every object's mode is reset, so none
  // stays in an edit gesture.
  m_nCurrentIndex = ObjectTotal() - 1;
  Prepare(*made);
  made->SetOption(0);
  m_nEditMode = 0;
  for (int i = 0; i < ObjectTotal(); ++i) m_objects[i]->SetMode(0);
  return made;
}

namespace {

// Lines carry a style code, which is how a calibration line is recognised; shapes carry fill and
// square settings instead.
void ApplyLineDefaults(CAnnObj& object, const AnnLineAttr& a) {
  CAnnObj::CAnnObjInfo& s = object.GetInfo();
  s.SetPenWidth(a.penWidth);
  s.SetStyleCode(a.styleCode);
  s.SetLineType(a.lineType);
  s.SetPenColor(a.penColor);
}

void ApplyShapeDefaults(CAnnObj& object, const AnnShapeAttr& a) {
  CAnnObj::CAnnObjInfo& s = object.GetInfo();
  s.SetPenWidth(a.penWidth);
  s.SetLineType(a.lineType);
  s.SetPenColor(a.penColor);
  s.SetFillColor(a.fillColor);
  s.SetSquare(a.square);
  s.SetFill(a.filled);
}

}  // namespace

void CVexDisplayOutput::CreateTextObject() {
  // Kind 9 is drawn with tool 7. The document's text colour becomes the pen colour and its
  // background colour the fill. If the object or the document is missing, nothing is applied.
  CAnnObj* object = CreateObject(9, 7);
  CVexDoc* doc = GetDocument();
  if (!object || !doc) return;
  AnnTextAttr a;
  doc->GetAnnTextAttr(a);
  CAnnObj::CAnnObjInfo& s = object->GetInfo();
  s.SetFont(a.font);
  s.SetFontSize(a.fontSize);
  s.SetPenColor(a.textColor);
  s.SetFillColor(a.backColor);
  s.SetFill(a.backFilled);
}

void CVexDisplayOutput::CreateLineObject() {
  CAnnObj* object = CreateObject(3, 1);
  AnnLineAttr a;
  // The comma joins two calls: the defaults are fetched and applied only when both the object and
  // the document exist.
  if (CVexDoc* doc = GetDocument(); object && doc) doc->GetAnnLineAttr(a), ApplyLineDefaults(*object, a);
}

void CVexDisplayOutput::CreateRectangleObject() {
  CAnnObj* object = CreateObject(1, 3);
  AnnShapeAttr a;
  if (CVexDoc* doc = GetDocument(); object && doc) doc->GetAnnRectAttr(a), ApplyShapeDefaults(*object, a);
}

void CVexDisplayOutput::CreateEllipseObject() {
  CAnnObj* object = CreateObject(2, 2);
  AnnShapeAttr a;
  if (CVexDoc* doc = GetDocument(); object && doc) doc->GetAnnEllipseAttr(a), ApplyShapeDefaults(*object, a);
}

void CVexDisplayOutput::CreatePolygonObject() {
  CAnnObj* object = CreateObject(4, 4);
  AnnShapeAttr a;
  if (CVexDoc* doc = GetDocument(); object && doc) doc->GetAnnPolygonAttr(a), ApplyShapeDefaults(*object, a);
}

void CVexDisplayOutput::CreatePolylineObject() {
  CAnnObj* object = CreateObject(5, 5);
  AnnLineAttr a;
  if (CVexDoc* doc = GetDocument(); object && doc) doc->GetAnnPolyLineAttr(a), ApplyLineDefaults(*object, a);
}

void CVexDisplayOutput::CreateFreehandObject() {
  CAnnObj* object = CreateObject(6, 6);
  AnnLineAttr a;
  if (CVexDoc* doc = GetDocument(); object && doc) doc->GetAnnFreeLineAttr(a), ApplyLineDefaults(*object, a);
}

int CVexDisplayOutput::BeginToolObject(CPoint point) {
  // The frame's tool numbers 1 to 7 make objects, 8 does nothing, 0 ends the tool. Any number
  // above 10 makes the press be ignored.
  int choice = 8;  // the layer is on with nothing to draw: no action
  if (m_bAnnotationMode == 1) {
    CMainFrame* frame = Frame();
    choice = frame ? frame->GetSelectedAnnotationTool() : 0;
  } else if (m_bScaleEditing == 1 || (m_bScalePresent && m_pScale && m_pScale->HitTest(point.x, point.y) >= 0)) {
    choice = 8;
  }
  if (m_bCalibrating == 1) {
    // During a calibration each object overwrites the choice, so only the last object decides. The
    // choice is 10 when that object is a selected calibration line and 9 otherwise, which makes a
    // new line. Every object that is not such a line clears the current index.
    choice = 9;
    for (int i = 0; i < ObjectTotal(); ++i) {
      const CAnnObj* object = m_objects[i].get();
      const bool selectedLine = object->GetKind() == 3 && object->GetInfo().m_styleCode == vexedit::kCalibrationStyle &&
                                object->IsSelected() == 1;
      choice = selectedLine ? 10 : 9;
      if (!selectedLine) m_nCurrentIndex = -1;
    }
  }
  // Any choice but 0 starts with an empty selection.
  if (choice != 0) ClearSelection();
  switch (choice) {
    case 0:
      m_nDrawingTool = 0;
      AbandonUnfinishedAnnotation();
      break;
    case 1: CreateTextObject(); break;
    case 2: CreateLineObject(); break;
    case 3: CreateRectangleObject(); break;
    case 4: CreateEllipseObject(); break;
    case 5:
    case 6:
    case 7: {
      const int tool = choice - 1;  // polygon 4, polyline 5, freehand 6
      if (m_bFigureInProgress && m_nDrawingTool == tool) break;  // the press adds to it
      // A different figure in progress is replaced by CreateObject, so the picture is drawn again
      // first to drop its rubber band.
      if (m_bFigureInProgress) RefreshPicture();
      if (choice == 5) CreatePolygonObject();
      else if (choice == 6) CreatePolylineObject();
      else CreateFreehandObject();
      m_bFigureInProgress = 1;
      break;
    }
    case 8: break;
    case 9: CreateCalibrationLine(); break;
    case 10: m_nDrawingTool = 0; break;
    default: return 0;
  }
  return 1;
}

// ---- the mouse ------------------------------------------------------------------------

void CVexDisplayOutput::OnAnnButtonDown(UINT flags, int x, int y, int controlX, int controlY) {
  EditLock lock(*this);
  CLead* lead = Lead();
  if (!lead) return;
  const int W = static_cast<int>(lead->GetImageWidth()), H = static_cast<int>(lead->GetImageHeight());
  // A press outside the picture is ignored. For a 640×480 picture, x = 640 is already outside.
  if (x < 0 || x >= W || y < 0 || y >= H) return;
  const CPoint point(x, y);
  // A tool press that BeginToolObject refuses takes no capture.
  if (m_bAnnotationLayer && !BeginToolObject(point)) return;
  ::SetCapture(lead->m_hWnd);

  // An object being drawn takes the press.
  if (CAnnObj* current = Current(); current && m_nDrawingTool != 0 && current->IsCreating()) {
    Prepare(*current);
    if (!PressObject(*current, 0, point)) {
      // An object this press began goes with it; a figure built press by press stays as it
      // was, for the next press to add to.
      if (!m_bFigureInProgress) {
        DeleteObjectAt(m_nCurrentIndex);
        m_nCurrentIndex = -1;
      }
      return;
    }
    m_bButtonHeld = 1;
    // Tool 7 is text. An object that leaves its creation state after this one press is finished.
    if (m_nDrawingTool == 7 && !current->IsCreating()) {
      // A text box is placed by one press; the tool stays for the next one.
      if (current->IsValid()) current->SetHandlesShown(0);
      else DiscardInvalidCurrent();
      m_bButtonHeld = 0;
      m_nCurrentIndex = -1;
      RefreshPicture();
    }
    return;
  }
  // A handle of the scale overlay.
  if (m_nScaleHit > 0 && m_pScale) {
    m_pScale->SetHandlesShown(1);
    Prepare(*m_pScale);
    const int hit = m_pScale->Select(x, y, 1.0);
    if (hit >= 1 && hit <= 4) {
      if (PressObject(*m_pScale, 0, point)) m_bButtonHeld = 1;
      return;
    }
  }
  // A handle of the one selected object.
  if (!(flags & MK_CONTROL) && m_nSelectionCount == 1) {
    if (CAnnObj* current = Current()) {
      current->SetHandlesShown(1);
      Prepare(*current);
      const int handle = current->HitTestHandleScreen(controlX, controlY);
      if (handle >= 1 && handle <= 4) {
        if (PressObject(*current, handle, point)) m_bButtonHeld = 1;
        return;
      }
    }
  }

  // Kept so that a Control press on empty space, or a failed press on the scale, leaves the
  // current object as it was.
  const int remembered = m_nCurrentIndex;
  m_nCurrentIndex = -1;
  m_nScaleHit = -1;
  if (m_bScalePresent && m_pScale) {
    Prepare(*m_pScale);
    if (m_pScale->Select(x, y, 1.0) != 0) {
      if (!PressObject(*m_pScale, 0, point)) {
        m_nCurrentIndex = remembered;
        return;
      }
      // From here the later moves and the release go to the scale.
      m_nScaleHit = 1;
    }
  }

  bool hit = false;
  const int count = ObjectTotal();
  // The last object is drawn on top, so it is tested first, and the first hit ends the search.
  for (int i = count - 1; i >= 0; --i) {
    // A calibration looks at its line, the last object, only.
    if (m_bCalibrating == 1 && i == count - 2) return;
    CAnnObj* object = m_objects[i].get();
    Prepare(*object);
    if (object->Select(x, y, 1.0) == 0) continue;
    hit = true;
    // In edit modes 1 and 2 the press goes to the object being edited, whichever object lies under
    // it.
    if (m_nEditMode == 1 || m_nEditMode == 2) {
      m_nCurrentIndex = remembered;
      if (CAnnObj* current = Current(); current && !PressObject(*current, 0, point)) return;
    } else {
      m_nCurrentIndex = i;
      if (!(flags & MK_CONTROL)) {
        // A plain press on an unselected object makes it the only one selected. On an already
        // selected object, only a press on one of its handles reselects it and starts that
        // handle's drag.
        if (!object->AreHandlesShown()) {
          ClearSelection();
          SelectObject(i);
        } else {
          const int handle = object->HitTestHandleScreen(controlX, controlY);
          if (handle >= 1 && handle <= 4) {
            ClearSelection();
            SelectObject(i);
            if (PressObject(*object, handle, point)) m_bButtonHeld = 1;
            return;
          }
        }
      } else if (object->AreHandlesShown()) {
        // Control takes a selected object out of the selection.
        object->SetHandlesShown(0);
        for (int s = 0; s < m_selection.GetSize(); ++s) {
          if (m_selection[s] != i) continue;
          m_selection.RemoveAt(s);
          m_nSelectionCount = std::max(0, m_nSelectionCount - 1);
          break;
        }
      } else {
        SelectObject(i);
      }
      m_nEditMode = 0;
      for (int k = 0; k < count; ++k) m_objects[k]->SetMode(0);
      if (!PressObject(*object, 0, point)) return;
    }
    // Each selected object is anchored at the press point, so the drag moves them all by the same
    // amount.
    for (int s = 0; s < m_nSelectionCount && s < m_selection.GetSize(); ++s)
      if (CAnnObj* selected = GetAnnotation(m_selection[s])) selected->SetAnchor(point);
    break;
  }

  if (!hit) {
    // A Control press on empty space changes nothing and starts no drag.
    if (flags & MK_CONTROL) {
      m_nCurrentIndex = remembered;
      m_bButtonHeld = 0;
      return;
    }
    m_nEditMode = 0;
    ClearSelection();
    RefreshPicture();
  }
  // Unless this press took the scale, its handles are hidden and its edit mode ends.
  if (m_bScalePresent && m_pScale && m_nScaleHit != 1) {
    m_nEditMode = 0;
    m_pScale->SetHandlesShown(0);
    m_pScale->SetMode(0);
    RefreshPicture();
  }
  // A calibration press beside its only line starts a new one at once.
  if (m_bCalibrating == 1 && m_nCurrentIndex < 0 && !m_bRepressing) {
    m_bFigureInProgress = 0;
    m_bButtonHeld = 0;
    // The guard lets the press run again only once. The second run goes through BeginToolObject
    // again, with no current object, and starts a new calibration line.
    m_bRepressing = true;
    OnAnnButtonDown(flags, x, y, controlX, controlY);
    m_bRepressing = false;
    return;
  }
  // The drag starts: moves are only followed while the button is held.
  m_bButtonHeld = 1;
}

void CVexDisplayOutput::OnAnnOtherButtonDown(UINT, int x, int y) {
  EditLock lock(*this);
  CLead* lead = Lead();
  if (!lead || !m_bAnnotationLayer) return;
  // Unlike the left press, this one is not refused outside the picture but clamped to it, from 0
  // up to the width and height.
  const CPoint point(std::clamp(x, 0, static_cast<int>(lead->GetImageWidth())),
                     std::clamp(y, 0, static_cast<int>(lead->GetImageHeight())));
  if (CAnnObj* current = Current(); current && current->IsCreating()) {
    ImageDC dc(lead);
    if (!dc) return;  // left out, as a step of a drag is (below)
    Prepare(*current);
    // Only an object still being made gets a rubber segment to the point.
    current->DrawRubberSegment(dc, 0, point);
  }
  lead->ForceRepaint();
}

void CVexDisplayOutput::OnAnnMouseMove(UINT flags, int x, int y) {
  EditLock lock(*this);
  CLead* lead = Lead();
  if (!lead || !m_bButtonHeld) return;
  // A drag past the picture is held at its edge. For a 640-wide picture, x = -5 becomes 0 and x =
  // 700 becomes 640.
  const CPoint point(std::clamp(x, 0, static_cast<int>(lead->GetImageWidth())),
                     std::clamp(y, 0, static_cast<int>(lead->GetImageHeight())));
  // A drag that took the scale goes to it and not to the current object.
  const bool scale = m_nScaleHit >= 0 && m_pScale;
  if (CAnnObj* current = Current(); scale || current) {
    // Each step draws the objects' rubber bands over themselves, inverted: a step the picture's
    // DC cannot be had for (the control has no memory for it) is left out whole, so the objects
    // stay as the picture shows them, and the next step takes them on from there.
    ImageDC dc(lead);
    if (!dc) return;
    if (scale) {
      Prepare(*m_pScale);
      m_pScale->OnMouseMove(dc, flags, point, 1.0);
      // The overlay's centre, wherever on it the press took it.
      m_ptScale = m_pScale->GetOrigin();
    } else if (m_nDrawingTool != 0 || m_nEditMode == 1 || m_nEditMode == 2) {
      Prepare(*current);
      current->OnMouseMove(dc, flags, point, 1.0);
    } else {
      // The selection moves as one, steered by the object pressed.
      const int handle = current->GetHitHandle();
      for (int s = 0; s < m_nSelectionCount && s < m_selection.GetSize(); ++s) {
        CAnnObj* selected = GetAnnotation(m_selection[s]);
        if (!selected) continue;
        selected->SetHitHandle(handle);
        Prepare(*selected);
        selected->OnMouseMove(dc, flags, point, 1.0);
      }
    }
  }
  lead->ForceRepaint();
}

void CVexDisplayOutput::OnAnnButtonUp(UINT, int x, int y) {
  EditLock lock(*this);
  CLead* lead = Lead();
  if (!lead || !m_bButtonHeld) return;
  const CPoint point(std::clamp(x, 0, static_cast<int>(lead->GetImageWidth())),
                     std::clamp(y, 0, static_cast<int>(lead->GetImageHeight())));
  const bool scaleHit = m_nScaleHit >= 0;
  // The scale's release is handled by OnScaleRelease. Otherwise the object being made or edited
  // gets the release, or else each selected object does.
  if (scaleHit) {
    OnScaleRelease(point);
  } else if (CAnnObj* current = Current()) {
    if (m_nDrawingTool != 0 || m_nEditMode == 1 || m_nEditMode == 2) {
      Prepare(*current);
      current->OnButtonUp(ImageDC(lead), 0, point, 1.0);
    } else {
      ImageDC dc(lead);
      for (int s = 0; s < m_nSelectionCount && s < m_selection.GetSize(); ++s) {
        if (CAnnObj* selected = GetAnnotation(m_selection[s])) {
          Prepare(*selected);
          selected->OnButtonUp(dc, 0, point, 1.0);
        }
      }
    }
  }
  // With no object and no scale, the drag just ends.
  if (!Current() && !scaleHit) {
    m_bButtonHeld = 0;
    ReleaseMouse();
    return;
  }
  if (CAnnObj* current = Current()) {
    // A polygon or polyline between two of its points goes on with the next press.
    if (current->IsCreating()) return;
    // A finished object that is not valid is removed.
    if (current->IsValid() == 0) DiscardInvalidCurrent();
  }
  m_bFigureInProgress = 0;
  m_bButtonHeld = 0;
  ReleaseMouse();
  if (CAnnObj* current = Current()) {
    // With a drawing tool, the finished object loses its handles and stops being current, so the
    // next press makes a new one. An edited object stays current.
    if (m_nDrawingTool != 0) {
      current->SetHandlesShown(0);
      m_nCurrentIndex = -1;
    }
    RefreshPicture();
  } else if (m_nDrawingTool != 0) {
    RefreshPicture();
  }
  if (scaleHit && m_pScale) {
    m_pScale->SetHandlesShown(0);
    m_nScaleHit = -1;
    RefreshPicture();
  }
  m_nScaleHit = -1;
  // A calibration is applied only after its drag has fully ended.
  if (m_bCalibrating == 1) ApplyCalibrationRelease();
}

void CVexDisplayOutput::OnAnnDoubleClick(UINT, int x, int y) {
  EditLock lock(*this);
  CLead* lead = Lead();
  // A double-click matters only while a polygon or polyline is being built, and only inside the
  // picture.
  if (!lead || !m_bFigureInProgress || !m_bAnnotationLayer) return;
  if (x < 0 || x >= static_cast<int>(lead->GetImageWidth()) || y < 0 || y >= static_cast<int>(lead->GetImageHeight()))
    return;
  if (CAnnObj* current = Current(); current && current->IsCreating()) {
    Prepare(*current);
    current->FinishFigure(ImageDC(lead), 0, CPoint(x, y), 1.0);
    // An object that stays in creation after FinishFigure keeps building and keeps the mouse.
    if (current->IsCreating()) return;
    if (current->IsValid() == 0) DiscardInvalidCurrent();
  }
  ReleaseMouse();
  m_bFigureInProgress = 0;
  m_bButtonHeld = 0;
  if (CAnnObj* current = Current(); current && m_nDrawingTool != 0) {
    current->SetHandlesShown(0);
    m_nCurrentIndex = -1;
  }
  RefreshPicture();
}

// ---- drawing --------------------------------------------------------------------------

void CVexDisplayOutput::ReloadCurrentImage() {
  CLead* lead = Lead();
  // The still picture is the buffer control's second bitmap; 0 means none, and nothing is drawn.
  const LONG still = m_pBufferControl ? m_pBufferControl->GetSecondBitmap() : 0;
  if (!lead || still == 0) return;
  // The same picture drawn again keeps a zoomed view where the operator scrolled it.
  const bool keepView = lead->GetPaintSizeMode() == 4;
  // The view is read before SetBitmap, because restoring it needs the view as it was. It is
  // restored only in paint mode 4 and only when the picture's size is unchanged.
  const float left = lead->GetDisplayLeft(), top = lead->GetDisplayTop();
  const float width = lead->GetDisplayWidth(), height = lead->GetDisplayHeight();
  const float pictureWidth = lead->GetImageWidth(), pictureHeight = lead->GetImageHeight();
  lead->SetBitmap(still);
  if (keepView && lead->GetImageWidth() == pictureWidth && lead->GetImageHeight() == pictureHeight)
    lead->SetDisplaySourceRect(left, top, width, height);
  // Annotations and the scale are drawn again over the fresh picture.
  DrawAnnotations();
  DrawScaleOverlay();
  ReleaseMouse();
}

void CVexDisplayOutput::DrawObjectsOn(HDC dc, int last, double zoom, CPoint offset) {
  for (int i = 0; i <= last && i < ObjectTotal(); ++i) {
    CAnnObj* object = m_objects[i].get();
    // Objects whose IsEnabled answers 0 are never drawn.
    if (object->IsEnabled() == 0) continue;
    // The newest object is drawn once it is finished; until then it is its rubber band.
    if (i == last && (object->IsCreating() || object->IsEnabled() != 1)) continue;
    // Zoom and offset come from the caller, so a burn into a saved picture uses the view read
    // before the lock.
    object->GetInfo().SetZoom(zoom);
    object->GetInfo().SetScrollOffset(offset.x, offset.y);
    object->Draw(dc, zoom);
  }
}

void CVexDisplayOutput::DrawAnnotations() {
  CVexDoc* doc = GetDocument();
  CLead* lead = Lead();
  if (!lead) return;
  {
    EditLock lock(*this);
    const int count = ObjectTotal();
    // With no objects the DC is not taken, and the document is told nothing is drawn.
    if (count == 0) {
      if (doc) doc->SetAnnotationsDrawn(0);
    } else {
      // The picture is taken for drawing only when there is something to draw.
      DrawObjectsOn(ImageDC(lead), count - 1, GetImageScale(), GetScrollOffset());
      if (doc) doc->SetAnnotationsDrawn(1);
    }
  }
  // The repaint comes after the lock's scope, so any queued reports are shown first.
  lead->ForceRepaint();
}

void CVexDisplayOutput::DrawSelectionHandles() {
  CLead* lead = Lead();
  if (!lead) return;
  EditLock lock(*this);
  std::vector<CAnnObj*> shown;
  for (int i = 0; i < ObjectTotal(); ++i) {
    CAnnObj* object = m_objects[i].get();
    // Handles are drawn only for valid objects. During a drag they are drawn only in edit mode 1.
    if (object->AreHandlesShown() && object->IsValid() && (m_nEditMode == 1 || !m_bButtonHeld)) shown.push_back(object);
  }
  if (shown.empty()) return;
  DrawContext context(*this);
  const LONG value = context.Value();
  // A context value of 0 means there is no DC to draw handles on.
  if (value == 0) return;
  for (CAnnObj* object : shown) {
    Prepare(*object);
    object->DrawHandles(vexedit::AsDc(value));
  }
}

void CVexDisplayOutput::BurnAnnotations(HDC dc) {
  // Read before the lock: the control answers on its own.
  const double zoom = GetImageScale();
  const CPoint offset = GetScrollOffset();
  // Only the mutex is taken, not an EditLock, so a burn never changes the edit depth or shows
  // queued reports.
  vex::RecursiveMutexLock guard(m_annotationLock);
  const int count = ObjectTotal();
  if (count > 0) DrawObjectsOn(dc, count - 1, zoom, offset);
}

// ---- the imaging control's mouse, as picture points -----------------------------------

double CVexDisplayOutput::GetImageScale() const {
  CLead* lead = Lead();
  if (!lead) return 1.0;
  const short mode = lead->GetPaintSizeMode();
  const float zoom = lead->GetPaintZoom();
  // The factor turns control points into picture points in paint modes 3 and 4. A zoom of 200
  // gives 0.5 and a zoom of 50 gives 2.0. Other modes, or a zoom of 0, give 1.0.
  return (mode == 3 || mode == 4) && zoom != 0 ? 100.0 / zoom : 1.0;
}

CPoint CVexDisplayOutput::GetScrollOffset() const {
  CLead* lead = Lead();
  if (!lead) return {0, 0};
  // Mode 0 uses the display origin as it is; mode 4 scales it. For example, mode 4 at zoom 200
  // with the display's left at 100 gives s = 0.5 and x = -50.
  switch (lead->GetPaintSizeMode()) {
    case 0: return {-LONG(lead->GetDisplayLeft()), -LONG(lead->GetDisplayTop())};
    case 4: {
      const double s = GetImageScale();
      return {-LONG(lead->GetDisplayLeft() * s), -LONG(lead->GetDisplayTop() * s)};
    }
    default: return {0, 0};
  }
}

int CVexDisplayOutput::ButtonStateToKeyFlags(short button, short shift) {
  // The Windows key flags are MK_LBUTTON 1, MK_RBUTTON 2, MK_SHIFT 4 and MK_CONTROL 8. Button 1
  // with shift state 2 gives 9, the left button with Control. Other buttons or shift states give
  // 0.
  if ((button != 1 && button != 2) || shift < 0 || shift > 3) return 0;
  static constexpr int kShift[] = {0, 4, 8, 12};  // none, Shift, Control, both
  return button + kShift[shift];
}

void CVexDisplayOutput::ForwardMouseDown(short button, short shift, LONG x, LONG y) {
  const double f = GetImageScale();
  const CPoint offset = GetScrollOffset();
  // Picture point = control point × factor + offset. With factor 0.5, x = 300 and offset -50, the
  // point is 100. The raw control point still goes to the press for its handle tests.
  const CPoint p(LONG(x * f) + offset.x, LONG(y * f) + offset.y);
  m_ptLastPress = p;
  const UINT flags = static_cast<UINT>(ButtonStateToKeyFlags(button, shift));
  // Only the left button goes through the full press; any other button only adds a rubber segment.
  if (button == 1)
    OnAnnButtonDown(flags, p.x, p.y, x, y);
  else
    OnAnnOtherButtonDown(flags, p.x, p.y);
}

void CVexDisplayOutput::ForwardMouseMove(short button, short shift, LONG x, LONG y) {
  const double f = GetImageScale();
  const CPoint offset = GetScrollOffset();
  OnAnnMouseMove(static_cast<UINT>(ButtonStateToKeyFlags(button, shift)), LONG(x * f) + offset.x,
                 LONG(y * f) + offset.y);
}

void CVexDisplayOutput::ForwardMouseUp(short button, short shift, LONG x, LONG y) {
  // Only the left button's release ends a drag.
  if (button != 1) return;
  const double f = GetImageScale();
  const CPoint offset = GetScrollOffset();
  OnAnnButtonUp(static_cast<UINT>(ButtonStateToKeyFlags(button, shift)), LONG(x * f) + offset.x,
                LONG(y * f) + offset.y);
}

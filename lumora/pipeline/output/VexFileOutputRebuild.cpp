// CVexFileOutput: rebuilding the thumbnails of the save folder.
#include <io.h>

#include <string>
#include <vector>

#include "binding/CLead.h"
#include "control/PathParts.h"
#include "control/VexDoc.h"
#include "control/VexThumbnailMakeDlg.h"
#include "pipeline/VexCommentField.h"
#include "pipeline/output/VexFileOutput.h"
#include "ui/LongWork.h"
#include "ui/MainFrame.h"

namespace {

constexpr UINT kRebuildingText = 62483;  // "サムネイル作成中"
constexpr DWORD kShowEvery = 40;          // ms between two counts of current thumbnails shown

struct Listed {
  CString name;
  time_t created;
};

// The pictures of `folder` with the extension `extension`, exactly: a pattern "*.tif"
// also finds "x.tiff" (through its short name), which its own extension lists.
void ListPictures(const CString& folder, LPCSTR extension, std::vector<Listed>* out) {
  CString pattern;
  pattern.Format("%s\\*.%s", static_cast<LPCSTR>(folder), extension);
  _finddata_t found;
  const intptr_t handle = _findfirst(pattern, &found);
  if (handle == -1) return;
  do {
    if (found.attrib & _A_SUBDIR) continue;
    const CString name = found.name;
    const int dot = name.ReverseFind('.');
    if (dot < 0 || name.Mid(dot + 1).CompareNoCase(extension) != 0) continue;
    out->push_back(Listed{name, found.time_create});
  } while (_findnext(handle, &found) == 0);
  _findclose(handle);
}

// -1 when the finder finds nothing at `path`: not there, or not to be looked at.
time_t CreationTime(const CString& path) {
  _finddata_t found;
  const intptr_t handle = _findfirst(path, &found);
  if (handle == -1) return -1;
  _findclose(handle);
  return found.time_create;
}

void ShowProgress(CVexThumbnailMakeDlg& dialog, int counter, int count) {
  CString text, caption;
  text.LoadString(kRebuildingText);
  caption.Format("%s(%d/%d)", static_cast<LPCSTR>(text), counter, count);
  dialog.SetWindowText(caption);
}

}  // namespace

// Waits for a save of the worker's to let the control go, dispatching what comes meanwhile
// (the save may ask the window something). Taken for one picture at a time: the lock is never
// held across a pump, where whatever the pump dispatched could ask for it again.
std::unique_lock<std::mutex> CVexFileOutput::LockForUi() {
  std::unique_lock<std::mutex> lock(m_controlLock, std::try_to_lock);
  while (!lock.owns_lock()) {
    MSG msg;
    while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
      ::TranslateMessage(&msg);
      ::DispatchMessageA(&msg);
    }
    ::Sleep(1);
    lock.try_lock();
  }
  return lock;
}

void CVexFileOutput::RebuildThumbnails() {
  CMainFrame* frame = CMainFrame::Get();
  if (frame) frame->EnableFrame(FALSE);
  CVexDoc* doc = GetDocument();
  CString folder = doc->GetSaveWorkName();
  if (!folder.IsEmpty() && folder[folder.GetLength() - 1] == '\\') folder = folder.Left(folder.GetLength() - 1);

  // A close asked while the thumbnails are made is taken between two pictures: those made
  // stay whole, the rest are made at the next rebuild.
  CLongWork work(frame);
  std::vector<Listed> pictures;
  for (LPCSTR extension : {"jpg", "jpeg", "bmp", "tif", "tiff"}) ListPictures(folder, extension, &pictures);
  const int count = static_cast<int>(pictures.size());
  if (count > 0 && !work.Cut()) {
    // The rebuild passes every picture's title through the document: the shown
    // picture's title comes back afterwards.
    const CString title = doc->GetImageTitle();
    CVexThumbnailMakeDlg progress;
    const BOOL shown = progress.Create(CVexThumbnailMakeDlg::IDD, frame);
    if (shown) {
      progress.ShowWindow(SW_SHOW);
      progress.m_progress.SetRange32(1, count);
      progress.m_progress.SetPos(2);
      ShowProgress(progress, 1, count);
    }
    // The count and the bar follow every thumbnail made, and the many found current as often
    // as an eye can follow them: drawing each of thousands took most of the refresh.
    DWORD shownAt = ::GetTickCount();
    int counter = 1;
    for (const Listed& picture : pictures) {
      if (!work.Step()) break;
      CString path;
      path.Format("%s\\%s", static_cast<LPCSTR>(folder), static_cast<LPCSTR>(picture.name));
      bool made = false;
      {
        std::unique_lock<std::mutex> hold = LockForUi();
        made = RebuildThumbnail(path, picture.created);
      }
      ++counter;
      if (shown && (made || ::GetTickCount() - shownAt >= kShowEvery)) {
        progress.m_progress.SetPos(counter);
        ShowProgress(progress, counter, count);
        shownAt = ::GetTickCount();
      }
    }
    if (shown) {
      progress.DestroyWindow();
      work.Step();  // what it covered is drawn again before the strip is
    }
    doc->SetImageTitle(title);
  }
  if (frame) {
    // The strip shows the folder again, unless the program is ending.
    if (!work.Cut()) frame->BroadcastUpdate(0x20000, 0);
    frame->EnableFrame(TRUE);
  }
}

bool CVexFileOutput::RebuildThumbnail(const CString& picture, time_t created) {
  CLead* lead = m_control.Lead();
  if (!lead) return false;
  CVexDoc* doc = GetDocument();
  ThumbnailPath(picture);
  const time_t thumbnailCreated = CreationTime(m_strThumbnailPath);
  if (thumbnailCreated == created) return false;  // current
  // One that cannot be looked at (a share that does not answer for it) may be current: it is
  // left as it is, never written over unseen.
  if (thumbnailCreated == -1 && !PathGone(m_strThumbnailPath)) return false;

  lead->SetFlag20(FALSE);
  const short loaded = lead->LoadFile(picture, 0, 0, -1);
  lead->SetFlag20(TRUE);
  if (loaded != 0 || lead->ReadFileInfo(picture, 0) != 0) return true;
  const int fileWidth = static_cast<int>(lead->GetFileWidth());
  const int fileHeight = static_cast<int>(lead->GetFileHeight());
  const short format = lead->GetFileFormat();
  const int w = static_cast<int>(lead->GetImageWidth());
  const int h = static_cast<int>(lead->GetImageHeight());
  const int factor = h < w ? w / 100 : h / 80;
  if (factor < 1) return true;
  if (lead->ResizeImage(static_cast<float>(w / factor), static_cast<float>(h / factor), 2) != 0) return true;

  vexcomment::SavedFields own;
  CString title;
  if (format == 98 || format == 3) {
    if (!ReadComments(picture, &own)) {
      title.Format("[][%dx%d]", fileWidth, fileHeight);
      doc->SetImageTitle(title);
    }
  } else {
    title.Format("[][%dx%3d]", fileWidth, fileHeight);
    doc->SetImageTitle(title);
  }
  WriteComments(&own);
  ThumbnailPath(picture);
  CreateFolderFor(m_strThumbnailPath);
  if (lead->SaveFile(m_strThumbnailPath, 98, 24, 6, 0) == 0) CopyFileTimes(m_strThumbnailPath, picture);
  return true;
}

int CVexFileOutput::ReadComments(const CString& picture, vexcomment::SavedFields* fields) {
  CLead* lead = m_control.Lead();
  if (!lead) return 0;
  vexcomment::SavedFields local;
  vexcomment::SavedFields& read = fields ? *fields : local;
  if (!read.Read(*lead, picture, fields == nullptr)) return 0;
  GetDocument()->SetImageTitle(read.Title());
  return 1;
}

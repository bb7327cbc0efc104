#include "VexFileDelete.h"

#include "PathParts.h"
#include "VexDoc.h"
#include "VexErrorControl.h"
#include "VexFileDeleteDialog.h"
#include "ui/LongWork.h"
#include "ui/MainFrame.h"

IMPLEMENT_DYNCREATE(CVexFileDelete, CView)

namespace {
constexpr int kLongestPath = 254;
constexpr DWORD kThumbnailUpdate = 0x100000;

void EnableMain(BOOL on) {
  if (CMainFrame* frame = CMainFrame::Get()) frame->EnableFrame(on);
}
}  // namespace

void CVexFileDelete::Report(int type, int detail) {
  if (m_pErrors) m_pErrors->ReportError(type, detail);
}

int CVexFileDelete::SetDeletePath(const CString& path) {
  if (path.IsEmpty()) {
    ::MessageBoxA(m_hWnd, "DletePath didn't input", "Lumora Error", MB_ICONERROR);
    return 0;
  }
  m_strDeletePath = path;
  return 1;
}

int CVexFileDelete::DeleteFile() {
  CFile file;
  if (file.Open(m_strDeletePath, CFile::modeRead)) {
    file.Close();
    bool removed = true;
    TRY { CFile::Remove(m_strDeletePath); }
    CATCH(CFileException, e) { removed = false; }
    END_CATCH
    if (removed) return 1;
  }
  Report(700, 1);
  return 0;
}

CString CVexFileDelete::ThumbnailPathOf(const CString& picturePath) {
  if (picturePath.GetLength() >= MAX_PATH) return CString();
  const PathParts parts = SplitPath(picturePath);
  if (parts.extension.GetLength() < 2) return CString();
  // The letter keeps the case the picture's extension was written in. A thumbnail that cannot
  // be looked at may be there: it is one that cannot be deleted, not one that has gone.
  CString thumbnail;
  thumbnail.Format("%ss\\%s%c.jpg", (LPCSTR)parts.folder, (LPCSTR)parts.base, parts.extension[1]);
  return PathGone(thumbnail) ? CString() : thumbnail;
}

bool CVexFileDelete::DeletePicture(const CString& path) {
  // A picture another program removed since the list was read counts as deleted; one that
  // cannot be looked at (a share that does not answer) is one that cannot be deleted.
  if (!PathGone(path) && (!SetDeletePath(path) || !DeleteFile())) return false;
  // A picture whose thumbnail has already gone leaves the list all the same.
  const CString thumbnail = ThumbnailPathOf(path);
  const bool whole = thumbnail.IsEmpty() || (SetDeletePath(thumbnail) && DeleteFile());
  m_pDoc->MarkListCursorForDrop();
  return whole;
}

bool CVexFileDelete::DeleteEntry(const CString& path) {
  if (!path.IsEmpty()) return DeletePicture(path);
  // The walk stands on an entry whose picture was not found: gone since the list was read, its
  // thumbnail and its slot go as a deleted picture's do. A thumbnail that can be neither found
  // nor deleted (a folder that does not answer) says so and stays.
  const CString thumbnail = m_pDoc->GetSelectedThumbnailPath();
  if (thumbnail.IsEmpty()) return true;
  if (!PathGone(thumbnail) && (!SetDeletePath(thumbnail) || !DeleteFile())) return false;
  m_pDoc->MarkListCursorForDrop();
  return true;
}

void CVexFileDelete::DeleteSelectedFiles() {
  if (!m_pDoc) return;
  EnableMain(FALSE);
  const int n = m_pDoc->CountSelectedImages();
  if (n == 0) {
    EnableMain(TRUE);
    return;
  }
  bool stop = false;
  for (int i = 1; i <= n && !stop; ++i) {
    const CString path = m_pDoc->GetSelectedImagePath(i, 0);
    if (path.GetLength() > kLongestPath) {
      Report(700, 2);
      EnableMain(TRUE);
      return;
    }
    if (path.IsEmpty()) {  // nothing to ask about
      stop = !DeleteEntry(path);
      continue;
    }
    CVexFileDeleteDialog dlg;
    dlg.SetPath(path);
    switch (dlg.DoModal()) {
      case CVexFileDeleteDialog::kDelete:
        // A picture that cannot be deleted ends the walk with its one report, whichever the
        // answer: the rest lie in the same folder, and a report for each would end the program.
        stop = !DeletePicture(path);
        break;
      case CVexFileDeleteDialog::kDeleteAll: {
        // The walk goes on from the picture just asked about: restarting it for each picture,
        // as the k-th from the end, names the same pictures but costs a pass over the list each.
        CLongWork work(CMainFrame::Get());
        for (int k = i; k <= n && work.Step(); ++k) {
          const CString next = m_pDoc->GetSelectedImagePath(k, k == i ? 1 : 0);
          // The same limit as for a picture asked about one at a time.
          if (next.GetLength() > kLongestPath) {
            Report(700, 2);
            EnableMain(TRUE);
            return;
          }
          if (!DeleteEntry(next)) break;
        }
        stop = true;
        break;
      }
      case CVexFileDeleteDialog::kSkip:
        break;
      case CVexFileDeleteDialog::kStop:
        stop = true;
        break;
      default:
        Report(710, 1);
        break;
    }
  }
  if (CMainFrame* frame = CMainFrame::Get()) frame->BroadcastUpdate(kThumbnailUpdate, 0);
  EnableMain(TRUE);
}

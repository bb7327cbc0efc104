#include "VexFileInput.h"

#include <memory>
#include <new>

#include "binding/CLead.h"
#include "control/PathParts.h"
#include "control/VexDoc.h"
#include "control/VexPathlistControl.h"
#include "pipeline/VexCommentField.h"

IMPLEMENT_DYNCREATE(CVexFileInput, CVexImageInput)

namespace {

// The imaging control holds no picture larger than 1 GiB of pixels. Memory is granted
// lazily here, so a trial allocation alone would let any claimed size pass.
constexpr LONG kLargestPicture = 1 << 30;
// The control's status for a picture that does not fit in memory.
constexpr short kNoMemory = 20001;
// The control's status for a load it gave up for a close of the program: nothing to say.
constexpr short kCutForClose = 20016;

}  // namespace

int CVexFileInput::Fail(int detail) {
  GetDocument()->SetLastError(kErrorType, detail, 1);
  return 0;
}

int CVexFileInput::Input(SHORT slot) {
  m_strFileName = GetDocument()->GetLoadPath();
  if (!LoadPicture()) return 0;
  m_control.Store(m_pBufferControl, slot);
  return 1;
}

bool CVexFileInput::LoadPicture() {
  CVexDoc* doc = GetDocument();
  // A thumbnail the strip loads (thumbnail choice 1) that cannot be read, whatever the reason
  // (gone, refused, empty, cut short, not a picture, a name too long), fails without a word:
  // its slot stays blank and the strip goes on with the others. A thumbnail left so by a crash
  // or a full disk must not stop the program's start. A picture the user asked for says why.
  // Only memory that runs out is said in both cases.
  const bool thumbnail = doc->GetThumbnailChoice() != 0;
  const auto unreadable = [this, thumbnail](int detail) { return thumbnail ? false : Fail(detail) != 0; };
  if (m_strFileName.GetLength() > kLongestName) return unreadable(2);
  {
    // A picture asked for whose name is there but refused (a named pipe, a device, a folder)
    // or that cannot be looked at (an I/O error, a share that does not answer for it) is one
    // that cannot be read, said as an empty file's is. One that has gone or that another
    // handle holds fails without a word.
    CFile test;
    CFileException refused;
    if (!test.Open(m_strFileName, CFile::modeRead | CFile::shareDenyNone, &refused)) {
      switch (refused.m_lOsError) {
        case ERROR_FILE_NOT_FOUND:
        case ERROR_PATH_NOT_FOUND:
        case ERROR_SHARING_VIOLATION:
        case ERROR_LOCK_VIOLATION:
          return false;
        default:
          return unreadable(3);
      }
    }
  }
  CLead* lead = m_control.Lead();
  if (!lead) return false;
  if (lead->ReadFileInfo(m_strFileName, 0) != 0) return unreadable(3);

  const LONG decoded = lead->GetFileValue45();
  if (decoded < 0 || decoded > kLargestPicture) return unreadable(5);
  try {
    std::make_unique<char[]>(static_cast<size_t>(decoded));
  } catch (const std::bad_alloc&) {
    return Fail(5);
  }

  lead->ShowWindow(SW_HIDE);
  if (doc->GetThumbnailChoice() == 0) {
    m_strThumbnailName = SplitPath(m_strFileName).folder + "s\\" + CVexPathlistControl::ThumbnailNameOf(m_strFileName);
    if (lead->LoadFile(m_strThumbnailName, 0, 0, -1) == 0) ReadCommentFields(m_strThumbnailName);
  }

  switch (lead->LoadFile(m_strFileName, 0, 0, -1)) {
    case 0: break;
    case 2: return unreadable(1);
    case 20008: return unreadable(2);
    case 20014: return unreadable(3);
    case 20009:
    case 20015: return unreadable(4);
    case kNoMemory: return Fail(5);
    case kCutForClose: return false;
    default: return unreadable(5);
  }
  if (!m_strFileName.IsEmpty()) {
    if (doc->GetThumbnailChoice() == 0)
      doc->SetImageSizeText(static_cast<LONG>(lead->GetImageWidth()), static_cast<LONG>(lead->GetImageHeight()));
    else
      UpdateImageInfo();
  }
  return true;
}

int CVexFileInput::UpdateImageInfo() { return ReadCommentFields(m_strFileName); }

int CVexFileInput::ReadCommentFields(const CString& path) {
  CLead* lead = m_control.Lead();
  if (!lead) return 0;
  vexcomment::SavedFields fields;
  if (!fields.Read(*lead, path, true)) return 0;
  GetDocument()->SetImageTitle(fields.Title());
  return 1;
}

/*
 * Fills a drop list with the logical drives, CD-ROM drives left out, each shown as its upper-cased
 * root and the shell's display name, and shows used space, free space and capacity for the
 * selected drive. OnInitDialog builds the list, widens the dropped list to its longest entry and
 * picks a drive. ShowValues runs at that point and on every selection change: it takes the root
 * from the entry's first two characters, asks GetDiskFreeSpaceExA, which is looked up at run time,
 * and pushes the three formatted sizes to the controls.
 */
#include "VexDriveInfoDlg.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "MainFrame.h"
#include "control/VexErrorControl.h"

BEGIN_MESSAGE_MAP(CVexDriveInfoDlg, CDialog)
ON_CBN_SELCHANGE(CVexDriveInfoDlg::kDriveList, OnSelchangeDrive)
END_MESSAGE_MAP()

namespace {
using DiskFreeSpaceEx = BOOL(WINAPI*)(LPCSTR, PULARGE_INTEGER, PULARGE_INTEGER, PULARGE_INTEGER);
// One GiB; FormatBytes shows sizes up to this in MB and larger ones in GB.
constexpr ULONGLONG kGiB = 0x40000000;
}  // namespace

CVexDriveInfoDlg::CVexDriveInfoDlg(CWnd* pParent) : CDialog(IDD, pParent) {}

void CVexDriveInfoDlg::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Control(pDX, kDriveList, m_wndDrives);
  DDX_Text(pDX, kUsed, m_strUsed);
  DDX_Text(pDX, kFree, m_strFree);
  DDX_Text(pDX, kCapacity, m_strCapacity);
}

CString CVexDriveInfoDlg::FormatBytes(ULONGLONG bytes) {
  CString text;
  // The integer division drops the remainder before the double division: 1,610,612,736 bytes is
  // above 1 GiB, so 1,610,612,736 / 1048576 = 1536, and 1536 / 1024.0 gives "    1.50 GB".
  if ((bytes >> 32) == 0 && bytes <= kGiB)
    text.Format("%8.2f MB", static_cast<double>(bytes / 1024) / 1024.0);
  else
    text.Format("%8.2f GB", static_cast<double>(bytes / 1048576) / 1024.0);
  return text;
}

BOOL CVexDriveInfoDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  if (CWinApp* app = AfxGetApp()) SetIcon(app->LoadIcon(128), TRUE);
  m_wndDrives.ResetContent();
  // The buffer receives the roots as null-terminated strings such as "c:\", ended by an empty
  // string; asking for only 255 bytes keeps the last byte of the zeroed buffer a terminator.
  char roots[256] = {};
  ::GetLogicalDriveStringsA(255, roots);
  // Steps past each root and its terminator; the loop stops at the empty string that ends the
  // list.
  for (const char* root = roots; *root; root += std::strlen(root) + 1) {
    if (::GetDriveTypeA(root) == DRIVE_CDROM) continue;
    SHFILEINFOA info{};
    ::SHGetFileInfoA(root, 0, &info, sizeof info, SHGFI_DISPLAYNAME);
    CString entry;
    entry.Format("%c%s %s", std::toupper(static_cast<unsigned char>(root[0])), root + 1, info.szDisplayName);
    entry.Replace('\\', ' ');
    m_wndDrives.AddString(entry);
  }
  FitDropListToNames();
  // The second drive is the first one past the system drive; a lone drive is shown itself.
  m_wndDrives.SetCurSel(m_wndDrives.GetCount() >= 2 ? 1 : 0);
  ShowValues();
  return TRUE;
}

// The shell's names are longer in some languages ("ローカル ディスク") than the field shows;
// the dropped list shows each whole.
void CVexDriveInfoDlg::FitDropListToNames() {
  CClientDC dc(&m_wndDrives);
  // Measures with the combo box's own font; the old font is selected back before the DC is
  // released.
  CFont* old = dc.SelectObject(m_wndDrives.GetFont());
  int widest = 0;
  for (int i = 0; i < m_wndDrives.GetCount(); ++i) {
    CString entry;
    m_wndDrives.GetLBText(i, entry);
    widest = std::max(widest, static_cast<int>(dc.GetTextExtent(entry).cx));
  }
  dc.SelectObject(old);
  // Beside the text: the items' margins, the list's frame and its scroll bar.
  m_wndDrives.SetDroppedWidth(
      static_cast<UINT>(widest + 6 + 2 * ::GetSystemMetrics(SM_CXEDGE) + ::GetSystemMetrics(SM_CXVSCROLL)));
}

void CVexDriveInfoDlg::OnSelchangeDrive() { ShowValues(); }

void CVexDriveInfoDlg::ShowValues() {
  m_strUsed.Empty();
  m_strFree.Empty();
  m_strCapacity.Empty();
  m_strRoot.Empty();
  const int selected = m_wndDrives.GetCurSel();
  if (selected >= 0) {
    CString entry;
    m_wndDrives.GetLBText(selected, entry);
    // With no selection the root stays empty, so no space query runs and the fields stay blank.
    m_strRoot = entry.Left(2) + "\\";
  }
  // Looked up at run time: systems without it report the error and show no values.
  HMODULE kernel = ::GetModuleHandleA("kernel32.dll");
  FARPROC proc = kernel ? ::GetProcAddress(kernel, "GetDiskFreeSpaceExA") : nullptr;
  // Casting through a plain function pointer converts FARPROC to the exact signature; a null proc
  // gives a null diskFree.
  auto diskFree = reinterpret_cast<DiskFreeSpaceEx>(reinterpret_cast<void (*)()>(proc));
  if (!diskFree) {
    CMainFrame* frame = CMainFrame::Get();
    // Error 801 with detail 2 is reported only when the main frame and its error control both
    // exist; the fields stay empty either way.
    if (frame && frame->ErrorControl()) frame->ErrorControl()->ReportError(801, 2);
  } else if (!m_strRoot.IsEmpty()) {
    ULARGE_INTEGER freeToCaller{}, total{}, totalFree{};
    // If the call fails, for example on a drive that is not ready, the three strings stay empty.
    if (diskFree(m_strRoot, &freeToCaller, &total, &totalFree)) {
      m_strCapacity = FormatBytes(total.QuadPart);
      // Free and used space are both based on the space free to the caller, which can be smaller
      // than the total free space under disk quotas.
      m_strFree = FormatBytes(freeToCaller.QuadPart);
      m_strUsed = FormatBytes(total.QuadPart - freeToCaller.QuadPart);
    }
  }
  // Pushes the three strings to their controls; values that were emptied clear them.
  UpdateData(FALSE);
}

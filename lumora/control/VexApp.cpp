#include "VexApp.h"

#include <cstdio>

#include "AboutDlg.h"
#include "VexCommandLineInfo.h"
#include "VexDoc.h"
#include "display/Screen.h"
#include "imaging/FileAccess.h"
#include "pipeline/output/VexFileOutput.h"
#include "ui/MainFrame.h"

namespace {
constexpr char kAppName[] = "Lumora";
}

BEGIN_MESSAGE_MAP(CVexApp, CWinApp)
ON_COMMAND(ID_APP_ABOUT, ShowAboutBox)
// The framework's printer setup: its choice is the printer every print and preview uses.
ON_COMMAND(ID_FILE_PRINT_SETUP, CWinApp::OnFilePrintSetup)
END_MESSAGE_MAP()

CVexApp::CVexApp() : CWinApp(kAppName) {}

CVexApp::~CVexApp() {
  if (m_hMutex) CloseHandle(m_hMutex);
}

// The document reads the command line's choices from the settings sources, which the
// application fills before the document exists.
int CVexApp::HasSettingFile() const { return TheSettingSources().hasSettingFile; }
int CVexApp::HasIniFile() const { return TheSettingSources().hasIniFile; }
int CVexApp::IsResetRequested() const { return TheSettingSources().resetRequested; }
CString CVexApp::GetSettingFilePath() const { return TheSettingSources().settingFilePath; }
CString CVexApp::GetIniFilePath() const { return TheSettingSources().iniFilePath; }

bool CVexApp::ActivateRunningCopy() {
  for (HWND w = GetWindow(GetDesktopWindow(), GW_CHILD); w; w = GetWindow(w, GW_HWNDNEXT)) {
    if (!GetPropA(w, kAppName)) continue;
    if (IsIconic(w)) ShowWindow(w, SW_RESTORE);
    SetForegroundWindow(w);
    SetForegroundWindow(GetLastActivePopup(w));
    return true;
  }
  return false;
}

BOOL CVexApp::InitInstance() {
  m_hMutex = CreateMutexA(nullptr, TRUE, kAppName);
  if (GetLastError() == ERROR_ALREADY_EXISTS) {
    if (!ActivateRunningCopy()) {
      // The running copy shows no window here (it runs headless or on another display, or
      // is still starting): the operator is told why nothing comes up, and the status says
      // that this start gave no window.
      std::fprintf(stderr, "lumora: Lumora already runs for this user (drive C:) and shows no window on %s; this start ends\n",
                   plat::display::Screen::Get().Where().c_str());
      m_msgCur.wParam = 1;
    }
    return FALSE;
  }
  Enable3dControls();
  AddDocTemplate(new CSingleDocTemplate(128, RUNTIME_CLASS(CVexDoc), RUNTIME_CLASS(CMainFrame), nullptr));

  CVexCommandLineInfo cmdInfo;
  ParseCommandLine(cmdInfo);
  VexSettingSources& src = TheSettingSources();
  src.hasSettingFile = cmdInfo.HasSettingFile();
  src.hasIniFile = cmdInfo.HasIniFile();
  src.settingFilePath = cmdInfo.GetSettingFilePath();
  src.iniFilePath = cmdInfo.GetIniFilePath();
  src.resetRequested = cmdInfo.IsResetRequested();

  if (!ProcessShellCommand(cmdInfo)) return FALSE;
  auto* frame = static_cast<CMainFrame*>(m_pMainWnd);
  auto* doc = dynamic_cast<CVexDoc*>(frame->GetActiveDocument());
  // The setting file named on the command line could not be read: said before the main
  // window shows, as the other errors met while starting are, so that the operator knows
  // the settings in force are the INI file's.
  if (doc && doc->IsSettingFileUnread()) frame->ReportError(5, 1);
  m_pMainWnd->ShowWindow(SW_SHOW);
  m_pMainWnd->UpdateWindow();
  if (doc) {
    // The save folder is there before the first save makes it, so that the file dialogs
    // and the folder browser open in it (one that cannot be made fails the first save).
    CVexFileOutput::MakeFolders(doc->GetSaveFolderPath());
    // A save cut short (the program ended during it) leaves the imaging control's temp file
    // beside the picture or its thumbnail: those of processes that no longer run go now.
    for (const CString& folder : {doc->GetSaveFolderPath(), doc->GetThumbnailFolder()})
      plat::imaging::files::RemoveStaleTemps(static_cast<LPCSTR>(folder));
  }
  frame->SetImageStatus(0);
  SetPropA(m_pMainWnd->m_hWnd, kAppName, reinterpret_cast<HANDLE>(1));
  frame->UpdateAll();
  frame->StartExternalTrigger();
  frame->StartLive();
  return TRUE;
}

void CVexApp::ShowAboutBox() {
  CAboutDlg dlg;
  FillAboutBox(dlg);
  dlg.DoModal();
}

void CVexApp::FillAboutBox(CAboutDlg& dlg) const {
  dlg.m_strVersion.Format("Valdane Lumora Version %s", (LPCSTR)m_strVersion);
  AfxLoadString(62463, dlg.m_strCopyright);
  AfxLoadString(62465, dlg.m_strNotice);
}

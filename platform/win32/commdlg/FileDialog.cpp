/*
 * Runs the Win32 open and save file dialogs for an OPENFILENAMEA that the caller fills in.
 * GetOpenFileNameA and GetSaveFileNameA build a FileDialog and call Run, which checks the
 * structure, picks either the program's own old-style template or this module's template, and runs
 * it modally with the object as its parameter. Proc finds each dialog's object through a
 * per-thread table, and Handle passes messages to the program's hook before Command sees them.
 * Navigate refills the lists, and each entry is added with an index from Remember into entries_,
 * which Navigate clears first. OnOk turns the typed text into a path, and Accept checks it, writes
 * the results into the caller's structure and ends the dialog.
 */
#include "FileDialog.h"

#include <algorithm>
#include <cstring>
#include <map>

#include "DialogTexts.h"
#include "DrivePath.h"
#include "FolderListing.h"
#include "ItemList.h"
#include "WinDialog.h"
#include "WinFile.h"
#include "commdlg/DialogIds.h"
#include "rc/ResourceRegistry.h"
#include "shell/ShellNames.h"

namespace plat::commdlg {
namespace {

// Filled at WM_INITDIALOG and emptied at WM_NCDESTROY, so dialogs nested on one thread each find
// their own object.
thread_local std::map<HWND, FileDialog*> t_running;

// Spaces go first, then one pair of surrounding quotes, so '  "a b.txt" ' becomes 'a b.txt' and
// the spaces inside the quotes stay.
std::string Trimmed(std::string s) {
  while (!s.empty() && s.front() == ' ') s.erase(s.begin());
  while (!s.empty() && s.back() == ' ') s.pop_back();
  if (s.size() >= 2 && s.front() == '"' && s.back() == '"') s = s.substr(1, s.size() - 2);
  return s;
}

// With no backslash, find_last_of gives npos and npos + 1 wraps to 0, so the whole string is the
// name.
std::string NameOf(const std::string& path) { return path.substr(path.find_last_of('\\') + 1); }

// Longer than Windows keeps: a path that does not fit MAX_PATH characters with its end, or
// more than 255 characters for one name.
bool TooLong(const std::string& path) {
  // A path of MAX_PATH (260) characters or more is too long because it leaves no room for the
  // terminator.
  if (path.size() >= MAX_PATH) return true;
  for (size_t start = 0;;) {
    const size_t end = path.find('\\', start);
    // Each backslash-separated part is measured; a trailing backslash leaves an empty last part of
    // length 0.
    if ((end == std::string::npos ? path.size() : end) - start > 255) return true;
    if (end == std::string::npos) return false;
    start = end + 1;
  }
}

std::string TextOf(HWND control) {
  // GetWindowTextA cuts longer text to fit the buffer, terminator included.
  char buffer[MAX_PATH * 2] = {};
  GetWindowTextA(control, buffer, sizeof buffer);
  return buffer;
}

void Show(HWND control, bool show) {
  if (control) ShowWindow(control, show ? SW_SHOW : SW_HIDE);
}

// Programs' own templates may ask their lists to sort; the dialog puts entries in its own order.
void DropSorting(HWND control, LONG flag) {
  // Templates without this control are skipped, and the style is rewritten only when the bit is
  // set.
  if (!control) return;
  LONG style = GetWindowLongA(control, GWL_STYLE);
  if (style & flag) SetWindowLongA(control, GWL_STYLE, style & ~flag);
}

}  // namespace

BOOL FileDialog::Run() {
  // Only the first failing check sets error_, and any failure returns FALSE with that code as the
  // extended error.
  if (ofn_.lStructSize != sizeof(OPENFILENAMEA)) error_ = CDERR_STRUCTSIZE;
  else if (!ofn_.lpstrFile || ofn_.nMaxFile == 0) error_ = CDERR_INITIALIZATION;
  else if ((ofn_.Flags & OFN_ENABLEHOOK) && !ofn_.lpfnHook) error_ = CDERR_NOHOOK;
  if (error_) {
    SetExtendedError(error_);
    return FALSE;
  }
  INT_PTR result = -1;
  auto param = reinterpret_cast<LPARAM>(this);
  // A template together with OFN_EXPLORER does not take this branch, so the module's own Explorer
  // template is used instead.
  bool custom = (ofn_.Flags & OFN_ENABLETEMPLATE) && !(ofn_.Flags & OFN_EXPLORER);
  if (custom) {
    // The program's own old-style template replaces the whole dialog.
    if (!FindResourceA(reinterpret_cast<HMODULE>(ofn_.hInstance), ofn_.lpTemplateName, RT_DIALOG)) {
      SetExtendedError(CDERR_FINDRESFAILURE);
      return FALSE;
    }
    result = DialogBoxParamA(ofn_.hInstance, ofn_.lpTemplateName, ofn_.hwndOwner, &Proc, param);
  } else {
    // explorer_ is set only on this path; under a custom old-style template it keeps the value it
    // was constructed with.
    explorer_ = (ofn_.Flags & OFN_EXPLORER) != 0;
    int id = explorer_ ? IDD_FILE_EXPLORER : IDD_FILE_OLDSTYLE;
    const plat::rc::Entry* t = plat::rc::Find("ComDlg32", RT_DIALOG, MAKEINTRESOURCEA(id));
    if (!t) {
      SetExtendedError(CDERR_LOADRESFAILURE);
      return FALSE;
    }
    result = DialogBoxIndirectParamA(nullptr, reinterpret_cast<LPCDLGTEMPLATEA>(t->data), ofn_.hwndOwner, &Proc,
                                     param);
  }
  // -1 means the dialog could not be made; an error_ set by Accept with IDCANCEL passes through
  // unchanged.
  if (result == -1) error_ = CDERR_DIALOGFAILURE;
  SetExtendedError(error_);
  // TRUE needs both IDOK and no error, so a too-small buffer reports FALSE even though a name was
  // chosen.
  return result == IDOK && !error_;
}

INT_PTR CALLBACK FileDialog::Proc(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam) {
  FileDialog* self = nullptr;
  if (msg == WM_INITDIALOG) {
    self = reinterpret_cast<FileDialog*>(lParam);
    self->dialog_ = dialog;
    t_running[dialog] = self;
  } else if (auto it = t_running.find(dialog); it != t_running.end()) {
    self = it->second;
  }
  // Messages that come before WM_INITDIALOG have no object yet.
  if (!self) {
    // Owner-drawn lists are measured while the template's controls are made.
    if (msg == WM_MEASUREITEM) {
      // Same height that Handle gives later, so items measured before and after initialisation
      // match.
      reinterpret_cast<MEASUREITEMSTRUCT*>(lParam)->itemHeight = kItemHeight;
      return TRUE;
    }
    return FALSE;
  }
  if (msg == WM_NCDESTROY) {
    // FALSE lets default processing of WM_NCDESTROY go on after the entry is gone.
    t_running.erase(dialog);
    return FALSE;
  }
  return self->Handle(msg, wParam, lParam);
}

INT_PTR FileDialog::Handle(UINT msg, WPARAM wParam, LPARAM lParam) {
  LPOFNHOOKPROC hook = (ofn_.Flags & OFN_ENABLEHOOK) ? ofn_.lpfnHook : nullptr;
  if (msg == WM_INITDIALOG) {
    Init();
    // The hook sees the dialog once it is filled; its answer decides the focus as usual.
    if (hook) return static_cast<INT_PTR>(hook(dialog_, WM_INITDIALOG, wParam, reinterpret_cast<LPARAM>(&ofn_)));
    return FALSE;
  }
  // Every other message goes to the hook first; a non-zero answer means it handled it.
  if (hook && hook(dialog_, msg, wParam, lParam)) return TRUE;
  switch (msg) {
    case WM_MEASUREITEM:
      reinterpret_cast<MEASUREITEMSTRUCT*>(lParam)->itemHeight = kItemHeight;
      return TRUE;
    case WM_DRAWITEM:
      DrawItem(*reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
      return TRUE;
    case WM_COMMAND:
      return Command(LOWORD(wParam), HIWORD(wParam));
    default:
      return FALSE;
  }
}

bool FileDialog::Command(int id, int code) {
  switch (id) {
    case IDOK:
      OnOk();
      return true;
    case IDCANCEL:
      EndDialog(dialog_, IDCANCEL);
      return true;
    case IDC_FILE_UP:
      // Where ParentOf returns the folder itself, this reloads the same folder; FillFolders
      // disables the button there anyway.
      Navigate(ParentOf(folder_));
      return true;
    case IDC_FILE_TYPES:
      if (code != CBN_SELCHANGE) return false;
      // Choosing a type drops wildcard patterns typed earlier, so the list follows the chosen
      // filter again.
      typedPatterns_.clear();
      FillFiles();
      return true;
    case IDC_FILE_DRIVES:
      if (code != CBN_SELCHANGE) return false;
      if (auto target = SelectedEntry(id); !target.empty() && IsFolder(target)) Navigate(target);
      else Navigate(folder_);  // a drive that cannot be read: stay where we are
      return true;
    case IDC_FILE_FOLDERS:
      if (code != LBN_DBLCLK) return false;
      if (auto target = SelectedEntry(id); !target.empty()) Navigate(target);
      return true;
    case IDC_FILE_FILES: {
      std::string entry = SelectedEntry(id);
      if (entry.empty()) return false;
      bool folder = IsFolder(entry);
      // Selecting a file copies its name into the field; selecting a folder leaves the field
      // alone.
      if (code == LBN_SELCHANGE && !folder) SetDlgItemTextA(dialog_, IDC_FILE_NAME, NameOf(entry).c_str());
      if (code == LBN_DBLCLK) {
        if (folder) {
          Navigate(entry);
        } else {
          SetDlgItemTextA(dialog_, IDC_FILE_NAME, NameOf(entry).c_str());
          OnOk();
        }
      }
      // Other notifications of the list are reported as not handled.
      return code == LBN_SELCHANGE || code == LBN_DBLCLK;
    }
    default:
      return false;
  }
}

void FileDialog::Init() {
  filters_ = ParseFilter(ofn_.lpstrFilter);
  HWND types = Item(IDC_FILE_TYPES);
  DropSorting(types, CBS_SORT);
  DropSorting(Item(IDC_FILE_DRIVES), CBS_SORT);
  DropSorting(Item(IDC_FILE_FILES), LBS_SORT);
  DropSorting(Item(IDC_FILE_FOLDERS), LBS_SORT);
  for (const FilterPair& f : filters_) SendMessageA(types, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(f.text.c_str()));
  // nFilterIndex counts from 1; for example 2 with three filters selects index 1, while 0 or an
  // index past the end selects the first.
  size_t chosen = ofn_.nFilterIndex >= 1 && ofn_.nFilterIndex <= filters_.size() ? ofn_.nFilterIndex - 1 : 0;
  SendMessageA(types, CB_SETCURSEL, chosen, 0);

  const std::string title =
      ofn_.lpstrTitle ? ofn_.lpstrTitle : DialogText(save_ ? IDS_FILE_SAVE_TITLE : IDS_FILE_OPEN_TITLE);
  SetWindowTextA(dialog_, title.c_str());
  if (explorer_ && save_) SetDlgItemTextA(dialog_, IDOK, DialogText(IDS_FILE_SAVE_BUTTON).c_str());
  Show(Item(IDC_FILE_READONLY), !(ofn_.Flags & OFN_HIDEREADONLY));
  CheckDlgButton(dialog_, IDC_FILE_READONLY, (ofn_.Flags & OFN_READONLY) ? BST_CHECKED : BST_UNCHECKED);
  Show(Item(IDC_FILE_HELP), (ofn_.Flags & OFN_SHOWHELP) != 0);
  Show(Item(IDC_FILE_NETWORK), false);  // no network drives here

  // The folder: the one named in the initial file name, else the initial folder, else the
  // current one; a folder that has gone gives way to its nearest existing parent.
  std::string initial(ofn_.lpstrFile, strnlen(ofn_.lpstrFile, ofn_.nMaxFile));
  std::string folder, name;
  // For example "C:\Docs\a.txt" with an existing C:\Docs gives folder C:\Docs and name a.txt; a
  // plain "a.txt" that is not a folder goes into the name field as typed.
  if (!initial.empty()) {
    auto full = plat::path::FullPath(initial);
    bool hasFolder = initial.find_first_of("\\/:") != std::string::npos;
    if (full && IsFolder(*full)) {
      folder = *full;
    } else if (full && hasFolder) {
      folder = ParentOf(*full);
      name = NameOf(*full);
    } else {
      name = initial;
    }
  }
  if (folder.empty() && ofn_.lpstrInitialDir && *ofn_.lpstrInitialDir)
    if (auto full = plat::path::FullPath(ofn_.lpstrInitialDir)) folder = *full;
  if (folder.empty()) folder = plat::path::CurrentFolder();
  while (!IsFolder(folder) && ParentOf(folder) != folder) folder = ParentOf(folder);
  if (!IsFolder(folder)) folder = plat::path::CurrentFolder();
  SetDlgItemTextA(dialog_, IDC_FILE_NAME, name.c_str());
  Navigate(folder);
  // The dialog itself is still hidden here: the field's own style says whether it shows.
  if (HWND edit = Item(IDC_FILE_NAME); edit && (GetWindowLongA(edit, GWL_STYLE) & WS_VISIBLE)) {
    SetFocus(edit);
    SendMessageA(edit, EM_SETSEL, 0, -1);
  }
}

int FileDialog::Remember(const std::string& path) {
  entries_.push_back(path);
  // The returned index is the entry's position in entries_.
  return static_cast<int>(entries_.size()) - 1;
}

std::string FileDialog::SelectedEntry(int listId) const {
  int index = SelectedIndex(Item(listId));
  // No selection or an index beyond entries_ gives an empty string.
  return index >= 0 && static_cast<size_t>(index) < entries_.size() ? entries_[static_cast<size_t>(index)] : "";
}

void FileDialog::Navigate(const std::string& folder) {
  // Both lists share entries_, so after it is cleared both must be refilled or their indices would
  // point at stale paths.
  folder_ = FolderPath(folder);
  entries_.clear();
  FillFolders();
  FillFiles();
}

void FileDialog::FillFolders() {
  std::vector<std::string> chain = ChainOf(folder_);
  HWND drives = Item(IDC_FILE_DRIVES);
  if (drives) {
    SendMessageA(drives, CB_RESETCONTENT, 0, 0);
    int current = -1;
    for (const std::string& root : plat::shell::DriveRoots()) {
      int index = Remember(root);
      AddItem(drives, plat::shell::DriveDisplayName(root[0]), ItemIcon::Drive, 0, index);
      // Only the root matching the chain's first element becomes current; in Explorer style
      // current moves on to the deepest folder, so "Look in" shows the open folder.
      if (!plat::path::NamesEqual(root, chain.front())) continue;
      current = index;
      // "Look in" also shows the way down to the folder.
      if (explorer_)
        for (size_t i = 1; i < chain.size(); ++i) {
          current = Remember(chain[i]);
          AddItem(drives, LastName(chain[i]), ItemIcon::OpenFolder, static_cast<int>(i), current);
        }
    }
    // If no drive root matches, current stays -1.
    SelectItemWithIndex(drives, current);
  }
  // The Up button is disabled where ParentOf returns the folder itself, that is at a root.
  EnableWindow(Item(IDC_FILE_UP), ParentOf(folder_) != folder_);
  if (HWND path = Item(IDC_FILE_FOLDERPATH)) SetWindowTextA(path, folder_.c_str());
  HWND folders = Item(IDC_FILE_FOLDERS);
  if (!folders) return;
  // The old style's folder list: the way down to the folder, then its subfolders.
  SendMessageA(folders, LB_RESETCONTENT, 0, 0);
  int current = -1;
  // Each folder on the way down is indented by its depth i, and current ends on the open folder
  // itself.
  for (size_t i = 0; i < chain.size(); ++i) {
    current = Remember(chain[i]);
    AddItem(folders, i == 0 ? chain[i] : LastName(chain[i]), ItemIcon::OpenFolder, static_cast<int>(i), current);
  }
  // Subfolders sit one level deeper than the open folder; the empty pattern list is used only for
  // their names.
  for (const std::string& sub : ListFolder(folder_, {}).folders)
    AddItem(folders, sub, ItemIcon::Folder, static_cast<int>(chain.size()), Remember(JoinPath(folder_, sub)));
  SelectItemWithIndex(folders, current);
}

void FileDialog::FillFiles() {
  HWND files = Item(IDC_FILE_FILES);
  if (!files) return;
  // Patterns typed into the name field take precedence over the chosen file type.
  std::vector<std::string> patterns = typedPatterns_;
  if (patterns.empty()) {
    auto chosen = static_cast<int>(SendMessageA(Item(IDC_FILE_TYPES), CB_GETCURSEL, 0, 0));
    if (chosen >= 0 && static_cast<size_t>(chosen) < filters_.size()) patterns = filters_[static_cast<size_t>(chosen)].patterns;
    else patterns = {"*.*"};
  }
  FolderContents contents = ListFolder(folder_, patterns);
  SendMessageA(files, LB_RESETCONTENT, 0, 0);
  if (explorer_) {
    // Explorer style lists the subfolders too, under a ".." that leads up.
    if (ParentOf(folder_) != folder_) AddItem(files, "..", ItemIcon::Folder, 0, Remember(ParentOf(folder_)));
    for (const std::string& sub : contents.folders) AddItem(files, sub, ItemIcon::Folder, 0, Remember(JoinPath(folder_, sub)));
  }
  for (const std::string& file : contents.files) AddItem(files, file, ItemIcon::File, 0, Remember(JoinPath(folder_, file)));
}

// Callers pass non-empty text. With folder_ "C:\Work": "\x.txt" becomes C:\x.txt on the same
// drive, "D:x" is resolved as it stands, and "x.txt" is joined to C:\Work.
std::optional<std::string> FileDialog::Resolve(std::string typed) const {
  std::replace(typed.begin(), typed.end(), '/', '\\');
  if (typed.size() >= 2 && typed[1] == ':') return plat::path::FullPath(typed);
  if (typed[0] == '\\') return plat::path::FullPath(folder_.substr(0, 2) + typed);
  return plat::path::FullPath(JoinPath(folder_, typed));
}

int FileDialog::Box(const std::string& text, UINT type) const {
  // The caption is the dialog's own title.
  return MessageBoxA(dialog_, text.c_str(), TextOf(dialog_).c_str(), type);
}

void FileDialog::OnOk() {
  // OK on a folder list entry other than the open folder opens that entry, as Enter does.
  HWND focus = GetFocus();
  // The list that holds folders in the current style: the file list in Explorer style, the folder
  // list in the old style.
  int listId = explorer_ ? IDC_FILE_FILES : IDC_FILE_FOLDERS;
  if (focus && focus == Item(listId)) {
    std::string entry = SelectedEntry(listId);
    if (!entry.empty() && IsFolder(entry) && !plat::path::NamesEqual(entry, folder_)) {
      Navigate(entry);
      return;
    }
  }
  std::string typed = Trimmed(TextOf(Item(IDC_FILE_NAME)));
  if (typed.empty()) return;
  // Text such as "*.txt" filters the file list rather than being accepted as a name.
  if (auto wild = WildcardsOf(typed); !wild.empty()) {
    typedPatterns_ = wild;
    FillFiles();
    return;
  }
  // Names containing < > | or a quote are rejected before any resolving.
  auto full = typed.find_first_of("<>|\"") == std::string::npos ? Resolve(typed) : std::nullopt;
  if (!full) {
    Box(DialogText(IDS_FILE_NAME_INVALID, typed), MB_OK | MB_ICONEXCLAMATION);
    return;
  }
  // A typed folder is opened and the name field emptied.
  if (IsFolder(*full)) {
    SetDlgItemTextA(dialog_, IDC_FILE_NAME, "");
    Navigate(*full);
    return;
  }
  Accept(*full);
}

void FileDialog::Accept(std::string path) {
  std::string name = NameOf(path);
  // The default extension is added only when the name has no dot: "notes" with "txt" becomes
  // notes.txt, while "notes." stays as it is.
  if (ofn_.lpstrDefExt && *ofn_.lpstrDefExt && name.find('.') == std::string::npos) {
    path += std::string(".") + ofn_.lpstrDefExt;
    name = NameOf(path);
  }
  // Such a name could never be kept: the dialog stays open for a shorter one.
  if (TooLong(path)) {
    Box(DialogText(IDS_FILE_NAME_TOO_LONG), MB_OK | MB_ICONEXCLAMATION);
    return;
  }
  // Either flag requires the name's folder to exist.
  if ((ofn_.Flags & (OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST)) && !IsFolder(ParentOf(path))) {
    Box(DialogText(IDS_FILE_PATH_MISSING, path), MB_OK | MB_ICONEXCLAMATION);
    return;
  }
  // A file that cannot be looked at is there for both questions: the caller's open says why
  // it cannot read it, and it is never replaced unasked.
  bool exists = MayBeFile(path);
  if ((ofn_.Flags & OFN_FILEMUSTEXIST) && !exists) {
    Box(DialogText(IDS_FILE_NOT_FOUND, name), MB_OK | MB_ICONEXCLAMATION);
    return;
  }
  if (save_ && (ofn_.Flags & OFN_OVERWRITEPROMPT) && exists &&
      Box(DialogText(IDS_FILE_REPLACE, name), MB_YESNO | MB_ICONEXCLAMATION) != IDYES)
    return;

  // The +1 is room for the terminator.
  if (path.size() + 1 > ofn_.nMaxFile) {
    // The caller learns the size it needs in the first two bytes of its buffer.
    if (ofn_.nMaxFile >= 2) {
      // Capped at 0xFFFF so the needed size fits the WORD.
      auto needed = static_cast<WORD>(std::min<size_t>(path.size() + 1, 0xFFFF));
      std::memcpy(ofn_.lpstrFile, &needed, sizeof needed);
    }
    error_ = FNERR_BUFFERTOOSMALL;
    // Ending with IDCANCEL while error_ is set makes Run return FALSE with FNERR_BUFFERTOOSMALL.
    EndDialog(dialog_, IDCANCEL);
    return;
  }
  std::memcpy(ofn_.lpstrFile, path.c_str(), path.size() + 1);
  // For "C:\Docs\a.txt": offset is 8, dot is 1 and nFileExtension is 10, the "t" of txt; with no
  // dot it is the terminator's position, and with a trailing dot it is 0.
  size_t offset = path.size() - name.size();
  size_t dot = name.find_last_of('.');
  ofn_.nFileOffset = static_cast<WORD>(offset);
  if (dot == std::string::npos) ofn_.nFileExtension = static_cast<WORD>(path.size());
  else if (dot + 1 == name.size()) ofn_.nFileExtension = 0;
  else ofn_.nFileExtension = static_cast<WORD>(offset + dot + 1);
  // The title is copied only when it fits with its terminator.
  if (ofn_.lpstrFileTitle && ofn_.nMaxFileTitle > name.size())
    std::memcpy(ofn_.lpstrFileTitle, name.c_str(), name.size() + 1);
  if (!filters_.empty())
    ofn_.nFilterIndex = static_cast<DWORD>(SendMessageA(Item(IDC_FILE_TYPES), CB_GETCURSEL, 0, 0) + 1);
  std::string ext = dot == std::string::npos ? "" : name.substr(dot + 1);
  // The extension is compared with lpstrDefExt through NamesEqual; a name without an extension
  // compares an empty string.
  bool different = ofn_.lpstrDefExt && !plat::path::NamesEqual(ext, ofn_.lpstrDefExt);
  ofn_.Flags = (ofn_.Flags & ~(OFN_EXTENSIONDIFFERENT | OFN_READONLY)) | (different ? OFN_EXTENSIONDIFFERENT : 0) |
               (IsDlgButtonChecked(dialog_, IDC_FILE_READONLY) == BST_CHECKED ? OFN_READONLY : 0);

  // The hook has the last word on the name.
  if ((ofn_.Flags & OFN_ENABLEHOOK) && ofn_.lpfnHook) {
    if (explorer_) {
      OFNOTIFYA notify{{dialog_, 0, CDN_FILEOK}, &ofn_, ofn_.lpstrFile};
      // The result slot is cleared first so a value left by an earlier message cannot keep the
      // dialog open.
      SetWindowLongPtrA(dialog_, DWLP_MSGRESULT, 0);
      // The dialog stays open only when the hook both handles CDN_FILEOK and leaves a non-zero
      // result.
      if (ofn_.lpfnHook(dialog_, WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&notify)) &&
          GetWindowLongPtrA(dialog_, DWLP_MSGRESULT))
        return;
    } else if (ofn_.lpfnHook(dialog_, RegisterWindowMessageA(FILEOKSTRINGA), 0, reinterpret_cast<LPARAM>(&ofn_))) {
      return;
    }
  }
  // The current directory becomes the file's folder unless the caller asked otherwise.
  if (!(ofn_.Flags & OFN_NOCHANGEDIR)) SetCurrentDirectoryA(ParentOf(path).c_str());
  EndDialog(dialog_, IDOK);
}

}  // namespace plat::commdlg

BOOL GetOpenFileNameA(LPOPENFILENAMEA ofn) {
  // A null structure fails before any dialog is made.
  if (!ofn) {
    plat::commdlg::SetExtendedError(CDERR_INITIALIZATION);
    return FALSE;
  }
  return plat::commdlg::FileDialog(*ofn, false).Run();
}

BOOL GetSaveFileNameA(LPOPENFILENAMEA ofn) {
  if (!ofn) {
    plat::commdlg::SetExtendedError(CDERR_INITIALIZATION);
    return FALSE;
  }
  return plat::commdlg::FileDialog(*ofn, true).Run();
}

/*
 * Runs the folder picker as a modal dialog. Run hands this object to the dialog procedure, which
 * finds it again by window handle through a per-thread map. Open rebuilds the list from the drive
 * roots down to a folder and records each row's full path in entries_ at the row's index, so
 * Selected can turn the selection back into a path. OK keeps that path in chosen_, which Run turns
 * into an item id list after the dialog closes.
 */
#include "FolderBrowser.h"

#include <cstring>
#include <map>

#include "DrivePath.h"
#include "WinControls.h"
#include "WinDialog.h"
#include "commdlg/DialogIds.h"
#include "commdlg/FolderListing.h"
#include "commdlg/ItemList.h"
#include "rc/ResourceRegistry.h"
#include "shell/ShellNames.h"
#include "shell/ItemIdList.h"

namespace plat::shell {
namespace {
// Per thread, the browser behind each open dialog; an entry lives from WM_INITDIALOG until
// WM_NCDESTROY removes it.
thread_local std::map<HWND, FolderBrowser*> t_running;
namespace cd = plat::commdlg;
}  // namespace

LPITEMIDLIST FolderBrowser::Run() {
  const plat::rc::Entry* t = plat::rc::Find("ComDlg32", RT_DIALOG, MAKEINTRESOURCEA(IDD_BROWSE_FOLDER));
  if (!t) return nullptr;
  INT_PTR result = DialogBoxIndirectParamA(nullptr, reinterpret_cast<LPCDLGTEMPLATEA>(t->data), info_.hwndOwner,
                                           &Proc, reinterpret_cast<LPARAM>(this));
  if (result != IDOK || chosen_.empty()) return nullptr;
  if (info_.pszDisplayName) {
    // A path of three characters or fewer is a drive root such as "C:\", named like "Local Disk
    // (C:)"; any other is named by its last folder.
    std::string name = chosen_.size() <= 3 ? DriveDisplayName(chosen_[0]) : cd::LastName(chosen_);
    std::strncpy(info_.pszDisplayName, name.c_str(), MAX_PATH - 1);
    info_.pszDisplayName[MAX_PATH - 1] = '\0';
  }
  return MakeIdList(chosen_);
}

INT_PTR CALLBACK FolderBrowser::Proc(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam) {
  FolderBrowser* self = nullptr;
  if (msg == WM_INITDIALOG) {
    self = reinterpret_cast<FolderBrowser*>(lParam);
    self->dialog_ = dialog;
    t_running[dialog] = self;
  } else if (auto it = t_running.find(dialog); it != t_running.end()) {
    self = it->second;
  }
  // Answered before the browser is known: an owner-drawn list asks for its item height while the
  // dialog is still being created, before WM_INITDIALOG.
  if (msg == WM_MEASUREITEM) {
    reinterpret_cast<MEASUREITEMSTRUCT*>(lParam)->itemHeight = cd::kItemHeight;
    return TRUE;
  }
  if (!self) return FALSE;
  if (msg == WM_NCDESTROY) {
    t_running.erase(dialog);
    return FALSE;
  }
  return self->Handle(msg, wParam, lParam);
}

INT_PTR FolderBrowser::Handle(UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_INITDIALOG:
      SetDlgItemTextA(dialog_, IDC_BROWSE_TITLE, info_.lpszTitle ? info_.lpszTitle : "");
      Open("");
      if (info_.lpfn) info_.lpfn(dialog_, BFFM_INITIALIZED, 0, info_.lParam);
      return TRUE;
    case BFFM_SETSELECTIONA: {
      std::optional<std::string> path;
      // A nonzero wParam means lParam is a path string, zero that it is an item id list; only an
      // existing folder is opened, and anything else leaves the tree as it is.
      if (wParam) {
        if (lParam) path = plat::path::FullPath(reinterpret_cast<const char*>(lParam));
      } else {
        path = PathOfIdList(reinterpret_cast<LPCITEMIDLIST>(lParam));
      }
      if (path && cd::IsFolder(*path)) Open(*path);
      return TRUE;
    }
    case WM_DRAWITEM:
      cd::DrawItem(*reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
      return TRUE;
    case WM_COMMAND:
      switch (LOWORD(wParam)) {
        case IDOK:
          chosen_ = Selected();
          if (!chosen_.empty()) EndDialog(dialog_, IDOK);
          return TRUE;
        case IDCANCEL:
          EndDialog(dialog_, IDCANCEL);
          return TRUE;
        case IDC_BROWSE_TREE:
          if (HIWORD(wParam) != LBN_DBLCLK) return FALSE;
          if (auto folder = Selected(); !folder.empty()) Open(folder);
          return TRUE;
        default:
          return FALSE;
      }
    default:
      return FALSE;
  }
}

void FolderBrowser::Open(const std::string& folder) {
  HWND tree = GetDlgItem(dialog_, IDC_BROWSE_TREE);
  SendMessageA(tree, LB_RESETCONTENT, 0, 0);
  entries_.clear();
  // The chain runs from the drive root down to the folder; an empty folder gives no chain, so only
  // the drives are listed and nothing is selected.
  const std::vector<std::string> chain = folder.empty() ? std::vector<std::string>{} : cd::ChainOf(cd::FolderPath(folder));
  int selected = -1;
  for (const std::string& root : DriveRoots()) {
    const int index = Add(tree, root, DriveDisplayName(root[0]), cd::ItemIcon::Drive, 0);
    if (chain.empty() || !plat::path::NamesEqual(root, chain.front())) continue;
    selected = index;
    AddLevel(tree, chain, 0, selected);
  }
  cd::SelectItemWithIndex(tree, selected);
}

// The subfolders of chain[level], one level in; the one the chain goes on through is
// opened in its place among its neighbours, as the shell's tree opens it.
void FolderBrowser::AddLevel(HWND tree, const std::vector<std::string>& chain, size_t level, int& selected) {
  const std::string& parent = chain[level];
  const bool last = level + 1 == chain.size();
  bool listed = last;
  const int indent = static_cast<int>(level) + 1;
  auto open = [&](const std::string& name) {
    const int index = Add(tree, chain[level + 1], name, cd::ItemIcon::OpenFolder, indent);
    listed = true;
    // The row of the chain's last folder becomes the selection: for the chain C:\, C:\a, C:\a\b,
    // level 1 opens C:\a\b, 1 + 2 equals the 3 entries, and level 2 then lists its subfolders.
    if (level + 2 == chain.size()) selected = index;
    AddLevel(tree, chain, level + 1, selected);
  };
  for (const std::string& sub : cd::ListFolder(parent, {}).folders) {
    const std::string path = cd::JoinPath(parent, sub);
    if (!last && plat::path::NamesEqual(path, chain[level + 1]))
      open(sub);
    else
      Add(tree, path, sub, cd::ItemIcon::Folder, indent);
  }
  // A folder the listing leaves out (a hidden one) is still the way to the selection.
  if (!listed) open(cd::LastName(chain[level + 1]));
}

int FolderBrowser::Add(HWND tree, const std::string& path, const std::string& name, cd::ItemIcon icon, int indent) {
  // A row's item data is its index in entries_; Open clears both together, so they stay in step.
  entries_.push_back(path);
  const int index = static_cast<int>(entries_.size()) - 1;
  cd::AddItem(tree, name, icon, indent, index);
  return index;
}

std::string FolderBrowser::Selected() const {
  int index = cd::SelectedIndex(GetDlgItem(dialog_, IDC_BROWSE_TREE));
  // No selection, or an index past entries_, gives an empty path, which OK treats as nothing
  // chosen.
  return index >= 0 && static_cast<size_t>(index) < entries_.size() ? entries_[static_cast<size_t>(index)] : "";
}

}  // namespace plat::shell

LPITEMIDLIST SHBrowseForFolderA(LPBROWSEINFOA info) {
  if (!info) return nullptr;
  return plat::shell::FolderBrowser(*info).Run();
}

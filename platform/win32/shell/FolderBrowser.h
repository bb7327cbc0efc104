// The dialog behind SHBrowseForFolderA: the drives as a tree, opened down to the chosen
// folder (each level with all its folders) and that folder's subfolders; a double click
// opens a folder, OK takes the selected one.
#pragma once
#include <string>
#include <vector>

#include "WinShellFolders.h"
#include "commdlg/ItemList.h"

namespace plat::shell {

class FolderBrowser {
 public:
  explicit FolderBrowser(BROWSEINFOA& info) : info_(info) {}
  LPITEMIDLIST Run();

 private:
  static INT_PTR CALLBACK Proc(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam);
  INT_PTR Handle(UINT msg, WPARAM wParam, LPARAM lParam);
  void Open(const std::string& folder);
  void AddLevel(HWND tree, const std::vector<std::string>& chain, size_t level, int& selected);
  int Add(HWND tree, const std::string& path, const std::string& name, commdlg::ItemIcon icon, int indent);
  std::string Selected() const;

  BROWSEINFOA& info_;
  HWND dialog_ = nullptr;
  std::vector<std::string> entries_;  // full paths behind the tree's entries
  std::string chosen_;
};

}  // namespace plat::shell

// The window a box raised now speaks for: the dialog the operator works in over the main
// window (the one its family activated last), else the main window; none before the main
// window exists. Owned by it, the box always lies above that window, which waits disabled.
#pragma once
#include <afxwin.h>

inline HWND BoxOwner() { return CWnd::SafeHwndOf(CWnd::GetSafeOwner()); }

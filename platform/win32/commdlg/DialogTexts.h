// The common dialogs' texts, and the shell's drive names, in the user's language.
#pragma once
#include <string>
#include <string_view>

#include "WinTypes.h"

namespace plat::commdlg {

// Text `id` of the dialogs' module (commdlg/DialogIds.h) with `name` in place of its %1.
std::string DialogText(UINT id, std::string_view name = {});

}  // namespace plat::commdlg

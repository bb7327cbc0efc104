#include "DialogTexts.h"

#include "rc/ResourceRegistry.h"

namespace plat::commdlg {

std::string DialogText(UINT id, std::string_view name) {
  const std::string text = plat::rc::LoadString("ComDlg32", id).value_or("");
  // The name goes in as it is: a "%1" inside it is part of the name.
  std::string out;
  for (size_t at = 0;;) {
    const size_t mark = text.find("%1", at);
    out.append(text, at, mark == std::string::npos ? std::string::npos : mark - at);
    if (mark == std::string::npos) return out;
    out += name;
    at = mark + 2;
  }
}

}  // namespace plat::commdlg

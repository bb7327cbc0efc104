// Whether the labels of a module's dialog templates fit their controls: each static
// text, check box, radio button, push button and group box caption, measured in its
// template's font with the installed fonts, against the room its control leaves for the
// text (as the controls draw it): every pixel that shows, an underscore's and the
// descenders' too. Every language of every template is measured, with the template's
// texts and those the program puts into the labels at run time.
#pragma once
#include <string>
#include <vector>

namespace testenv {

struct CutLabel {
  std::string dialog;  // the template's name: its id, or its text name
  unsigned language = 0;
  int control = 0;
  std::string text;
  int neededWidth = 0, neededHeight = 0;
  int roomWidth = 0, roomHeight = 0;
};

// Texts a program shows in labels of a template at run time, measured beside the template's
// own: the template's name (as `CutLabel::dialog` names it), the labels' ids, the texts.
struct ShownTexts {
  std::string dialog;
  std::vector<int> controls;
  std::vector<std::string> texts;
};

// The labels of `module` that do not fit, in the stand-in's current locale.
std::vector<CutLabel> CutLabels(const std::string& module, const std::vector<ShownTexts>& shown = {});
// One line per label, for a failure message.
std::string Describe(const std::vector<CutLabel>& labels);

// Draws with the installed fonts (not the test font) while it lives.
class InstalledFonts {
 public:
  InstalledFonts();
  ~InstalledFonts();
  InstalledFonts(const InstalledFonts&) = delete;
  InstalledFonts& operator=(const InstalledFonts&) = delete;
};

}  // namespace testenv

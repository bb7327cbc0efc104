// Picture files that are there but cannot be read, made in place from a good JPEG: what a
// write stopped by a crash or a full disk leaves, and what else may come to lie under a
// picture's name. Each keeps the file's modification time, so a folder list keeps its order.
#pragma once
#include <string>
#include <vector>

namespace testenv {

struct Damage {
  const char* name;
  // Turns the good JPEG at the native path into the damaged file; false when it could not.
  bool (*make)(const std::string& native);
};

// Cut short in its image data, text, a PNG under the .jpg name, only FF D8, empty, and a
// JPEG's first marker with garbage behind it.
const std::vector<Damage>& Damages();

}  // namespace testenv

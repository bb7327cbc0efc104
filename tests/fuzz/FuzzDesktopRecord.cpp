// What another process publishes about its windows on the X display. A record that parses
// formats to text that parses to the same record.
#include <string>

#include "FuzzSeeds.h"
#include "display/DesktopRecord.h"

using plat::display::DesktopRecord;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzzseeds::Write("two.txt", std::string("LumoraDesktop 1 1092\n18010003 7 18020004 1=Lumora ffff=a%20b%25\n18020004 5 18020004\n"));
  fuzzseeds::Write("none.txt", std::string("LumoraDesktop 1 1\n"));
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const auto record = DesktopRecord::Parse(std::string(reinterpret_cast<const char*>(data), size));
  if (!record) return 0;
  const std::string text = record->Format();
  const auto back = DesktopRecord::Parse(text);
  if (!back || back->Format() != text || back->windows.size() != record->windows.size()) __builtin_trap();
  return 0;
}

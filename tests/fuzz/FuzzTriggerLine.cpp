// A line another program writes to the board's trigger pipe. A hold that reads is a whole
// number of milliseconds in range, and that number written again reads the same.
#include <string>

#include "FuzzSeeds.h"
#include "board/TriggerInput.h"

using plat::board::TriggerInput;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzzseeds::Write("hold.txt", std::string("400"));
  fuzzseeds::Write("spaced.txt", std::string(" 2000 \r"));
  fuzzseeds::Write("longest.txt", std::string("3600000"));
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const auto hold = TriggerInput::ParseHold(std::string_view(reinterpret_cast<const char*>(data), size));
  if (!hold) return 0;
  if (*hold < 1000 || *hold > 3600000000LL || *hold % 1000 != 0) __builtin_trap();
  if (TriggerInput::ParseHold(std::to_string(*hold / 1000)) != hold) __builtin_trap();
  return 0;
}

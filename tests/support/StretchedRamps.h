// Judging a smooth ramp after a stretch: it gains no line.
#pragma once
#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>

#include <gtest/gtest.h>

namespace stretched {

// The source indexes that destination index i of dn covers when sn are stretched onto dn (the
// one under its centre when enlarging).
inline std::pair<int, int> Covered(int i, int dn, int sn) {
  const int first = int(int64_t(i) * sn / dn), last = int((int64_t(i + 1) * sn + dn - 1) / dn) - 1;
  return {first, std::max(first, last)};
}

// A ramp of sn source values, rising with the index (at least `low(k)` and at most `high(k)` at
// source index k), shown as dn values `shown(i)`: each lies within one level of the source
// values it covers, and none is darker than both its neighbours by more than a level.
template <typename Shown, typename Low, typename High>
testing::AssertionResult RampGainsNoLine(int dn, int sn, Shown shown, Low low, High high, const std::string& what) {
  for (int i = 0; i < dn; ++i) {
    const auto [a, b] = Covered(i, dn, sn);
    const int v = shown(i);
    if (v < low(a) - 1 || v > high(b) + 1)
      return testing::AssertionFailure() << what << " " << i << " shows " << v << ", its source " << low(a) << ".."
                                         << high(b);
    if (i > 0 && i + 1 < dn && v < std::min(shown(i - 1), shown(i + 1)) - 1)
      return testing::AssertionFailure() << what << " " << i << " shows " << v << " between " << shown(i - 1)
                                         << " and " << shown(i + 1);
  }
  return testing::AssertionSuccess();
}

}  // namespace stretched

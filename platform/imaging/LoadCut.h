// A long load on the user-interface thread gives way to a close asked of the program, as the
// thread's modal loops do: a close that waited for a 100 MB picture to be decoded would wait
// seconds. The decoders look between bands of rows; a load cut there keeps nothing (the
// control holds what it held) and answers status::kCancelled. Only a load made through the
// control looks: reading a header or the fields is quick, and a save always ends whole.
#pragma once

namespace plat::imaging::loadcut {

// Marks a load on this thread for its length.
class Scope {
 public:
  Scope();
  ~Scope();
  Scope(const Scope&) = delete;
  Scope& operator=(const Scope&) = delete;
};

// Rows a decoder decodes between two looks.
inline constexpr unsigned kBandRows = 64;

// Between two bands of a load (a test may hold it there, at "imaging.DecodeBand"): true when
// the load is to stop.
bool Cut();

}  // namespace plat::imaging::loadcut

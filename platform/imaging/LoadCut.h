// A long load on the user-interface thread gives way to a close asked of the program, as the
// thread's modal loops do: a close that waited for a 100 MB picture to be decoded would wait
// seconds. So does a picture stretched onto a printer's page. The decoders and the print's
// rendering look between bands of rows; a load cut there keeps nothing (the control holds what
// it held), a rendering cut there leaves the page part drawn for the job to be ended, and both
// answer status::kCancelled. Only what is marked looks: reading a header or the fields is
// quick, and a save always ends whole.
#pragma once

namespace plat::imaging::loadcut {

// Marks a load (or a print's rendering) on this thread for its length; `point` is the fault
// point a test may hold it at between two bands.
class Scope {
 public:
  explicit Scope(const char* point = "imaging.DecodeBand");
  ~Scope();
  Scope(const Scope&) = delete;
  Scope& operator=(const Scope&) = delete;

 private:
  const char* outer_;
};

// Rows a decoder decodes between two looks.
inline constexpr unsigned kBandRows = 64;

// Between two bands of marked work (a test may hold it there, at the scope's point): true when
// the work is to stop.
bool Cut();

}  // namespace plat::imaging::loadcut

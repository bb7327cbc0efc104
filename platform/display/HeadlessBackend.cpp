#include "display/Backend.h"

namespace plat::display {
namespace {

class HeadlessBackend final : public Backend {
 public:
  explicit HeadlessBackend(const char* name) : name_(name) {}
  const char* Name() const override { return name_; }
  std::string Where() const override { return "the headless screen, which no other process shares"; }
  void Present(const RECT&) override {}

 private:
  const char* name_;
};

}  // namespace

std::unique_ptr<Backend> MakeHeadlessBackend(const char* name) { return std::make_unique<HeadlessBackend>(name); }

}  // namespace plat::display

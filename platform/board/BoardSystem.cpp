/*
 * Routes I/O port traffic to capture boards built from configuration, and answers PCI
 * configuration cycles through ports 0xCF8 and 0xCFC. Each port access first charges bus time and
 * may be stalled by an injected fault. It then takes the time and, under the system lock, decodes
 * the port to a PCI board's 32-byte window, a port board's 16-byte window, or to nothing, which
 * reads as all ones. Reset rebuilds every board, the faults and the log from configuration. The
 * trigger listener lives outside the boards' lock.
 */
#include "BoardSystem.h"

#include <strings.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <sstream>
#include <string>

#include "Clock.h"
#include "Config.h"
#include "PatternScene.h"
#include "PictureScene.h"
#include "WinSystem.h"

namespace plat::board {
namespace {
// Configuration register 0 reads as (kDevice << 16) | kVendor.
constexpr uint32_t kVendor = 0x1022, kDevice = 2;
// Register 2 carries this in its upper 24 bits, with the board's revision in the low byte.
constexpr uint32_t kClassCode = 0x048000;  // multimedia, other
// PCI board i sits at device 8 + i on the configured bus.
constexpr int kFirstDevice = 8;
constexpr uint32_t kPortBoardBase = 0x180;
// ChargeTransfer divides and truncates: a 1288-byte line advances the virtual clock by 12 µs.
constexpr double kTransferBytesPerUs = 100.0;  // the board's bus-master transfer rate

// strtol with base 0 reads both "0xE000" and "57344". An empty item is skipped, so
// "0xE000,,0xE400" gives two values. An item with no digits reads as 0.
std::vector<long> IntList(std::string_view key) {
  std::vector<long> out;
  std::stringstream in(config::Get(key, ""));
  std::string item;
  while (std::getline(in, item, ','))
    if (!item.empty()) out.push_back(std::strtol(item.c_str(), nullptr, 0));
  return out;
}

// A number and nothing else but spaces around it.
std::optional<double> Number(const std::string& text) {
  char* end = nullptr;
  const double v = std::strtod(text.c_str(), &end);
  // strtod skips leading spaces itself. end == start means no digits at all. isfinite turns away
  // "inf", "nan" and values too large for a double.
  if (end == text.c_str() || !std::isfinite(v)) return std::nullopt;
  while (*end == ' ') ++end;
  // Only spaces may follow the number, so "2x" and a trailing tab both fail.
  if (*end != '\0') return std::nullopt;
  return v;
}

// The lamp from LUMORA_BOARD_LIGHT (a factor) and LUMORA_BOARD_CAST (red, green and blue
// factors). A value that does not read is reported and left at its default, so a typing
// slip shows; one out of range is held at the nearest bound.
Lighting LightingSetting() {
  constexpr double kMaxLight = 1000.0, kMaxCast = 4.0;
  Lighting lighting;
  // A set but empty value is treated as unset, with no message.
  if (auto text = config::Find("BOARD_LIGHT"); text && !text->empty()) {
    if (auto v = Number(*text))
      lighting.light = std::clamp(*v, 0.0, kMaxLight);
    else
      std::fprintf(stderr, "lumora: LUMORA_BOARD_LIGHT=%s is not a number; the light stays 1\n", text->c_str());
  }
  if (auto text = config::Find("BOARD_CAST"); text && !text->empty()) {
    std::array<double, 3> cast{};
    std::stringstream in(*text);
    std::string item;
    size_t n = 0;
    bool ok = true;
    // The loop stops at the first item that is not a number, or at a fourth item, before it could
    // write past the array. "1,0.5,9" gives {1, 0.5, 4}.
    while (ok && std::getline(in, item, ',')) {
      auto v = Number(item);
      ok = v && n < cast.size();
      if (ok) cast[n++] = std::clamp(*v, 0.0, kMaxCast);
    }
    // Fewer than three numbers also leaves the cast at its default.
    if (ok && n == cast.size())
      lighting.cast = cast;
    else
      std::fprintf(stderr, "lumora: LUMORA_BOARD_CAST=%s is not three numbers (red,green,blue); no cast\n",
                   text->c_str());
  }
  return lighting;
}

std::shared_ptr<const Scene> MakeScene(const SensorGeometry& g) {
  // "pattern" in any letter case gives the pattern scene, which takes neither the noise nor the
  // lamp.
  if (strcasecmp(config::Get("BOARD_SCENE", "chart").c_str(), "pattern") == 0)
    return std::make_shared<PatternScene>();
  // This is not checked: a value that is not a number reads as noise 0.
  double noise = std::strtod(config::Get("BOARD_NOISE", "1.0").c_str(), nullptr);
  const Lighting lighting = LightingSetting();
  std::string file = config::Get("BOARD_SCENE_FILE", "");
  if (!file.empty()) {
    std::string error;
    Picture p = LoadPictureFile(file, g.FrameWidth(), g.FrameHeight(), &error);
    // A width of 0 marks a failed load, and the error text then says why.
    if (p.width > 0) return std::make_shared<PictureScene>(std::move(p), noise, lighting);
    std::fprintf(stderr, "lumora: scene picture not used (%s); showing the test chart\n", error.c_str());
  }
  return std::make_shared<PictureScene>([w = g.FrameWidth(), h = g.FrameHeight()] { return MakeTestChart(w, h); },
                                        noise, lighting);
}
}  // namespace

// One system for the process, built on first use.
BoardSystem& BoardSystem::Get() {
  // A trigger may be pressed from a thread of its own (a foot switch's library, the pipe's
  // listener) while the process ends: the boards stay for it (see Immortal.h).
  static Immortal<BoardSystem> system;
  return system.get();
}

// The trigger listener is started only after the lock is released. Its callback calls
// PulseTrigger, which takes mutex_.
BoardSystem::BoardSystem() {
  {
    CheckedLock lock(mutex_);
    ResetLocked();
  }
  FollowTriggerInput();
}

void BoardSystem::Reset() {
  {
    CheckedLock lock(mutex_);
    ResetLocked();
  }
  FollowTriggerInput();
}

void BoardSystem::FollowTriggerInput() {
  // Outside the boards' lock: a listener that is stopped may be pulsing just now.
  CheckedLock lock(inputMutex_);
  // An unchanged path keeps the running listener. A changed one destroys the old listener before
  // starting the new one. An empty path leaves none. Each press pulses board 0.
  const std::string path = config::Get("BOARD_TRIGGER", "");
  if (path == inputPath_) return;
  triggerInput_.reset();
  inputPath_ = path;
  if (!path.empty())
    triggerInput_ = std::make_unique<TriggerInput>(
        path, [this](int64_t holdMicros) { PulseTrigger(0, std::chrono::microseconds(holdMicros)); });
}

void BoardSystem::ResetLocked() {
  // Replacing the shared part clears the log and every injected fault.
  shared_ = BoardShared{};
  // Seeding the stall draw anew makes the stall sequence repeat after each reset.
  stallState_ = 1;
  stalls_ = false;
  pci_.clear(), ports_.clear();
  configAddress_ = 0;
  portMicros_ = std::max<int64_t>(0, config::GetInt("BOARD_PORT_MICROS", 2));

  BoardOptions options;
  options.revision = int(config::GetInt("BOARD_REVISION", 217));
  options.model = int(config::GetInt("BOARD_MODEL", 0xA));
  options.cameraPresent = config::GetInt("BOARD_CAMERA", 1) != 0;
  options.powered = config::GetInt("BOARD_POWERED", 1) != 0;
  auto seed = uint32_t(config::GetInt("BOARD_SEED", 1));
  double drift = std::strtod(config::Get("BOARD_MOTION", "0").c_str(), nullptr);
  // All boards show the same scene, which is sized for the PCI options' model and revision, port
  // boards included.
  auto scene = MakeScene(GeometryFor(options.model, options.revision));
  int64_t now = clock::NowMicros();

  // The count is held to 0..10 and the bus to 0..7.
  int count = std::clamp(int(config::GetInt("BOARD_COUNT", 1)), 0, 10);
  std::vector<long> bars = IntList("BOARD_BARS");
  int bus = std::clamp(int(config::GetInt("BOARD_BUS", 0)), 0, 7);
  for (int i = 0; i < count; ++i) {
    // Without a listed address, board i gets 0xE000 + 0x100 i. Bits 0–1 are cleared and bit 0 is
    // set, so 0xE103 is stored as 0xE101.
    uint32_t bar = i < int(bars.size()) ? uint32_t(bars[i]) : 0xE000 + 0x100 * i;
    // Each PCI board gets its own seed (seed + i), while port boards all share seed.
    auto board = std::make_unique<Board>(i, options, scene, seed + i, drift, now, shared_);
    pci_.push_back(PciSlot{std::move(board), (bar & 0xFFFC) | 1, bus, kFirstDevice + i});
  }
  BoardOptions portOptions = options;
  portOptions.portBoard = true;
  portOptions.revision = 210;  // the port board's camera keeps the older timing and status
  // Slots outside 0..3 are ignored. A repeated slot adds a board at the same ports that lookups
  // never reach, because the first match answers.
  for (long j : IntList("BOARD_PORT_BOARDS"))
    if (j >= 0 && j <= 3)
      ports_.push_back(PortSlot{std::make_unique<Board>(-1 - int(j), portOptions, scene, seed, drift, now, shared_),
                                int(j)});
}

OsFamily BoardSystem::Os() const {
  // The board's driver is the one of the system the library runs on.
  OSVERSIONINFOA info{};
  info.dwOSVersionInfoSize = sizeof info;
  // If the version cannot be read, the newest family is assumed.
  if (!GetVersionExA(&info)) return OsFamily::Nt5;
  if (info.dwPlatformId != VER_PLATFORM_WIN32_NT) return OsFamily::Win9x;
  return info.dwMajorVersion >= 5 ? OsFamily::Nt5 : OsFamily::Nt4;
}

void BoardSystem::ChargePort() const {
  // A port access costs bus time; without it the library's start-up calibration of
  // "reads per half second" would spin far too long.
  const int64_t micros = portMicros_;
  // Under the virtual clock the cost is added at once. Under the real clock it is busy-waited, so
  // no thread switch stretches it.
  if (micros <= 0) return;
  if (clock::IsVirtual()) {
    clock::Advance(micros);
    return;
  }
  auto until = std::chrono::steady_clock::now() + std::chrono::microseconds(micros);
  while (std::chrono::steady_clock::now() < until) {
  }
}

void BoardSystem::Stall() {
  // This relaxed check spares the lock when no stall fault is set. The fault is checked again
  // under the lock, since it may have changed since then.
  if (!stalls_.load(std::memory_order_relaxed)) return;
  int64_t micros = 0;
  {
    CheckedLock lock(mutex_);
    const FaultSet& f = shared_.faults;
    if (f.stallEvery <= 0 || f.stallMicros <= 0) return;
    stallState_ = stallState_ * 6364136223846793005ull + 1442695040888963407ull;
    // The draw keeps the generator's top 31 bits. About one access in stallEvery stalls, for
    // 1..stallMicros µs. With every 4, at most 100 µs and a draw of 4000: 4000 % 4 == 0, and (1000
    // % 100) + 1 gives 1 µs.
    const uint64_t draw = stallState_ >> 33;
    if (draw % uint64_t(f.stallEvery) != 0) return;
    micros = int64_t((draw / uint64_t(f.stallEvery)) % uint64_t(f.stallMicros)) + 1;
  }
  // The sleep happens outside the lock, so other threads keep reaching the boards.
  clock::SleepMicros(micros);
}

void BoardSystem::ChargeTransfer(uint32_t bytes) const {
  // Under the real clock a transfer costs nothing here.
  if (clock::IsVirtual()) clock::Advance(int64_t(bytes / kTransferBytesPerUs));
}

uint32_t BoardSystem::ConfigRead() const {
  // Bit 31 enables the cycle. Address 0x80004000 decodes to bus 0, device 8, function 0, register
  // 0; 0x80004010 reads register 4, the base address.
  if (!(configAddress_ & 0x80000000u) || shared_.faults.noBoard) return 0xFFFFFFFFu;
  int bus = (configAddress_ >> 16) & 0xFF, device = (configAddress_ >> 11) & 0x1F;
  int function = (configAddress_ >> 8) & 7, reg = (configAddress_ >> 2) & 0x3F;
  for (const PciSlot& s : pci_) {
    if (s.bus != bus || s.device != device) continue;
    // Each board has only function 0.
    if (function != 0) return 0xFFFFFFFFu;
    switch (reg) {
      case 0: return (kDevice << 16) | kVendor;
      case 1: return 0x02800001;  // I/O decoding on
      case 2: return (kClassCode << 8) | uint32_t(s.board->Revision() & 0xFF);
      case 4: return s.bar0;
      default: return 0;
    }
  }
  return 0xFFFFFFFFu;
}

uint32_t BoardSystem::ReadLocked(uint32_t port, int bytes, int64_t now) {
  // For 1 byte the mask is 0xFF and for 2 bytes 0xFFFF. A width of 4 takes the all-ones branch,
  // because shifting a 32-bit value by 32 is undefined.
  uint32_t mask = bytes >= 4 ? 0xFFFFFFFFu : (1u << (8 * bytes)) - 1;
  if (port == 0xCF8) return configAddress_ & mask;
  // The data port's byte lanes: a 2-byte read at 0xCFE returns the upper half of the register.
  if (port >= 0xCFC && port < 0xD00) return (ConfigRead() >> (8 * (port - 0xCFC))) & mask;
  // The noBoard fault hides every board from port reads as well as from configuration reads.
  if (!shared_.faults.noBoard) {
    for (PciSlot& s : pci_) {
      uint32_t base = s.bar0 & 0xFFFC;
      if (port >= base && port < base + 32) return s.board->Read(port - base, bytes, now) & mask;
    }
    for (PortSlot& s : ports_) {
      uint32_t base = kPortBoardBase + 16 * s.slot;
      if (port >= base && port < base + 16) return s.board->Read(port - base, bytes, now) & mask;
    }
  }
  return mask;  // nothing answers: the bus floats high
}

void BoardSystem::WriteLocked(uint32_t port, int bytes, uint32_t value, int64_t now) {
  int board = -1;
  // Only a 4-byte write sets the configuration address. Narrower writes there, and writes to
  // 0xCFC, are only logged.
  if (port == 0xCF8 && bytes == 4) {
    configAddress_ = value;
  } else if (!shared_.faults.noBoard) {
    for (size_t i = 0; i < pci_.size(); ++i) {
      uint32_t base = pci_[i].bar0 & 0xFFFC;
      if (port >= base && port < base + 32) {
        board = int(i);
        // Every write is logged exactly once: with the PCI index, with -1 - slot for a port board,
        // or with -1 when nothing decodes the port. The entry is added before the board acts on
        // the write.
        shared_.Add({LogEntry::Kind::Write, board, port, value, bytes, 0, 0, now});
        pci_[i].board->Write(port - base, bytes, value, now);
        return;
      }
    }
    for (PortSlot& s : ports_) {
      uint32_t base = kPortBoardBase + 16 * s.slot;
      if (port >= base && port < base + 16) {
        shared_.Add({LogEntry::Kind::Write, -1 - s.slot, port, value, bytes, 0, 0, now});
        s.board->Write(port - base, bytes, value, now);
        return;
      }
    }
  }
  shared_.Add({LogEntry::Kind::Write, board, port, value, bytes, 0, 0, now});
}

uint32_t BoardSystem::ReadPort(uint32_t port, int bytes) {
  // The cost and the stall come before the time is read, so the board sees the access as happening
  // after them.
  ChargePort();
  Stall();
  int64_t now = clock::NowMicros();
  CheckedLock lock(mutex_);
  return ReadLocked(port, bytes, now);
}

void BoardSystem::WritePort(uint32_t port, int bytes, uint32_t value) {
  ChargePort();
  Stall();
  int64_t now = clock::NowMicros();
  CheckedLock lock(mutex_);
  WriteLocked(port, bytes, value, now);
}

// A block is charged and stalled once, and all of its reads see the same time.
void BoardSystem::ReadBlock(uint32_t port, uint32_t* out, size_t count) {
  ChargePort();
  Stall();
  int64_t now = clock::NowMicros();
  CheckedLock lock(mutex_);
  for (size_t i = 0; i < count; ++i) out[i] = ReadLocked(port, 4, now);
}

std::vector<BoardRecord> BoardSystem::Records() const {
  CheckedLock lock(mutex_);
  std::vector<BoardRecord> records;
  if (shared_.faults.noBoard) return records;
  for (size_t i = 0; i < pci_.size(); ++i) {
    const PciSlot& s = pci_[i];
    int rev = s.board->Revision();
    // Boards of revisions 214 and 215 move lines synchronously; all others overlapped.
    uint32_t kind = (rev == 214 || rev == 215) ? 1 : 3;
    records.push_back({(kind << 16) | uint32_t(i + 1), uint32_t(s.bus), uint32_t(s.device), uint32_t(rev),
                       s.bar0 & 0xFFFC, 0});
  }
  return records;
}

bool BoardSystem::HasBoard(int board) const {
  CheckedLock lock(mutex_);
  return board >= 0 && board < int(pci_.size());
}

double BoardSystem::FramePeriodUs(int board) const {
  CheckedLock lock(mutex_);
  // An unknown board has period 0.
  return board >= 0 && board < int(pci_.size()) ? pci_[board].board->FramePeriodUs() : 0;
}

bool BoardSystem::ReadLine(int board, uint8_t* dst, uint32_t size, uint32_t* done) {
  // Bus time is not charged here; the transfer is charged through ChargeTransfer.
  Stall();
  int64_t now = clock::NowMicros();
  CheckedLock lock(mutex_);
  if (board < 0 || board >= int(pci_.size()) || shared_.faults.noBoard) return false;
  return pci_[board].board->ReadLine(dst, size, done, now);
}

void BoardSystem::SetFaults(const FaultSet& faults) {
  CheckedLock lock(mutex_);
  shared_.faults = faults;
  // FaultsChanged drops each board's frozen status, so the next status read is computed under the
  // new faults.
  stalls_ = faults.stallEvery > 0 && faults.stallMicros > 0;
  for (PciSlot& s : pci_) s.board->FaultsChanged();
  for (PortSlot& s : ports_) s.board->FaultsChanged();
}

FaultSet BoardSystem::Faults() const {
  CheckedLock lock(mutex_);
  return shared_.faults;
}

void BoardSystem::PulseTrigger(int board, std::chrono::microseconds hold) {
  int64_t now = clock::NowMicros();
  CheckedLock lock(mutex_);
  // Only PCI boards can be pulsed; any other index is ignored.
  if (board >= 0 && board < int(pci_.size())) pci_[board].board->PulseTrigger(now, hold.count());
}

void BoardSystem::ShowScene(std::shared_ptr<const Scene> scene) {
  CheckedLock lock(mutex_);
  for (PciSlot& s : pci_) s.board->ShowScene(scene);
  for (PortSlot& s : ports_) s.board->ShowScene(scene);
}

void BoardSystem::MoveScene(double pixels) {
  CheckedLock lock(mutex_);
  for (PciSlot& s : pci_) s.board->MoveScene(pixels);
  for (PortSlot& s : ports_) s.board->MoveScene(pixels);
}

std::vector<LogEntry> BoardSystem::Log() const {
  CheckedLock lock(mutex_);
  return {shared_.log.begin(), shared_.log.end()};
}

void BoardSystem::ClearLog() {
  CheckedLock lock(mutex_);
  shared_.log.clear();
}

// ---- the test API
void SetFaults(const FaultSet& faults) { BoardSystem::Get().SetFaults(faults); }
FaultSet CurrentFaults() { return BoardSystem::Get().Faults(); }
void PulseTrigger(int board, std::chrono::microseconds hold) { BoardSystem::Get().PulseTrigger(board, hold); }
std::vector<LogEntry> Log() { return BoardSystem::Get().Log(); }
void ClearLog() { BoardSystem::Get().ClearLog(); }
void ShowScene(std::shared_ptr<const Scene> scene) { BoardSystem::Get().ShowScene(std::move(scene)); }
void MoveScene(double pixels) { BoardSystem::Get().MoveScene(pixels); }
// Rereads configuration and rebuilds every board. The trigger listener is restarted only if its
// path changed.
void Reset() { BoardSystem::Get().Reset(); }

}  // namespace plat::board

/*
 * Reaches the board's I/O ports in one of two ways: with direct port instructions, or through
 * driver requests on DeviceState().ntDevice when DeviceState().nt is set. Either way the port
 * widths are the same and the port number is cut to 16 bits. The status read on top of this
 * repeats a read until it settles. It then feeds the line counter in the word's top half to a wrap
 * tracker and a one-time sensor variant check, and hands the word to the camera's trigger
 * tracking. PCI configuration reads go through the same port calls.
 */
#include "BoardDevice.h"

#include <algorithm>

#include "CameraCtrl.h"
#include "CameraGeometry.h"
#include "SettingsBlock.h"
#include "conio.h"

namespace {

constexpr DWORD kIoctlPortRead = 0x9C402414;
constexpr DWORD kIoctlPortWrite = 0x9C402418;
constexpr DWORD kIoctlBlockRead = 0x9C402420;

// Width codes of the driver: 2 for 16-bit, 3 for 32-bit and also for 8-bit accesses.
DWORD PortWord(DWORD port, DWORD width) { return (port << 2) | width; }

// A failed driver call reads as 0, the same as a port that holds 0.
DWORD NtRead(DWORD port, DWORD width) {
  DWORD in = PortWord(port, width), value = 0, got = 0;
  if (!DeviceIoControl(DeviceState().ntDevice, kIoctlPortRead, &in, 4, &value, 4, &got, nullptr)) return 0;
  return value;
}

BOOL NtWrite(DWORD port, DWORD width, DWORD value) {
  DWORD in[2] = {PortWord(port, width), value}, got = 0;
  return DeviceIoControl(DeviceState().ntDevice, kIoctlPortWrite, in, 8, nullptr, 0, &got, nullptr) ? TRUE : FALSE;
}

// The sum wraps at 16 bits: base 0xFFF0 with offset 0x20 gives port 0x10.
USHORT Port(DWORD base, DWORD offset) { return USHORT(base + offset); }

}  // namespace

BoardDeviceState& DeviceState() {
  static BoardDeviceState state;
  return state;
}

DWORD ReadPortD(DWORD base, DWORD offset) {
  USHORT port = Port(base, offset);
  return DeviceState().nt ? NtRead(port, 3) : _inpd(port);
}

WORD ReadPortW(DWORD base, DWORD offset) {
  USHORT port = Port(base, offset);
  return DeviceState().nt ? WORD(NtRead(port, 2)) : _inpw(port);
}

BYTE ReadPortB(DWORD base, DWORD offset) {
  USHORT port = Port(base, offset);
  return DeviceState().nt ? BYTE(NtRead(port, 3)) : BYTE(_inp(port));
}

BOOL WritePortD(DWORD base, DWORD offset, DWORD value) {
  USHORT port = Port(base, offset);
  if (DeviceState().nt) return NtWrite(port, 3, value);
  _outpd(port, value);
  return TRUE;
}

BOOL WritePortW(DWORD base, DWORD offset, WORD value) {
  USHORT port = Port(base, offset);
  if (DeviceState().nt) return NtWrite(port, 2, value);
  _outpw(port, value);
  return TRUE;
}

BOOL WritePortB(DWORD base, DWORD offset, BYTE value) {
  USHORT port = Port(base, offset);
  if (DeviceState().nt) return NtWrite(port, 3, value);
  _outp(port, value);
  return TRUE;
}

BOOL ReadPortBlock(DWORD port, DWORD* buffer, DWORD count) {
  if (!DeviceState().nt) {
    for (DWORD i = 0; i < count; ++i) buffer[i] = _inpd(USHORT(port));
    return TRUE;
  }
  // The driver fills all count words in one request, so the output size is count * 4 bytes.
  DWORD in = PortWord(USHORT(port), 3), got = 0;
  return DeviceIoControl(DeviceState().ntDevice, kIoctlBlockRead, &in, 4, buffer, count * 4, &got, nullptr) ? TRUE
                                                                                                          : FALSE;
}

DWORD ReadStable(DWORD port, bool* settled) {
  return FirstRepeated([port] { return ReadPortD(port, 0); }, DeviceState().portReadsPerHalfSecond, settled);
}

void TrackLineCounter(DWORD status, LONG lines, LONG& cameraVer) {
  BoardDeviceState& d = DeviceState();
  LONG line = LONG(status >> 16);
  bool wasUpper = d.upperHalf;
  // Hysteresis on the line counter, with 525 lines as an example: the upper state ends only once
  // both the last and the new line are at most 131, and starts again once both exceed 393. So a
  // fall from 500 to 20 counts one wrap at the next read at or below 131.
  if (wasUpper)
    d.upperHalf = std::max(d.lastLine, line) > lines / 4;
  else
    d.upperHalf = std::min(d.lastLine, line) > 3 * lines / 4;
  if (wasUpper && !d.upperHalf) ++d.wrapCount;
  d.lastLine = line;

  // A counter past 525 lines tells a sensor of the taller variant.
  if (!d.variantDetected && line >= 526 && line <= 549) {
    d.variantDetected = true;
    if (((cameraVer >> 12) & 3) == 0) cameraVer |= 0x2000;
  }
}

DWORD ReadStatus(DWORD base, DWORD offset) {
  // A nonzero offset is a plain read with no settling, no counter tracking and no trigger note.
  if (offset != 0) return ReadPortD(base, offset);
  bool settled = true;
  DWORD status = ReadStable(USHORT(base), &settled);
  tCameraSettings& s = Settings();
  // A status that never settles is a board that does not answer.
  if (!settled) s.Camera_Status = -13;
  TrackLineCounter(status, Geometry().LineCount, s.CameraVer);
  if (CCameraCtrl* camera = Camera()) camera->NoteTriggerInput(status);
  return status;
}

DWORD ReadPciConfig(int bus, int device, int reg) {
  // PCI configuration mechanism 1 builds the address from bit 31 as enable, the bus from bit 16,
  // the device from bit 11 and the register as a dword index. The address must be written before
  // the data port 0xCFC is read.
  WritePortD(0xCF8, 0, 0x80000000u | DWORD(bus) << 16 | DWORD(device) << 11 | DWORD(reg) << 2);
  return ReadStable(0xCFC);
}

#include "DamagedPictures.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <fstream>
#include <iterator>

namespace testenv {
namespace {

std::string Read(const std::string& native) {
  std::ifstream in(native, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Writes `bytes` over the file and puts its modification time back.
bool Replace(const std::string& native, const std::string& bytes) {
  struct stat before;
  if (::stat(native.c_str(), &before) != 0) return false;
  {
    std::ofstream out(native, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) return false;
  }
  const timespec times[2] = {before.st_atim, before.st_mtim};
  return ::utimensat(AT_FDCWD, native.c_str(), times, 0) == 0;
}

// The header whole, the scan cut a few bytes after it starts: the file's size and kind
// read well, its picture does not.
bool CutShort(const std::string& native) {
  const std::string jpeg = Read(native);
  const size_t scan = jpeg.rfind("\xFF\xDA");
  if (scan == std::string::npos || jpeg.size() - scan < 20) return false;
  return Replace(native, jpeg.substr(0, scan + (jpeg.size() - scan) / 2));
}

bool Text(const std::string& native) { return Replace(native, "This is no picture.\r\n"); }

// A picture of 1 x 1 pixel in PNG, which the program does not read.
bool Png(const std::string& native) {
  static const unsigned char kPng[] = {
      0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A, 0x00, 0x00, 0x00, 0x0D, 0x49, 0x48, 0x44, 0x52, 0x00, 0x00,
      0x00, 0x01, 0x00, 0x00, 0x00, 0x01, 0x08, 0x02, 0x00, 0x00, 0x00, 0x90, 0x77, 0x53, 0xDE, 0x00, 0x00, 0x00,
      0x0C, 0x49, 0x44, 0x41, 0x54, 0x78, 0x9C, 0x63, 0xF8, 0xCF, 0xC0, 0x00, 0x00, 0x03, 0x01, 0x01, 0x00, 0xC9,
      0xFE, 0x92, 0xEF, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4E, 0x44, 0xAE, 0x42, 0x60, 0x82};
  return Replace(native, std::string(reinterpret_cast<const char*>(kPng), sizeof kPng));
}

bool StartOnly(const std::string& native) { return Replace(native, "\xFF\xD8"); }

bool Empty(const std::string& native) { return Replace(native, ""); }

bool Garbage(const std::string& native) {
  std::string bytes(68, 'g');
  bytes.replace(0, 4, "\xFF\xD8\xFF\xE0", 4);
  return Replace(native, bytes);
}

}  // namespace

const std::vector<Damage>& Damages() {
  static const std::vector<Damage> kDamages = {
      {"cut short", CutShort}, {"text", Text},   {"PNG", Png},
      {"only FF D8", StartOnly}, {"empty", Empty}, {"a first marker and garbage", Garbage},
  };
  return kDamages;
}

}  // namespace testenv

/*
 * Reads and writes TIFF pictures through libtiff, over a RandomAccess that is either in memory or
 * a file. Client and its callbacks give libtiff its I/O; contents held in memory are mapped, so
 * uncompressed strips are converted where they lie. InitLibrary registers the private-field tag
 * once for every handle. ReadShape checks the header's sizes and picks one of four decode paths;
 * Decode allocates the DIB, runs that path (each one looks for a cut between bands), then reads
 * the fields. Encode writes uncompressed 8-bit strips, the private block as a custom tag and an
 * optional Exif IFD, then corrects the exposure rational in the closed file.
 */
#include "imaging/TiffCodec.h"

#include <algorithm>
#include <cstring>
#include <mutex>

#include <tiffio.h>

#include "imaging/ChannelOrder.h"
#include "imaging/ExifFields.h"
#include "imaging/FileAccess.h"
#include "imaging/LoadCut.h"

namespace plat::imaging::tiff {
namespace {

// Limits checked before libtiff is asked to decode anything: samples and bits the
// control's pictures can come from, and a tile the size of a large strip at most.
constexpr uint16_t kMaxSamples = 8;
constexpr uint64_t kMaxTileBytes = uint64_t(64) << 20;
// Saved pictures state 72 pixels per inch: they carry no physical size of their own.
constexpr float kResolution = 72.0f;

// libtiff reads and writes through these callbacks, over memory or a file. Contents
// in memory are handed to libtiff as mapped, so strips are used where they lie.
struct Client {
  // The storage read or written; the Client does not own it.
  files::RandomAccess* io;
  // A reading client refuses writes, and a writing client is never mapped.
  bool writing;
  // libtiff's current position, moved by reads, writes and seeks.
  uint64_t pos = 0;
};

tmsize_t ReadProc(thandle_t h, void* buf, tmsize_t n) {
  auto* c = static_cast<Client*>(h);
  if (n < 0) return 0;
  // A short read returns fewer bytes, which libtiff takes as the end of the data or an error.
  const size_t k = c->io->ReadAt(c->pos, buf, size_t(n));
  c->pos += k;
  return tmsize_t(k);
}
tmsize_t WriteProc(thandle_t h, void* buf, tmsize_t n) {
  auto* c = static_cast<Client*>(h);
  // Returning 0 reports the write as failed to libtiff.
  if (!c->writing || n < 0 || !c->io->WriteAt(c->pos, buf, size_t(n))) return 0;
  c->pos += uint64_t(n);
  return n;
}
toff_t SeekProc(thandle_t h, toff_t off, int whence) {
  auto* c = static_cast<Client*>(h);
  // Any whence other than SEEK_SET or SEEK_CUR counts from the end, as SEEK_END does.
  uint64_t base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? c->pos : c->io->Size();
  const uint64_t to = base + off;
  // Positions past 2^34 bytes are refused with libtiff's error value.
  if (to > (uint64_t(1) << 32) * 4) return toff_t(-1);
  c->pos = to;
  return to;
}
int CloseProc(thandle_t) { return 0; }
toff_t SizeProc(thandle_t h) { return static_cast<Client*>(h)->io->Size(); }
// Returning 0 tells libtiff the contents are not mapped, so it reads through ReadProc instead.
int MapProc(thandle_t h, void** base, toff_t* size) {
  auto* c = static_cast<Client*>(h);
  const uint8_t* memory = c->io->Memory();
  if (c->writing || !memory) return 0;
  *base = const_cast<uint8_t*>(memory);
  *size = c->io->Size();
  return 1;
}
// Nothing to release: the memory belongs to `io`.
void UnmapProc(thandle_t, void*, toff_t) {}

// The extender that was installed before ours; it is called after our tag merge so other tag
// extensions keep working.
TIFFExtendProc g_parentExtender = nullptr;
void ExtendTags(TIFF* tif) {
  // A tag of variable count and undefined bytes, fetched as a uint32 count plus a pointer.
  static const TIFFFieldInfo info[] = {{ttag_t(kFieldTag), TIFF_VARIABLE2, TIFF_VARIABLE2, TIFF_UNDEFINED,
                                        FIELD_CUSTOM, 1, 1, const_cast<char*>("LumoraFields")}};
  TIFFMergeFieldInfo(tif, info, 1);
  if (g_parentExtender) g_parentExtender(tif);
}

void InitLibrary() {
  static std::once_flag once;
  // call_once runs the setup once per process, even when several threads open files at the same
  // moment.
  std::call_once(once, [] {
    g_parentExtender = TIFFSetTagExtender(ExtendTags);
    // Damaged files are reported through our statuses, not printed.
    TIFFSetErrorHandler(nullptr);
    TIFFSetWarningHandler(nullptr);
  });
}

// Closes the file on every return path.
struct Handle {
  TIFF* tif = nullptr;
  ~Handle() {
    if (tif) TIFFClose(tif);
  }
};

TIFF* OpenTiff(Client* c, const char* mode) {
  InitLibrary();
  // "picture" is only the name libtiff gives this handle.
  return TIFFClientOpen("picture", mode, c, ReadProc, WriteProc, SeekProc, CloseProc, SizeProc, MapProc, UnmapProc);
}

// Strips: uncompressed 8-bit strips converted in place; CompressedStrips: read a scanline at a
// time; Tiles: read a tile at a time; General: libtiff's RGBA reader for everything else.
enum class Path { Strips, CompressedStrips, Tiles, General };

struct Shape {
  uint32_t width = 0, height = 0;
  uint16_t bps = 0, spp = 0, photometric = 0, planar = 0, compression = 0;
  Path path = Path::General;
  int outBits = 24;
};

Status ReadShape(TIFF* tif, Shape* s) {
  // Width and length have no default, so a file without them counts as damaged.
  if (!TIFFGetField(tif, TIFFTAG_IMAGEWIDTH, &s->width) || !TIFFGetField(tif, TIFFTAG_IMAGELENGTH, &s->height))
    return status::kFileError;
  TIFFGetFieldDefaulted(tif, TIFFTAG_BITSPERSAMPLE, &s->bps);
  TIFFGetFieldDefaulted(tif, TIFFTAG_SAMPLESPERPIXEL, &s->spp);
  TIFFGetFieldDefaulted(tif, TIFFTAG_PLANARCONFIG, &s->planar);
  TIFFGetFieldDefaulted(tif, TIFFTAG_COMPRESSION, &s->compression);
  if (!TIFFGetField(tif, TIFFTAG_PHOTOMETRIC, &s->photometric)) s->photometric = PHOTOMETRIC_MINISBLACK;
  // Sizes first: libtiff's own buffers grow with samples and bits per pixel.
  if (s->spp < 1 || s->spp > kMaxSamples) return status::kUnsupported;
  if (s->bps != 1 && s->bps != 2 && s->bps != 4 && s->bps != 8 && s->bps != 16) return status::kUnsupported;
  const bool grey = s->photometric == PHOTOMETRIC_MINISBLACK || s->photometric == PHOTOMETRIC_MINISWHITE;
  // 16-bit single-sample grey gives 8 bits on the General path; grey with alpha (two samples)
  // gives 24.
  s->outBits = grey && s->spp == 1 ? 8 : 24;
  if (s->width < 1 || s->height < 1 || s->width > uint32_t(Dib::kMaxSide) || s->height > uint32_t(Dib::kMaxSide) ||
      !Dib::SizeAllowed(int(s->width), int(s->height), s->outBits))
    return status::kUnsupported;
  const bool tiled = TIFFIsTiled(tif);
  if (tiled) {
    uint32_t tw = 0, tl = 0;
    // The tile size is checked here, so DecodeTiles never allocates more than kMaxTileBytes for
    // one tile.
    if (!TIFFGetField(tif, TIFFTAG_TILEWIDTH, &tw) || !TIFFGetField(tif, TIFFTAG_TILELENGTH, &tl) || tw == 0 ||
        tl == 0 || TIFFTileSize64(tif) == 0 || TIFFTileSize64(tif) > kMaxTileBytes)
      return status::kFileError;
  }
  // 8-bit contiguous RGB with alpha is plain, and ConvertRow drops the alpha; palette, CMYK,
  // 16-bit or planar data take the General path.
  const bool plain = s->bps == 8 && s->planar == PLANARCONFIG_CONTIG &&
                     ((s->outBits == 8) || (s->photometric == PHOTOMETRIC_RGB && (s->spp == 3 || s->spp == 4)));
  if (plain) {
    s->path = tiled ? Path::Tiles : s->compression == COMPRESSION_NONE ? Path::Strips : Path::CompressedStrips;
    return status::kOk;
  }
  s->path = Path::General;
  char msg[1024];
  if (!TIFFRGBAImageOK(tif, msg)) return status::kUnsupported;
  // The general path decodes into 32 bits a pixel first.
  if (uint64_t(s->width) * s->height * 4 > Dib::kMaxBytes) return status::kUnsupported;
  return status::kOk;
}

// One row of 8-bit samples into the picture's form: grey as it is (or turned over),
// RGB(A) to BGR.
void ConvertRow(const Shape& s, const uint8_t* in, uint8_t* o, uint32_t count) {
  if (s.outBits == 8) {
    if (s.photometric == PHOTOMETRIC_MINISWHITE)
      for (uint32_t x = 0; x < count; ++x) o[x] = uint8_t(255 - in[x]);
    else
      std::memcpy(o, in, count);
    return;
  }
  if (s.spp == 3) {
    SwapRedBlue(in, o, count);
    return;
  }
  // With four or more samples, the first three are taken as R, G and B and the rest are skipped.
  const uint16_t spp = s.spp;
  for (uint32_t x = 0; x < count; ++x, in += spp, o += 3) {
    o[0] = in[2];
    o[1] = in[1];
    o[2] = in[0];
  }
}

// Uncompressed strips are converted straight from the file's bytes where they lie in
// memory, else read a band of rows at a time.
Status DecodeStrips(TIFF* tif, files::RandomAccess& io, const Shape& s, Dib& d) {
  // The default is one strip for the whole height; the clamp keeps a 0 or oversized value from
  // breaking the strip count below.
  uint32_t rps = s.height;
  TIFFGetFieldDefaulted(tif, TIFFTAG_ROWSPERSTRIP, &rps);
  rps = std::clamp<uint32_t>(rps, 1, s.height);
  const uint64_t* offsets = nullptr;
  const uint64_t* counts = nullptr;
  if (!TIFFGetField(tif, TIFFTAG_STRIPOFFSETS, &offsets) || !TIFFGetField(tif, TIFFTAG_STRIPBYTECOUNTS, &counts) ||
      !offsets || !counts)
    return status::kFileError;
  // A height of 1000 with 300 rows per strip gives 4 strips, the last one holding 100 rows.
  const uint32_t strips = (s.height + rps - 1) / rps;
  // Fewer strips than the rows need counts as damaged, which keeps the offset and count indexes in
  // range.
  if (TIFFNumberOfStrips(tif) < strips) return status::kFileError;
  const size_t line = size_t(s.width) * s.spp;
  const uint8_t* memory = io.Memory();
  const uint64_t size = io.Size();
  // About 256 KiB a read: a 1000-pixel RGB line is 3000 bytes, so 87 rows; a line over 256 KiB
  // reads one row at a time.
  const uint32_t band = uint32_t(std::max<size_t>(1, (size_t(256) << 10) / line));
  // No buffer when the contents are in memory; the buffer never needs more than one strip's rows.
  std::vector<uint8_t> buf(memory ? 0 : line * std::min(band, rps));
  for (uint32_t k = 0; k < strips; ++k) {
    const uint32_t first = k * rps, rows = std::min(rps, s.height - first);
    const uint64_t need = uint64_t(rows) * line;
    // Written as `need > size - offset` so the sum cannot overflow; the strip's byte count must
    // also cover its rows.
    if (offsets[k] > size || need > size - offsets[k] || counts[k] < need) return status::kFileError;
    for (uint32_t r = 0; r < rows;) {
      if (loadcut::Cut()) return status::kCancelled;
      // From memory, 64 rows between looks; from a file, one buffer's worth of rows.
      const uint32_t n = std::min(memory ? loadcut::kBandRows : band, rows - r);
      const uint8_t* p = memory ? memory + offsets[k] + uint64_t(r) * line : buf.data();
      if (!memory && io.ReadAt(offsets[k] + uint64_t(r) * line, buf.data(), n * line) != n * line)
        return status::kFileError;
      for (uint32_t i = 0; i < n; ++i, p += line) ConvertRow(s, p, d.Row(int(first + r + i)), s.width);
      r += n;
    }
  }
  return status::kOk;
}

Status DecodeCompressedStrips(TIFF* tif, const Shape& s, Dib& d) {
  const tmsize_t line = TIFFScanlineSize(tif);
  // The scanline must hold width times samples bytes, the amount ConvertRow reads from it.
  if (line < tmsize_t(s.width) * s.spp) return status::kFileError;
  std::vector<uint8_t> buf(static_cast<size_t>(line));
  // Rows are read in order from 0, as libtiff's scanline reading of compressed strips requires.
  for (uint32_t y = 0; y < s.height; ++y) {
    if (y % loadcut::kBandRows == 0 && loadcut::Cut()) return status::kCancelled;
    if (TIFFReadScanline(tif, buf.data(), y, 0) < 0) return status::kFileError;
    ConvertRow(s, buf.data(), d.Row(int(y)), s.width);
  }
  return status::kOk;
}

Status DecodeTiles(TIFF* tif, const Shape& s, Dib& d) {
  uint32_t tw = 0, tl = 0;
  TIFFGetField(tif, TIFFTAG_TILEWIDTH, &tw);
  TIFFGetField(tif, TIFFTAG_TILELENGTH, &tl);
  const tmsize_t tileBytes = TIFFTileSize(tif);
  // Each tile must hold its full tw by tl pixels, since its rows are read at a stride of tileLine
  // bytes.
  if (tileBytes < tmsize_t(uint64_t(tw) * tl * s.spp)) return status::kFileError;
  std::vector<uint8_t> tile(static_cast<size_t>(tileBytes));
  const size_t tileLine = size_t(tw) * s.spp;
  for (uint32_t ty = 0; ty < s.height; ty += tl) {
    // One look per row of tiles.
    if (loadcut::Cut()) return status::kCancelled;
    for (uint32_t tx = 0; tx < s.width; tx += tw) {
      if (TIFFReadTile(tif, tile.data(), tx, ty, 0, 0) < 0) return status::kFileError;
      // Edge tiles are clipped: with a width of 1000 and 256-pixel tiles, the tile at x 768 gives
      // 232 columns.
      const uint32_t rows = std::min(tl, s.height - ty), cols = std::min(tw, s.width - tx);
      for (uint32_t r = 0; r < rows; ++r)
        ConvertRow(s, tile.data() + r * tileLine, d.Row(int(ty + r)) + size_t(tx) * (s.outBits / 8), cols);
    }
  }
  return status::kOk;
}

// One band of rows from libtiff's 32-bit ABGR pixels.
void ConvertRgbaRows(const uint32_t* p, uint32_t rows, uint32_t first, const Shape& s, Dib& d) {
  for (uint32_t r = 0; r < rows; ++r, p += s.width) {
    uint8_t* o = d.Row(int(first + r));
    for (uint32_t x = 0; x < s.width; ++x) {
      if (d.Bits() == 8) {
        // The red channel is taken as the grey value; this branch is reached only for
        // single-sample grey that is not on the plain path.
        o[x] = uint8_t(TIFFGetR(p[x]));
      } else {
        o[3 * x] = uint8_t(TIFFGetB(p[x]));
        o[3 * x + 1] = uint8_t(TIFFGetG(p[x]));
        o[3 * x + 2] = uint8_t(TIFFGetR(p[x]));
      }
    }
  }
}

// Through libtiff's RGBA reader: a band of rows at a time where the rows are stored top down,
// so that a load can be cut between two; the whole picture at once where libtiff must turn it.
Status DecodeGeneral(TIFF* tif, const Shape& s, Dib& d) {
  char message[1024];
  TIFFRGBAImage image;
  if (!TIFFRGBAImageBegin(&image, tif, 0, message)) return status::kFileError;
  // Asks libtiff to deliver rows top down whatever the file's stored orientation.
  image.req_orientation = ORIENTATION_TOPLEFT;
  // With any other stored orientation the band covers every row, so a bottom-up picture of 1000
  // rows is read in one call and looked at only once, before it.
  const uint32_t band = image.orientation == ORIENTATION_TOPLEFT ? std::min(loadcut::kBandRows, s.height) : s.height;
  std::vector<uint32_t> rgba(size_t(s.width) * band);
  Status st = status::kOk;
  // The loop ends through `st` rather than returning, so TIFFRGBAImageEnd runs on every path.
  for (uint32_t y = 0; y < s.height && st == status::kOk; y += band) {
    if (loadcut::Cut()) {
      st = status::kCancelled;
      break;
    }
    const uint32_t rows = std::min(band, s.height - y);
    // row_offset selects the band's first row within the picture.
    image.row_offset = int(y);
    image.col_offset = 0;
    if (!TIFFRGBAImageGet(&image, rgba.data(), s.width, rows)) st = status::kFileError;
    else ConvertRgbaRows(rgba.data(), rows, y, s, d);
  }
  TIFFRGBAImageEnd(&image);
  return st;
}

// The private block, then the standard tags (IFD 0 and the Exif IFD) over it.
void ReadFields(TIFF* tif, files::RandomAccess& io, FileFields* fields) {
  if (!fields) return;
  // Cleared first, so nothing from a previous picture remains.
  fields->Clear();
  uint32_t count = 0;
  void* block = nullptr;
  // The pointer comes from libtiff's copy of the tag, held by the open handle.
  if (TIFFGetField(tif, ttag_t(kFieldTag), &count, &block) && block)
    fields->Parse(static_cast<const uint8_t*>(block), count);
  // The Exif tags are decoded from the whole file through reads, and their values are given over
  // those from the private block.
  exif::Give(exif::Decode([&io](uint64_t at, void* out, size_t n) { return io.ReadAt(at, out, n); }, io.Size()),
             fields);
}

// An opened file with its checked shape.
struct Reader {
  // Declared before `handle` so it still exists when the handle's destructor calls TIFFClose,
  // whose callbacks use it.
  Client client;
  Handle handle;
  Shape shape;
  explicit Reader(files::RandomAccess& io) : client{&io, false} {}
  Status Open() {
    handle.tif = OpenTiff(&client, "r");
    if (!handle.tif) return status::kFileError;
    return ReadShape(handle.tif, &shape);
  }
};

// libtiff keeps a rational as a float, which cannot hold 1/3 or 7/12000: the exact
// fraction is written over the value libtiff stored (the file is little-endian).
void WriteExactExposure(files::RandomAccess& io, uint64_t exifIfd, uint32_t num, uint32_t den) {
  auto get16 = [](const uint8_t* p) { return uint32_t(p[0] | p[1] << 8); };
  auto get32 = [&](const uint8_t* p) { return get16(p) | get16(p + 2) << 16; };
  uint8_t count[2];
  if (io.ReadAt(exifIfd, count, 2) != 2) return;
  const uint32_t n = get16(count);
  // Each IFD entry is 12 bytes: tag, type, count, then the value or its offset.
  std::vector<uint8_t> entries(size_t(n) * 12);
  if (io.ReadAt(exifIfd + 2, entries.data(), entries.size()) != entries.size()) return;
  for (uint32_t i = 0; i < n; ++i) {
    const uint8_t* e = entries.data() + 12 * i;
    // A single rational is 8 bytes, too large for the entry's 4-byte field, so bytes 8 to 11 hold
    // the offset of the value.
    if (get16(e) != EXIFTAG_EXPOSURETIME || get16(e + 2) != TIFF_RATIONAL || get32(e + 4) != 1) continue;
    uint8_t value[8];
    for (int k = 0; k < 4; ++k) {
      // Numerator then denominator, little-endian: 1/3 becomes 01 00 00 00 03 00 00 00.
      value[k] = uint8_t(num >> (8 * k));
      value[4 + k] = uint8_t(den >> (8 * k));
    }
    io.WriteAt(get32(e + 8), value, sizeof value);
    return;
  }
}

// Writes the Exif IFD after the picture's directory and points IFD 0 at it.
bool WriteExifDirectory(TIFF* tif, const exif::StandardFields& s, uint64_t* offset) {
  // TIFFCreateEXIFDirectory returns 0 on success.
  if (TIFFCreateEXIFDirectory(tif) != 0) return false;
  // A denominator of 0 is taken as 1.
  if (s.exposure) TIFFSetField(tif, EXIFTAG_EXPOSURETIME, double(s.exposure->first) / std::max(1u, s.exposure->second));
  TIFFSetField(tif, EXIFTAG_EXIFVERSION, "0230");
  if (s.original) TIFFSetField(tif, EXIFTAG_DATETIMEORIGINAL, s.original->c_str());
  if (s.digitized) TIFFSetField(tif, EXIFTAG_DATETIMEDIGITIZED, s.digitized->c_str());
  if (s.userComment) TIFFSetField(tif, EXIFTAG_USERCOMMENT, uint32_t(s.userComment->size()), s.userComment->data());
  TIFFSetField(tif, EXIFTAG_FLASHPIXVERSION, "0100");
  TIFFSetField(tif, EXIFTAG_COLORSPACE, 1);  // sRGB
  // Writes the Exif IFD and returns its offset in `offset`.
  if (!TIFFWriteCustomDirectory(tif, offset)) return false;
  // Goes back to IFD 0 to point its Exif entry at the new IFD, then rewrites it.
  if (!TIFFSetDirectory(tif, 0)) return false;
  TIFFSetField(tif, TIFFTAG_EXIFIFD, *offset);
  return TIFFRewriteDirectory(tif) != 0;
}

}  // namespace

bool LooksLikeTiff(const uint8_t* data, size_t size) {
  // "II" (little-endian) with 42, or 43 for BigTIFF, in byte 2; "MM" (big-endian) with the same
  // values in byte 3.
  return size >= 4 && ((data[0] == 'I' && data[1] == 'I' && (data[2] == 42 || data[2] == 43) && data[3] == 0) ||
                       (data[0] == 'M' && data[1] == 'M' && data[2] == 0 && (data[3] == 42 || data[3] == 43)));
}

Status ReadInfo(files::RandomAccess& io, FileInfo* info, FileFields* fields) {
  Reader r(io);
  // A nonzero status comes from opening the file or from the shape check.
  if (Status st = r.Open()) return st;
  const Shape& s = r.shape;
  info->width = int(s.width);
  info->height = int(s.height);
  info->bits = s.outBits;
  info->format = kFormatTiff;
  info->fileBytes = io.Size();
  info->imageBytes = uint64_t(Dib::StrideFor(info->width, s.outBits)) * s.height;
  ReadFields(r.handle.tif, io, fields);
  return status::kOk;
}

Status Decode(files::RandomAccess& io, Dib* out, FileFields* fields) {
  Reader r(io);
  if (Status st = r.Open()) return st;
  const Shape& s = r.shape;
  Dib d = Dib::Create(int(s.width), int(s.height), s.outBits);
  if (d.Empty()) return status::kNoMemory;
  TIFF* tif = r.handle.tif;
  Status st = status::kOk;
  switch (s.path) {
    case Path::Strips: st = DecodeStrips(tif, io, s, d); break;
    case Path::CompressedStrips: st = DecodeCompressedStrips(tif, s, d); break;
    case Path::Tiles: st = DecodeTiles(tif, s, d); break;
    case Path::General: st = DecodeGeneral(tif, s, d); break;
  }
  // On a failure or a cut, neither `out` nor `fields` is touched.
  if (st) return st;
  ReadFields(tif, io, fields);
  *out = std::move(d);
  return status::kOk;
}

Status ReadInfo(const uint8_t* data, size_t size, FileInfo* info, FileFields* fields) {
  // The memory wrapper exposes its bytes, so MapProc maps them and uncompressed strips are
  // converted where they lie.
  files::MemoryAccess io(data, size);
  return ReadInfo(io, info, fields);
}

Status Decode(const uint8_t* data, size_t size, Dib* out, FileFields* fields) {
  files::MemoryAccess io(data, size);
  return Decode(io, out, fields);
}

Status Encode(const Dib& in, const FileFields& fields, files::RandomAccess& io) {
  if (in.Empty()) return status::kNoImage;
  FileFields rest = fields;
  const exif::StandardFields standard = exif::Take(&rest);
  const std::vector<uint8_t> block = rest.Serialize();
  Client client{&io, true};
  // Little-endian always, which the exposure fix-up below relies on.
  Handle h{OpenTiff(&client, "wl")};
  // WriteFailed separates an I/O failure from libtiff failing to allocate its handle.
  if (!h.tif) return io.WriteFailed() ? status::kFileError : status::kNoMemory;
  const bool grey = in.Bits() == 8;
  const uint32_t rowBytes = uint32_t(in.Width()) * (grey ? 1 : 3);
  // Strips of about 64 KiB: a 1000-pixel RGB row is 3000 bytes, which gives 21 rows; a row over 64
  // KiB gives 1.
  const uint32_t rps = std::max<uint32_t>(1, 65536 / std::max<uint32_t>(rowBytes, 1));
  TIFFSetField(h.tif, TIFFTAG_IMAGEWIDTH, uint32_t(in.Width()));
  TIFFSetField(h.tif, TIFFTAG_IMAGELENGTH, uint32_t(in.Height()));
  TIFFSetField(h.tif, TIFFTAG_BITSPERSAMPLE, 8);
  TIFFSetField(h.tif, TIFFTAG_SAMPLESPERPIXEL, grey ? 1 : 3);
  TIFFSetField(h.tif, TIFFTAG_PHOTOMETRIC, grey ? PHOTOMETRIC_MINISBLACK : PHOTOMETRIC_RGB);
  TIFFSetField(h.tif, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
  TIFFSetField(h.tif, TIFFTAG_COMPRESSION, COMPRESSION_NONE);
  TIFFSetField(h.tif, TIFFTAG_ORIENTATION, ORIENTATION_TOPLEFT);
  TIFFSetField(h.tif, TIFFTAG_ROWSPERSTRIP, rps);
  TIFFSetField(h.tif, TIFFTAG_XRESOLUTION, kResolution);
  TIFFSetField(h.tif, TIFFTAG_YRESOLUTION, kResolution);
  TIFFSetField(h.tif, TIFFTAG_RESOLUTIONUNIT, RESUNIT_INCH);
  if (standard.description) TIFFSetField(h.tif, TIFFTAG_IMAGEDESCRIPTION, standard.description->c_str());
  const bool exifIfd = standard.original || standard.digitized || standard.exposure || standard.userComment;
  // A zero placeholder makes IFD 0 carry the entry; its value is filled in by WriteExifDirectory.
  if (exifIfd) TIFFSetField(h.tif, TIFFTAG_EXIFIFD, uint64_t(0));  // set once the Exif IFD is written
  if (!block.empty()) TIFFSetField(h.tif, ttag_t(kFieldTag), uint32_t(block.size()), block.data());
  // Whole strips at a time: uncompressed strips go to the file without another copy.
  std::vector<uint8_t> strip(size_t(rowBytes) * rps);
  for (uint32_t first = 0, k = 0; first < uint32_t(in.Height()); first += rps, ++k) {
    const uint32_t rows = std::min<uint32_t>(rps, uint32_t(in.Height()) - first);
    for (uint32_t r = 0; r < rows; ++r) {
      const uint8_t* s = in.Row(int(first + r));
      uint8_t* o = strip.data() + size_t(r) * rowBytes;
      if (grey)
        std::memcpy(o, s, rowBytes);
      else
        SwapRedBlue(s, o, size_t(in.Width()));
    }
    if (TIFFWriteEncodedStrip(h.tif, k, strip.data(), tmsize_t(rows) * rowBytes) < 0) return status::kFileError;
  }
  // IFD 0 is written before the Exif IFD, so it can then be rewritten to point at it.
  if (!TIFFWriteDirectory(h.tif)) return status::kFileError;
  uint64_t exifAt = 0;
  if (exifIfd && !WriteExifDirectory(h.tif, standard, &exifAt)) return status::kFileError;
  // Closed before the fix-up, so libtiff has written everything and will not overwrite the
  // corrected bytes; nulling the pointer keeps Handle from closing it again.
  TIFFClose(h.tif);
  h.tif = nullptr;
  // A set exposure always makes `exifIfd` true, so `exifAt` holds the Exif IFD's offset here.
  if (standard.exposure) WriteExactExposure(io, exifAt, standard.exposure->first, standard.exposure->second);
  return status::kOk;
}

Status Encode(const Dib& in, const FileFields& fields, std::vector<uint8_t>* out) {
  std::vector<uint8_t> bytes;
  // 4096 extra bytes leave room for the directories and tags.
  bytes.reserve(in.ByteSize() + 4096);
  files::MemoryAccess io(&bytes);
  if (Status st = Encode(in, fields, io)) return st;
  *out = std::move(bytes);
  return status::kOk;
}

}  // namespace plat::imaging::tiff

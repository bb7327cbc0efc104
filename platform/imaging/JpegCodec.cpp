/*
 * Reads and writes JPEG pictures through libjpeg, with the control's fields carried in the file.
 * Each libjpeg stage runs inside a helper that sets a jump point first, so the error handlers can
 * longjmp back with a status left in ErrorMgr. Decoder and Encoder release the library state in
 * their destructors. Reading parses the header, checks the colour form and size, takes fields from
 * the saved APP11 private block and the first APP1 Exif segment, then decodes rows in bands that
 * may be cut. Writing splits the fields into an Exif segment and a private block spread over
 * numbered APP11 segments.
 */
#include "imaging/JpegCodec.h"

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>

#include <jpeglib.h>
#include <jerror.h>

#include "imaging/ExifFields.h"
#include "imaging/LoadCut.h"

namespace plat::imaging::jpeg {
namespace {

// The private block travels in APP11 segments and the standard tags in APP1, as Exif.
constexpr int kFieldMarker = JPEG_APP0 + 11;
constexpr int kExifMarker = JPEG_APP0 + 1;
constexpr char kExifMark[6] = {'E', 'x', 'i', 'f', 0, 0};
constexpr char kFieldTag[] = "LumoraFields";  // with its NUL: 13 bytes
constexpr size_t kTagLen = sizeof kFieldTag;
// A marker segment carries at most 65533 data bytes after its two length bytes. Less the tag and
// the sequence and count bytes, each segment holds 65518 bytes of the block, so a 100000-byte
// block becomes two segments of 65518 and 34482 bytes.
constexpr size_t kChunk = 65533 - kTagLen - 2;
// libjpeg's own working memory (progressive coefficients) is capped as well.
constexpr long kMaxWorkMemory = 512L << 20;

// libjpeg reports errors by calling error_exit, which must not return: we jump
// back to the setjmp of the stage that was running. The stages below hold no
// object with a destructor between setjmp and the library calls.
struct ErrorMgr {
  // The first member, so the jpeg_error_mgr pointer libjpeg passes back can be cast to the whole
  // ErrorMgr.
  jpeg_error_mgr pub;
  std::jmp_buf jump;
  // Set by the handlers, or by ReadRows for a cut, before a stage returns false; the public
  // functions return it.
  Status status = status::kOk;
};

// Maps libjpeg's fatal message code to a status class: memory and backing-store codes to
// kNoMemory, a missing start of image to kUnknownFormat, sizes and conversions the library cannot
// do to kUnsupported, and anything else to kFileError.
void OnError(j_common_ptr cinfo) {
  auto* err = reinterpret_cast<ErrorMgr*>(cinfo->err);
  switch (cinfo->err->msg_code) {
    case JERR_OUT_OF_MEMORY:
    case JERR_BAD_ALLOC_CHUNK:
    case JERR_VIRTUAL_BUG:
    case JERR_NO_BACKING_STORE:
    case JERR_TFILE_CREATE:
      err->status = status::kNoMemory;
      break;
    case JERR_NO_SOI:
      err->status = status::kUnknownFormat;
      break;
    case JERR_IMAGE_TOO_BIG:
    case JERR_WIDTH_OVERFLOW:
    case JERR_CONVERSION_NOTIMPL:
    case JERR_NOT_COMPILED:
    case JERR_BAD_PRECISION:
      err->status = status::kUnsupported;
      break;
    default:
      err->status = status::kFileError;
  }
  std::longjmp(err->jump, 1);
}

// Replaces libjpeg's printing handler, so trace messages and every other warning are dropped
// without output.
void OnMessage(j_common_ptr cinfo, int level) {
  // Image data that ends early (the file, or a segment cut by a marker) would be padded
  // with grey: refuse the picture as damaged instead of passing on a part of it.
  const int code = cinfo->err->msg_code;
  // A negative level marks a warning; only these two warnings stop the decode.
  if (level < 0 && (code == JWRN_JPEG_EOF || code == JWRN_HIT_MARKER)) {
    auto* err = reinterpret_cast<ErrorMgr*>(cinfo->err);
    err->status = status::kFileError;
    std::longjmp(err->jump, 1);
  }
}

void InitErrors(ErrorMgr& err) {
  jpeg_std_error(&err.pub);
  err.pub.error_exit = OnError;
  err.pub.emit_message = OnMessage;
}

// Owns one decompression. `created` records that jpeg_create_decompress ran, so an error before it
// skips the destroy.
struct Decoder {
  jpeg_decompress_struct cinfo{};
  ErrorMgr err;
  bool created = false;
  ~Decoder() {
    if (created) jpeg_destroy_decompress(&cinfo);
  }
};

bool StartDecode(Decoder& d, const uint8_t* data, size_t size, bool markers) {
  // The jump point must be set before any library call of this stage; a jump lands here and
  // returns false with err.status set.
  if (setjmp(d.err.jump)) return false;
  d.cinfo.err = &d.err.pub;
  jpeg_create_decompress(&d.cinfo);
  d.created = true;
  // Set right after creation, before the header or the decode can ask for working memory.
  d.cinfo.mem->max_memory_to_use = kMaxWorkMemory;
  jpeg_mem_src(&d.cinfo, data, static_cast<unsigned long>(size));
  // Segments are saved only when fields are wanted, so a plain load keeps no copies; 0xFFFF keeps
  // each segment whole.
  if (markers) {
    jpeg_save_markers(&d.cinfo, kFieldMarker, 0xFFFF);
    jpeg_save_markers(&d.cinfo, kExifMarker, 0xFFFF);
  }
  jpeg_read_header(&d.cinfo, TRUE);
  return true;
}

bool ReadRows(Decoder& d, uint8_t** rows, int height) {
  if (setjmp(d.err.jump)) return false;
  jpeg_start_decompress(&d.cinfo);
  // Rows come in calls of up to 16. The look runs when output first reaches or passes a band
  // start, so with 64-row bands it runs at rows 0, 64, 128 and so on, even when a call returns
  // fewer rows.
  JDIMENSION band = 0;  // the first row of the next band, where a load may be cut
  while (d.cinfo.output_scanline < d.cinfo.output_height) {
    const JDIMENSION at = d.cinfo.output_scanline;
    if (at >= band) {
      band = at + loadcut::kBandRows;
      if (loadcut::Cut()) {
        // A cut sets its status directly and returns without a jump.
        d.err.status = status::kCancelled;
        return false;
      }
    }
    // `rows + at` hands libjpeg the DIB's own row pointers, so it decodes straight into the
    // picture.
    jpeg_read_scanlines(&d.cinfo, rows + at, std::min<JDIMENSION>(16, height - at));
  }
  jpeg_finish_decompress(&d.cinfo);
  return true;
}

// The private block, from its numbered APP11 segments; false when there is none whole.
bool ReadPrivateBlock(const jpeg_decompress_struct& cinfo, FileFields* fields) {
  // Payloads are keyed by sequence number, so segments may come in any order; a repeated number
  // keeps the last one seen.
  std::map<int, std::pair<const uint8_t*, size_t>> chunks;
  int total = 0;
  for (jpeg_saved_marker_ptr m = cinfo.marker_list; m; m = m->next) {
    if (m->marker != kFieldMarker || m->data_length < kTagLen + 2) continue;
    if (std::memcmp(m->data, kFieldTag, kTagLen) != 0) continue;
    const int seq = m->data[kTagLen], count = m->data[kTagLen + 1];
    if (total != 0 && count != total) return false;  // mixed blocks: trust none
    total = count;
    chunks[seq] = {m->data + kTagLen + 2, m->data_length - kTagLen - 2};
  }
  // A count of 3 needs segments 0, 1 and 2; a gap makes the block count as absent.
  if (total == 0 || int(chunks.size()) != total) return false;
  std::vector<uint8_t> block;
  for (int i = 0; i < total; ++i) {
    auto it = chunks.find(i);
    if (it == chunks.end()) return false;
    block.insert(block.end(), it->second.first, it->second.first + it->second.second);
  }
  // Parse gets the joined copy; the segment pointers point into libjpeg's saved markers.
  return fields->Parse(block.data(), block.size());
}

// The private block, then the standard tags of the first Exif segment over it.
void ReadFields(const jpeg_decompress_struct& cinfo, FileFields* fields) {
  if (!fields) return;
  // A missing or damaged block leaves `fields` empty rather than holding values from an earlier
  // picture.
  if (!ReadPrivateBlock(cinfo, fields)) fields->Clear();
  for (jpeg_saved_marker_ptr m = cinfo.marker_list; m; m = m->next) {
    if (m->marker != kExifMarker || m->data_length < sizeof kExifMark) continue;
    if (std::memcmp(m->data, kExifMark, sizeof kExifMark) != 0) continue;
    // Only the first segment that starts with the Exif mark is used.
    exif::Give(exif::Decode(m->data + sizeof kExifMark, m->data_length - sizeof kExifMark), fields);
    break;
  }
}

Status HeaderStatus(const Decoder& d, int* bits) {
  const auto& c = d.cinfo;
  // One component gives 8-bit grey whatever the colour space; three YCbCr or RGB components give
  // 24 bits.
  if (c.num_components == 1)
    *bits = 8;
  else if (c.jpeg_color_space == JCS_YCbCr || c.jpeg_color_space == JCS_RGB)
    *bits = 24;
  else
    return status::kUnsupported;  // CMYK and the like
  if (c.image_width > unsigned(Dib::kMaxSide) || c.image_height > unsigned(Dib::kMaxSide)) return status::kUnsupported;
  return status::kOk;
}

// A picture the control can hold: the query describes any header, the load refuses
// before it allocates.
Status HoldableStatus(const Decoder& d, int bits) {
  // Kept out of HeaderStatus so that ReadInfo can still describe a picture too large to hold.
  return Dib::SizeAllowed(int(d.cinfo.image_width), int(d.cinfo.image_height), bits) ? status::kOk
                                                                                      : status::kUnsupported;
}

// `buffer` is allocated and grown by jpeg_mem_dest; the destructor frees it with std::free after
// the library state is destroyed.
struct Encoder {
  jpeg_compress_struct cinfo{};
  ErrorMgr err;
  bool created = false;
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  ~Encoder() {
    if (created) jpeg_destroy_compress(&cinfo);
    std::free(buffer);
  }
};

bool RunEncode(Encoder& e, const Dib& in, int quality, const std::vector<uint8_t>* exifBlock,
               const std::vector<uint8_t>* block) {
  if (setjmp(e.err.jump)) return false;
  e.cinfo.err = &e.err.pub;
  jpeg_create_compress(&e.cinfo);
  e.created = true;
  jpeg_mem_dest(&e.cinfo, &e.buffer, &e.size);
  e.cinfo.image_width = JDIMENSION(in.Width());
  e.cinfo.image_height = JDIMENSION(in.Height());
  if (in.Bits() == 8) {
    e.cinfo.input_components = 1;
    e.cinfo.in_color_space = JCS_GRAYSCALE;
  } else {
    e.cinfo.input_components = 3;
    e.cinfo.in_color_space = JCS_EXT_BGR;  // the DIB's own byte order, no copy
  }
  // Called after the input colour space is set, since jpeg_set_defaults chooses the file's colour
  // space from it.
  jpeg_set_defaults(&e.cinfo);
  jpeg_set_quality(&e.cinfo, quality, TRUE);
  jpeg_start_compress(&e.cinfo, TRUE);
  // Extra segments must be written after jpeg_start_compress and before the first scanline, hence
  // their place here.
  if (!exifBlock->empty()) {
    jpeg_write_m_header(&e.cinfo, kExifMarker, unsigned(sizeof kExifMark + exifBlock->size()));
    for (char c : kExifMark) jpeg_write_m_byte(&e.cinfo, c);
    for (uint8_t c : *exifBlock) jpeg_write_m_byte(&e.cinfo, c);
  }
  if (!block->empty()) {
    // Ceiling division: a block of exactly 65518 bytes needs one segment and 65519 bytes need two.
    const int total = int((block->size() + kChunk - 1) / kChunk);
    unsigned char head[kTagLen + 2];
    std::memcpy(head, kFieldTag, kTagLen);
    for (int i = 0; i < total; ++i) {
      const size_t off = size_t(i) * kChunk, len = std::min(kChunk, block->size() - off);
      jpeg_write_m_header(&e.cinfo, kFieldMarker, unsigned(kTagLen + 2 + len));
      head[kTagLen] = uint8_t(i);
      // Sequence and count are single bytes in each segment's header.
      head[kTagLen + 1] = uint8_t(total);
      for (unsigned char c : head) jpeg_write_m_byte(&e.cinfo, c);
      for (size_t k = 0; k < len; ++k) jpeg_write_m_byte(&e.cinfo, (*block)[off + k]);
    }
  }
  JSAMPROW rows[16];
  while (e.cinfo.next_scanline < e.cinfo.image_height) {
    const int at = int(e.cinfo.next_scanline);
    const int n = std::min(16, in.Height() - at);
    // jpeg_write_scanlines takes non-const rows but only reads them.
    for (int i = 0; i < n; ++i) rows[i] = const_cast<uint8_t*>(in.Row(at + i));
    jpeg_write_scanlines(&e.cinfo, rows, JDIMENSION(n));
  }
  jpeg_finish_compress(&e.cinfo);
  return true;
}

}  // namespace

// Factor 25 gives quality 75; factor -5 gives 105, clamped to 100; factor 120 gives -20, clamped
// to 1.
int QualityFromFactor(int factor) {
  const int q = 100 - factor;
  return q < 1 ? 1 : q > 100 ? 100 : q;
}

bool LooksLikeJpeg(const uint8_t* data, size_t size) {
  // A start-of-image marker, FF D8, followed by the FF of the next marker.
  return size >= 3 && data[0] == 0xFF && data[1] == 0xD8 && data[2] == 0xFF;
}

Status ReadInfo(const uint8_t* data, size_t size, FileInfo* info, FileFields* fields) {
  Decoder d;
  InitErrors(d.err);
  // With no `fields`, no segments are saved and ReadFields below does nothing.
  if (!StartDecode(d, data, size, fields != nullptr)) return d.err.status;
  int bits = 0;
  if (Status st = HeaderStatus(d, &bits)) return st;
  info->width = int(d.cinfo.image_width);
  info->height = int(d.cinfo.image_height);
  info->bits = bits;
  info->format = kFormatJpeg;
  info->fileBytes = size;
  // The bytes a load would allocate: the DIB's stride for this width and bit depth, times the
  // height.
  info->imageBytes = uint64_t(Dib::StrideFor(info->width, bits)) * uint64_t(info->height);
  ReadFields(d.cinfo, fields);
  return status::kOk;
}

Status Decode(const uint8_t* data, size_t size, Dib* out, FileFields* fields) {
  Decoder d;
  InitErrors(d.err);
  if (!StartDecode(d, data, size, fields != nullptr)) return d.err.status;
  int bits = 0;
  if (Status st = HeaderStatus(d, &bits)) return st;
  if (Status st = HoldableStatus(d, bits)) return st;
  // Output in the DIB's own byte order, so rows need no conversion afterwards.
  d.cinfo.out_color_space = bits == 8 ? JCS_GRAYSCALE : JCS_EXT_BGR;
  Dib dib = Dib::Create(int(d.cinfo.image_width), int(d.cinfo.image_height), bits);
  // An empty DIB means the allocation failed.
  if (dib.Empty()) return status::kNoMemory;
  // The saved segments go with the decoder's image memory when decoding ends.
  FileFields found;
  // Read into a local copy, so the caller's fields stay as they were when the decode fails or is
  // cut.
  ReadFields(d.cinfo, fields ? &found : nullptr);
  std::vector<uint8_t*> rows(dib.Height());
  for (int y = 0; y < dib.Height(); ++y) rows[y] = dib.Row(y);
  if (!ReadRows(d, rows.data(), dib.Height())) return d.err.status;
  // Fields and picture are handed over only after every row has decoded.
  if (fields) *fields = std::move(found);
  *out = std::move(dib);
  return status::kOk;
}

Status Encode(const Dib& in, int factor, const FileFields& fields, std::vector<uint8_t>* out) {
  if (in.Empty()) return status::kNoImage;
  if (in.Width() > JPEG_MAX_DIMENSION || in.Height() > JPEG_MAX_DIMENSION) return status::kInvalidArgument;
  // Fields with a standard home go into the Exif segment, the others into the private block.
  FileFields rest = fields;
  // Take removes the fields with a standard home from `rest`, leaving the others for the private
  // block.
  const exif::StandardFields standard = exif::Take(&rest);
  const std::vector<uint8_t> exifBlock = standard.Any() ? exif::Encode(standard) : std::vector<uint8_t>();
  const std::vector<uint8_t> block = rest.Serialize();
  // The size is checked before any compression work starts.
  if (block.size() > FileFields::kMaxBlock) return status::kInvalidArgument;
  Encoder e;
  InitErrors(e.err);
  if (!RunEncode(e, in, QualityFromFactor(factor), &exifBlock, &block)) return e.err.status;
  // The bytes are copied out of libjpeg's buffer, which the Encoder destructor frees.
  out->assign(e.buffer, e.buffer + e.size);
  return status::kOk;
}

}  // namespace plat::imaging::jpeg

/*
 * Turns WAV and Ogg Vorbis bytes into float samples, with DecodeAudio choosing the path from the
 * first four bytes. DecodeWav walks the RIFF chunks itself, checks the format it found against the
 * limits, then converts sample by sample. Ogg input goes to a Vorbis library: outside the browser,
 * OggStream::Open reads and checks the headers and Decode then pulls the samples, both sharing the
 * Impl that owns the bytes, the read position and the library state. The browser build does the
 * same work in one function. Errors pass through Fail, while damage that still leaves usable
 * samples is noted in PcmData::damage, for Ogg by OggPageDamage.
 */
#include "platform/audio/decode.h"

#ifdef __EMSCRIPTEN__  // the browser build decodes Ogg with stb_vorbis (implemented in backend/web)
#define STB_VORBIS_HEADER_ONLY
#include <stb/stb_vorbis.h>
#undef STB_VORBIS_HEADER_ONLY
#else
#include <vorbis/vorbisfile.h>
#endif

#include <algorithm>
#include <cmath>
#include <cstring>

namespace zs {
namespace {

uint16_t U16(const uint8_t* p) { return uint16_t(p[0] | (p[1] << 8)); }
// Each byte is widened to unsigned before its shift, so a top byte of 128 or more never lands in
// the sign bit of an int.
uint32_t U32(const uint8_t* p) {
  return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}

// Lets a decoder report and return in one statement; `error` may be null, and the message is then
// dropped.
std::optional<PcmData> Fail(std::string* error, std::string msg) {
  if (error) *error = std::move(msg);
  return std::nullopt;
}

// Float files may hold values past full scale; keep them finite and bounded so one bad sample
// cannot turn a whole mix into NaN or infinity. Taken as a double, so a 64-bit sample beyond
// the float range is clamped before any narrowing (which would be undefined).
float Sanitize(double v) {
  // Tested before the clamp, because comparisons with NaN are false and clamp would hand it back
  // unchanged. Infinities become silence here too, not 8.
  if (!std::isfinite(v)) return 0.f;
  return float(std::clamp(v, -8.0, 8.0));
}

enum : uint16_t { kFormatPcm = 1, kFormatFloat = 3, kFormatExtensible = 0xFFFE };

}  // namespace

std::optional<PcmData> DecodeWav(std::span<const uint8_t> bytes, std::string* error, const DecodeLimits& limits) {
  const uint64_t size = bytes.size();
  const uint8_t* b = bytes.data();
  if (size < 12) return Fail(error, "too short for a WAV header (" + std::to_string(size) + " bytes)");
  // Bytes 4 to 7, the declared RIFF size, are not consulted; the walk below is bounded by the real
  // byte count.
  if (std::memcmp(b, "RIFF", 4) != 0 || std::memcmp(b + 8, "WAVE", 4) != 0)
    return Fail(error, "not a WAV file (no RIFF/WAVE header)");

  bool haveFmt = false;
  uint16_t format = 0, channels = 0, blockAlign = 0, bits = 0;
  uint32_t rate = 0;
  const uint8_t* data = nullptr;
  uint64_t dataSize = 0;

  uint64_t pos = 12;
  while (pos + 8 <= size) {  // every pass advances by at least 8 bytes: no endless loop
    const uint8_t* h = b + pos;
    uint64_t csize = U32(h + 4);
    uint64_t body = pos + 8;
    // Cannot wrap below zero: the loop condition guarantees that the 8 header bytes are present.
    uint64_t avail = size - body;
    if (std::memcmp(h, "fmt ", 4) == 0) {
      if (csize < 16) return Fail(error, "fmt chunk too small (" + std::to_string(csize) + " bytes)");
      if (csize > avail)
        return Fail(error, "truncated: fmt chunk declares " + std::to_string(csize) + " bytes, " +
                               std::to_string(avail) + " present");
      const uint8_t* f = b + body;
      format = U16(f);
      channels = U16(f + 2);
      rate = U32(f + 4);
      blockAlign = U16(f + 12);
      bits = U16(f + 14);
      if (format == kFormatExtensible) {
        if (csize < 40) return Fail(error, "extensible fmt chunk too small (" + std::to_string(csize) + " bytes)");
        // The replaced tag then passes through the same encoding check as a plain header, so an
        // extensible file with tag 1 is treated as ordinary PCM.
        format = U16(f + 24);  // first two bytes of the sub-format GUID carry the plain tag
      }
      haveFmt = true;
    } else if (std::memcmp(h, "data", 4) == 0) {
      // Order matters because the walk stops at the first data chunk: a fmt chunk after it would
      // never be read.
      if (!haveFmt) return Fail(error, "data chunk comes before the fmt chunk");
      if (csize > avail)
        return Fail(error, "truncated: data chunk declares " + std::to_string(csize) + " bytes, " +
                               std::to_string(avail) + " present");
      data = b + body;
      dataSize = csize;
      break;
    } else if (csize > avail) {
      break;  // a damaged chunk before any data: reported below as missing data
    }
    // A 5-byte chunk whose body starts at 20 puts the next header at 26, not 25. The sum is
    // 64-bit, so a huge declared size cannot wrap back to an earlier position.
    pos = body + csize + (csize & 1);  // chunks are padded to even sizes
  }
  if (!haveFmt) return Fail(error, "no fmt chunk (truncated or not audio)");
  if (!data) return Fail(error, "no data chunk (truncated or not audio)");

  if (channels < 1 || channels > limits.maxChannels)
    return Fail(error, "unsupported channel count " + std::to_string(channels));
  // Compared as 64-bit so that a rate above the int range stays a large positive number and is
  // refused, which also makes the later narrowing to int lossless.
  if (int64_t(rate) < limits.minFrequency || int64_t(rate) > limits.maxFrequency)
    return Fail(error, "unsupported sample rate " + std::to_string(rate));
  bool okBits = (format == kFormatPcm && (bits == 8 || bits == 16 || bits == 24 || bits == 32)) ||
                (format == kFormatFloat && (bits == 32 || bits == 64));
  if (!okBits)
    return Fail(error,
                "unsupported encoding (format " + std::to_string(format) + ", " + std::to_string(bits) + " bits)");
  const unsigned bytesPer = bits / 8u;
  // Besides catching contradictory headers, this makes blockAlign nonzero for the division below
  // and ties it to the stride of the conversion loop.
  if (blockAlign != channels * bytesPer)
    return Fail(error, "inconsistent block size " + std::to_string(blockAlign) + " for " + std::to_string(channels) +
                           " channels of " + std::to_string(bits) + " bits");

  // With 16-bit stereo, blockAlign is 4, so 10 data bytes give 2 frames and the last 2 bytes are
  // ignored.
  const uint64_t frames = dataSize / blockAlign;  // a partial last frame is dropped
  if (frames == 0) return Fail(error, "zero length (no sample frames)");
  if (int64_t(frames) > limits.maxFrames) return Fail(error, "too long (" + std::to_string(frames) + " frames)");

  PcmData out;
  out.channels = channels;
  out.frequency = int(rate);
  const size_t n = size_t(frames) * channels;
  out.samples.resize(n);
  const uint8_t* p = data;
  // Needs no bounds check per sample: n * bytesPer equals frames * blockAlign, which is at most
  // dataSize, already checked against the bytes present.
  for (size_t i = 0; i < n; ++i, p += bytesPer) {
    float v = 0;
    if (format == kFormatPcm) {
      switch (bits) {
        case 8:
          // Unsigned with its midpoint at 128: 0 becomes -1, 128 becomes 0 and 255 becomes about
          // 0.992.
          v = (float(p[0]) - 128.f) / 128.f;
          break;
        case 16:
          v = float(int16_t(U16(p))) / 32768.f;
          break;
        case 24: {
          // The three bytes are placed at the top of the word so that the shift back down copies
          // the sign bit: FF FF FF becomes 0xFFFFFF00, which is -256, and then -1.
          int32_t s = int32_t(uint32_t(p[0]) << 8 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 24) >> 8;
          v = float(s) / 8388608.f;
          break;
        }
        default:
          v = float(double(int32_t(U32(p))) / 2147483648.0);
          break;
      }
    } else if (bits == 32) {
      uint32_t u = U32(p);
      // Copies the bit pattern; a numeric conversion would change the value, and a pointer cast
      // would break the aliasing rules.
      std::memcpy(&v, &u, 4);
      v = Sanitize(v);
    } else {
      uint64_t u = uint64_t(U32(p)) | (uint64_t(U32(p + 4)) << 32);
      double d;
      std::memcpy(&d, &u, 8);
      v = Sanitize(d);
    }
    out.samples[i] = v;
  }
  return out;
}

#ifndef __EMSCRIPTEN__
namespace {
// A view that does not own its bytes, with a read position. MemRead and MemSeek keep pos at or
// below the size, which the subtraction in MemRead relies on.
struct MemReader {
  std::span<const uint8_t> bytes;
  size_t pos = 0;
};
// Follows the fread contract: whole items only, and the return value counts items. With 10 bytes
// left, a request for 5 items of 4 bytes copies 8 bytes and returns 2.
size_t MemRead(void* dst, size_t size, size_t count, void* src) {
  auto* m = static_cast<MemReader*>(src);
  if (size == 0) return 0;
  size_t want = size * count, left = m->bytes.size() - m->pos;
  size_t n = std::min(want, left) / size;
  std::memcpy(dst, m->bytes.data() + m->pos, n * size);
  m->pos += n * size;
  return n;
}
int MemSeek(void* src, ogg_int64_t off, int whence) {
  auto* m = static_cast<MemReader*>(src);
  int64_t base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? int64_t(m->pos) : int64_t(m->bytes.size());
  int64_t to = base + off;
  // Landing exactly at the end is allowed, as a seek to the end is how the length is found. A
  // refused seek leaves the position as it was.
  if (to < 0 || to > int64_t(m->bytes.size())) return -1;
  m->pos = size_t(to);
  return 0;
}
long MemTell(void* src) { return long(static_cast<MemReader*>(src)->pos); }
}  // namespace
#endif

// Walks the Ogg pages from the start: empty when they tile the file and the last one ends the
// stream; otherwise what is wrong. The decoder itself passes over a cut-off last page in silence.
std::string OggPageDamage(std::span<const uint8_t> b) {
  size_t at = 0;
  bool eos = false;
  while (at < b.size()) {
    if (b.size() - at < 27 || std::memcmp(b.data() + at, "OggS", 4) != 0)
      return "bytes after the last whole page at " + std::to_string(at) + " (cut short?)";
    const size_t segments = b[at + 26];
    if (b.size() - at < 27 + segments) return "cut short in a page header at " + std::to_string(at);
    size_t body = 0;
    // The page stores its body length as a table of byte values to be summed: two entries of 255
    // and 10 make a body of 265, and a page of 27 + 2 + 265 = 294 bytes.
    for (size_t i = 0; i < segments; ++i) body += b[at + 27 + i];
    const size_t len = 27 + segments + body;
    if (b.size() - at < len) return "cut short in the page at " + std::to_string(at);
    // Overwritten on each page, so only the last page's end flag counts in the result.
    eos = (b[at + 5] & 4) != 0;
    at += len;
  }
  return eos ? std::string() : "the stream has no end page (cut short?)";
}

#ifndef __EMSCRIPTEN__
struct OggStream::Impl {
  std::vector<uint8_t> bytes;
  MemReader mem;
  OggVorbis_File vf;
  bool open = false;
  DecodeLimits limits;
  int channels = 0, frequency = 0;
  int64_t frames = 0;
  // The body runs before the members are destroyed, so the library is cleared while the reader and
  // bytes it points to still exist. The flag keeps ov_clear away from a vf that was never opened.
  ~Impl() {
    if (open) ov_clear(&vf);
  }
};

OggStream::OggStream(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
// Defined here because destroying the unique_ptr needs the complete Impl, which the header only
// declares.
OggStream::~OggStream() = default;
int OggStream::channels() const { return impl_->channels; }
int OggStream::frequency() const { return impl_->frequency; }
int64_t OggStream::frames() const { return impl_->frames; }

std::unique_ptr<OggStream> OggStream::Open(std::vector<uint8_t> bytes, std::string* error, const DecodeLimits& limits) {
  // On the heap before opening: the library keeps pointers to the reader and its bytes.
  auto impl = std::make_unique<Impl>();
  impl->bytes = std::move(bytes);
  // Made after the move above, so the span refers to the vector in its final place.
  impl->mem = MemReader{impl->bytes, 0};
  impl->limits = limits;
  // The null entry is the close callback: Impl owns the bytes, so the library has nothing to
  // close.
  ov_callbacks cb{MemRead, MemSeek, nullptr, MemTell};
  if (ov_open_callbacks(&impl->mem, &impl->vf, nullptr, 0, cb) < 0) {
    Fail(error, "not an Ogg Vorbis stream (or its headers are damaged)");
    return nullptr;
  }
  // From here on, each early return destroys impl and so clears the library state.
  impl->open = true;
  vorbis_info* info = ov_info(&impl->vf, -1);
  if (!info) {
    Fail(error, "Ogg Vorbis stream without stream info");
    return nullptr;
  }
  // Both header numbers are checked while still in their own types, before any narrowing.
  if (info->channels < 1 || info->channels > limits.maxChannels) {
    Fail(error, "unsupported channel count " + std::to_string(info->channels));
    return nullptr;
  }
  if (info->rate < limits.minFrequency || info->rate > limits.maxFrequency) {
    Fail(error, "unsupported sample rate " + std::to_string(info->rate));
    return nullptr;
  }
  impl->channels = info->channels;
  impl->frequency = int(info->rate);
  ogg_int64_t total = ov_pcm_total(&impl->vf, -1);
  // A negative result is an error code, stored as 0 for an unknown length.
  impl->frames = total > 0 ? int64_t(total) : 0;
  return std::unique_ptr<OggStream>(new OggStream(std::move(impl)));
}

// Reads on from the library's current position without rewinding, so a second call would not start
// at the beginning.
std::optional<PcmData> OggStream::Decode(std::string* error, const std::atomic<bool>* stop) {
  Impl& m = *impl_;
  const DecodeLimits& limits = m.limits;
  PcmData out;
  out.channels = m.channels;
  out.frequency = m.frequency;
  // Only a hint to avoid regrowth. The count comes from the file, so one outside the limit
  // reserves nothing and the loop does the real counting.
  if (m.frames > 0 && m.frames <= limits.maxFrames) out.samples.reserve(size_t(m.frames) * size_t(out.channels));

  int section = 0, holes = 0;
  int64_t frames = 0;
  for (;;) {
    // Relaxed order is enough because the flag carries no other data with it.
    if (stop && stop->load(std::memory_order_relaxed)) return Fail(error, "decode given up");
    float** pcm = nullptr;
    long got = ov_read_float(&m.vf, &pcm, 4096, &section);
    if (got == 0) break;
    // OV_HOLE is itself negative, so it must be tested before the general error below. Up to 64
    // gaps are skipped; the 65th ends the decode.
    if (got == OV_HOLE) {
      if (++holes > 64) return Fail(error, "damaged Ogg stream (too many gaps)");
      continue;
    }
    if (got < 0) return Fail(error, "damaged Ogg Vorbis data (error " + std::to_string(got) + ")");
    vorbis_info* li = ov_info(&m.vf, section);
    // Chained streams can switch format at a section boundary. The copy below indexes pcm by the
    // first section's channel count, so a section with fewer channels would be read out of range.
    if (!li || li->channels != out.channels) return Fail(error, "Ogg stream changes its channel count");
    frames += got;
    if (frames > limits.maxFrames)
      return Fail(error, "too long (more than " + std::to_string(limits.maxFrames) + " frames)");
    // The library returns one array per channel; going frame by frame and then by channel
    // interleaves them.
    for (long i = 0; i < got; ++i)
      for (int c = 0; c < out.channels; ++c) out.samples.push_back(Sanitize(pcm[c][i]));
  }
  if (frames == 0) return Fail(error, "zero length (no sample frames)");
  out.damage = OggPageDamage(m.bytes);
  // Page damage takes precedence; gaps are mentioned only when the pages themselves are whole.
  if (out.damage.empty() && holes > 0) out.damage = std::to_string(holes) + " gaps in the stream";
  return out;
}

std::optional<PcmData> DecodeOgg(std::span<const uint8_t> bytes, std::string* error, const DecodeLimits& limits) {
  // Copies the input because the stream must own its bytes, while the caller's span is only
  // borrowed.
  auto stream = OggStream::Open(std::vector<uint8_t>(bytes.begin(), bytes.end()), error, limits);
  if (!stream) return std::nullopt;
  return stream->Decode(error);
}
#else
// The browser build decodes with stb_vorbis (implemented in backend/web), in one pass; the
// same limits, messages and page walk as above.
std::optional<PcmData> DecodeOgg(std::span<const uint8_t> bytes, std::string* error, const DecodeLimits& limits) {
  // The library takes the length as an int, so a larger size could not be passed on intact.
  if (bytes.size() > size_t(INT32_MAX)) return Fail(error, "too large an Ogg file");
  int err = 0;
  stb_vorbis* v = stb_vorbis_open_memory(bytes.data(), int(bytes.size()), &err, nullptr);
  if (!v) return Fail(error, "not an Ogg Vorbis stream (or its headers are damaged)");
  // Closes the decoder on each return below, including the failures.
  struct Closer {
    stb_vorbis* v;
    ~Closer() { stb_vorbis_close(v); }
  } closer{v};
  stb_vorbis_info info = stb_vorbis_get_info(v);
  if (info.channels < 1 || info.channels > limits.maxChannels)
    return Fail(error, "unsupported channel count " + std::to_string(info.channels));
  if (int64_t(info.sample_rate) < limits.minFrequency || int64_t(info.sample_rate) > limits.maxFrequency)
    return Fail(error, "unsupported sample rate " + std::to_string(info.sample_rate));
  PcmData out;
  out.channels = info.channels;
  out.frequency = int(info.sample_rate);
  std::vector<float> chunk(size_t(4096) * size_t(out.channels));
  int64_t frames = 0;
  for (;;) {
    // Takes the buffer size in floats but returns frames per channel, so the copy below multiplies
    // by the channel count again.
    int got = stb_vorbis_get_samples_float_interleaved(v, out.channels, chunk.data(), int(chunk.size()));
    if (got <= 0) break;
    frames += got;
    if (frames > limits.maxFrames)
      return Fail(error, "too long (more than " + std::to_string(limits.maxFrames) + " frames)");
    for (size_t i = 0; i < size_t(got) * size_t(out.channels); ++i) out.samples.push_back(Sanitize(chunk[i]));
  }
  if (frames == 0) return Fail(error, "zero length (no sample frames)");
  out.damage = OggPageDamage(bytes);
  return out;
}
#endif

std::optional<PcmData> DecodeAudio(std::span<const uint8_t> bytes, std::string* error, const DecodeLimits& limits) {
  if (bytes.size() >= 4 && std::memcmp(bytes.data(), "RIFF", 4) == 0) return DecodeWav(bytes, error, limits);
  if (bytes.size() >= 4 && std::memcmp(bytes.data(), "OggS", 4) == 0) return DecodeOgg(bytes, error, limits);
  // Reached for empty input because both signature tests need at least 4 bytes; it only gives a
  // clearer message than the one below.
  if (bytes.empty()) return Fail(error, "empty file");
  return Fail(error, "not a WAV or Ogg Vorbis file");
}

}  // namespace zs

#include "platform/backend/web/web_media.h"

#define STBI_ONLY_PNG
#define STBI_NO_STDIO
#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>
#include <stb/stb_vorbis.h>  // the implementation too (no STB_VORBIS_HEADER_ONLY)

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

#include "platform/audio/decode.h"

namespace zs::web {

bool DecodePng(const std::vector<uint8_t>& bytes, int maxSide, size_t maxBytes, int& w, int& h,
               std::vector<uint8_t>& rgba, std::string* error) {
  if (bytes.size() < 8 || bytes.size() > size_t(INT32_MAX) || std::memcmp(bytes.data(), "\x89PNG\r\n\x1a\n", 8) != 0) {
    if (error) *error = "not a readable PNG (no PNG signature)";
    return false;
  }
  int comp = 0;
  if (!stbi_info_from_memory(bytes.data(), int(bytes.size()), &w, &h, &comp)) {
    if (error) *error = std::string("not a readable PNG (") + stbi_failure_reason() + ")";
    return false;
  }
  // Check the header before decoding anything, so a huge image costs no memory.
  if (w <= 0 || h <= 0 || w > maxSide || h > maxSide || size_t(w) * size_t(h) * 4 > maxBytes) {
    if (error)
      *error = "image too large (" + std::to_string(w) + "x" + std::to_string(h) + "; limits " +
               std::to_string(maxSide) + " px a side, 64 MiB decoded)";
    return false;
  }
  std::unique_ptr<stbi_uc, void (*)(void*)> px(stbi_load_from_memory(bytes.data(), int(bytes.size()), &w, &h, &comp, 4),
                                               stbi_image_free);
  if (!px) {
    if (error) *error = std::string("corrupt PNG (") + stbi_failure_reason() + ")";
    return false;
  }
  rgba.assign(px.get(), px.get() + size_t(w) * size_t(h) * 4);
  return true;
}

bool WritePng(const std::string& path, int w, int h, const uint8_t* rgba, std::string* error) {
  if (!stbi_write_png(path.c_str(), w, h, 4, rgba, w * 4)) {
    if (error) *error = "cannot write " + path;
    return false;
  }
  return true;
}

}  // namespace zs::web

namespace zs {

// Same limits and messages as the native decoder; the whole file is decoded in one pass.
std::optional<PcmData> DecodeOgg(std::span<const uint8_t> bytes, std::string* error, const DecodeLimits& limits) {
  auto fail = [&](std::string msg) -> std::optional<PcmData> {
    if (error) *error = std::move(msg);
    return std::nullopt;
  };
  if (bytes.size() > size_t(INT32_MAX)) return fail("too large an Ogg file");
  int err = 0;
  stb_vorbis* v = stb_vorbis_open_memory(bytes.data(), int(bytes.size()), &err, nullptr);
  if (!v) return fail("not an Ogg Vorbis stream (or its headers are damaged)");
  std::unique_ptr<stb_vorbis, void (*)(stb_vorbis*)> closer(v, stb_vorbis_close);
  stb_vorbis_info info = stb_vorbis_get_info(v);
  if (info.channels < 1 || info.channels > limits.maxChannels)
    return fail("unsupported channel count " + std::to_string(info.channels));
  if (int64_t(info.sample_rate) < limits.minFrequency || int64_t(info.sample_rate) > limits.maxFrequency)
    return fail("unsupported sample rate " + std::to_string(info.sample_rate));
  PcmData out;
  out.channels = info.channels;
  out.frequency = int(info.sample_rate);
  std::vector<float> chunk(size_t(4096) * out.channels);
  int64_t frames = 0;
  for (;;) {
    int got = stb_vorbis_get_samples_float_interleaved(v, out.channels, chunk.data(), int(chunk.size()));
    if (got <= 0) break;
    frames += got;
    if (frames > limits.maxFrames) return fail("too long (more than " + std::to_string(limits.maxFrames) + " frames)");
    for (size_t i = 0; i < size_t(got) * out.channels; ++i) {
      float s = chunk[i];
      out.samples.push_back(std::isfinite(s) ? std::clamp(s, -1.f, 1.f) : 0.f);
    }
  }
  if (frames == 0) return fail("zero length (no sample frames)");
  return out;
}

}  // namespace zs

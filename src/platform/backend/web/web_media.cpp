/*
 * Decodes PNG bytes held in memory to RGBA pixels and writes RGBA pixels to a PNG file, with stb
 * compiled into this unit. Decoding goes from signature to header limits to pixels, and `rgba` is
 * replaced only at the end.
 */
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

namespace zs::web {

bool DecodePng(const std::vector<uint8_t>& bytes, int maxSide, size_t maxBytes, int& w, int& h,
               std::vector<uint8_t>& rgba, std::string* error) {
  // The length test comes first so that memcmp has 8 bytes to read; the upper bound is there
  // because stb takes the length as an int.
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
  // The 4 asks stb for four channels whatever the file holds, which the `w * h * 4` copy below
  // relies on.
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
  // The last argument is the row stride: rows must be packed, so 10 pixels take 40 bytes.
  if (!stbi_write_png(path.c_str(), w, h, 4, rgba, w * 4)) {
    if (error) *error = "cannot write " + path;
    return false;
  }
  return true;
}

}  // namespace zs::web

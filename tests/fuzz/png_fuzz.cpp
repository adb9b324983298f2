// libFuzzer harness for the PNG image decoder (build with -DZS_FUZZ=ON and clang).
// Whatever the bytes, decoding must end within the size limits, and a failure must say why.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/render/texture.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string err;
  std::vector<uint8_t> bytes(data, data + size);
  zs::TexturePtr tex = zs::Textures::Decode("fuzz", bytes, &err);
  if (!tex) {
    if (err.empty()) std::abort();
    return 0;
  }
  if (tex->width() < 1 || tex->height() < 1) std::abort();
  if (tex->pixels().size() != size_t(tex->width()) * size_t(tex->height()) * 4) std::abort();
  return 0;
}

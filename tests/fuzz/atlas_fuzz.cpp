// libFuzzer harness: atlas text must parse or refuse, never crash or hang; parsed regions must
// give finite texture coordinates.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/skeleton/atlas.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  std::string err;
  auto atlas = zs::Atlas::Parse(text, "fuzz.atlas", &err);
  if (!atlas) return 0;
  for (size_t p = 0; p < atlas->pages.size(); ++p)
    if (atlas->pages[p].width == 0) atlas->SetPageSize(int(p), 16, 16);
  for (auto& r : atlas->regions) {
    if (!std::isfinite(r.u0) || !std::isfinite(r.v1)) std::abort();
    float u, v;
    zs::Atlas::PagePoint(r, atlas->pages[size_t(r.page)], 1, 1, &u, &v);
    if (!atlas->FindRegion(r.name)) std::abort();
  }
  return 0;
}

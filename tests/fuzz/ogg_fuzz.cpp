// libFuzzer harness for the Ogg Vorbis decoder (build with -DZS_FUZZ=ON and clang).
// Whatever the bytes, decoding must end, and a success must hold a consistent, finite buffer.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/audio/decode.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string err;
  zs::DecodeLimits limits;
  limits.maxFrames = 1 << 20;  // keeps each run small; the checks are the same
  auto pcm = zs::DecodeOgg({data, size}, &err, limits);
  if (!pcm) {
    if (err.empty()) std::abort();  // every failure says why
    return 0;
  }
  if (pcm->channels < 1 || pcm->channels > limits.maxChannels) std::abort();
  if (pcm->frames() < 1 || pcm->frames() > limits.maxFrames) std::abort();
  if (pcm->samples.size() != size_t(pcm->frames()) * size_t(pcm->channels)) std::abort();
  for (float v : pcm->samples)
    if (!std::isfinite(v)) std::abort();
  return 0;
}

// libFuzzer harness for the input script reader (build with -DZS_FUZZ=ON and clang).
// Whatever the text, parsing must end; a refusal names the file and line; accepted actions are
// in start order with finite, bounded times and addresses the player understands.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/input/script.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  std::string err;
  auto script = zs::ParseScript(text, "fuzz.jsonl", &err);
  if (!script) {
    if (err.rfind("fuzz.jsonl:", 0) != 0) std::abort();
    return 0;
  }
  double last = -1;
  for (auto& a : script->actions) {
    if (!std::isfinite(a.t) || a.t < 0 || a.t > 1e6 || a.t < last) std::abort();
    if (!std::isfinite(a.dur) || a.dur < 0 || a.dur > 1e6) std::abort();
    if (a.pointer < 0 || a.pointer > 1000) std::abort();
    last = a.t;
  }
  return 0;
}

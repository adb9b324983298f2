// libFuzzer harness: an object tree in the content format must build or be refused, never
// crash; every field codec reads whatever numbers and paths it is given, and the animators it
// builds play every state from any start without reading outside their keys.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/content/loader.h"
#include "platform/log/log.h"
#include "platform/ui/animator.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool quiet = (zs::Log::SetStderrEnabled(false), true);
  (void)quiet;
  std::string text(reinterpret_cast<const char*>(data), size);
  auto tree = zs::ParseJson(text);
  if (!tree || !tree->isObject()) return 0;
  {
    zs::WorldConfig cfg;
    cfg.headless = true;
    cfg.assetsDir = "/nonexistent";  // paths are read as given; nothing on disk answers them
    zs::World w(cfg);
    // Left inactive: no Awake, so only the content codecs and the builder run.
    zs::BuildResult r = zs::BuildTree(w, *tree, "fuzz.json", nullptr, /*activate=*/false);
    for (zs::GameObject* root : r.roots)
      for (zs::Animator* a : root->GetComponentsInChildren<zs::Animator>(true))
        for (size_t i = 0; i < a->states.size(); ++i) {
          for (float start : {0.f, 0.5f, 1.f}) {
            if (!a->IsAlive()) break;  // an event may destroy its object
            a->Play(a->states[i].name, a->states[i].layer, start);
            a->Advance(0.37f);
            a->Advance(1e6f);
          }
        }
  }
  zs::Log::Clear();
  return 0;
}

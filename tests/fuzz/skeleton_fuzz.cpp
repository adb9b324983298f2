// libFuzzer harness: skeleton JSON (with a small fixed atlas) must load or refuse, never crash
// or hang; loaded data must pose and play.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/log/log.h"
#include "platform/skeleton/animation_state.h"
#include "platform/skeleton/skeleton_draw.h"

// Reads the input bytes as skeleton JSON twice, first with a shared atlas and then with a null
// one; a refusal just moves on to the next pass, while loaded data goes through its skins,
// animations and attachment vertices.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool quiet = (zs::Log::SetStderrEnabled(false), true);
  (void)quiet;
  // Parsed once and reused by later runs; it holds one upright region and one rotated by 90, so
  // both layouts can be referenced.
  static zs::AtlasPtr atlas = [] {
    std::string err;
    return zs::Atlas::Parse("p.png\nsize: 64,64\nfruit\nbounds: 0,0,8,8\nrot\nbounds: 8,0,8,4\nrotate: 90\n", "f.atlas",
                            &err);
  }();
  std::string text(reinterpret_cast<const char*>(data), size);
  std::string err;
  for (zs::AtlasPtr a : {atlas, zs::AtlasPtr()}) {
    auto sd = zs::SkeletonJson::Read(text, a, "fuzz.json", &err);
    if (!sd) continue;
    zs::SkeletonDataPtr d = sd;
    zs::Skeleton sk(d);
    zs::AnimationState st(d);
    for (auto& s : d->skins) sk.SetSkin(s.get());
    sk.SetSlotsToSetupPose();
    std::vector<float> verts;
    for (auto& anim : d->animations) {
      st.SetAnimation(0, anim.get(), true);
      st.AddAnimation(0, anim.get(), false, 0);
      // Four updates of 0.37 advance each animation by 1.48 in total, applying the pose before
      // world transforms are computed from it.
      for (int i = 0; i < 4; ++i) {
        st.Update(0.37f);
        st.Apply(sk);
        sk.UpdateWorldTransform();
      }
      for (auto& slot : sk.slots())
        if (slot.attachment) zs::ComputeWorldVertices(sk, slot, *slot.attachment, verts);
    }
    zs::Log::Clear();
  }
  return 0;
}

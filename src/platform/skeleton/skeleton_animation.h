// Skeleton components: SkeletonAnimation draws in the world, SkeletonGraphic inside a UI canvas.
// Both play one skeleton through SkeletonPlayer, which owns the Skeleton and its
// AnimationState and runs the frame pipeline in the component's Update:
//   1. state.Update(dt x timeScale)  2. state.Apply  3. updateLocal hook
//   4. world transforms              5. updateWorld hook (then world transforms again)
// Drawing happens in the render phase. Headless runs animate the same way without drawing.
//
// A missing or malformed skeleton asset was logged once by the loader; the component then has
// no skeleton (skeleton() is null) and callers skip it silently.
#pragma once

#include <string>
#include <vector>

#include "platform/core/callback.h"
#include "platform/core/enum.h"
#include "platform/render/sprite.h"
#include "platform/skeleton/animation_state.h"
#include "platform/skeleton/skeleton_draw.h"
#include "platform/ui/graphic.h"

namespace zs {

namespace skeleton_enums {
#define ZS_SPRITE_MASK_INTERACTION(X) X(None) X(VisibleInsideMask) X(VisibleOutsideMask)
/// How a renderer shows against sprite masks (stencil value 1): not at all, only inside, only outside.
ZS_ENUM_NESTED(SpriteMaskInteraction, ZS_SPRITE_MASK_INTERACTION)
}  // namespace skeleton_enums
using SpriteMaskInteraction = skeleton_enums::SpriteMaskInteraction;

/// Subscriptions that can be joined and left while the hook runs. The same callback may join
/// several times; each Add is one more call per frame and each Remove leaves once.
template <class... Args>
class Hook {
 public:
  int Add(Callback<Args...> cb) {
    subs_.push_back({next_, std::move(cb)});
    return next_++;
  }
  void Remove(int id) {
    for (auto it = subs_.begin(); it != subs_.end(); ++it)
      if (it->id == id) {
        subs_.erase(it);
        return;
      }
  }
  /// Removes the most recent subscription made by `owner`; false when it has none.
  bool RemoveLast(const Object* owner) {
    for (auto it = subs_.rbegin(); it != subs_.rend(); ++it)
      if (it->cb.Owner() == owner) {
        subs_.erase(std::next(it).base());
        return true;
      }
    return false;
  }
  size_t size() const { return subs_.size(); }
  void Clear() { subs_.clear(); }
  void Invoke(Args... args) {
    auto snapshot = subs_;  // joins and leaves take effect next frame
    for (auto& s : snapshot) s.cb(args...);
    // Drop subscriptions whose owner died.
    std::erase_if(subs_, [](const Sub& s) { return !s.cb.IsLive(); });
  }

 private:
  struct Sub {
    int id;
    Callback<Args...> cb;
  };
  std::vector<Sub> subs_;
  int next_ = 1;
};

class SkeletonPlayer {
 public:
  virtual ~SkeletonPlayer() = default;

  // ---- serialised settings ----
  /// Skeleton asset path under the assets folder, without extension ("skeletons/loading_boat").
  std::string skeletonDataAsset;
  /// Skin set at initialisation (empty: none).
  std::string initialSkinName;
  /// Animation set on track 0 at initialisation (empty: none), looping when `loop`.
  std::string animationName;
  bool loop = false;
  /// Component time scale: multiplies every track's time; 0 freezes (no time, no events).
  float timeScale = 1;

  /// Builds the skeleton and the state from the asset unless already built (or `overwrite`).
  /// False when the asset is missing or malformed.
  bool Initialize(bool overwrite = false);
  bool valid() const { return skeleton_ != nullptr; }
  Skeleton* skeleton() const { return skeleton_.get(); }
  AnimationState* state() const { return state_.get(); }
  SkeletonDataPtr skeletonData() const { return data_; }
  /// Uses already loaded data (tests, tools); replaces any previous skeleton.
  void InitializeWith(SkeletonDataPtr data);

  /// After Apply, before world transforms: edit local bone values.
  Hook<SkeletonPlayer&> updateLocal;
  /// After world transforms: bone-follow sets local values; world transforms are then recomputed.
  Hook<SkeletonPlayer&> updateWorld;
  /// After the skeleton and its state were built anew (Initialize, InitializeWith): listeners
  /// of the old state join the new one here. Join with Bind(listener, ...), so a listener that
  /// dies is dropped; leave with Remove in its OnDestroy.
  Hook<SkeletonPlayer&> stateRebuilt;

  /// Runs the frame pipeline for `dt` seconds of game time.
  void Advance(float dt);

  /// Name used in traces and errors.
  virtual Object* self() = 0;

 protected:
  /// Initialises on first use when the asset was set after Awake (components made in code).
  void EnsureInitialized();
  SkeletonDataPtr data_;
  // Shared so that a listener rebuilding the skeleton mid-frame cannot free what is running.
  std::shared_ptr<Skeleton> skeleton_;
  std::shared_ptr<AnimationState> state_;
  std::string builtFrom_;
  std::string triedAsset_;  // last asset a load was attempted for (a missing one logs once)
};

/// Skeleton drawn in the world through the object's transform (skeleton units = world units).
class SkeletonAnimation : public Renderer, public SkeletonPlayer {
 public:
  bool WantsUpdate() const override { return true; }
  void Awake() override;
  void Update() override;
  void Submit(DrawList& list) override;
  Object* self() override { return this; }

  SpriteMaskInteraction maskInteraction = SpriteMaskInteraction::None;

  static void Fields(FieldList<SkeletonAnimation>& f);

 private:
  MaterialPtr maskMaterial_;  // stencil-testing copy of the material for the current interaction
  SpriteMaskInteraction maskMaterialFor_ = SpriteMaskInteraction::None;
  // The material the copy was made from, held weakly: compared by owner, so a material made
  // later where a freed one lived is a new base, not the old one.
  std::weak_ptr<Material> maskMaterialBase_;
};

/// Skeleton drawn by a UI canvas in the RectTransform's space (skeleton units = canvas units).
class SkeletonGraphic : public Graphic, public SkeletonPlayer {
 public:
  bool WantsUpdate() const override { return true; }
  void Awake() override;
  void Update() override;
  void Populate(DrawList& list, const UIDrawContext& ctx) override;
  Object* self() override { return this; }

  static void Fields(FieldList<SkeletonGraphic>& f);
};

}  // namespace zs

ZS_ENUM_TRAITS(zs::skeleton_enums::SpriteMaskInteraction, ZS_SPRITE_MASK_INTERACTION)

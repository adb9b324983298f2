/*
 * Plays a skeleton frame by frame and hands the resulting pose to a draw list. Loaded data gives
 * rise to a Skeleton and an AnimationState, which are built together and dropped together. Each
 * component's Update passes the frame time to Advance, which poses the skeleton; Submit and
 * Populate later read that pose without changing it. The two components share this path and differ
 * in draw key, material and tint.
 */
#include "platform/skeleton/skeleton_animation.h"

#include "platform/content/fields.h"
#include "platform/core/world.h"

namespace zs {

// ---- SkeletonPlayer ----

bool SkeletonPlayer::Initialize(bool overwrite) {
  // The path must match the one built from, so changing skeletonDataAsset and calling again
  // rebuilds even without overwrite.
  if (skeleton_ && !overwrite && builtFrom_ == skeletonDataAsset) return true;
  // With no skeleton, a path already tried is loaded again only when overwrite is set.
  if (!skeleton_ && !overwrite && triedAsset_ == skeletonDataAsset && !triedAsset_.empty())
    return false;  // logged once
  triedAsset_ = skeletonDataAsset;
  auto data = LoadSkeletonData(skeletonDataAsset);  // logs once when missing or malformed
  // A failed load also drops the previous skeleton, so the old asset does not go on playing under
  // the new path.
  if (!data) {
    skeleton_.reset();
    state_.reset();
    data_.reset();
    builtFrom_.clear();
    return false;
  }
  InitializeWith(data);
  builtFrom_ = skeletonDataAsset;
  return true;
}

// The hook runs last so that listeners find computed world transforms and a state that already has
// its first animation. Apply is not called here; the animation reaches the pose at the next
// Advance.
void SkeletonPlayer::InitializeWith(SkeletonDataPtr data) {
  data_ = std::move(data);
  skeleton_ = std::make_shared<Skeleton>(data_);
  state_ = std::make_shared<AnimationState>(data_);
  state_->traceOwner = self();
  // Recorded here too, so a later Initialize with an unchanged path returns at once and keeps data
  // that was passed in directly.
  builtFrom_ = skeletonDataAsset;
  if (!initialSkinName.empty() && skeleton_->SetSkin(initialSkinName)) skeleton_->SetSlotsToSetupPose();
  if (!animationName.empty()) state_->SetAnimation(0, animationName, loop);
  skeleton_->UpdateWorldTransform();
  stateRebuilt.Invoke(*this);
}

void SkeletonPlayer::EnsureInitialized() {
  // Advance comes here every frame; the triedAsset_ test keeps a failed path from being tried each
  // time.
  if (!skeleton_ && !skeletonDataAsset.empty() && triedAsset_ != skeletonDataAsset) Initialize();
}

void SkeletonPlayer::Advance(float dt) {
  EnsureInitialized();
  if (!skeleton_) return;
  // If a hook rebuilds the skeleton, the rest of this frame finishes on these two objects, while
  // skeleton() and state() already answer the new ones.
  auto skeleton = skeleton_;
  auto state = state_;
  const bool frozen = timeScale == 0;
  // A dt of 0.016 with timeScale 0.5 moves the state by 0.008. At 0 the state is still applied and
  // the hooks still run.
  state->Update(dt * timeScale);
  state->Apply(*skeleton, !frozen);
  updateLocal.Invoke(*this);
  skeleton->UpdateWorldTransform();
  if (updateWorld.size()) {
    updateWorld.Invoke(*this);
    skeleton->UpdateWorldTransform();
  }
}

// ---- SkeletonAnimation ----

void SkeletonAnimation::Awake() {
  // An empty path is not an error here: code may set it later, and the next Advance then
  // initialises.
  if (!skeletonDataAsset.empty()) Initialize();
}

void SkeletonAnimation::Update() { Advance(Time::deltaTime()); }

void SkeletonAnimation::Submit(DrawList& list) {
  if (!visible || !skeleton_ || !gameObject()) return;
  SkeletonDrawParams p;
  p.key = Key();
  p.toWorld = transform()->WorldMatrix();
  p.material = material_;
  if (maskInteraction != SpriteMaskInteraction::None) {
    // A stencil-testing copy of the material, rebuilt when the interaction or the base changes.
    const bool sameBase = !maskMaterialBase_.owner_before(material_) && !material_.owner_before(maskMaterialBase_);
    if (!maskMaterial_ || maskMaterialFor_ != maskInteraction || !sameBase) {
      maskMaterial_ = material_ ? material_->Clone() : Material::Default()->Clone();
      maskMaterial_->SetFloat("_Stencil", 1);
      // The reference 1 is compared with the stored stencil value: over a mask (1) LessEqual
      // passes and Greater fails, elsewhere (0) the reverse.
      maskMaterial_->SetFloat(
          "_StencilComp", float(maskInteraction == SpriteMaskInteraction::VisibleInsideMask ? StencilComp::LessEqual
                                                                                            : StencilComp::Greater));
      maskMaterialFor_ = maskInteraction;
      maskMaterialBase_ = material_;
    }
    p.material = maskMaterial_;
  }
  SubmitSkeleton(*skeleton_, p, list);
}

void SkeletonAnimation::Fields(FieldList<SkeletonAnimation>& f) {
  // A path that would leave the assets folder is refused at load and never opened.
  f.add("skeletonDataAsset", &SkeletonAnimation::skeletonDataAsset, field_rules::AssetPath)
      .add("initialSkinName", &SkeletonAnimation::initialSkinName)
      .add("animationName", &SkeletonAnimation::animationName)
      .add("loop", &SkeletonAnimation::loop)
      .add("timeScale", &SkeletonAnimation::timeScale)
      .add("maskInteraction", &SkeletonAnimation::maskInteraction);
  RendererFields(f);
}

// ---- SkeletonGraphic ----

void SkeletonGraphic::Awake() {
  // Replaces any value set before Awake.
  raycastTarget = false;
  if (!skeletonDataAsset.empty()) Initialize();
}

void SkeletonGraphic::Update() { Advance(Time::deltaTime()); }

void SkeletonGraphic::Populate(DrawList& list, const UIDrawContext& ctx) {
  if (!skeleton_ || !gameObject()) return;
  SkeletonDrawParams p;
  p.key = ctx.key;
  p.toWorld = transform()->WorldMatrix();
  p.material = material;
  p.tint = DrawColor(ctx);
  SubmitSkeleton(*skeleton_, p, list);
}

void SkeletonGraphic::Fields(FieldList<SkeletonGraphic>& f) {
  f.add("skeletonDataAsset", &SkeletonGraphic::skeletonDataAsset, field_rules::AssetPath)
      .add("initialSkinName", &SkeletonGraphic::initialSkinName)
      .add("animationName", &SkeletonGraphic::animationName)
      .add("loop", &SkeletonGraphic::loop)
      .add("timeScale", &SkeletonGraphic::timeScale);
  BaseFields(f);
}

}  // namespace zs

ZS_COMPONENT_NAMED(zs::SkeletonAnimation, SkeletonAnimation)
ZS_COMPONENT_NAMED(zs::SkeletonGraphic, SkeletonGraphic)

// SpineControll: the one vocabulary every animated object of the game speaks to its skeleton.
// Everything acts on track 0 of the skeleton on the same object (world or UI skeleton) and is
// skipped silently while that skeleton is missing.
//
// Completion: one replaceable listener (`p_Action`), called with the name of the animation
// current on track 0 each time any entry of any track finishes a cycle (every loop of a looping
// one); "" while track 0 plays nothing.
#pragma once

#include <string>
#include <vector>

#include "platform/core/callback.h"
#include "platform/core/component.h"
#include "platform/render/material.h"
#include "platform/skeleton/skeleton_animation.h"

class SpineControll : public zs::Component {
 public:
  /// The world skeleton on this object, looked up at creation (null when there is none).
  zs::Ref<zs::SkeletonAnimation> p_Skele;
  /// The UI skeleton on this object when it has no world skeleton.
  zs::Ref<zs::SkeletonGraphic> p_SkeleGraphic;
  /// The renderer drawing the skeleton (the world skeleton itself).
  zs::Ref<zs::Renderer> m_SpineMeshRD;
  /// Entry last started or queued through this component; null before the first.
  zs::TrackEntryPtr m_TrackEntry;
  /// Distinct materials of the renderer, refilled by ChangeRenderMatsProperty.
  std::vector<zs::MaterialPtr> m_MatToReplaceList;

  /// The completion listener; assigning replaces the previous one, nullptr clears it.
  const zs::Callback<std::string>& p_Action() const { return m_Action; }
  void p_Action(zs::Callback<std::string> action) { m_Action = std::move(action); }

  /// Plays `_Name` on track 0 at once, interrupting whatever plays there.
  void ChangeAnim(const std::string& _Name, bool _Loop);
  /// As ChangeAnim unless `_Name` is already the current animation of track 0.
  void ChangeAnimOther(const std::string& _Name, bool _Loop);
  /// Queues `_Name` so it starts once m_TrackEntry has run one full cycle. Without a previous
  /// entry it is queued with no delay (at once on an empty track).
  void AddAnim(const std::string& _Name, bool _Loop);
  /// Skeleton time scale: 1 normal, 0 frozen.
  void SetSpeed(float _Value);
  /// Animation time of m_TrackEntry in seconds; 0 when there is none.
  float GetTime() const;
  /// True when the current animation of track 0 is named `_Name`.
  bool CompareAnimationName(const std::string& _Name) const;
  /// Sets the skin by name and puts the slots (not the bones) to their setup pose.
  void ChangeSkin(const std::string& _NameSkin);
  /// Sets the skin at `skinIndex` of the data's skins and resets bones and slots.
  void ChangeSkin(int skinIndex);
  /// Bones and slots to their setup pose.
  void ResetPose();
  /// Colour (0..1 channels) of every slot.
  void ChangeColor(zs::Color _Color);
  /// Tint of the skeleton as a whole.
  void ChangeColorSpine(zs::Color _Color);
  /// How the skeleton shows against sprite masks; `manual` also sets the materials' stencil
  /// comparison. Values outside the enumeration change nothing.
  void ChangeMaskInteraction(zs::SpriteMaskInteraction maskInteraction, bool manual);
  /// Sets "_StencilComp" on every distinct shared material of the renderer. A material whose
  /// "_Stencil" no mask has set (0) gets 1: inside any sprite mask the buffer holds at least 1,
  /// outside 0. A renderer without a material of its own (none, or the global default) is
  /// given its own copy first.
  void ChangeRenderMatsProperty(zs::StencilComp stencilCompare);

  bool WantsUpdate() const override { return false; }
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  /// The skeleton player (world or UI) on this object, or null.
  zs::SkeletonPlayer* Player() const;

 private:
  zs::AnimationState* State();
  /// Initialises the skeleton if it is not built yet; false when there is none.
  bool EnsureSkeleton();
  /// Joins the completion event of the current animation state (again if it was rebuilt).
  void Listen();
  void OnComplete(zs::TrackEntry& entry);

  zs::Callback<std::string> m_Action;
  uint64_t m_ListenedSerial = 0;  // serial of the state the listener joined; 0: none
  int m_ListenerId = 0;
  int m_RebuiltId = 0;  // our subscription to the player's stateRebuilt; 0: none
  bool m_Started = false;
  std::string m_TriedAsset;
};

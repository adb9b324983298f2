// MyBoneCtroll: named bones of the skeleton on this object follow scene objects. Every frame,
// after the animation has posed the skeleton, each active binding moves, turns and scales its
// bone to match its target, overriding the animation for that frame.
#pragma once

#include <string>
#include <vector>

#include "platform/content/fields.h"
#include "platform/core/component.h"
#include "platform/skeleton/skeleton_animation.h"

/// One bone binding, set in the scene.
class DataControllBone {
 public:
  /// Whether the bone follows its target this frame.
  bool p_IsUpdate = true;
  std::string p_NameBone;
  /// The matched bone (null until Init finds it). Refreshed every frame from the live skeleton.
  zs::Bone* p_Bone = nullptr;
  zs::Ref<zs::Transform> p_Target;
  /// Index of the matched bone in the skeleton, -1 when unmatched (keeps p_Bone valid if the
  /// skeleton is rebuilt).
  int m_BoneIndex = -1;
};

/// Content form: {"p_IsUpdate": true, "p_NameBone": "Plate", "p_Target": "Path/To/Target"}.
template <>
struct zs::FieldCodec<DataControllBone> {
  static bool Read(const Value& v, DataControllBone& out, ReadContext& ctx);
  static Value Write(const DataControllBone& b, const WriteContext& w);
};

class MyBoneCtroll : public zs::Component {
 public:
  std::vector<DataControllBone> p_ListDataBone;
  /// The world skeleton on this object, looked up at creation.
  zs::Ref<zs::SkeletonAnimation> m_skeletonAnimation;
  /// The UI skeleton on this object when it has no world skeleton.
  zs::Ref<zs::SkeletonGraphic> m_skeletonGraphic;
  /// How many bindings Init matched to a bone.
  int m_CountBone = 0;

  /// Matches bindings to bones by name (skeleton order, first free binding wins), then
  /// starts the following.
  void Init();
  /// Adds one subscription of the bone drive to the skeleton's world-update hook.
  void UpdateBone();
  void CallUpdateBone() { UpdateBone(); }
  /// Removes one subscription; with none left the bones stay where the animation puts them.
  void StopUpdateBone();
  /// Sets p_IsUpdate of the first binding named `_NameBone`; an unknown name changes nothing.
  void SetUpdateBone(const std::string& _NameBone, bool _Value);

  void Awake() override;
  void Start() override { Init(); }
  static void Fields(zs::FieldList<MyBoneCtroll>& f);

 private:
  zs::SkeletonPlayer* Player() const;
  void DriveBones(zs::SkeletonPlayer& player);
};

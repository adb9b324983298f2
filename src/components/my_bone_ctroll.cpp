/*
 * Makes skeleton bones follow scene transforms. Init matches each binding to a bone by name and
 * stores its index; UpdateBone then subscribes DriveBones to the player's updateWorld, where
 * position, rotation and scale are copied from target to bone. The skeleton comes from either of
 * two component kinds, which Player hides from the rest.
 */
#include "components/my_bone_ctroll.h"

#include "platform/core/game_object.h"
#include "platform/log/log.h"

using namespace zs;

bool FieldCodec<DataControllBone>::Read(const Value& v, DataControllBone& out, ReadContext& ctx) {
  if (!v.isObject()) return false;
  // A missing key leaves the member as it was, and a bad value does not stop the other keys from
  // being read; it only makes the result false.
  bool ok = true;
  if (const Value* x = v.find("p_IsUpdate")) ok &= FieldCodec<bool>::Read(*x, out.p_IsUpdate, ctx);
  if (const Value* x = v.find("p_NameBone")) ok &= FieldCodec<std::string>::Read(*x, out.p_NameBone, ctx);
  if (const Value* x = v.find("p_Target")) ok &= FieldCodec<Ref<Transform>>::Read(*x, out.p_Target, ctx);
  return ok;
}

// The bone pointer and index are left out, as Init works them out from the name.
Value FieldCodec<DataControllBone>::Write(const DataControllBone& b, const WriteContext& w) {
  Value o = Value::Object();
  o.set("p_IsUpdate", Value(b.p_IsUpdate));
  o.set("p_NameBone", Value(b.p_NameBone));
  o.set("p_Target", FieldCodec<Ref<Transform>>::Write(b.p_Target, w));
  return o;
}

void MyBoneCtroll::Fields(FieldList<MyBoneCtroll>& f) { f.add("p_ListDataBone", &MyBoneCtroll::p_ListDataBone); }

void MyBoneCtroll::Awake() {
  m_skeletonAnimation = GetComponent<SkeletonAnimation>();
  // The interface skeleton is looked for only when there is no SkeletonAnimation.
  if (!m_skeletonAnimation) m_skeletonGraphic = GetComponent<SkeletonGraphic>();
}

SkeletonPlayer* MyBoneCtroll::Player() const {
  if (auto* s = m_skeletonAnimation.get()) return s;
  if (auto* g = m_skeletonGraphic.get()) return g;
  return nullptr;
}

void MyBoneCtroll::Init() {
  SkeletonPlayer* p = Player();
  if (p && p->skeleton()) {
    m_CountBone = 0;
    const int wanted = int(p_ListDataBone.size());
    for (Bone& bone : p->skeleton()->bones()) {
      // Ends the scan once every binding is matched: with 2 bindings, bones after the second match
      // are not visited.
      if (m_CountBone >= wanted) break;
      for (DataControllBone& b : p_ListDataBone) {
        if (b.p_NameBone != bone.name()) continue;
        b.p_Bone = &bone;
        b.m_BoneIndex = bone.index();
        ++m_CountBone;
        break;  // one binding per bone: a second binding of the same name stays unmatched
      }
    }
  }
  // Runs even when no skeleton was found and nothing was bound.
  CallUpdateBone();
}

void MyBoneCtroll::UpdateBone() {
  SkeletonPlayer* p = Player();
  if (!p) return;
  // Each call adds one more subscription and StopUpdateBone takes away one, so the calls must be
  // paired.
  p->updateWorld.Add(Bind<SkeletonPlayer&>(this, [this](SkeletonPlayer& sp) { DriveBones(sp); }));
}

void MyBoneCtroll::StopUpdateBone() {
  if (SkeletonPlayer* p = Player()) p->updateWorld.RemoveLast(this);
}

// Switches only the first binding of that name; an unknown name changes nothing.
void MyBoneCtroll::SetUpdateBone(const std::string& _NameBone, bool _Value) {
  for (DataControllBone& b : p_ListDataBone)
    if (b.p_NameBone == _NameBone) {
      b.p_IsUpdate = _Value;
      return;
    }
}

void MyBoneCtroll::DriveBones(SkeletonPlayer& player) {
  Skeleton* skel = player.skeleton();
  if (!skel) return;
  for (DataControllBone& b : p_ListDataBone) {
    if (!b.p_IsUpdate) continue;
    Transform* target = b.p_Target.get();
    if (!target) {
      Log::Error("Target NULL");
      // A binding without a target is passed over so that the remaining ones still move.
      continue;
    }
    // Re-read the bone from the live skeleton: a rebuilt skeleton frees the old bones.
    b.p_Bone = (b.m_BoneIndex >= 0 && b.m_BoneIndex < int(skel->bones().size())) ? &skel->bones()[size_t(b.m_BoneIndex)]
                                                                                 : nullptr;
    if (!b.p_Bone) {
      Log::Error("Bone NULL");
      continue;
    }
    // The position is converted from world space into this object's space. The rotation is the
    // target's world z angle and the scale its local scale, both copied unconverted.
    Vec3 local = transform()->InverseTransformPoint(target->position());
    b.p_Bone->x = local.x;
    b.p_Bone->y = local.y;
    b.p_Bone->rotation = target->eulerAngles().z;
    Vec3 s = target->localScale();
    b.p_Bone->scaleX = s.x;
    b.p_Bone->scaleY = s.y;
  }
}

ZS_COMPONENT(MyBoneCtroll)

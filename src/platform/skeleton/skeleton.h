// Skeleton: one posed instance of SkeletonData. Local bone values (set by animations and by
// user code), world transforms computed in one forward pass, slots with colours and current
// attachments, the active skin and the draw order.
//
// Skeleton space is y-up, angles counter-clockwise in degrees, lengths in skeleton units.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/skeleton/skeleton_data.h"

namespace zs {

/// Next number of the process-wide serial given to skeletons and animation states when they
/// are built: never 0, never repeated, so a state rebuilt at a freed one's address is told apart.
uint64_t NextSkeletonSerial();

class Bone {
 public:
  const BoneData& data() const { return *data_; }
  const std::string& name() const { return data_->name; }
  int index() const { return data_->index; }
  Bone* parent() const { return parent_; }

  // Local pose (parent space), read and written freely between apply and world update.
  float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1, shearX = 0, shearY = 0;
  Inherit inherit = Inherit::Normal;

  // World transform (skeleton space): matrix (a b; c d), a,c = x axis; plus position.
  float a = 1, b = 0, c = 0, d = 1, worldX = 0, worldY = 0;

  void SetToSetupPose();
  /// World rotation of the x axis, degrees.
  float WorldRotationX() const;
  float WorldScaleX() const;
  float WorldScaleY() const;
  Vec2 LocalToWorld(Vec2 p) const { return {a * p.x + b * p.y + worldX, c * p.x + d * p.y + worldY}; }
  Vec2 WorldToLocal(Vec2 p) const;

 private:
  friend class Skeleton;
  const BoneData* data_ = nullptr;
  Bone* parent_ = nullptr;
};

class Slot {
 public:
  const SlotData& data() const { return *data_; }
  const std::string& name() const { return data_->name; }
  Bone& bone() const { return *bone_; }
  Color color = Color::White();
  Color dark = Color::Black();
  /// Current attachment (null: nothing drawn) and the key it was looked up under.
  const Attachment* attachment = nullptr;
  int attachmentKey = -1;

 private:
  friend class Skeleton;
  const SlotData* data_ = nullptr;
  Bone* bone_ = nullptr;
};

class Skeleton {
 public:
  explicit Skeleton(SkeletonDataPtr data);
  Skeleton(const Skeleton&) = delete;
  Skeleton& operator=(const Skeleton&) = delete;

  const SkeletonData& data() const { return *data_; }
  const SkeletonDataPtr& dataPtr() const { return data_; }
  /// Unique for the process (see NextSkeletonSerial); compare it, not the address.
  uint64_t serial() const { return serial_; }

  std::vector<Bone>& bones() { return bones_; }
  const std::vector<Bone>& bones() const { return bones_; }
  std::vector<Slot>& slots() { return slots_; }
  const std::vector<Slot>& slots() const { return slots_; }
  /// Slot indices, first drawn first.
  std::vector<int>& drawOrder() { return drawOrder_; }
  const std::vector<int>& drawOrder() const { return drawOrder_; }

  /// Bone by name; null when none.
  Bone* FindBone(const std::string& name);
  /// Slot by its full name (names may contain '/', e.g. "Loading_Quelo/Effect_Nuoc2"); null when none.
  Slot* FindSlot(const std::string& name);
  Bone* rootBone() { return bones_.empty() ? nullptr : &bones_[0]; }

  void SetBonesToSetupPose();
  /// Colour, dark colour and setup attachment of every slot, and the setup draw order.
  void SetSlotsToSetupPose();
  void SetToSetupPose() {
    SetBonesToSetupPose();
    SetSlotsToSetupPose();
  }

  /// Active skin; null: only the default skin.
  const Skin* skin() const { return skin_; }
  /// Sets the skin by name; bones are not touched. An unknown name logs one error naming the
  /// skeleton and the name, changes nothing and answers false.
  bool SetSkin(const std::string& name);
  /// Sets the skin at `index` in the data's list; out of range: as an unknown name.
  bool SetSkin(int index);
  /// Sets a skin of this skeleton's data (null: none). Slots showing an attachment of the old
  /// skin take the new skin's attachment under the same key.
  void SetSkin(const Skin* skin);

  /// Attachment for (slot, key): active skin, then the default skin; null when none.
  const Attachment* GetAttachment(int slot, int key) const;
  /// Shows the attachment `keyName` on the slot (empty: hides). False when the slot or key is unknown.
  bool SetAttachment(const std::string& slotName, const std::string& keyName);

  /// Tint multiplied over every slot.
  Color color = Color::White();
  /// Skeleton-space placement: position and scale (negative flips) of the root.
  float x = 0, y = 0, scaleX = 1, scaleY = 1;

  /// Computes every bone's world transform from the local values, parents first.
  void UpdateWorldTransform();

 private:
  SkeletonDataPtr data_;
  std::vector<Bone> bones_;
  std::vector<Slot> slots_;
  std::vector<int> drawOrder_;
  const Skin* skin_ = nullptr;
  uint64_t serial_ = NextSkeletonSerial();
};

}  // namespace zs

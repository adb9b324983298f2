/*
 * Builds a posed copy of shared skeleton data and turns local bone values into world matrices. The
 * constructor links bones and slots by raw pointers into the data and into bones_, so neither
 * vector of bones may be resized or reordered afterwards. Setup methods and skin changes only
 * alter local values and slot attachments; world matrices stay stale until UpdateWorldTransform
 * runs. That pass reads each parent's finished matrix, so the data must list parents before their
 * children.
 */
#include "platform/skeleton/skeleton.h"

#include <atomic>
#include <cmath>

#include "platform/log/log.h"

namespace zs {

uint64_t NextSkeletonSerial() {
  // Incremented before it is returned, so the first number is 1; the atomic keeps numbers distinct
  // across threads.
  static std::atomic<uint64_t> next{0};
  return ++next;
}

void Bone::SetToSetupPose() {
  const BoneData& d = *data_;
  x = d.x;
  y = d.y;
  rotation = d.rotation;
  scaleX = d.scaleX;
  scaleY = d.scaleY;
  shearX = d.shearX;
  shearY = d.shearY;
  inherit = d.inherit;
}

float Bone::WorldRotationX() const { return std::atan2(c, a) * kRad2Deg; }
// A length, so it can't be negative: a flipped bone shows only in the sign of a * d - b * c.
float Bone::WorldScaleX() const { return std::sqrt(a * a + c * c); }
float Bone::WorldScaleY() const { return std::sqrt(b * b + d * d); }

// Inverts the 2 x 2 matrix through its determinant. With a = d = 2, b = c = 0 and the bone at (10,
// 0), the point (14, 6) gives (2, 3). A bone squashed flat has no inverse and answers a default
// Vec2.
Vec2 Bone::WorldToLocal(Vec2 p) const {
  float det = a * d - b * c;
  if (std::fabs(det) < 1e-12f) return {};
  float dx = p.x - worldX, dy = p.y - worldY;
  return {(d * dx - b * dy) / det, (a * dy - c * dx) / det};
}

Skeleton::Skeleton(SkeletonDataPtr data) : data_(std::move(data)) {
  // Sized in full before linking, as growing the vector later would leave the parent pointers
  // dangling.
  bones_.resize(data_->bones.size());
  for (size_t i = 0; i < bones_.size(); ++i) {
    bones_[i].data_ = &data_->bones[i];
    int p = data_->bones[i].parent;
    bones_[i].parent_ = p >= 0 ? &bones_[size_t(p)] : nullptr;
  }
  slots_.resize(data_->slots.size());
  for (size_t i = 0; i < slots_.size(); ++i) {
    slots_[i].data_ = &data_->slots[i];
    slots_[i].bone_ = &bones_[size_t(data_->slots[i].bone)];
  }
  SetToSetupPose();
  UpdateWorldTransform();
}

Bone* Skeleton::FindBone(const std::string& name) {
  for (auto& b : bones_)
    if (b.name() == name) return &b;
  return nullptr;
}

Slot* Skeleton::FindSlot(const std::string& name) {
  for (auto& s : slots_)
    if (s.name() == name) return &s;
  return nullptr;
}

void Skeleton::SetBonesToSetupPose() {
  for (auto& b : bones_) b.SetToSetupPose();
}

void Skeleton::SetSlotsToSetupPose() {
  drawOrder_.resize(slots_.size());
  for (size_t i = 0; i < slots_.size(); ++i) {
    Slot& s = slots_[i];
    drawOrder_[i] = int(i);
    s.color = s.data_->color;
    s.dark = s.data_->dark;
    s.attachmentKey = s.data_->attachmentKey;
    // Looked up through the active skin, which this reset keeps, so the setup key may show that
    // skin's attachment.
    s.attachment = s.attachmentKey >= 0 ? GetAttachment(int(i), s.attachmentKey) : nullptr;
  }
}

bool Skeleton::SetSkin(const std::string& name) {
  const Skin* s = data_->FindSkin(name);
  if (!s) {
    Log::Error("Skeleton " + (data_->name.empty() ? data_->file : data_->name) + ": skin \"" + name + "\" not found");
    return false;
  }
  SetSkin(s);
  return true;
}

bool Skeleton::SetSkin(int index) {
  if (index < 0 || index >= int(data_->skins.size())) {
    Log::Error("Skeleton " + (data_->name.empty() ? data_->file : data_->name) + ": no skin at index " +
               std::to_string(index));
    return false;
  }
  SetSkin(data_->skins[size_t(index)].get());
  return true;
}

void Skeleton::SetSkin(const Skin* newSkin) {
  if (newSkin == skin_) return;
  if (newSkin) {
    for (size_t i = 0; i < slots_.size(); ++i) {
      Slot& s = slots_[i];
      // Only a slot showing exactly what the old skin holds under its key is switched; attachments
      // from the default skin stay. If the new skin lacks the key, the slot keeps its present
      // attachment.
      if (skin_) {
        if (!s.attachment || s.attachmentKey < 0) continue;
        if (skin_->Get(int(i), s.attachmentKey) != s.attachment) continue;
        if (const Attachment* a = newSkin->Get(int(i), s.attachmentKey)) s.attachment = a;
      } else {
        // With no earlier skin, slots are matched by their setup key, whatever they show now.
        // Passing null skips this loop and leaves the attachments alone.
        int key = s.data_->attachmentKey;
        if (key < 0) continue;
        if (const Attachment* a = newSkin->Get(int(i), key)) {
          s.attachment = a;
          s.attachmentKey = key;
        }
      }
    }
  }
  skin_ = newSkin;
}

const Attachment* Skeleton::GetAttachment(int slot, int key) const {
  if (key < 0) return nullptr;
  if (skin_)
    if (const Attachment* a = skin_->Get(slot, key)) return a;
  return data_->defaultSkin ? data_->defaultSkin->Get(slot, key) : nullptr;
}

bool Skeleton::SetAttachment(const std::string& slotName, const std::string& keyName) {
  Slot* s = FindSlot(slotName);
  if (!s) return false;
  if (keyName.empty()) {
    s->attachment = nullptr;
    // Clearing the key too makes a later change between two skins pass over the hidden slot.
    s->attachmentKey = -1;
    return true;
  }
  int key = data_->FindKey(keyName);
  const Attachment* a = GetAttachment(s->data_->index, key);
  if (!a) return false;
  s->attachment = a;
  s->attachmentKey = key;
  return true;
}

void Skeleton::UpdateWorldTransform() {
  const float sx = scaleX, sy = scaleY;
  for (Bone& bone : bones_) {
    float rx = (bone.rotation + bone.shearX) * kDeg2Rad;
    // The y axis stands 90 degrees ahead of the x axis, so unequal shears skew the bone.
    float ry = (bone.rotation + 90 + bone.shearY) * kDeg2Rad;
    float la = std::cos(rx) * bone.scaleX, lb = std::cos(ry) * bone.scaleY;
    float lc = std::sin(rx) * bone.scaleX, ld = std::sin(ry) * bone.scaleY;
    Bone* p = bone.parent_;
    if (!p) {
      // The skeleton's scale enters at the roots, x on the first row and y on the second; children
      // get it through their parent's matrix.
      bone.a = sx * la;
      bone.b = sx * lb;
      bone.c = sy * lc;
      bone.d = sy * ld;
      bone.worldX = sx * bone.x + x;
      bone.worldY = sy * bone.y + y;
      continue;
    }
    // The position follows the parent's full matrix in every inherit mode; the modes differ only
    // in the axes.
    bone.worldX = p->a * bone.x + p->b * bone.y + p->worldX;
    bone.worldY = p->c * bone.x + p->d * bone.y + p->worldY;
    if (bone.inherit == Inherit::Normal) {
      bone.a = p->a * la + p->b * lc;
      bone.b = p->a * lb + p->b * ld;
      bone.c = p->c * la + p->d * lc;
      bone.d = p->c * lb + p->d * ld;
      continue;
    }
    // E from the parent without the skeleton scale: P' = S^-1 P.
    float ea = 1, eb = 0, ec = 0, ed = 1;
    // E starts as identity and stays so for OnlyTranslation, for a zero skeleton scale, which
    // can't be divided out, and for a parent x axis too short to give a direction.
    if (bone.inherit != Inherit::OnlyTranslation && sx != 0 && sy != 0) {
      float pa = p->a / sx, pb = p->b / sx, pc = p->c / sy, pd = p->d / sy;
      float k = std::sqrt(pa * pa + pc * pc);
      if (k >= 1e-4f) {
        float cs = pa / k, sn = pc / k;  // R(theta), theta = atan2(pc, pa)
        float det = pa * pd - pb * pc;
        if (bone.inherit == Inherit::NoRotationOrReflection) {
          // k is the length of the parent's x axis and q its stretch across that axis. A parent
          // turned 90 degrees with scales 2 and 3 has k = 2, q = 3, giving ea = 3, ed = 2: the
          // stretch stays where it points, without the turn.
          float q = std::fabs(det) / k;
          // R diag(k, q) R^T
          ea = cs * cs * k + sn * sn * q;
          eb = cs * sn * (k - q);
          ec = eb;
          ed = sn * sn * k + cs * cs * q;
        } else if (bone.inherit == Inherit::NoScale) {
          // A negative determinant means the parent is mirrored; negating the second column keeps
          // that mirroring while dropping the scale.
          float sg = det < 0 ? -1.f : 1.f;
          ea = cs;
          eb = -sn * sg;
          ec = sn;
          ed = cs * sg;
        } else {  // NoScaleOrReflection
          ea = cs;
          eb = -sn;
          ec = sn;
          ed = cs;
        }
      }
    }
    // W = S * E * L
    float wa = ea * la + eb * lc, wb = ea * lb + eb * ld;
    float wc = ec * la + ed * lc, wd = ec * lb + ed * ld;
    // Puts back the skeleton scale divided out above, so flipping the whole skeleton also flips
    // these bones.
    bone.a = sx * wa;
    bone.b = sx * wb;
    bone.c = sy * wc;
    bone.d = sy * wd;
  }
}

}  // namespace zs

// Skeleton data: the shared, immutable result of loading one skeleton file and its atlas.
// Bones, slots, skins with their attachments, event definitions and animations made of
// timelines. Instances (Skeleton) and animation states point into it.
//
// Units: skeleton units (pixels at scale 1), degrees counter-clockwise, seconds, colours 0..1.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/core/math.h"
#include "platform/skeleton/atlas.h"

namespace zs {

/// How a bone takes its parent's transform.
enum class Inherit : uint8_t { Normal, OnlyTranslation, NoRotationOrReflection, NoScale, NoScaleOrReflection };
enum class BlendMode : uint8_t { Normal, Additive, Multiply, Screen };

struct BoneData {
  std::string name;
  int index = 0;
  int parent = -1;  ///< index of the parent bone; -1 for a root
  float length = 0;
  float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1, shearX = 0, shearY = 0;
  Inherit inherit = Inherit::Normal;
};

struct SlotData {
  std::string name;
  int index = 0;
  int bone = 0;
  Color color = Color::White();
  Color dark = Color::Black();
  bool hasDark = false;
  int attachmentKey = -1;  ///< setup attachment key (SkeletonData::keys), -1: none
  BlendMode blend = BlendMode::Normal;
};

enum class AttachmentType : uint8_t { Region, Mesh, BoundingBox, Point };

struct Attachment {
  AttachmentType type = AttachmentType::Region;
  std::string name;  ///< the attachment's own name
  std::string path;  ///< atlas region name
  Color color = Color::White();
  const AtlasRegion* region = nullptr;  ///< null for bounding boxes and points

  // Region: corner offsets in the slot bone's space (BL, TL, TR, BR as x,y pairs) and their uvs.
  float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1, width = 0, height = 0;
  float offsets[8] = {};
  float regionUvs[8] = {};

  // Mesh and bounding box. Unweighted: `vertices` holds x,y per vertex in the slot bone's space.
  // Weighted: `bones` holds, per vertex, n then n bone indices; `vertices` holds bindX, bindY,
  // weight per bone reference.
  std::vector<int> bones;
  std::vector<float> vertices;
  int vertexCount = 0;
  std::vector<float> uvs;  ///< page texture coordinates (0..1, v down), per vertex
  std::vector<uint32_t> triangles;
  int hull = 0;

  bool weighted() const { return !bones.empty(); }
};
using AttachmentPtr = std::shared_ptr<Attachment>;

struct Skin {
  std::string name;
  std::vector<int> bones;  ///< skin-only bones (read, all bones treated as active)
  /// (slot index, attachment key) -> attachment.
  std::unordered_map<uint64_t, AttachmentPtr> attachments;
  static uint64_t Key(int slot, int key) { return (uint64_t(uint32_t(slot)) << 32) | uint32_t(key); }
  const Attachment* Get(int slot, int key) const {
    auto it = attachments.find(Key(slot, key));
    return it == attachments.end() ? nullptr : it->second.get();
  }
};

struct EventData {
  std::string name;
  int intValue = 0;
  float floatValue = 0;
  std::string stringValue;
  std::string audioPath;
  float volume = 1, balance = 0;
};

/// A fired event: the definition's values or a key's overrides.
struct Event {
  const EventData* data = nullptr;
  float time = 0;
  int intValue = 0;
  float floatValue = 0;
  std::string stringValue;
  float volume = 1, balance = 0;
  const std::string& name() const { return data->name; }
};

enum class CurveType : uint8_t { Linear, Stepped, Bezier };

/// Keyed values with a curve per segment. Bezier handles are stored absolute (time, value),
/// four numbers per value and key.
struct CurveTimeline {
  int valueCount = 1;
  std::vector<float> times;
  std::vector<float> values;  ///< key * valueCount
  std::vector<CurveType> curves;
  std::vector<float> bezier;  ///< key * valueCount * 4
  /// Value `v` at time t (t >= times[0]).
  float Evaluate(float t, int v) const;
  /// Index of the key with times[i] <= t < times[i+1] (the last key when t is past it); -1 before the first.
  int Find(float t) const;
};

/// Bone and slot properties a timeline can drive.
enum class Prop : uint8_t { Rotate, X, Y, ScaleX, ScaleY, ShearX, ShearY, R, G, B, A, DR, DG, DB };

struct PropTimeline {
  int target = 0;           ///< bone index (bone props) or slot index (colour props)
  std::vector<Prop> props;  ///< one per value
  CurveTimeline curve;
};

struct AttachmentTimeline {
  int slot = 0;
  std::vector<float> times;
  std::vector<int> keys;  ///< attachment key per key, -1: hide
};

struct EventTimeline {
  std::vector<float> times;
  std::vector<Event> events;
};

struct DrawOrderTimeline {
  std::vector<float> times;
  std::vector<std::vector<int>> orders;  ///< per key: slot indices in draw order; empty: setup order
};

struct Animation {
  std::string name;
  float duration = 0;
  std::vector<PropTimeline> bones;
  std::vector<PropTimeline> slots;
  std::vector<AttachmentTimeline> attachments;
  EventTimeline events;
  DrawOrderTimeline drawOrder;
  std::vector<int> keyedBones;  ///< bones some timeline drives (reset when the animation leaves)
  std::vector<int> keyedSlots;  ///< slots some colour or attachment timeline drives
};

class SkeletonData {
 public:
  std::string name;     ///< file name without folder and extension
  std::string file;     ///< source path, for messages
  std::string version;  ///< exporter version, e.g. "4.2.40"
  float x = 0, y = 0, width = 0, height = 0;
  std::vector<BoneData> bones;
  std::vector<SlotData> slots;
  std::vector<std::unique_ptr<Skin>> skins;
  const Skin* defaultSkin = nullptr;
  std::vector<std::unique_ptr<EventData>> events;
  std::vector<std::unique_ptr<Animation>> animations;
  std::vector<std::string> keys;  ///< attachment keys, interned
  AtlasPtr atlas;

  const BoneData* FindBone(const std::string& n) const;
  int FindBoneIndex(const std::string& n) const;
  const SlotData* FindSlot(const std::string& n) const;
  int FindSlotIndex(const std::string& n) const;
  const Skin* FindSkin(const std::string& n) const;
  const EventData* FindEvent(const std::string& n) const;
  const Animation* FindAnimation(const std::string& n) const;
  int FindKey(const std::string& n) const;
  int InternKey(const std::string& n);
};
using SkeletonDataPtr = std::shared_ptr<const SkeletonData>;

struct SkeletonJson {
  /// Parses skeleton JSON against an atlas (null: attachments keep no region, for tools and
  /// tests that only animate). `file` names the source in the error. Null with `error` set
  /// when the text is malformed or refers to missing bones, slots, events or regions.
  static std::shared_ptr<SkeletonData> Read(const std::string& text, AtlasPtr atlas, const std::string& file,
                                            std::string* error, float scale = 1);
};

/// Loads "<assets>/<path>.json" with the atlas "<assets>/<path>.atlas" beside it, cached in the
/// current world's assets by the normalised path of the .json file. A missing or malformed
/// asset logs one error naming the file and answers null.
SkeletonDataPtr LoadSkeletonData(const std::string& path);
/// Forgets the current world's cached skeleton data; data still held stays valid.
void ClearSkeletonDataCache();

}  // namespace zs

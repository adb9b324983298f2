// Reader of the skeleton JSON format (3.8 and 4.x shapes, plus the older object-shaped skins
// and array curves). Everything lands in one internal model: absolute per-value Bezier
// handles, split colour channels, one inherit enum.
#include <algorithm>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <set>

#include "platform/content/value.h"
#include "platform/log/log.h"
#include "platform/skeleton/skeleton_data.h"

namespace zs {

namespace {

// NaN and infinities fail the first test, so a true result means the double can be narrowed to a
// finite float.
bool FitsFloat(double x) { return std::isfinite(x) && std::fabs(x) <= double(FLT_MAX); }

// Caps: bound every loop by counts that stay well above any real asset.
constexpr size_t kMaxBones = 4096, kMaxSlots = 4096, kMaxSkins = 1024, kMaxEvents = 4096, kMaxAnimations = 4096;
constexpr size_t kMaxKeys = 100000, kMaxVertices = 65536, kMaxDrawOrderCells = size_t(1) << 22;

// Fills one SkeletonData from one parsed root. Field readers such as Num and ColorField record a
// failure and hand back the default instead of stopping, so code that uses them has to test ok()
// before it stores the result or returns success.
class Reader {
 public:
  Reader(SkeletonData& d, float scale) : d_(d), k_(scale) {}

  bool Run(const Value& root);
  // Holds the first failure only, and an empty string means none so far, which is what ok() tests.
  std::string error;
  std::set<std::string> skipped;  // features we do not play, reported once as a warning

 private:
  // Returns false in every case, so a bool method can write "return Fail(...)". The first message
  // wins, because later failures may just follow from it.
  bool Fail(const std::string& msg) {
    if (error.empty()) error = msg;
    return false;
  }
  bool ok() const { return error.empty(); }

  // A missing key and an explicit null both give the default without an error. A value of the
  // wrong type or size also gives the default, but fails the file through the recorded error.
  float Num(const Value& obj, const char* key, float def, const std::string& where) {
    const Value* v = obj.find(key);
    if (!v || v->isNull()) return def;
    if (!v->isNumber()) {
      Fail(where + ": \"" + key + "\" is not a number");
      return def;
    }
    double x = v->asNumber();
    if (!FitsFloat(x)) {  // tested on the double: narrowing an out-of-range double is undefined
      Fail(where + ": \"" + key + "\" is out of range");
      return def;
    }
    return float(x);
  }
  /// A whole number from `lo` to `hi` (event ints, hull sizes); anything else fails the file.
  int Int(const Value& obj, const char* key, int def, int lo, int hi, const std::string& where) {
    const Value* v = obj.find(key);
    if (!v || v->isNull()) return def;
    // A value that is not a number becomes 0.5, which fails the whole-number test below and so
    // shares its error message.
    double x = v->isNumber() ? v->asNumber() : 0.5;
    // All bounds are tested on the double, so the cast to int further down cannot overflow.
    if (!std::isfinite(x) || x != std::floor(x) || x < lo || x > hi) {
      Fail(where + ": \"" + key + "\" is not a whole number from " + std::to_string(lo) + " to " + std::to_string(hi));
      return def;
    }
    return int(x);
  }
  // Unlike Num, a value of the wrong type is no error here: it counts as absent and gives the
  // default. Callers that need a name test the result for empty.
  std::string Str(const Value& obj, const char* key, const std::string& def = {}) {
    const Value* v = obj.find(key);
    return v && v->isString() ? v->asString() : def;
  }
  // Reads two hex digits per channel, in the order red, green, blue, alpha. "ff8000" gives 255,
  // 128, 0 and leaves alpha at its preset 255, so the colour becomes 1, 0.502, 0, 1. On false,
  // *out is left untouched.
  bool ParseColor(const std::string& hex, Color* out, bool allowAlpha = true) {
    if (hex.size() != 6 && !(allowAlpha && hex.size() == 8)) return false;
    unsigned c[4] = {0, 0, 0, 255};
    for (size_t i = 0; i < hex.size() / 2; ++i) {
      unsigned v = 0;
      for (size_t j = 0; j < 2; ++j) {
        char ch = hex[i * 2 + j];
        v <<= 4;
        if (ch >= '0' && ch <= '9')
          v |= unsigned(ch - '0');
        else if (ch >= 'a' && ch <= 'f')
          v |= unsigned(ch - 'a' + 10);
        else if (ch >= 'A' && ch <= 'F')
          v |= unsigned(ch - 'A' + 10);
        else
          return false;
      }
      c[i] = v;
    }
    *out = Color(c[0] / 255.f, c[1] / 255.f, c[2] / 255.f, c[3] / 255.f);
    return true;
  }
  // Pass allowAlpha as false for colours that carry no alpha channel. An eight-digit string then
  // fails the file instead of losing its last pair silently.
  Color ColorField(const Value& obj, const char* key, Color def, const std::string& where, bool allowAlpha = true) {
    const Value* v = obj.find(key);
    if (!v || v->isNull()) return def;
    Color c;
    if (!v->isString() || !ParseColor(v->asString(), &c, allowAlpha)) {
      Fail(where + ": bad colour \"" + v->Dump() + "\"");
      return def;
    }
    return c;
  }

  bool ReadBones(const Value& bones);
  bool ReadSlots(const Value& slots);
  bool ReadSkin(const std::string& name, const Value& attachments, const Value* bones);
  bool ReadAttachment(Skin& skin, int slot, const std::string& key, const Value& a);
  bool ResolveLinkedMeshes();
  bool ReadEvents(const Value& events);
  bool ReadAnimation(const std::string& name, const Value& a);
  bool ReadCurveKeys(const Value& keys, const std::vector<std::pair<const char*, float>>& fields, float valueScale,
                     CurveTimeline& out, const std::string& where, const char* altFirst = nullptr);
  bool ReadColorKeys(const Value& keys, const std::string& type, PropTimeline& out, const std::string& where);
  // Returns nothing, so callers have to test ok() afterwards to learn of a bad curve.
  void Curves(const Value& keys, CurveTimeline& tl, float valueScale, const std::string& where);
  void MapMeshUvs(Attachment& a, const std::vector<float>& raw);
  void ComputeRegion(Attachment& a);
  bool ReadVertices(const Value& v, int vertexCount, Attachment& a, const std::string& where);
  std::vector<float> Floats(const Value& arr, const std::string& where, size_t cap);

  SkeletonData& d_;
  // Import scale. It multiplies positions, lengths and sizes, but not angles, scale factors,
  // shear, weights or times.
  float k_;
  // Set once in Run from the version string, before any animation is read.
  bool v3_ = false;  // 3.x curve dialect and short-way rotation
  // A linked mesh waiting for its geometry. Its parent may sit in a skin that has not been read
  // yet, so the names are kept and looked up after all skins are in.
  struct Linked {
    // Not owned. The attachment is held by the shared_ptr stored in its skin, and moving that
    // pointer or the skin does not change the address.
    Attachment* mesh;
    int slot;
    std::string parent, skin;
  };
  std::vector<Linked> linked_;
};

// Returns an empty vector on failure, but an empty array gives the same result, so callers tell
// the two apart with ok().
std::vector<float> Reader::Floats(const Value& arr, const std::string& where, size_t cap) {
  std::vector<float> out;
  if (!arr.isArray()) {
    Fail(where + ": expected an array of numbers");
    return out;
  }
  // The size is checked before reserve, so an oversized array fails before memory is set aside for
  // it.
  if (arr.size() > cap) {
    Fail(where + ": too many numbers");
    return out;
  }
  out.reserve(arr.size());
  for (auto& v : arr.items()) {
    if (!v.isNumber() || !FitsFloat(v.asNumber())) {
      Fail(where + ": expected an array of numbers");
      return {};
    }
    out.push_back(float(v.asNumber()));
  }
  return out;
}

// The order of sections matters, since later ones look up names from earlier ones: slots need
// bones, skins need both, and animations need bones, slots and events. Linked meshes wait until
// every skin is stored. The first failure ends the read.
bool Reader::Run(const Value& root) {
  if (!root.isObject()) return Fail("the file is not a JSON object");
  const Value& sk = root["skeleton"];
  d_.version = Str(sk, "spine");
  if (d_.version.empty()) return Fail("no exporter version (skeleton.spine)");
  // Only the leading number counts: "3.8.99" gives 3 and selects the 3.x rules, "4.1" gives 4 and
  // does not. A string that starts with no number gives 0 and is treated as 3.x.
  v3_ = std::strtol(d_.version.c_str(), nullptr, 10) < 4;  // strtol: a huge number is no undefined overflow
  d_.x = Num(sk, "x", 0, "skeleton") * k_;
  d_.y = Num(sk, "y", 0, "skeleton") * k_;
  d_.width = Num(sk, "width", 0, "skeleton") * k_;
  d_.height = Num(sk, "height", 0, "skeleton") * k_;
  // Constraints are noted but not read, so a file that has them still loads. Empty lists are not
  // reported.
  for (const char* c : {"ik", "transform", "path", "physics"})
    if (root.has(c) && root[c].size() > 0) skipped.insert(std::string(c) + " constraints");

  if (!ReadBones(root["bones"])) return false;
  if (!ReadSlots(root["slots"])) return false;
  if (!ReadEvents(root["events"])) return false;

  // The array shape has named entries with an attachments object and an optional bone list. In the
  // object shape the member name is the skin name, its value is the attachments object itself, and
  // there is no bone list.
  const Value& skins = root["skins"];
  if (skins.isArray()) {
    if (skins.size() > kMaxSkins) return Fail("too many skins");
    for (auto& s : skins.items()) {
      std::string name = Str(s, "name");
      if (name.empty()) return Fail("a skin has no name");
      if (!ReadSkin(name, s["attachments"], s.find("bones"))) return false;
    }
  } else if (skins.isObject()) {
    if (skins.size() > kMaxSkins) return Fail("too many skins");
    for (auto& [name, s] : skins.members())
      if (!ReadSkin(name, s, nullptr)) return false;
  } else if (!skins.isNull()) {
    return Fail("\"skins\" is neither an array nor an object");
  }
  // Looked up after the loop, since the default skin may come at any place in the list.
  d_.defaultSkin = d_.FindSkin("default");
  if (!ResolveLinkedMeshes()) return false;

  // Setup attachments must exist in the default skin or in some skin: only a missing key in
  // every skin is a fault of the file (named skins may provide it).
  const Value& anims = root["animations"];
  if (!anims.isNull() && !anims.isObject()) return Fail("\"animations\" is not an object");
  if (anims.size() > kMaxAnimations) return Fail("too many animations");
  for (auto& [name, a] : anims.members())
    if (!ReadAnimation(name, a)) return false;
  return ok();
}

// Keeps the rule that a parent has a lower index than its children. Code that walks d_.bones from
// front to back therefore meets each parent first.
bool Reader::ReadBones(const Value& bones) {
  if (!bones.isArray() || bones.size() == 0) return Fail("no bones");
  if (bones.size() > kMaxBones) return Fail("too many bones");
  for (auto& b : bones.items()) {
    BoneData bd;
    bd.name = Str(b, "name");
    if (bd.name.empty()) return Fail("a bone has no name");
    std::string where = "bone \"" + bd.name + "\"";
    // Names are the lookup keys for parents, slots, skins and timelines, so a duplicate would make
    // those references ambiguous.
    if (d_.FindBoneIndex(bd.name) >= 0) return Fail(where + " is listed twice");
    bd.index = int(d_.bones.size());
    std::string parent = Str(b, "parent");
    if (!parent.empty()) {
      // The current bone has not been pushed yet, so naming itself as parent fails here as well,
      // and no cycle can form.
      bd.parent = d_.FindBoneIndex(parent);
      if (bd.parent < 0) return Fail(where + ": parent bone \"" + parent + "\" is missing (or listed later)");
    } else if (bd.index != 0) {
      // Several roots are legal; they simply take the skeleton's transform.
    }
    bd.length = Num(b, "length", 0, where) * k_;
    bd.x = Num(b, "x", 0, where) * k_;
    bd.y = Num(b, "y", 0, where) * k_;
    bd.rotation = Num(b, "rotation", 0, where);
    bd.scaleX = Num(b, "scaleX", 1, where);
    bd.scaleY = Num(b, "scaleY", 1, where);
    bd.shearX = Num(b, "shearX", 0, where);
    bd.shearY = Num(b, "shearY", 0, where);
    // The mode is looked up under "inherit" first, then under "transform", and is "normal" when
    // neither holds a string.
    std::string mode = Str(b, "inherit", Str(b, "transform", "normal"));
    if (mode == "normal")
      bd.inherit = Inherit::Normal;
    else if (mode == "onlyTranslation")
      bd.inherit = Inherit::OnlyTranslation;
    else if (mode == "noRotationOrReflection")
      bd.inherit = Inherit::NoRotationOrReflection;
    else if (mode == "noScale")
      bd.inherit = Inherit::NoScale;
    else if (mode == "noScaleOrReflection")
      bd.inherit = Inherit::NoScaleOrReflection;
    else
      return Fail(where + ": unknown inherit mode \"" + mode + "\"");
    // One test covers all the Num calls above, so a bone with a defaulted bad field never reaches
    // d_.bones.
    if (!ok()) return false;
    d_.bones.push_back(std::move(bd));
  }
  return true;
}

// A slot's place in the list is its index, and drawOrder offsets in ReadAnimation count from that
// place, so the file's order must be kept.
bool Reader::ReadSlots(const Value& slots) {
  if (slots.isNull()) return true;
  if (!slots.isArray()) return Fail("\"slots\" is not an array");
  if (slots.size() > kMaxSlots) return Fail("too many slots");
  for (auto& s : slots.items()) {
    SlotData sd;
    sd.name = Str(s, "name");
    if (sd.name.empty()) return Fail("a slot has no name");
    std::string where = "slot \"" + sd.name + "\"";
    if (d_.FindSlotIndex(sd.name) >= 0) return Fail(where + " is listed twice");
    sd.index = int(d_.slots.size());
    std::string bone = Str(s, "bone");
    sd.bone = d_.FindBoneIndex(bone);
    if (sd.bone < 0) return Fail(where + ": bone \"" + bone + "\" is missing");
    sd.color = ColorField(s, "color", Color::White(), where);
    if (s.has("dark") && !s["dark"].isNull()) {
      // The dark tint has no alpha, so only six digits are accepted. hasDark records that the key
      // was present, since black is a valid dark colour and cannot stand for "none".
      sd.dark = ColorField(s, "dark", Color::Black(), where, false);
      sd.hasDark = true;
    }
    // Skins are read later, so the name is kept as an interned key here rather than resolved to an
    // attachment.
    if (const Value* a = s.find("attachment"); a && a->isString()) sd.attachmentKey = d_.InternKey(a->asString());
    // An unknown blend name is no error: it leaves sd.blend at the default of SlotData, unlike an
    // unknown inherit mode on a bone.
    std::string blend = Str(s, "blend", "normal");
    if (blend == "additive")
      sd.blend = BlendMode::Additive;
    else if (blend == "multiply")
      sd.blend = BlendMode::Multiply;
    else if (blend == "screen")
      sd.blend = BlendMode::Screen;
    if (!ok()) return false;
    d_.slots.push_back(std::move(sd));
  }
  return true;
}

// Stores the defaults of each event. Event keys in ReadAnimation fall back to these values for
// fields they leave out.
bool Reader::ReadEvents(const Value& events) {
  if (events.isNull()) return true;
  if (!events.isObject()) return Fail("\"events\" is not an object");
  if (events.size() > kMaxEvents) return Fail("too many events");
  for (auto& [name, e] : events.members()) {
    // Allocated one by one because event keys hold plain pointers to this data. Growth of
    // d_.events moves the owners, not the objects.
    auto ed = std::make_unique<EventData>();
    std::string where = "event \"" + name + "\"";
    ed->name = name;
    ed->intValue = Int(e, "int", 0, INT_MIN, INT_MAX, where);
    ed->floatValue = Num(e, "float", 0, where);
    ed->stringValue = Str(e, "string");
    ed->audioPath = Str(e, "audio");
    ed->volume = Num(e, "volume", 1, where);
    ed->balance = Num(e, "balance", 0, where);
    if (!ok()) return false;
    d_.events.push_back(std::move(ed));
  }
  return true;
}

// Builds the skin on the side and adds it to d_.skins only when every attachment has been read, so
// a failed skin is never stored.
bool Reader::ReadSkin(const std::string& name, const Value& attachments, const Value* bones) {
  if (d_.FindSkin(name)) return Fail("skin \"" + name + "\" is listed twice");
  auto skin = std::make_unique<Skin>();
  skin->name = name;
  if (bones && bones->isArray()) {
    for (auto& b : bones->items()) {
      int i = d_.FindBoneIndex(b.asString());
      if (i < 0) return Fail("skin \"" + name + "\": bone \"" + b.asString() + "\" is missing");
      skin->bones.push_back(i);
    }
  }
  if (!attachments.isNull() && !attachments.isObject())
    return Fail("skin \"" + name + "\": attachments is not an object");
  for (auto& [slotName, atts] : attachments.members()) {
    int slot = d_.FindSlotIndex(slotName);
    if (slot < 0) return Fail("skin \"" + name + "\": slot \"" + slotName + "\" is missing");
    if (!atts.isObject()) return Fail("skin \"" + name + "\": slot \"" + slotName + "\" is not an object");
    for (auto& [key, a] : atts.members())
      if (!ReadAttachment(*skin, slot, key, a)) return false;
  }
  d_.skins.push_back(std::move(skin));
  return true;
}

// Works out the four corners and texture coordinates of a region attachment. The atlas may hold a
// trimmed image, so the quad covers only the kept part, placed inside the full width and height.
// It needs size, position, rotation, scale and region to be set first.
void Reader::ComputeRegion(Attachment& a) {
  const AtlasRegion* r = a.region;
  // Without a region, or when the original size is zero, the attachment's own size stands in,
  // which makes the factors below 1 and avoids a division by zero.
  float ow = r && r->originalWidth > 0 ? float(r->originalWidth) : a.width;
  float oh = r && r->originalHeight > 0 ? float(r->originalHeight) : a.height;
  float w = r ? float(r->width) : ow, h = r ? float(r->height) : oh;
  float ox = r ? float(r->offsetX) : 0, oy = r ? float(r->offsetY) : 0;
  float fx = ow > 0 ? a.width / ow : 1, fy = oh > 0 ? a.height / oh : 1;
  // Example: width 100, original width 50, kept width 40 and offsetX 5 give fx = 2, so left = -50
  // + 10 = -40 and right = -40 + 80 = 40. Offsets count from the bottom left.
  float left = -a.width / 2 + ox * fx, bottom = -a.height / 2 + oy * fy;
  float right = left + w * fx, top = bottom + h * fy;
  float cs = std::cos(a.rotation * kDeg2Rad), sn = std::sin(a.rotation * kDeg2Rad);
  const float qx[4] = {left, left, right, right}, qy[4] = {bottom, top, top, bottom};  // BL, TL, TR, BR
  // Scale is applied first, then rotation, then the move to x and y. Another order would skew or
  // shift the quad.
  for (int i = 0; i < 4; ++i) {
    float lx = qx[i] * a.scaleX, ly = qy[i] * a.scaleY;
    a.offsets[i * 2] = a.x + cs * lx - sn * ly;
    a.offsets[i * 2 + 1] = a.y + sn * lx + cs * ly;
  }
  // The texture coordinates below follow the corner order of qx and qy. V grows downwards, so the
  // bottom corners take the larger v.
  if (!r) {
    const float uv[8] = {0, 1, 0, 0, 1, 0, 1, 1};
    std::copy(uv, uv + 8, a.regionUvs);
  } else if (r->rotate) {
    // The region is stored turned by a quarter: the image's top edge lies along u0 and runs from
    // v1 to v0, so the top left corner takes (u0, v1) and the top right (u0, v0).
    const float uv[8] = {r->u1, r->v1, r->u0, r->v1, r->u0, r->v0, r->u1, r->v0};
    std::copy(uv, uv + 8, a.regionUvs);
  } else {
    const float uv[8] = {r->u0, r->v1, r->u0, r->v0, r->u1, r->v0, r->u1, r->v1};
    std::copy(uv, uv + 8, a.regionUvs);
  }
}

// Turns uvs relative to the untrimmed image into page uvs. Without a region or atlas they stay as
// given. Needs a.region to be set first.
void Reader::MapMeshUvs(Attachment& a, const std::vector<float>& raw) {
  a.uvs = raw;
  const AtlasRegion* r = a.region;
  if (!r || !d_.atlas) return;
  const AtlasPage& p = d_.atlas->pages[size_t(r->page)];
  float ow = float(r->originalWidth), oh = float(r->originalHeight);
  for (size_t i = 0; i + 1 < raw.size(); i += 2) {
    float s = raw[i] * ow - float(r->offsetX);
    // The offset counts from the bottom but v from the top, so the bracket is the height trimmed
    // off the top. With original height 100, offsetY 10 and kept height 60 it is 30, and v = 0.5
    // gives t = 50 - 30 = 20.
    float t = raw[i + 1] * oh - (oh - float(r->offsetY) - float(r->height));
    Atlas::PagePoint(*r, p, s, t, &a.uvs[i], &a.uvs[i + 1]);
  }
}

// Reads plain or weighted vertices, told apart by length alone. A weighted vertex takes at least
// five numbers, so a weighted list can never have the plain length: four vertices are 8 numbers
// plain and at least 20 weighted.
bool Reader::ReadVertices(const Value& v, int vertexCount, Attachment& a, const std::string& where) {
  std::vector<float> raw = Floats(v, where + " vertices", kMaxVertices * 16);
  if (!ok()) return false;
  a.vertexCount = vertexCount;
  if (raw.size() == size_t(vertexCount) * 2) {
    // Plain vertices are just x, y pairs. a.bones stays empty for them.
    for (float& f : raw) f *= k_;
    a.vertices = std::move(raw);
    return true;
  }
  // Weighted: per vertex n, then n x (bone, bindX, bindY, weight).
  size_t cur = 0;
  for (int i = 0; i < vertexCount; ++i) {
    if (cur >= raw.size()) return Fail(where + ": weighted vertices end early");
    float nf = raw[cur++];
    // The count is limited by the number of bones before it enters the size sum below, and a
    // fractional count is refused instead of truncated.
    if (nf < 1 || nf > float(d_.bones.size()) || nf != std::floor(nf))
      return Fail(where + ": bad bone count in vertices");
    int n = int(nf);
    // Proves that the next n groups of four are present, so the inner loop can read raw without
    // further bounds checks.
    if (cur + size_t(n) * 4 > raw.size()) return Fail(where + ": weighted vertices end early");
    // The two output lists run in step: a.bones gets the count and then the bone indices,
    // a.vertices gets x, y, weight per bone. A vertex with two bones adds 3 entries to the first
    // and 6 to the second.
    a.bones.push_back(n);
    for (int j = 0; j < n; ++j) {
      float bi = raw[cur];
      if (bi < 0 || bi >= float(d_.bones.size()) || bi != std::floor(bi))
        return Fail(where + ": vertex bone index out of range");
      a.bones.push_back(int(bi));
      a.vertices.push_back(raw[cur + 1] * k_);
      a.vertices.push_back(raw[cur + 2] * k_);
      // The weight is a share, not a length, so the import scale is not applied.
      a.vertices.push_back(raw[cur + 3]);
      cur += 4;
    }
  }
  // Leftover numbers mean that the vertex count and the data disagree, so the file fails instead
  // of loading a partly read mesh.
  if (cur != raw.size()) return Fail(where + ": vertices have trailing numbers");
  return true;
}

// Reads one attachment and stores it under its slot and interned key. Linked meshes are stored
// without geometry, which ResolveLinkedMeshes adds later.
bool Reader::ReadAttachment(Skin& skin, int slot, const std::string& key, const Value& a) {
  std::string where =
      "skin \"" + skin.name + "\" slot \"" + d_.slots[size_t(slot)].name + "\" attachment \"" + key + "\"";
  if (!a.isObject()) return Fail(where + " is not an object");
  std::string type = Str(a, "type", "region");
  auto att = std::make_shared<Attachment>();
  // The defaults form a chain: the path falls back to the name, and the name to the key. Key
  // "head" with name "head2" and no path looks for the atlas region "head2".
  att->name = Str(a, "name", key);
  att->path = Str(a, "path", att->name);
  att->color = ColorField(a, "color", Color::White(), where);
  // Without an atlas this succeeds and leaves the region null, which ComputeRegion and MapMeshUvs
  // both handle. With an atlas, a missing region fails the file.
  auto needRegion = [&]() -> bool {
    if (!d_.atlas) return true;
    att->region = d_.atlas->FindRegion(att->path);
    if (!att->region) return Fail(where + ": region \"" + att->path + "\" is not in the atlas");
    return true;
  };
  if (a.has("sequence")) skipped.insert("sequences");
  if (type == "region") {
    att->type = AttachmentType::Region;
    att->x = Num(a, "x", 0, where) * k_;
    att->y = Num(a, "y", 0, where) * k_;
    att->rotation = Num(a, "rotation", 0, where);
    att->scaleX = Num(a, "scaleX", 1, where);
    att->scaleY = Num(a, "scaleY", 1, where);
    // Presence is tested apart from the value, because the Num default of 0 would quietly give a
    // quad with no area.
    if (!a.has("width") || !a.has("height")) return Fail(where + ": region without width or height");
    att->width = Num(a, "width", 0, where) * k_;
    att->height = Num(a, "height", 0, where) * k_;
    if (!ok() || !needRegion()) return false;
    ComputeRegion(*att);
  } else if (type == "mesh") {
    att->type = AttachmentType::Mesh;
    std::vector<float> uvs = Floats(a["uvs"], where + " uvs", kMaxVertices * 2);
    if (!ok()) return false;
    if (uvs.size() % 2 != 0 || uvs.empty()) return Fail(where + ": bad uvs");
    int vc = int(uvs.size() / 2);
    std::vector<float> tris = Floats(a["triangles"], where + " triangles", kMaxVertices * 6);
    if (!ok()) return false;
    if (tris.size() % 3 != 0) return Fail(where + ": triangle list is not a multiple of three");
    // Indices arrive as floats. They stay below the vertex count, at most 65536, where a float
    // holds every whole number exactly, so the cast loses nothing.
    for (float t : tris) {
      if (t < 0 || t >= float(vc) || t != std::floor(t)) return Fail(where + ": triangle index out of range");
      att->triangles.push_back(uint32_t(t));
    }
    if (!ReadVertices(a["vertices"], vc, *att, where)) return false;
    att->hull = Int(a, "hull", 0, 0, vc, where);
    if (!needRegion()) return false;
    MapMeshUvs(*att, uvs);
  } else if (type == "linkedmesh") {
    att->type = AttachmentType::Mesh;
    if (!needRegion()) return false;
    // The parent is searched in the same slot of the named skin, or of "default" when no skin is
    // named.
    linked_.push_back({att.get(), slot, Str(a, "parent"), Str(a, "skin", "default")});
    if (linked_.back().parent.empty()) return Fail(where + ": linked mesh without parent");
  } else if (type == "boundingbox") {
    att->type = AttachmentType::BoundingBox;
    float vc = Num(a, "vertexCount", 0, where);
    if (vc < 1 || vc > float(kMaxVertices) || vc != std::floor(vc)) return Fail(where + ": bad vertexCount");
    if (!ReadVertices(a["vertices"], int(vc), *att, where)) return false;
  } else if (type == "point") {
    att->type = AttachmentType::Point;
    att->x = Num(a, "x", 0, where) * k_;
    att->y = Num(a, "y", 0, where) * k_;
    att->rotation = Num(a, "rotation", 0, where);
  } else if (type == "path" || type == "clipping") {
    // These types are left out of the skin, so a lookup of their key finds nothing. The file still
    // loads.
    skipped.insert(type + " attachments");
    return ok();
  } else {
    return Fail(where + ": unknown type \"" + type + "\"");
  }
  if (!ok()) return false;
  // The key is the entry's name in the skin, not att->name, since slots and attachment timelines
  // refer to attachments by that key.
  skin.attachments[Skin::Key(slot, d_.InternKey(key))] = std::move(att);
  return true;
}

// Copies the geometry of each parent into its linked mesh, which keeps its own colour and region.
// It runs in reading order, so a parent that is itself a linked mesh must have been read earlier:
// until it is resolved its triangles are empty and the check below refuses it.
bool Reader::ResolveLinkedMeshes() {
  for (auto& l : linked_) {
    const Skin* skin = d_.FindSkin(l.skin);
    if (!skin) return Fail("linked mesh \"" + l.mesh->name + "\": skin \"" + l.skin + "\" is missing");
    int key = d_.FindKey(l.parent);
    const Attachment* parent = key < 0 ? nullptr : skin->Get(l.slot, key);
    if (!parent || parent->type != AttachmentType::Mesh || parent->triangles.empty())
      return Fail("linked mesh \"" + l.mesh->name + "\": parent mesh \"" + l.parent + "\" is missing");
    l.mesh->bones = parent->bones;
    l.mesh->vertices = parent->vertices;
    l.mesh->vertexCount = parent->vertexCount;
    l.mesh->triangles = parent->triangles;
    l.mesh->hull = parent->hull;
    // The parent's uvs are already mapped to its own region: map back through its region.
    std::vector<float> raw = parent->uvs;
    if (parent->region && d_.atlas) {
      const AtlasRegion* r = parent->region;
      const AtlasPage& p = d_.atlas->pages[size_t(r->page)];
      for (size_t i = 0; i + 1 < raw.size(); i += 2) {
        float px = raw[i] * p.width, py = raw[i + 1] * p.height, s, t;
        // On a quarter-turned region the image's t runs along the page's x axis, and s runs
        // against the page's y axis.
        if (r->rotate) {
          t = px - r->x;
          s = r->width - (py - r->y);
        } else {
          s = px - r->x;
          t = py - r->y;
        }
        float ow = float(r->originalWidth), oh = float(r->originalHeight);
        // Adds the trimmed margin back. With x 200, original width 100 and offsetX 10, px = 240
        // gives s = 40 and u = (40 + 10) / 100 = 0.5.
        raw[i] = ow > 0 ? (s + r->offsetX) / ow : 0;
        raw[i + 1] = oh > 0 ? (t + (oh - r->offsetY - r->height)) / oh : 0;
      }
    }
    // The recovered uvs are relative to the whole image, so they can now be mapped through the
    // linked mesh's own region.
    MapMeshUvs(*l.mesh, raw);
  }
  return true;
}

// Curves of keys[i] -> keys[i+1] into the absolute per-value form.
void Reader::Curves(const Value& keys, CurveTimeline& tl, float valueScale, const std::string& where) {
  const size_t n = size_t(tl.valueCount), count = tl.times.size();
  tl.curves.assign(count, CurveType::Linear);
  // Four numbers per value and key: time and value of the first handle, then of the second. Linear
  // and stepped keys keep their zeros, so positions can be computed from the key index alone.
  tl.bezier.assign(count * n * 4, 0.f);
  for (size_t i = 0; i + 1 < count; ++i) {
    const Value& key = keys[i];
    const Value* c = key.find("curve");
    if (!c) continue;
    if (c->isString()) {
      if (c->asString() == "stepped") tl.curves[i] = CurveType::Stepped;
      continue;
    }
    float t0 = tl.times[i], t1 = tl.times[i + 1];
    float* b = &tl.bezier[i * n * 4];
    // Keeps handle times between the two keys. std::clamp needs t0 <= t1, which the time order
    // checks of the key readers guarantee.
    auto clampT = [&](float t) { return std::clamp(t, t0, t1); };
    if (v3_) {
      float h[4];
      // The compact form spreads the handles over "curve", "c2", "c3" and "c4", and the missing
      // ones default to 0, 1 and 1. The array form below holds all four.
      if (c->isNumber()) {
        h[0] = Num(key, "curve", 0, where);
        h[1] = Num(key, "c2", 0, where);
        h[2] = Num(key, "c3", 1, where);
        h[3] = Num(key, "c4", 1, where);
      } else {
        std::vector<float> f = Floats(*c, where + " curve", 64);
        if (!ok()) return;
        if (f.size() < 4) {
          Fail(where + ": bad curve");
          return;
        }
        std::copy(f.begin(), f.begin() + 4, h);
      }
      if (!std::isfinite(h[0])) {
        Fail(where + ": bad curve");
        return;
      }
      // 3.x handles are fractions of the step between two keys, shared by all channels. With times
      // 1 to 3, values 10 to 30 and handles 0.25, 0, 0.75, 1 they become (1.5, 10) and (2.5, 30).
      // The values are already scaled, so valueScale is not applied again.
      for (size_t v = 0; v < n; ++v) {
        float v0 = tl.values[i * n + v], v1 = tl.values[(i + 1) * n + v];
        b[v * 4 + 0] = clampT(t0 + h[0] * (t1 - t0));
        b[v * 4 + 1] = v0 + h[1] * (v1 - v0);
        b[v * 4 + 2] = clampT(t0 + h[2] * (t1 - t0));
        b[v * 4 + 3] = v0 + h[3] * (v1 - v0);
      }
    } else {
      std::vector<float> f = Floats(*c, where + " curve", 4 * 16);
      if (!ok()) return;
      // Each channel has its own four numbers here, so an rgba key needs 16. Extra numbers are
      // ignored.
      if (f.size() < 4 * n) {
        Fail(where + ": curve has " + std::to_string(f.size()) + " numbers, needs " + std::to_string(4 * n));
        return;
      }
      for (size_t v = 0; v < n; ++v) {
        b[v * 4 + 0] = clampT(f[v * 4 + 0]);
        // These handle values are absolute and come straight from the file, so they need the same
        // scale as the key values. Times are never scaled.
        b[v * 4 + 1] = f[v * 4 + 1] * valueScale;
        b[v * 4 + 2] = clampT(f[v * 4 + 2]);
        b[v * 4 + 3] = f[v * 4 + 3] * valueScale;
      }
    }
    tl.curves[i] = CurveType::Bezier;
  }
}

// Fills times and values, with the fields of one key side by side, so value f of key i is values[i
// * valueCount + f]. Curves are left to the caller, because 3.x rotation has to change the values
// in between.
bool Reader::ReadCurveKeys(const Value& keys, const std::vector<std::pair<const char*, float>>& fields,
                           float valueScale, CurveTimeline& out, const std::string& where, const char* altFirst) {
  if (!keys.isArray() || keys.size() == 0) return Fail(where + ": expected a non-empty array of keys");
  if (keys.size() > kMaxKeys) return Fail(where + ": too many keys");
  out.valueCount = int(fields.size());
  for (auto& key : keys.items()) {
    if (!key.isObject()) return Fail(where + ": a key is not an object");
    float t = Num(key, "time", 0, where);
    // Equal times are allowed, only a step backwards fails.
    if (!out.times.empty() && t < out.times.back()) return Fail(where + ": keys are not in time order");
    out.times.push_back(t);
    for (size_t f = 0; f < fields.size(); ++f) {
      float def = fields[f].second;
      // altFirst names an older spelling of the first field. It is read only when the usual key is
      // absent.
      if (f == 0 && altFirst && !key.has(fields[0].first)) def = Num(key, altFirst, def, where);
      out.values.push_back(Num(key, fields[f].first, def, where) * valueScale);
    }
    if (!ok()) return false;
  }
  return true;
}

// Reads every colour timeline type into one channel list. The order in props and the order in
// which values are pushed must match: r, g, b, then a, then the dark r, g, b, with the channels
// that the type lacks left out.
bool Reader::ReadColorKeys(const Value& keys, const std::string& type, PropTimeline& out, const std::string& where) {
  if (!keys.isArray() || keys.size() == 0) return Fail(where + ": expected a non-empty array of keys");
  if (keys.size() > kMaxKeys) return Fail(where + ": too many keys");
  const bool two = type == "twoColor" || type == "rgba2" || type == "rgb2";
  const bool alpha = type != "rgb" && type != "rgb2";
  const bool rgb = type != "alpha";
  if (rgb) out.props = {Prop::R, Prop::G, Prop::B};
  if (alpha) out.props.push_back(Prop::A);
  if (two) out.props.insert(out.props.end(), {Prop::DR, Prop::DG, Prop::DB});
  CurveTimeline& tl = out.curve;
  tl.valueCount = int(out.props.size());
  for (auto& key : keys.items()) {
    if (!key.isObject()) return Fail(where + ": a key is not an object");
    float t = Num(key, "time", 0, where);
    if (!tl.times.empty() && t < tl.times.back()) return Fail(where + ": keys are not in time order");
    tl.times.push_back(t);
    if (type == "alpha") {
      tl.values.push_back(Num(key, "value", 1, where));
    } else {
      // Types without alpha refuse eight-digit colours, while types with alpha accept six digits
      // and take full alpha.
      Color light = ColorField(key, two ? "light" : "color", Color::White(), where, alpha);
      tl.values.insert(tl.values.end(), {light.r, light.g, light.b});
      if (alpha) tl.values.push_back(light.a);
      if (two) {
        Color dark = ColorField(key, "dark", Color::Black(), where, false);
        tl.values.insert(tl.values.end(), {dark.r, dark.g, dark.b});
      }
    }
    if (!ok()) return false;
  }
  Curves(keys, tl, 1, where);
  return ok();
}

// Builds the animation on the side and adds it to d_.animations at the end. Its duration is the
// latest key time among the timelines read, and timelines that are skipped neither extend it nor
// mark their bone or slot as keyed.
bool Reader::ReadAnimation(const std::string& name, const Value& a) {
  auto anim = std::make_unique<Animation>();
  anim->name = name;
  const std::string where = "animation \"" + name + "\"";
  if (!a.isObject()) return Fail(where + " is not an object");
  float duration = 0;
  std::set<int> keyedBones, keyedSlots;

  const Value& bones = a["bones"];
  for (auto& [boneName, tls] : bones.members()) {
    int bone = d_.FindBoneIndex(boneName);
    std::string w = where + " bone \"" + boneName + "\"";
    if (bone < 0) return Fail(w + " is missing");
    for (auto& [type, keys] : tls.members()) {
      PropTimeline tl;
      tl.target = bone;
      std::string wt = w + " " + type;
      bool ok2 = true;
      if (type == "rotate") {
        tl.props = {Prop::Rotate};
        ok2 = ReadCurveKeys(keys, {{"value", 0.f}}, 1, tl.curve, wt, "angle");
        if (ok2 && v3_) {
          // 3.x goes the short way between keys: unwrap the key values once.
          auto& v = tl.curve.values;
          for (size_t i = 1; i < v.size(); ++i) {
            float raw = Num(keys[i], "angle", Num(keys[i], "value", 0, wt), wt);
            float prevRaw = Num(keys[i - 1], "angle", Num(keys[i - 1], "value", 0, wt), wt);
            // Takes the difference into -180 to 180. Keys 170 and -170 differ by -340, which
            // becomes 20, so the second value is stored as 190 and the bone turns 20 degrees
            // instead of 340 back.
            float dlt = std::remainder(raw - prevRaw, 360.f);
            v[i] = v[i - 1] + dlt;
          }
        }
      } else if (type == "translate" || type == "scale" || type == "shear") {
        float def = type == "scale" ? 1.f : 0.f;
        // Only translation is a length and takes the import scale. Scale defaults to 1, so a key
        // that leaves out one axis keeps that axis unchanged.
        float sc = type == "translate" ? k_ : 1.f;
        tl.props = type == "translate" ? std::vector<Prop>{Prop::X, Prop::Y}
                   : type == "scale"   ? std::vector<Prop>{Prop::ScaleX, Prop::ScaleY}
                                       : std::vector<Prop>{Prop::ShearX, Prop::ShearY};
        ok2 = ReadCurveKeys(keys, {{"x", def}, {"y", def}}, sc, tl.curve, wt);
      } else if (type == "translatex" || type == "translatey" || type == "scalex" || type == "scaley" ||
                 type == "shearx" || type == "sheary") {
        static const std::pair<const char*, Prop> kSingle[] = {{"translatex", Prop::X},  {"translatey", Prop::Y},
                                                               {"scalex", Prop::ScaleX}, {"scaley", Prop::ScaleY},
                                                               {"shearx", Prop::ShearX}, {"sheary", Prop::ShearY}};
        for (auto& [n, p] : kSingle)
          if (type == n) tl.props = {p};
        float def = (type == "scalex" || type == "scaley") ? 1.f : 0.f;
        float sc = type[0] == 't' ? k_ : 1.f;
        ok2 = ReadCurveKeys(keys, {{"value", def}}, sc, tl.curve, wt);
        if (ok2) Curves(keys, tl.curve, sc, wt);
      } else {
        skipped.insert("bone timeline \"" + type + "\"");
        continue;
      }
      if (!ok2 || !ok()) return false;
      // Rotation and the two-axis types get their curves here, for rotation only after the
      // unwrapping above. The single-axis types have already had theirs.
      if (tl.props[0] == Prop::Rotate || tl.props.size() == 2)
        Curves(keys, tl.curve, tl.props[0] == Prop::X ? k_ : 1.f, wt);
      if (!ok()) return false;
      duration = std::max(duration, tl.curve.times.back());
      keyedBones.insert(bone);
      anim->bones.push_back(std::move(tl));
    }
  }

  const Value& slots = a["slots"];
  for (auto& [slotName, tls] : slots.members()) {
    int slot = d_.FindSlotIndex(slotName);
    std::string w = where + " slot \"" + slotName + "\"";
    if (slot < 0) return Fail(w + " is missing");
    for (auto& [type, keys] : tls.members()) {
      std::string wt = w + " " + type;
      if (type == "attachment") {
        if (!keys.isArray() || keys.size() == 0) return Fail(wt + ": expected a non-empty array of keys");
        if (keys.size() > kMaxKeys) return Fail(wt + ": too many keys");
        AttachmentTimeline tl;
        tl.slot = slot;
        for (auto& key : keys.items()) {
          float t = Num(key, "time", 0, wt);
          if (!tl.times.empty() && t < tl.times.back()) return Fail(wt + ": keys are not in time order");
          tl.times.push_back(t);
          const Value& n = key["name"];
          // A name that is null or absent gives -1, meaning no attachment. Interned keys let the
          // timeline refer to a name without tying it to one skin.
          tl.keys.push_back(n.isString() ? d_.InternKey(n.asString()) : -1);
        }
        if (!ok()) return false;
        duration = std::max(duration, tl.times.back());
        anim->attachments.push_back(std::move(tl));
      } else if (type == "color" || type == "twoColor" || type == "rgba" || type == "rgb" || type == "alpha" ||
                 type == "rgba2" || type == "rgb2") {
        PropTimeline tl;
        tl.target = slot;
        if (!ReadColorKeys(keys, type, tl, wt)) return false;
        duration = std::max(duration, tl.curve.times.back());
        anim->slots.push_back(std::move(tl));
      } else {
        skipped.insert("slot timeline \"" + type + "\"");
        continue;
      }
      keyedSlots.insert(slot);
    }
  }

  if (const Value& ev = a["events"]; !ev.isNull()) {
    if (!ev.isArray()) return Fail(where + ": events is not an array");
    if (ev.size() > kMaxKeys) return Fail(where + ": too many event keys");
    for (auto& key : ev.items()) {
      std::string en = Str(key, "name");
      const EventData* ed = d_.FindEvent(en);
      if (!ed) return Fail(where + ": event \"" + en + "\" is not defined");
      // Each field falls back to the event's definition, so a key lists only what differs. The
      // data pointer refers to an object owned by d_.
      Event e;
      e.data = ed;
      e.time = Num(key, "time", 0, where);
      if (!anim->events.times.empty() && e.time < anim->events.times.back())
        return Fail(where + ": event keys are not in time order");
      e.intValue = Int(key, "int", ed->intValue, INT_MIN, INT_MAX, where);
      e.floatValue = Num(key, "float", ed->floatValue, where);
      e.stringValue = Str(key, "string", ed->stringValue);
      e.volume = Num(key, "volume", ed->volume, where);
      e.balance = Num(key, "balance", ed->balance, where);
      if (!ok()) return false;
      anim->events.times.push_back(e.time);
      anim->events.events.push_back(std::move(e));
      duration = std::max(duration, anim->events.times.back());
    }
  }

  const Value* dor = a.find("drawOrder");
  // Both spellings of the key are accepted, and the first one wins if both are present.
  if (!dor) dor = a.find("draworder");
  if (dor && !dor->isNull()) {
    if (!dor->isArray()) return Fail(where + ": drawOrder is not an array");
    const size_t n = d_.slots.size();
    // Each key with offsets stores a full list of n slots, so the product of keys and slots is
    // limited as well: with 4096 slots at most 1024 keys pass.
    if (dor->size() > kMaxKeys || dor->size() * std::max<size_t>(n, 1) > kMaxDrawOrderCells)
      return Fail(where + ": drawOrder too large");
    for (auto& key : dor->items()) {
      float t = Num(key, "time", 0, where);
      if (!anim->drawOrder.times.empty() && t < anim->drawOrder.times.back())
        return Fail(where + ": drawOrder keys are not in time order");
      std::vector<int> order;
      const Value& offs = key["offsets"];
      if (offs.isArray() && offs.size() > 0) {
        // order maps a draw position to a slot index, with -1 for a free place. Listed slots move
        // by their offset from their setup index, and the others fill the gaps. With four slots
        // and slot 0 at offset 2, the list becomes -1, -1, 0, -1 and then 1, 2, 0, 3.
        order.assign(n, -1);
        std::vector<bool> listed(n, false);
        for (auto& o : offs.items()) {
          std::string sn = Str(o, "slot");
          int s = d_.FindSlotIndex(sn);
          if (s < 0) return Fail(where + ": drawOrder slot \"" + sn + "\" is missing");
          // Checked as a whole number within the slot count before it becomes an index.
          long long cell =
              (long long)s + Int(o, "offset", 0, -int(n), int(n), where + " drawOrder slot \"" + sn + "\"");
          if (!ok()) return false;
          // A slot listed twice, a target outside the list or a place already taken fails the
          // file. Each listed slot thus takes exactly one place, so the number of free places
          // equals the number of unlisted slots and the fill below cannot run out.
          if (listed[size_t(s)] || cell < 0 || cell >= (long long)n || order[size_t(cell)] >= 0)
            return Fail(where + ": bad drawOrder offset of slot \"" + sn + "\"");
          listed[size_t(s)] = true;
          order[size_t(cell)] = s;
        }
        size_t fill = 0;
        // Walking the slots in index order keeps the unlisted ones in their setup order relative
        // to each other.
        for (size_t s = 0; s < n; ++s) {
          if (listed[s]) continue;
          while (fill < n && order[fill] >= 0) ++fill;
          order[fill] = int(s);
        }
      }
      // Catches a bad time on keys without offsets, which skip the checks above. Such keys store
      // an empty order.
      if (!ok()) return false;
      anim->drawOrder.times.push_back(t);
      anim->drawOrder.orders.push_back(std::move(order));
      duration = std::max(duration, t);
    }
  }
  if (a.has("deform") || a.has("attachments")) skipped.insert("deform timelines");
  for (const char* c : {"ik", "transform", "path", "physics"})
    if (a.has(c)) skipped.insert(std::string(c) + " timelines");

  anim->duration = duration;
  // The sets drop repeats from bones or slots with several timelines, and the lists come out in
  // ascending index order.
  anim->keyedBones.assign(keyedBones.begin(), keyedBones.end());
  anim->keyedSlots.assign(keyedSlots.begin(), keyedSlots.end());
  d_.animations.push_back(std::move(anim));
  return true;
}

}  // namespace

// Returns null on failure, with the file name put before the message if the caller passed an error
// pointer. The atlas may be null, and then no regions are looked up. Partly filled data is
// dropped, so callers get a complete skeleton or none.
std::shared_ptr<SkeletonData> SkeletonJson::Read(const std::string& text, AtlasPtr atlas, const std::string& file,
                                                 std::string* error, float scale) {
  std::string perr;
  auto root = ParseJson(text, &perr);
  if (!root) {
    if (error) *error = file + ": " + perr;
    return nullptr;
  }
  auto data = std::make_shared<SkeletonData>();
  data->file = file;
  data->atlas = std::move(atlas);
  Reader r(*data, scale);
  if (!r.Run(*root)) {
    if (error) *error = file + ": " + r.error;
    return nullptr;
  }
  // Skipped features do not fail the load. The set holds each one once and sorted, so a file gives
  // a single warning however often a feature occurs.
  if (!r.skipped.empty()) {
    std::string list;
    for (auto& s : r.skipped) list += (list.empty() ? "" : ", ") + s;
    Log::Warning(file + ": not played: " + list);
  }
  return data;
}

}  // namespace zs

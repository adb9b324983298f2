/*
 * Turns a skeleton path into shared, cached data and answers name lookups and curve samples on it.
 * LoadSkeletonData checks the path, asks the asset service for an earlier result, and otherwise
 * reads the atlas and then the JSON, logging and answering null at the first failure. Name lookups
 * are linear scans in which the first match wins. Evaluate picks a key segment with Find, then
 * holds, interpolates or solves a Bezier curve inside it.
 */
#include "platform/skeleton/skeleton_data.h"

#include <cmath>
#include <fstream>
#include <sstream>

#include "platform/content/loader.h"
#include "platform/core/asset_service.h"
#include "platform/core/world.h"
#include "platform/log/log.h"

namespace zs {

// Binary search, so times must be ascending. With times 0, 0.5, 1 and t = 0.7 it answers 1. Of
// several keys at the same time the last one wins.
int CurveTimeline::Find(float t) const {
  if (times.empty() || t < times[0]) return -1;
  // Last key with times[i] <= t.
  size_t lo = 0, hi = times.size();
  // Throughout, times[lo] <= t, and hi is either the end or a key later than t.
  while (hi - lo > 1) {
    size_t mid = (lo + hi) / 2;
    if (times[mid] <= t)
      lo = mid;
    else
      hi = mid;
  }
  return int(lo);
}

namespace {
// Time and value are both cubics of a parameter s. The loop searches for the s whose time is t,
// and the value is then computed at that s.
float SolveBezier(float t, float t0, float v0, float cx1, float cy1, float cx2, float cy2, float t1, float v1) {
  const float span = t1 - t0;
  // Keys at the same time jump to the later value; this also keeps the division by span below from
  // being by zero.
  if (span <= 0) return v1;
  auto bx = [&](float s) {
    float u = 1 - s;
    return u * u * u * t0 + 3 * u * u * s * cx1 + 3 * u * s * s * cx2 + s * s * s * t1;
  };
  auto dbx = [&](float s) {
    float u = 1 - s;
    return 3 * u * u * (cx1 - t0) + 6 * u * s * (cx2 - cx1) + 3 * s * s * (t1 - cx2);
  };
  // Newton from the linear guess; the handles are clamped into [t0, t1] at load, so Bx is
  // monotonic and bisection always converges when Newton does not.
  float s = (t - t0) / span;
  float lo = 0, hi = 1;
  // Absolute for spans up to 1 and proportional above: a span of 10 allows an error of 1e-4.
  const float tol = 1e-5f * std::max(1.f, span);
  for (int i = 0; i < 24; ++i) {
    float x = bx(s) - t;
    if (std::fabs(x) < tol) break;
    // Time grows with s, so overshooting t lowers the upper bound and undershooting raises the
    // lower one; the solution stays between them.
    if (x > 0)
      hi = s;
    else
      lo = s;
    float d = dbx(s);
    // On a nearly flat slope -1 falls outside the bracket, which forces the bisection step on the
    // next line.
    float next = std::fabs(d) > 1e-6f ? s - x / d : -1;
    s = (next > lo && next < hi) ? next : (lo + hi) / 2;
  }
  float u = 1 - s;
  return u * u * u * v0 + 3 * u * u * s * cy1 + 3 * u * s * s * cy2 + s * s * s * v1;
}
}  // namespace

float CurveTimeline::Evaluate(float t, int v) const {
  int i = Find(t);
  if (i < 0) i = 0;
  const size_t n = size_t(valueCount);
  float v0 = values[size_t(i) * n + size_t(v)];
  // The last key has no segment after it, so its value holds from there on.
  if (size_t(i) + 1 >= times.size()) return v0;
  float t0 = times[size_t(i)], t1 = times[size_t(i) + 1];
  float v1 = values[(size_t(i) + 1) * n + size_t(v)];
  switch (curves[size_t(i)]) {
    case CurveType::Stepped:
      return v0;
    case CurveType::Linear:
      // From 10 at time 0 to 20 at time 2, t = 0.5 gives 12.5.
      return t1 > t0 ? v0 + (v1 - v0) * (t - t0) / (t1 - t0) : v1;
    case CurveType::Bezier: {
      // Four handle numbers per value: with valueCount 2, key 3 and v 1, they start at (3 * 2 + 1)
      // * 4 = 28.
      const float* b = &bezier[(size_t(i) * n + size_t(v)) * 4];
      return SolveBezier(t, t0, v0, b[0], b[1], b[2], b[3], t1, v1);
    }
  }
  return v0;
}

const BoneData* SkeletonData::FindBone(const std::string& n) const {
  int i = FindBoneIndex(n);
  return i < 0 ? nullptr : &bones[size_t(i)];
}
// Answers the stored index, which FindBone uses as a position in bones, so the two must agree.
// Slots follow the same rule.
int SkeletonData::FindBoneIndex(const std::string& n) const {
  for (auto& b : bones)
    if (b.name == n) return b.index;
  return -1;
}
const SlotData* SkeletonData::FindSlot(const std::string& n) const {
  int i = FindSlotIndex(n);
  return i < 0 ? nullptr : &slots[size_t(i)];
}
int SkeletonData::FindSlotIndex(const std::string& n) const {
  for (auto& s : slots)
    if (s.name == n) return s.index;
  return -1;
}
const Skin* SkeletonData::FindSkin(const std::string& n) const {
  for (auto& s : skins)
    if (s->name == n) return s.get();
  return nullptr;
}
const EventData* SkeletonData::FindEvent(const std::string& n) const {
  for (auto& e : events)
    if (e->name == n) return e.get();
  return nullptr;
}
const Animation* SkeletonData::FindAnimation(const std::string& n) const {
  for (auto& a : animations)
    if (a->name == n) return a.get();
  return nullptr;
}
int SkeletonData::FindKey(const std::string& n) const {
  for (size_t i = 0; i < keys.size(); ++i)
    if (keys[i] == n) return int(i);
  return -1;
}
// New keys are only appended here, so indices handed out earlier keep their meaning.
int SkeletonData::InternKey(const std::string& n) {
  int i = FindKey(n);
  if (i >= 0) return i;
  keys.push_back(n);
  return int(keys.size()) - 1;
}

SkeletonDataPtr LoadSkeletonData(const std::string& path) {
  if (path.empty()) return nullptr;
  // Absolute paths and paths starting with "./" are used as they are (tools, tests; content
  // fields refuse both). Any other path must stay inside the assets folder.
  std::string base = path;
  if (path[0] != '/' && path.rfind("./", 0) != 0) {
    if (!IsSafeRelativePath(path)) {
      Log::Error("Skeleton \"" + path + "\" is not a path inside the assets folder; nothing is read");
      return nullptr;
    }
    // Without a current world the folder is "assets", relative to the working directory.
    base = (World::Current() ? World::Current()->config().assetsDir : std::string("assets")) + "/" + path;
  }
  // Removing the extension leaves one base from which both the .json and the .atlas names are
  // formed.
  if (base.size() > 5 && base.compare(base.size() - 5, 5, ".json") == 0) base.resize(base.size() - 5);
  // Keyed by the file it reads, like every other asset: "skeletons/logo", "skeletons/logo.json"
  // and the same file under another spelling share one entry, and another assets folder
  // never does.
  const std::string key = AssetService::Normalise(base + ".json");
  AssetService* assets = AssetService::Current();
  // Without an asset service every call reads the files again.
  if (assets)
    if (auto hit = assets->Find<SkeletonData>(key)) return hit;
  const std::string jsonPath = base + ".json", atlasPath = base + ".atlas";
  std::string error;
  // The atlas comes first because the JSON reader resolves attachment regions against it.
  auto atlas = Atlas::Load(atlasPath, &error);
  if (!atlas) {
    Log::Error("Skeleton " + path + ": " + error);
    return nullptr;
  }
  std::ifstream f(jsonPath, std::ios::binary);
  if (!f) {
    Log::Error("Skeleton " + path + ": " + jsonPath + ": cannot read the skeleton file");
    return nullptr;
  }
  std::ostringstream ss;
  ss << f.rdbuf();
  auto data = SkeletonJson::Read(ss.str(), atlas, jsonPath, &error);
  if (!data) {
    Log::Error("Skeleton " + path + ": " + error);
    return nullptr;
  }
  size_t slash = base.find_last_of('/');
  data->name = slash == std::string::npos ? base : base.substr(slash + 1);
  // Stored only once complete and named; failures are not stored, so a repeated call tries the
  // files again.
  if (assets) assets->Put(key, data);
  return data;
}

void ClearSkeletonDataCache() {
  if (AssetService* assets = AssetService::Current()) assets->Forget<SkeletonData>();
}

}  // namespace zs

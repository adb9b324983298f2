#include "platform/render/draw.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <numeric>

#include "platform/render/camera.h"
#include "platform/render/gpu.h"

namespace zs {

uint32_t PackColor(Color c) {
  // Rounds half away from zero like lround (x - floor(x) is exact below 2^23), without the call.
  auto b = [](float v) {
    float x = mathf::Clamp01(v) * 255.f;
    uint32_t r = uint32_t(x);
    return r + uint32_t(x - float(r) >= 0.5f);
  };
  return b(c.r) | b(c.g) << 8 | b(c.b) << 16 | b(c.a) << 24;
}

uint32_t SortableBits(float f) {
  uint32_t b = std::bit_cast<uint32_t>(std::isnan(f) ? 0.f : f + 0.f);
  return b & 0x80000000u ? ~b : b | 0x80000000u;
}

void DrawList::Clear() {
  items_.clear();
  verts_.clear();
  indices_.clear();
  keepMaterials_.clear();
  keepTextures_.clear();
  clip_ = {};
  seq_ = 0;
}

DrawItem& DrawList::Push(const DrawKey& key, const MaterialPtr& material, const TexturePtr& texture) {
  DrawItem& it = items_.emplace_back();
  it.key = key;
  it.seq = seq_++;
  it.clip = clip_;
  Material* m = material.get();
  // Keep each distinct object alive once; consecutive submissions usually share them.
  if (m && (keepMaterials_.empty() || keepMaterials_.back().get() != m)) keepMaterials_.push_back(material);
  Texture* t = texture.get();
  if (m && m->mainTexture) {
    t = m->mainTexture.get();
    if (keepTextures_.empty() || keepTextures_.back().get() != t) keepTextures_.push_back(m->mainTexture);
  } else if (t && (keepTextures_.empty() || keepTextures_.back().get() != t)) {
    keepTextures_.push_back(texture);
  }
  it.material = m;
  it.texture = t;
  if (t) it.kept = uint32_t(keepTextures_.size() - 1);  // t is the last kept one
  if (m) {
    it.shader = m->shaderKind();
    it.stencil = m->Stencil();
  }
  it.firstIndex = uint32_t(indices_.size());
  it.firstVertex = uint32_t(verts_.size());
  return it;
}

void DrawList::AddQuad(const DrawKey& key, const MaterialPtr& material, const TexturePtr& texture, const Quad& q) {
  uint32_t col = PackColor(q.color);
  DrawVertex v[4];
  for (int i = 0; i < 4; ++i) v[i] = {q.p[i].x, q.p[i].y, q.p[i].z, q.uv[i].x, q.uv[i].y, col};
  AddQuad(key, material, texture, v);
}

void DrawList::AddQuad(const DrawKey& key, const MaterialPtr& material, const TexturePtr& texture,
                       const DrawVertex (&v)[4]) {
  DrawItem& it = Push(key, material, texture);
  uint32_t base = uint32_t(verts_.size());
  verts_.insert(verts_.end(), v, v + 4);
  const uint32_t idx[6] = {base, base + 1, base + 2, base + 2, base + 3, base};
  indices_.insert(indices_.end(), idx, idx + 6);
  it.indexCount = 6;
  it.vertexCount = 4;
}

void DrawList::AddMesh(const DrawKey& key, const MaterialPtr& material, const TexturePtr& texture,
                       const DrawVertex* verts, size_t vertCount, const uint32_t* indices, size_t indexCount) {
  DrawItem& it = Push(key, material, texture);
  uint32_t base = uint32_t(verts_.size());
  verts_.insert(verts_.end(), verts, verts + vertCount);
  it.vertexCount = uint32_t(vertCount);
  for (size_t i = 0; i < indexCount; ++i)
    if (indices[i] < vertCount) indices_.push_back(base + indices[i]);  // drop out-of-range triangles' corners
  // Keep whole triangles only.
  size_t added = indices_.size() - it.firstIndex;
  indices_.resize(it.firstIndex + added / 3 * 3);
  it.indexCount = uint32_t(added / 3 * 3);
}

DrawVertex* DrawList::BeginMesh(const DrawKey& key, const MaterialPtr& material, const TexturePtr& texture,
                                size_t verts, uint32_t* baseVertex) {
  Push(key, material, texture).vertexCount = uint32_t(verts);
  *baseVertex = uint32_t(verts_.size());
  verts_.resize(verts_.size() + verts);
  return verts_.data() + *baseVertex;
}

void DrawList::AddIndices(const uint32_t* idx, size_t n) {
  if (items_.empty()) return;
  indices_.insert(indices_.end(), idx, idx + n);
  items_.back().indexCount += uint32_t(n);
}

void DrawList::Sort() {
  // Sort once by a packed key, then lay the indices out in draw order so that each batch is
  // one contiguous range. Scenes submit the same keys frame after frame, so the order found
  // last frame is reused whenever the key sequence is unchanged (ties fall to submission
  // order, which the sequence already fixes).
  const size_t n = items_.size();
  keys_.resize(n);
  bool same = n == lastKeys_.size();
  for (size_t i = 0; i < n; ++i) {
    const DrawKey& k = items_[i].key;
    uint64_t hi = uint64_t(k.space) << 63 | uint64_t(uint32_t(k.renderQueue + 0x40000000) & 0x7fffffffu) << 32 |
                  uint64_t(uint32_t(k.layerOrder + 0x80000000u));
    uint32_t order = uint32_t(k.orderInLayer) ^ 0x80000000u;
    // z reversed: farther first.
    keys_[i] = {hi, uint64_t(order) << 32 | ~SortableBits(k.depth), k.serial};
    if (same && (lastKeys_[i].hi != keys_[i].hi || lastKeys_[i].mid != keys_[i].mid || lastKeys_[i].lo != keys_[i].lo))
      same = false;
  }
  if (!same) {
    lastKeys_ = keys_;
    order_.resize(n);
    std::iota(order_.begin(), order_.end(), 0u);
    // Full ties (one renderer's several submissions, UI canvases) keep submission order.
    auto less = [&](uint32_t a, uint32_t b) {
      const SortKey &x = keys_[a], &y = keys_[b];
      if (x.hi != y.hi) return x.hi < y.hi;
      if (x.mid != y.mid) return x.mid < y.mid;
      return x.lo != y.lo ? x.lo < y.lo : a < b;
    };
    if (!std::is_sorted(order_.begin(), order_.end(), less)) std::sort(order_.begin(), order_.end(), less);
    identity_ = true;
    for (size_t i = 0; i < n && identity_; ++i) identity_ = order_[i] == i;
  }
  if (identity_) return;  // already in draw order: indices stay where they are
  sortedItems_.resize(n);
  sortedIndices_.resize(indices_.size());
  uint32_t* out = sortedIndices_.data();
  const uint32_t* in = indices_.data();
  uint32_t first = 0;
  for (size_t i = 0; i < n; ++i) {
    DrawItem& it = sortedItems_[i];
    it = items_[order_[i]];
    std::copy(in + it.firstIndex, in + it.firstIndex + it.indexCount, out + first);
    it.firstIndex = first;
    first += it.indexCount;
  }
  sortedIndices_.resize(first);
  items_.swap(sortedItems_);
  indices_.swap(sortedIndices_);
}

bool DrawList::SameState(const DrawItem& a, const DrawItem& b) {
  // The tint is one per draw: no material tints white, so it shares only with white.
  auto tint = [](const DrawItem& it) { return it.material ? it.material->color : Color::White(); };
  return a.shader == b.shader && a.stencil == b.stencil && a.key.space == b.key.space && a.clip.x == b.clip.x &&
         a.clip.y == b.clip.y && a.clip.w == b.clip.w && a.clip.h == b.clip.h &&
         (a.material == b.material || tint(a) == tint(b));
}

void DrawList::Batches(int maxTextures, std::vector<Batch>& out, std::vector<uint8_t>& unitOf,
                       const std::vector<uint8_t>* alone) const {
  maxTextures = std::clamp(maxTextures, 1, kBatchTextures);
  out.clear();
  unitOf.resize(items_.size());
  for (size_t i = 0; i < items_.size(); ++i) {
    const DrawItem& it = items_[i];
    const bool solo = alone && i < alone->size() && (*alone)[i];
    Batch* b = out.empty() ? nullptr : &out.back();
    int unit = -1;
    if (b && SameState(items_[b->begin], it)) {
      for (int u = 0; u < b->textureCount && unit < 0; ++u)
        if (b->textures[u] == it.texture) unit = u;
      if (unit >= 0 && solo && b->textureCount > 1)
        unit = -1;  // its texture is there, but among others
      else if (unit < 0 && !solo && !b->single && b->textureCount < maxTextures) {
        unit = b->textureCount++;
        b->textures[unit] = it.texture;
      }
    }
    if (unit < 0) {  // a new state, the units are full, or an item that draws alone
      b = &out.emplace_back();
      b->begin = i;
      b->textureCount = 1;
      b->textures[0] = it.texture;
      unit = 0;
    }
    b->single = b->single || solo;
    b->end = i + 1;
    unitOf[i] = uint8_t(unit);
  }
}

void DrawList::ItemPixels(float worldPixels, std::vector<float>& out) const {
  out.resize(items_.size());
  for (size_t i = 0; i < items_.size(); ++i) {
    const DrawItem& it = items_[i];
    double twice = 0;  // twice the area, in the item's own units
    for (uint32_t k = it.firstIndex; k + 3 <= it.firstIndex + it.indexCount && k + 3 <= indices_.size(); k += 3) {
      const DrawVertex &a = verts_[indices_[k]], &b = verts_[indices_[k + 1]], &c = verts_[indices_[k + 2]];
      twice += std::fabs(double(b.x - a.x) * (c.y - a.y) - double(c.x - a.x) * (b.y - a.y));
    }
    const double scale = it.key.space == DrawSpace::World ? double(worldPixels) * worldPixels : 1.0;
    out[i] = float(twice / 2 * scale);
  }
}

size_t DrawList::BatchCount() const {
  Batches(kBatchTextures, countBatches_, countUnits_);
  return countBatches_.size();
}

// ---- RenderSystem ----

void RenderSystem::Register(Drawable* d) {
  if (std::find(drawables_.begin(), drawables_.end(), d) == drawables_.end()) drawables_.push_back(d);
}
void RenderSystem::Unregister(Drawable* d) {
  auto it = std::find(drawables_.begin(), drawables_.end(), d);
  if (it != drawables_.end()) drawables_.erase(it);  // keep submission order stable
}
void RenderSystem::AddSubmitter(Callback<DrawList&> cb) { submitters_.push_back(std::move(cb)); }

void RenderSystem::BuildFrame() {
  list_.Clear();
  for (size_t i = 0; i < drawables_.size(); ++i) drawables_[i]->Submit(list_);
  std::erase_if(submitters_, [](const Callback<DrawList&>& c) { return !c.IsLive(); });
  for (auto& s : submitters_) s(list_);
  list_.Sort();
}

std::vector<Camera*> RenderSystem::SortedCameras() {
  std::vector<Camera*> cams;
  World* w = World::Current();
  if (!w) return cams;
  // Finding cameras means visiting every object; do it only when some camera was enabled or
  // disabled (or changed depth) since the last search in this world. Cameras destroyed this
  // frame are still listed until the end of the frame, so liveness is checked every time.
  struct Cache {
    World* world = nullptr;
    uint64_t gen = ~0ull;
    std::vector<Camera*> cams;
    std::vector<float> depths;
  };
  static Cache cache;
  bool hit = cache.world == w && cache.gen == Camera::EnabledGeneration();
  for (size_t i = 0; hit && i < cache.cams.size(); ++i) hit = cache.cams[i]->depth() == cache.depths[i];
  if (hit) {
    for (Camera* c : cache.cams)
      if (c->isActiveAndEnabled()) cams.push_back(c);
    return cams;
  }
  for (Camera* c : w->FindObjectsOfType<Camera>())
    if (c->isActiveAndEnabled()) cams.push_back(c);
  std::stable_sort(cams.begin(), cams.end(), [](Camera* a, Camera* b) { return a->depth() < b->depth(); });
  cache.world = w;
  cache.gen = Camera::EnabledGeneration();
  cache.cams = cams;
  cache.depths.clear();
  for (Camera* c : cams) cache.depths.push_back(c->depth());
  return cams;
}

void RenderSystem::Render() {
  if (!device_ && !alwaysBuild) return;
  BuildFrame();
  DrawStats st;
  st.items = int(list_.items().size());
  if (device_) {
    auto cams = SortedCameras();
    st.cameras = int(cams.size());
    const auto& cfg = world->config();
    device_->DrawFrame(list_, cams, cfg.screenWidth, cfg.screenHeight, st);
  } else {
    st.draws = int(list_.BatchCount());
  }
  stats_ = st;
}

// ---- GPU garbage and offscreen factory (the GL code fills these in) ----

namespace {
struct Garbage {
  uint32_t id;
  uint64_t ctx;
};
std::vector<Garbage>& GarbageList() {
  // Never destroyed: texture caches are static too and release into this list while the
  // process exits, in an order the language does not fix.
  static auto* g = new std::vector<Garbage>();
  return *g;
}
}  // namespace
void GpuGarbage::Release(uint32_t id, uint64_t context) { GarbageList().push_back({id, context}); }
std::vector<uint32_t> GpuGarbage::Take(uint64_t context) {
  std::vector<uint32_t> out;
  for (auto& g : GarbageList())
    if (g.ctx == context) out.push_back(g.id);
  GarbageList().clear();
  return out;
}

Offscreen::Factory& Offscreen::factory() {
  static Factory f;
  return f;
}
std::unique_ptr<OffscreenTarget> Offscreen::Create(int w, int h, std::string* error) {
  if (!factory()) {
    if (error) *error = "no GL in this build";
    return nullptr;
  }
  return factory()(w, h, error);
}

}  // namespace zs

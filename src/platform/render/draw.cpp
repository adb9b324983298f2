#include "platform/render/draw.h"

#include <algorithm>
#include <numeric>

#include "platform/render/camera.h"
#include "platform/render/gpu.h"

namespace zs {

uint32_t PackColor(Color c) {
  auto b = [](float v) { return uint32_t(std::lround(mathf::Clamp01(v) * 255.f)); };
  return b(c.r) | b(c.g) << 8 | b(c.b) << 16 | b(c.a) << 24;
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
  if (m) {
    it.shader = m->shaderKind();
    it.stencil = m->Stencil();
  }
  it.firstIndex = uint32_t(indices_.size());
  return it;
}

void DrawList::AddQuad(const DrawKey& key, const MaterialPtr& material, const TexturePtr& texture, const Quad& q) {
  DrawItem& it = Push(key, material, texture);
  uint32_t base = uint32_t(verts_.size());
  uint32_t col = PackColor(q.color);
  for (int i = 0; i < 4; ++i) verts_.push_back({q.p[i].x, q.p[i].y, q.p[i].z, q.uv[i].x, q.uv[i].y, col});
  const uint32_t idx[6] = {base, base + 1, base + 2, base + 2, base + 3, base};
  indices_.insert(indices_.end(), idx, idx + 6);
  it.indexCount = 6;
}

void DrawList::AddMesh(const DrawKey& key, const MaterialPtr& material, const TexturePtr& texture,
                       const DrawVertex* verts, size_t vertCount, const uint32_t* indices, size_t indexCount) {
  DrawItem& it = Push(key, material, texture);
  uint32_t base = uint32_t(verts_.size());
  verts_.insert(verts_.end(), verts, verts + vertCount);
  for (size_t i = 0; i < indexCount; ++i)
    if (indices[i] < vertCount) indices_.push_back(base + indices[i]);  // drop out-of-range triangles' corners
  // Keep whole triangles only.
  size_t added = indices_.size() - it.firstIndex;
  indices_.resize(it.firstIndex + added / 3 * 3);
  it.indexCount = uint32_t(added / 3 * 3);
}

DrawVertex* DrawList::BeginMesh(const DrawKey& key, const MaterialPtr& material, const TexturePtr& texture,
                                size_t verts, uint32_t* baseVertex) {
  Push(key, material, texture);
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
  // one contiguous range.
  struct K { uint64_t hi; uint64_t lo; uint32_t i; };
  std::vector<K> keys(items_.size());
  for (size_t i = 0; i < items_.size(); ++i) {
    const DrawKey& k = items_[i].key;
    uint64_t hi = uint64_t(k.space) << 63 | uint64_t(uint32_t(k.renderQueue + 0x40000000) & 0x7fffffffu) << 32 |
                  uint64_t(uint32_t(k.layerOrder + 0x80000000u));
    uint64_t lo = uint64_t(uint32_t(k.orderInLayer) ^ 0x80000000u) << 32 | items_[i].seq;
    keys[i] = {hi, lo, uint32_t(i)};
  }
  bool sorted = std::is_sorted(keys.begin(), keys.end(), [](const K& a, const K& b) {
    return a.hi != b.hi ? a.hi < b.hi : a.lo < b.lo;
  });
  if (!sorted)
    std::sort(keys.begin(), keys.end(), [](const K& a, const K& b) { return a.hi != b.hi ? a.hi < b.hi : a.lo < b.lo; });
  std::vector<DrawItem> out;
  out.reserve(items_.size());
  std::vector<uint32_t> idx;
  idx.reserve(indices_.size());
  for (const K& k : keys) {
    DrawItem it = items_[k.i];
    uint32_t first = uint32_t(idx.size());
    idx.insert(idx.end(), indices_.begin() + it.firstIndex, indices_.begin() + it.firstIndex + it.indexCount);
    it.firstIndex = first;
    out.push_back(it);
  }
  items_.swap(out);
  indices_.swap(idx);
}

bool DrawList::SameBatch(const DrawItem& a, const DrawItem& b) {
  return a.shader == b.shader && a.texture == b.texture && a.stencil == b.stencil &&
         a.key.space == b.key.space && a.clip.x == b.clip.x && a.clip.y == b.clip.y && a.clip.w == b.clip.w &&
         a.clip.h == b.clip.h &&
         (a.material == b.material || !a.material || !b.material ||
          a.material->color == b.material->color);
}

size_t DrawList::BatchCount() const {
  size_t n = 0;
  for (size_t i = 0; i < items_.size(); ++i)
    if (i == 0 || !SameBatch(items_[i - 1], items_[i])) ++n;
  return n;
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
  if (!World::Current()) return cams;
  for (Camera* c : World::Current()->FindObjectsOfType<Camera>())
    if (c->isActiveAndEnabled()) cams.push_back(c);
  std::stable_sort(cams.begin(), cams.end(), [](Camera* a, Camera* b) { return a->depth() < b->depth(); });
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
struct Garbage { uint32_t id; uint64_t ctx; };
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

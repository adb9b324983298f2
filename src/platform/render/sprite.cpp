/*
 * Turns sprites and meshes into draw list entries and reads or writes their assets as content
 * values. A renderer registers with the world's RenderSystem when enabled and unregisters when
 * disabled; its Submit transforms local geometry by the world matrix and adds it under a DrawKey
 * that carries the sorting data. Layer names resolve to ids through one process-wide table, and
 * the key uses the draw order stored there rather than the id. The codecs at the end store assets
 * by name, so reading a written value depends on those names staying resolvable.
 */
#include "platform/render/sprite.h"

#include <unordered_map>

#include "platform/content/fields.h"
#include "platform/core/world.h"
#include "platform/log/log.h"
#include "platform/render/assets.h"
#include "platform/render/shape.h"

namespace zs {

// ---- Sprite ----

Rect Sprite::bounds() const {
  // The pivot lies at the local origin: a 2 by 1 sprite with pivot (0.5, 0.5) gives {-1, -0.5, 2,
  // 1}.
  Vec2 s = size();
  return {-pivot.x * s.x, -pivot.y * s.y, s.x, s.y};
}
Rect Sprite::uv() const {
  if (!texture || texture->width() == 0 || texture->height() == 0) return {0, 0, 1, 1};
  float tw = float(texture->width()), th = float(texture->height());
  // Here w and h hold the far corner, not an extent. A rect {32, 0, 32, 64} in a 128 by 64 texture
  // gives {0.25, 0, 0.5, 1}.
  return {rect.x / tw, rect.y / th, (rect.x + rect.w) / tw, (rect.y + rect.h) / th};
}
SpritePtr Sprite::Create(TexturePtr tex, Vec2 pivot, float ppu, const std::string& name) {
  auto s = std::make_shared<Sprite>();
  s->name = name.empty() && tex ? tex->name() : name;
  if (tex) s->rect = {0, 0, float(tex->width()), float(tex->height())};
  // The move comes after the name and rect are taken, because tex is null from here on.
  s->texture = std::move(tex);
  s->pivot = pivot;
  // Any value not above 0 falls back to 100 pixels per unit.
  s->pixelsPerUnit = ppu > 0 ? ppu : 100;
  return s;
}
SpritePtr Sprite::Load(const std::string& path) { return RenderAssets::LoadSprite(path); }

// ---- Sorting layers ----

namespace {
// Both vectors are indexed by layer id and must grow together. "BG" has id 2 but order 0, so ids
// say nothing about what is drawn first.
struct LayerTable {
  std::vector<std::string> names;  // index = id
  std::vector<int> order;          // draw order per id
  LayerTable() {
    // Ids follow the declaration list; the draw order puts backgrounds first and UI last.
    for (const char* n : {"Default", "UI", "BG", "Item", "Item2", "Piece_Idle", "Piece_Pickup"}) names.push_back(n);
    order = {1, 6, 0, 2, 3, 4, 5};
  }
};
LayerTable& LayerTab() {
  static LayerTable t;
  return t;
}
}  // namespace

int SortingLayers::NameToID(const std::string& name) {
  auto& t = LayerTab();
  for (size_t i = 0; i < t.names.size(); ++i)
    if (t.names[i] == name) return int(i);
  return kMissingLayer;
}
int SortingLayers::Order(int id) {
  auto& t = LayerTab();
  // An id outside the table draws with the Default layer, whose order is 1.
  if (id < 0 || id >= int(t.order.size())) return t.order[0];
  return t.order[id];
}
std::string SortingLayers::IDToName(int id) {
  auto& t = LayerTab();
  return (id >= 0 && id < int(t.names.size())) ? t.names[id] : std::string();
}
int SortingLayers::Define(const std::string& name) {
  int id = NameToID(name);
  // Defining a known name again returns its id and leaves its order unchanged.
  if (id != kMissingLayer) return id;
  auto& t = LayerTab();
  int top = 0;
  for (int o : t.order) top = std::max(top, o);
  t.names.push_back(name);
  // A new layer goes above all existing ones: the first one added gets id 7 and order 7, over UI
  // at 6.
  t.order.push_back(top + 1);
  return int(t.names.size()) - 1;
}

// ---- Renderer ----

namespace {
// Gives each constructed renderer its own number, which Key passes on so that otherwise equal keys
// still differ.
uint64_t g_nextRendererSerial = 1;
}  // namespace

Renderer::Renderer() : serial_(g_nextRendererSerial++) {}

void Renderer::OnEnable() {
  layerId_ = SortingLayers::NameToID(layerName_);  // content writes the name directly
  if (auto* w = World::Current()) w->Sys<RenderSystem>()->Register(this);
}
void Renderer::OnDisable() {
  // The world or its render system may be absent here, in which case there is nothing to
  // unregister from.
  if (auto* w = World::Current())
    if (auto* rs = w->FindSys<RenderSystem>()) rs->Unregister(this);
}
MaterialPtr Renderer::material() {
  // The first call replaces a shared material with a private clone, so edits affect this renderer
  // alone. Even a caller that only wants to read triggers the clone; later calls return the same
  // instance.
  if (!ownMaterial_) {
    material_ = (material_ ? material_ : Material::Default())->Clone();
    material_->name(material_->name() + " (Instance)");
    ownMaterial_ = true;
  }
  return material_;
}
void Renderer::sortingLayerName(const std::string& n) {
  // The name is kept even when no such layer exists, so OnEnable can look it up again.
  layerName_ = n;
  layerId_ = SortingLayers::NameToID(n);
}
DrawKey Renderer::Key() const { return Key(gameObject() ? transform()->position().z : 0.f); }
DrawKey Renderer::Key(float depth) const {
  DrawKey k;
  // Without a material the renderer sorts in the transparent queue.
  k.renderQueue = material_ ? material_->renderQueue() : RenderQueue::Transparent;
  k.layerOrder = SortingLayers::Order(layerId_);
  k.orderInLayer = order_;
  k.objectLayer = gameObject() ? gameObject()->layer() : 0;
  k.depth = depth;
  k.serial = serial_;
  return k;
}

// ---- SpriteRenderer ----

Rect SpriteRenderer::bounds() const {
  if (!sprite_) return {};
  Rect b = sprite_->bounds();
  Affine m = transform()->WorldMatrix();
  Vec2 c[4] = {{b.x, b.y}, {b.x + b.w, b.y}, {b.x + b.w, b.y + b.h}, {b.x, b.y + b.h}};
  // The limits start inverted so the first corner sets all four. The result is the axis-aligned
  // box around the transformed corners: a unit square turned 45 degrees gives a box about 1.41
  // wide.
  float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
  for (Vec2 p : c) {
    Vec3 w = m.Apply(p);
    x0 = std::min(x0, w.x);
    y0 = std::min(y0, w.y);
    x1 = std::max(x1, w.x);
    y1 = std::max(y1, w.y);
  }
  return {x0, y0, x1 - x0, y1 - y0};
}

void SpriteRenderer::Submit(DrawList& list) {
  if (!visible || !sprite_ || !sprite_->texture) return;
  Rect b = sprite_->bounds();
  Rect uv = sprite_->uv();
  float x0 = b.x, x1 = b.x + b.w, y0 = b.y, y1 = b.y + b.h;
  // Negating the edges mirrors about the pivot, not the middle: -0.5 to 1.5 becomes 0.5 to -1.5.
  // Texture coordinates stay with their corners, which flips the picture.
  if (flipX) {
    x0 = -x0;
    x1 = -x1;
  }
  if (flipY) {
    y0 = -y0;
    y1 = -y1;
  }
  Affine m = transform()->WorldMatrix();
  uint32_t col = PackColor(color_);
  auto corner = [&](float x, float y, float u, float v) {
    Vec3 p = m.Apply({x, y, 0});
    return DrawVertex{p.x, p.y, p.z, u, v, col};
  };
  const DrawVertex q[4] = {corner(x0, y0, uv.x, uv.y), corner(x1, y0, uv.w, uv.y), corner(x1, y1, uv.w, uv.h),
                           corner(x0, y1, uv.x, uv.h)};
  // Depth comes from the matrix already computed, which saves Key() from fetching the position
  // again.
  list.AddQuad(Key(m.tz), material_, sprite_->texture, q);
}

void SpriteRenderer::Fields(FieldList<SpriteRenderer>& f) {
  f.add("sprite", &SpriteRenderer::sprite_)
      .add("color", &SpriteRenderer::color_)
      .add("flipX", &SpriteRenderer::flipX)
      .add("flipY", &SpriteRenderer::flipY);
  RendererFields(f);
}

// ---- MeshRenderer ----

void MeshRenderer::Submit(DrawList& list) {
  if (!visible || !mesh || mesh->vertices.empty() || mesh->indices.empty()) return;
  Affine m = transform()->WorldMatrix();
  uint32_t base;
  size_t n = mesh->vertices.size();
  // BeginMesh sets base to the offset for this mesh's indices in the list; with base 40, triangle
  // 0, 1, 2 becomes 40, 41, 42.
  DrawVertex* v = list.BeginMesh(Key(m.tz), material_, texture, n, &base);
  uint32_t tint = PackColor(color);
  for (size_t i = 0; i < n; ++i) {
    Vec3 p = m.Apply(mesh->vertices[i]);
    // The uv and colour arrays may be shorter than the vertices: missing entries get a zero
    // coordinate and the plain tint.
    Vec2 t = i < mesh->uv.size() ? mesh->uv[i] : Vec2{};
    uint32_t c = i < mesh->colors.size() ? PackColor(mesh->colors[i] * color) : tint;
    v[i] = {p.x, p.y, p.z, t.x, t.y, c};
  }
  std::vector<uint32_t> idx;
  idx.reserve(mesh->indices.size());
  // Leftover indices that do not complete a triangle are ignored, so 7 indices give 2 triangles.
  for (size_t i = 0; i + 2 < mesh->indices.size(); i += 3) {
    uint32_t a = mesh->indices[i], b2 = mesh->indices[i + 1], c = mesh->indices[i + 2];
    if (a >= n || b2 >= n || c >= n) continue;  // a bad triangle is skipped, never read out of range
    idx.push_back(base + a);
    idx.push_back(base + b2);
    idx.push_back(base + c);
  }
  list.AddIndices(idx.data(), idx.size());
}

void MeshRenderer::Fields(FieldList<MeshRenderer>& f) {
  f.add("texture", &MeshRenderer::texture).add("color", &MeshRenderer::color);
  RendererFields(f);
}

// ---- content codecs ----

bool FieldCodec<SpritePtr>::Read(const Value& v, SpritePtr& out, ReadContext& ctx) {
  if (v.isNull()) {
    out = nullptr;
    return true;
  }
  if (v.isString()) {
    // A refused path leaves the old sprite in place and still counts as read.
    if (CheckAssetPath(v.asString(), ctx)) out = Sprite::Load(v.asString());
    return true;
  }
  if (v.isObject() && v.has("shape")) {
    ShapeDesc d;
    std::string err;
    if (!ShapeDesc::FromValue(v, d, &err)) {
      ctx.Error("shape: " + err);
      return false;
    }
    out = Shapes::MakeSprite(d);
    return true;
  }
  return false;
}
// A shape sprite's name is its cache key, set by MakeSprite, so that key is what gets written.
Value FieldCodec<SpritePtr>::Write(const SpritePtr& s, const WriteContext&) { return s ? Value(s->name) : Value(); }

bool FieldCodec<TexturePtr>::Read(const Value& v, TexturePtr& out, ReadContext& ctx) {
  if (v.isNull()) {
    out = nullptr;
    return true;
  }
  if (!v.isString()) return false;
  if (CheckAssetPath(v.asString(), ctx)) out = Textures::Load(RenderAssets::ImagePath(v.asString()));
  return true;
}
Value FieldCodec<TexturePtr>::Write(const TexturePtr& t, const WriteContext&) { return t ? Value(t->name()) : Value(); }

bool FieldCodec<MaterialPtr>::Read(const Value& v, MaterialPtr& out, ReadContext& ctx) {
  if (v.isNull()) {
    out = nullptr;
    return true;
  }
  // A string names a shared material, the form Write produces through RegisterShared.
  if (v.isString()) {
    out = RenderAssets::SharedMaterial(v.asString());
    return true;
  }
  if (!v.isObject()) return false;
  // An inline object builds a new material on every read, so two identical descriptions do not
  // share one.
  auto m = std::make_shared<Material>(v["shader"].isString() ? v["shader"].asString() : "Sprites/Default",
                                      v["name"].asString());
  if (v["renderQueue"].isNumber()) {
    // Starts from the material's own queue, which stays in force if the codec refuses the number.
    int q = m->renderQueue();
    if (FieldCodec<int>::Read(v["renderQueue"], q, ctx)) m->renderQueue(q);
  }
  // A bad float is skipped and the remaining ones are still applied.
  for (auto& [k, x] : v["floats"].members()) {
    if (!x.isNumber())
      ctx.Error("material float " + k + " is not a number");
    else if (detail::CheckRealNumber(x.asNumber(), true, ctx))
      m->SetFloat(k, float(x.asNumber()));
  }
  if (v["texture"].isString() && CheckAssetPath(v["texture"].asString(), ctx))
    m->mainTexture = Textures::Load(RenderAssets::ImagePath(v["texture"].asString()));
  out = m;
  return true;
}
Value FieldCodec<MaterialPtr>::Write(const MaterialPtr& m, const WriteContext&) {
  if (!m) return Value();
  // Copies share the material: a change to a shared material shows on every copy.
  return Value(RenderAssets::RegisterShared(m));
}

}  // namespace zs

ZS_COMPONENT_NAMED(zs::SpriteRenderer, SpriteRenderer)
ZS_COMPONENT_NAMED(zs::MeshRenderer, MeshRenderer)

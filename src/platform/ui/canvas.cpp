/*
 * Fits root canvases to the screen or to a camera and turns the tree below each into draw list
 * entries. Enabling a canvas adds it to a list shared by all worlds, from which All picks those of
 * the current one. Submit runs Refresh and then Walk, so the layout is settled before graphics
 * compute their corners; Walk carries the sort key and group alpha down the tree. Root, camera and
 * sorting are looked up through the parents on each call, so reparenting or disabling a canvas
 * leaves no cached answer to update.
 */
#include "platform/ui/canvas.h"

#include <cmath>

#include "platform/content/fields.h"
#include "platform/render/camera.h"
#include "platform/render/sprite.h"
#include "platform/ui/graphic.h"

namespace zs {

namespace {
// Enabled canvases of every world; handles, so a world torn down without OnDisable leaves
// nothing dangling.
std::vector<Ref<Canvas>>& Enabled() {
  static std::vector<Ref<Canvas>> v;
  return v;
}
Vec2 Screen() { return Camera::ScreenSize(); }
}  // namespace

// ---- CanvasScaler ----

float CanvasScaler::ScaleFor(Vec2 screen) const {
  // A factor of zero or less becomes 1, because Canvas::Refresh divides the screen size by this
  // result.
  if (uiScaleMode == ScaleMode::ConstantPixelSize) return scaleFactor > 0 ? scaleFactor : 1;
  if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || screen.x <= 0 || screen.y <= 0) return 1;
  // Blending in log space keeps a 2x wider and 2x taller screen symmetric around the reference.
  float lw = std::log2(screen.x / referenceResolution.x);
  float lh = std::log2(screen.y / referenceResolution.y);
  float m = mathf::Clamp01(matchWidthOrHeight);
  // With a 1024x768 reference, a 2048x768 screen and m = 0.5, lw is 1 and lh is 0, giving 2^0.5,
  // about 1.41; m = 0 would give 2 and m = 1 would give 1.
  return std::exp2(lw + (lh - lw) * m);
}

void CanvasScaler::Fields(FieldList<CanvasScaler>& f) {
  f.add("uiScaleMode", &CanvasScaler::uiScaleMode)
      .add("referenceResolution", &CanvasScaler::referenceResolution)
      .add("matchWidthOrHeight", &CanvasScaler::matchWidthOrHeight)
      .add("scaleFactor", &CanvasScaler::scaleFactor);
}

// ---- Canvas ----

void Canvas::Awake() { UISystem::Get(); }

void Canvas::OnEnable() {
  Enabled().push_back(this);
  Refresh();
}
void Canvas::OnDisable() {
  // Dead handles are dropped along the way, since they can no longer match by pointer.
  std::erase_if(Enabled(), [this](const Ref<Canvas>& r) { return !r || r.get() == this; });
}

std::vector<Canvas*> Canvas::All() {
  std::vector<Canvas*> out;
  // Dead handles must go first: the loop below dereferences each one without a check.
  std::erase_if(Enabled(), [](const Ref<Canvas>& r) { return !r; });
  for (auto& r : Enabled())
    if (r->gameObject()->world() == World::Current()) out.push_back(r.get());
  return out;
}

Camera* Canvas::worldCamera() const { return camera_.get(); }

float Canvas::scaleFactor() const {
  if (mode_ == RenderMode::WorldSpace) return 1;
  if (auto* s = GetComponent<CanvasScaler>()) return s->ScaleFor(Screen());
  return 1;
}

bool Canvas::isRootCanvas() const {
  for (Transform* t = transform()->parent(); t; t = t->parent())
    if (auto* c = t->gameObject()->GetComponent<Canvas>(); c && c->enabled()) return false;
  return true;
}

Canvas* Canvas::rootCanvas() {
  Canvas* root = this;
  // Runs to the top of the hierarchy and keeps overwriting root, so the outermost enabled canvas
  // wins, not the nearest.
  for (Transform* t = transform()->parent(); t; t = t->parent())
    if (auto* c = t->gameObject()->GetComponent<Canvas>(); c && c->enabled()) root = c;
  return root;
}

Camera* Canvas::EventCamera() const {
  const Canvas* root = const_cast<Canvas*>(this)->rootCanvas();
  switch (root->mode_) {
    case RenderMode::ScreenSpaceOverlay:
      return nullptr;
    case RenderMode::ScreenSpaceCamera: {
      Camera* c = root->camera_.get();
      // A disabled or inactive camera counts as none; space() then reports Screen and Refresh lays
      // the canvas out in pixels.
      return (c && c->isActiveAndEnabled()) ? c : nullptr;
    }
    case RenderMode::WorldSpace: {
      Camera* c = root->camera_.get();
      // Here an assigned camera is used even while inactive; the main camera only fills in for an
      // unset one.
      return c ? c : Camera::main();
    }
  }
  return nullptr;
}

DrawSpace Canvas::space() const {
  const Canvas* root = const_cast<Canvas*>(this)->rootCanvas();
  // Holds even when no camera is found, which lets ScreenToWorld tell this case from an overlay.
  if (root->mode_ == RenderMode::WorldSpace) return DrawSpace::World;
  return root->EventCamera() ? DrawSpace::World : DrawSpace::Screen;
}

std::pair<int, int> Canvas::SortRank() const {
  const Canvas* c = this;
  // Walk up to the nearest canvas that sorts by itself (a root, or one overriding).
  while (!c->isRootCanvas() && !c->overrideSorting_) {
    Canvas* up = nullptr;
    // Stops at the nearest enabled canvas, one step of the climb. For a plain canvas inside an
    // overriding one of order 5 inside a root of order 0, the climb ends at the overriding one and
    // yields 5.
    for (Transform* t = c->transform()->parent(); t && !up; t = t->parent())
      if (auto* p = t->gameObject()->GetComponent<Canvas>(); p && p->enabled()) up = p;
    if (!up) break;
    c = up;
  }
  return {SortingLayers::Order(SortingLayers::NameToID(c->sortingLayer_)), c->sortingOrder_};
}

DrawKey Canvas::Key() const {
  DrawKey k;
  auto [layer, order] = SortRank();
  k.layerOrder = layer;
  k.orderInLayer = order;
  k.space = space();
  // Only a starting value: Walk replaces it with the layer of each object it draws.
  k.objectLayer = gameObject()->layer();
  // Above every renderer's serial (canvases draw after sprites of equal sorting, as before);
  // the nearer plane higher, so it draws later. Equal planes keep submission order.
  k.serial = 1ull << 63 | uint64_t(~SortableBits(planeZ())) << 31;
  return k;
}

float Canvas::planeZ() const {
  const Canvas* root = const_cast<Canvas*>(this)->rootCanvas();
  return root->EventCamera() ? root->transform()->position().z : 0.f;
}

void Canvas::Refresh() {
  // Nested and world-space canvases keep the rect they were given, so the setters can call this in
  // any mode.
  if (!IsAlive() || !isRootCanvas() || mode_ == RenderMode::WorldSpace) return;
  RectTransform* rt = gameObject()->rectTransform();
  if (!rt) return;
  Vec2 screen = Screen();
  float sf = scaleFactor();
  Vec2 size{screen.x / sf, screen.y / sf};
  // The positions computed below are the centre of the view, so the pivot has to be the centre as
  // well.
  if (rt->pivot() != Vec2{0.5f, 0.5f}) rt->pivot({0.5f, 0.5f});
  if (!(rt->size() == size)) rt->SetSizeWithCurrentAnchors(size);

  Vec3 pos, scale;
  float rotZ = 0;
  if (Camera* cam = EventCamera()) {
    Transform* ct = cam->transform();
    Vec3 cp = ct->position();
    pos = {cp.x, cp.y, cp.z + planeDistance_};
    rotZ = ct->eulerAngles().z;
    // The view is 2 * orthographicSize world units tall and screen.y pixels tall.
    float s = screen.y > 0 ? 2 * cam->orthographicSize() / screen.y * sf : 1;
    // With orthographicSize 5, a screen 1536 pixels tall and sf 2, s is 10 / 1536 * 2, about
    // 0.013. The canvas is then 768 units tall and covers 10 world units, the full height of the
    // view.
    scale = {s, s, s};
  } else {
    pos = {screen.x / 2, screen.y / 2, 0};
    scale = {sf, sf, sf};
  }
  Transform* parent = rt->parent();
  if (parent) {
    rt->position(pos);
    // The target is a world scale, so the parent's is divided out: 2 under a parent scaled by 4
    // becomes 0.5. An axis where the parent's scale is 0 keeps the undivided value.
    Vec3 ps = parent->lossyScale();
    auto safe = [](float a, float b) { return b == 0 ? a : a / b; };
    rt->localScale({safe(scale.x, ps.x), safe(scale.y, ps.y), safe(scale.z, ps.z)});
    rt->eulerAngles({0, 0, rotZ});
  } else {
    rt->localPosition(pos);
    rt->localScale(scale);
    rt->localEulerAngles({0, 0, rotZ});
  }
}

bool Canvas::ScreenToWorld(Vec2 screen, Vec3& out) const {
  Camera* cam = EventCamera();
  if (!cam) {
    if (space() == DrawSpace::World) return false;
    out = {screen.x, screen.y, 0};
    return true;
  }
  // Orthographic: the ray through a screen point meets every plane at the same x, y.
  Vec3 w = cam->ScreenToWorldPoint({screen.x, screen.y, 0});
  // The depth is this canvas' own, which for a nested canvas may differ from the root's.
  out = {w.x, w.y, transform()->position().z};
  return true;
}

Vec2 Canvas::WorldToScreen(Vec3 world) const {
  if (Camera* cam = EventCamera()) return cam->WorldToScreenPoint(world).xy();
  return world.xy();
}

void Canvas::Submit(DrawList& list) {
  // Walk descends through nested canvases, so submitting those as well would draw their graphics
  // twice.
  if (!isActiveAndEnabled() || !isRootCanvas()) return;
  Refresh();
  Walk(transform(), 1.f, Key(), list);
}

void Canvas::Walk(Transform* t, float alpha, const DrawKey& parentKey, DrawList& list) {
  GameObject* go = t->gameObject();
  // activeSelf is enough, since an inactive ancestor has already ended the walk before reaching
  // this object.
  if (!go->IsAlive() || !go->activeSelf()) return;
  DrawKey key = parentKey;
  if (auto* c = go->GetComponent<Canvas>(); c && c != this && c->enabled() && c->overrideSorting_) {
    key.orderInLayer = c->sortingOrder_;
    key.layerOrder = SortingLayers::Order(SortingLayers::NameToID(c->sortingLayer_));
  }
  // A group that ignores its parents replaces the inherited alpha instead of multiplying it, so it
  // can show inside a fully faded tree.
  for (auto* g : go->GetComponents<CanvasGroup>())
    if (g->enabled()) alpha = g->ignoreParentGroups ? g->alpha : alpha * g->alpha;
  // Zero alpha skips only this object's graphics. The children are still visited, because a group
  // among them may ignore its parents.
  if (alpha > 0) {
    UIDrawContext ctx;
    ctx.key = key;
    ctx.key.objectLayer = go->layer();
    ctx.alpha = alpha;
    // This is the canvas being submitted, so text under nested canvases is also rasterised at the
    // root's scale.
    ctx.pixelScale = scaleFactor();
    for (auto* g : go->GetComponents<Graphic>())
      if (g->enabled()) g->Populate(list, ctx);
  }
  // Children may be added by a graphic's populate (never expected); iterate a copy.
  std::vector<Transform*> kids = t->children();
  for (Transform* c : kids) Walk(c, alpha, key, list);
}

void Canvas::Fields(FieldList<Canvas>& f) {
  f.add("renderMode", &Canvas::mode_)
      .add("worldCamera", &Canvas::camera_)
      .add("planeDistance", &Canvas::planeDistance_)
      .add("sortingLayerName", &Canvas::sortingLayer_)
      .add("sortingOrder", &Canvas::sortingOrder_)
      .add("overrideSorting", &Canvas::overrideSorting_);
}

// ---- CanvasGroup ----

namespace {
// Tests enabled groups from `go` upwards and stops at the first failure. Every group on one object
// is tested before ignoreParentGroups ends the climb, so that flag cuts off ancestors but not
// neighbours on the same object. A null `go` passes.
template <class F>
bool AllGroups(const GameObject* go, F&& test) {
  for (const Transform* t = go ? go->transform() : nullptr; t; t = t->parent()) {
    bool stop = false;
    for (auto* g : t->gameObject()->GetComponents<CanvasGroup>()) {
      if (!g->enabled()) continue;
      if (!test(*g)) return false;
      stop = stop || g->ignoreParentGroups;
    }
    if (stop) break;
  }
  return true;
}
}  // namespace

// A group of 0.5 inside one of 0.8 gives 0.4, or 0.5 if the inner one ignores its parents. The
// callback returns true each time so that a zero alpha does not end the climb.
float CanvasGroup::AlphaOf(const GameObject* go) {
  float a = 1;
  AllGroups(go, [&](const CanvasGroup& g) {
    a *= g.alpha;
    return true;
  });
  return a;
}
bool CanvasGroup::InteractableOf(const GameObject* go) {
  return AllGroups(go, [](const CanvasGroup& g) { return g.interactable; });
}
bool CanvasGroup::BlocksRaycastsOf(const GameObject* go) {
  return AllGroups(go, [](const CanvasGroup& g) { return g.blocksRaycasts; });
}

void CanvasGroup::Fields(FieldList<CanvasGroup>& f) {
  f.add("alpha", &CanvasGroup::alpha)
      .add("interactable", &CanvasGroup::interactable)
      .add("blocksRaycasts", &CanvasGroup::blocksRaycasts)
      .add("ignoreParentGroups", &CanvasGroup::ignoreParentGroups);
}

}  // namespace zs

ZS_COMPONENT_NAMED(zs::Canvas, Canvas)
ZS_COMPONENT_NAMED(zs::CanvasScaler, CanvasScaler)
ZS_COMPONENT_NAMED(zs::CanvasGroup, CanvasGroup)

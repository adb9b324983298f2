/*
 * Finds the UI graphics under a screen point and keeps the canvases refreshed and drawn. The point
 * queries and the raycaster share HitsAt, which refreshes each active root canvas, walks its
 * hierarchy for graphics holding the point, and sorts the hits of all canvases into one
 * topmost-first list. UISystem joins this to a world: it registers the raycaster and the canvas
 * drawing once, then refreshes root canvases in PreUpdate and again in LateUpdate.
 */
#include "platform/ui/ui.h"

#include <algorithm>
#include <memory>

#include "platform/core/world.h"
#include "platform/input/input.h"
#include "platform/render/camera.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"

namespace zs {

namespace {

struct Hit {
  Graphic* g;
  int overlay, layer, order, depth;
  float camDepth;
  float planeZ = 0;   // the root canvas' plane; nearer the camera on top
  int canvasSeq = 0;  // the root canvas' place in drawing order; later on top
};

// Collects hits of one root canvas in hierarchy order (depth counts the walk).
void Collect(Canvas* root, Transform* t, Vec3 world, int& depth, std::vector<Hit>& out) {
  GameObject* go = t->gameObject();
  if (!go->IsAlive() || !go->activeSelf()) return;
  // A disabled nested canvas hides its whole subtree from the walk; the root is exempt because
  // HitsAt has already checked it.
  if (auto* c = go->GetComponent<Canvas>(); c && c != root && !c->enabled()) return;
  // Shared by reference through the recursion, so it numbers objects parent first: root 1, first
  // child 2, that child's child 3, the next sibling 4. Skipped objects take no number.
  ++depth;
  for (auto* g : go->GetComponents<Graphic>()) {
    if (!g->enabled() || !g->raycastTarget) continue;
    if (!CanvasGroup::BlocksRaycastsOf(go) || !g->HitTest(world)) continue;
    // Layer and order come from the graphic's own canvas when it has one, but the camera is the
    // root's.
    auto [layer, order] = g->canvas() ? g->canvas()->SortRank() : root->SortRank();
    Camera* cam = root->EventCamera();
    out.push_back({g, cam ? 0 : 1, layer, order, depth, cam ? cam->depth() : 0.f});
  }
  std::vector<Transform*> kids = t->children();
  for (Transform* k : kids) Collect(root, k, world, depth, out);
}

std::vector<Hit> HitsAt(Vec2 screen) {
  std::vector<Hit> hits;
  if (!World::Current()) return hits;
  int seq = 0;
  for (Canvas* c : Canvas::All()) {  // the order canvases are drawn in
    if (!c->isActiveAndEnabled() || !c->isRootCanvas()) continue;
    c->Refresh();
    Vec3 world;
    if (!c->ScreenToWorld(screen, world)) continue;
    int depth = 0;
    // Collect only appends, so the entries from here on belong to this canvas and get its plane
    // and sequence below.
    size_t first = hits.size();
    Collect(c, c->transform(), world, depth, hits);
    const float z = c->planeZ();
    for (size_t i = first; i < hits.size(); ++i) {
      hits[i].planeZ = z;
      hits[i].canvasSeq = seq;
    }
    ++seq;
  }
  // Walk depths count within one canvas only: canvases of equal sorting are ranked by their
  // plane and drawing order first.
  std::stable_sort(hits.begin(), hits.end(), [](const Hit& a, const Hit& b) {
    if (a.overlay != b.overlay) return a.overlay > b.overlay;
    if (a.camDepth != b.camDepth) return a.camDepth > b.camDepth;
    if (a.layer != b.layer) return a.layer > b.layer;
    if (a.order != b.order) return a.order > b.order;
    if (a.planeZ != b.planeZ) return a.planeZ < b.planeZ;
    if (a.canvasSeq != b.canvasSeq) return a.canvasSeq > b.canvasSeq;
    return a.depth > b.depth;
  });
  return hits;
}

}  // namespace

void UIRaycaster::Raycast(Vec2 screen, std::vector<RaycastHit>& out) {
  auto hits = HitsAt(screen);
  int n = int(hits.size());
  // The order value falls as the index rises: three hits get 3, 2 and 1, so the topmost has the
  // highest.
  for (int i = 0; i < n; ++i) out.push_back({hits[size_t(i)].g->gameObject(), n - i, 0});
}

std::vector<RaycastHit> UI::RaycastAll(Vec2 screen) {
  std::vector<RaycastHit> out;
  UIRaycaster().Raycast(screen, out);
  return out;
}

std::vector<Graphic*> UI::GraphicsAt(Vec2 screen) {
  std::vector<Graphic*> out;
  for (auto& h : HitsAt(screen)) out.push_back(h.g);
  return out;
}

bool UI::IsPointerOverUILayer(Vec2 screen) {
  int ui = Layers::NameToLayer("UI");
  for (auto& h : HitsAt(screen))
    if (h.g->gameObject()->layer() == ui) return true;
  return false;
}

bool UI::ScreenPointOf(const GameObject* go, Vec2& out) {
  if (!go) return false;
  // The search starts at the object itself and skips disabled canvases; the root of the first
  // enabled one does the projection.
  for (const Transform* t = go->transform(); t; t = t->parent())
    if (auto* c = t->gameObject()->GetComponent<Canvas>(); c && c->enabled()) {
      Canvas* root = c->rootCanvas();
      root->Refresh();
      out = root->WorldToScreen(go->transform()->position());
      return true;
    }
  return false;
}

// ---- UISystem ----

UISystem::UISystem() : raycaster_(std::make_shared<UIRaycaster>()) {}
UISystem::~UISystem() = default;

UISystem* UISystem::Get() {
  UISystem* s = World::Get().Sys<UISystem>();
  // Makes the hooks available to callers that arrive before the first PreUpdate.
  s->Install();
  return s;
}

void UISystem::Install() {
  // Without a world the flag stays unset, so a later call can still install; once set, it prevents
  // a second raycaster and submitter.
  if (installed_ || !world) return;
  installed_ = true;
  world->Sys<InputSystem>()->AddRaycaster(raycaster_);
  // The world's own systems: they live as long as the world that calls the submitter.
  world->Sys<RenderSystem>()->AddSubmitter(Unowned<DrawList&>([](DrawList& list) {
    for (Canvas* c : Canvas::All()) c->Submit(list);
  }));
}

void UISystem::RefreshAll() {
  for (Canvas* c : Canvas::All())
    if (c->isActiveAndEnabled() && c->isRootCanvas()) c->Refresh();
}

void UISystem::PreUpdate() {
  Install();
  RefreshAll();
}

void UISystem::LateUpdate() { RefreshAll(); }

}  // namespace zs

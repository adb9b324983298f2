// Small builders shared by the UI tests: a camera, a canvas on it, rectangles under it.
#pragma once

#include "platform/core/world.h"
#include "platform/render/camera.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"

namespace zs::uitest {

inline Camera* MakeCamera(Vec3 pos = {0, 0, -10}, float size = 384) {
  auto* go = GameObject::Create("Main Camera");
  go->tag("MainCamera");
  go->transform()->localPosition(pos);
  auto* cam = go->AddComponent<Camera>();
  cam->orthographicSize(size);
  return cam;
}

/// A root canvas with a scaler authored for 1024x768; camera null: an overlay.
inline Canvas* MakeCanvas(Camera* cam, float match = 0, const char* name = "Canvas") {
  auto* go = GameObject::Create(name, nullptr, true);
  go->layer(Layers::NameToLayer("UI"));
  auto* s = go->AddComponent<CanvasScaler>();
  s->matchWidthOrHeight = match;
  auto* c = go->AddComponent<Canvas>();
  c->renderMode(cam ? RenderMode::ScreenSpaceCamera : RenderMode::ScreenSpaceOverlay);
  c->worldCamera(cam);
  return c;
}

struct RectSpec {
  Vec2 anchorMin{0.5f, 0.5f}, anchorMax{0.5f, 0.5f}, pivot{0.5f, 0.5f}, pos{}, size{100, 100};
};

inline GameObject* MakeRect(const char* name, Transform* parent, RectSpec r = {}) {
  auto* go = GameObject::Create(name, parent, true);
  go->layer(parent->gameObject()->layer());
  auto* rt = go->rectTransform();
  rt->anchorMin(r.anchorMin);
  rt->anchorMax(r.anchorMax);
  rt->pivot(r.pivot);
  rt->sizeDelta(r.size);
  rt->anchoredPosition(r.pos);
  return go;
}

inline Image* MakeImage(const char* name, Transform* parent, RectSpec r = {}) {
  return MakeRect(name, parent, r)->AddComponent<Image>();
}

inline void SetScreen(World& w, int width, int height) {
  w.mutableConfig().screenWidth = width;
  w.mutableConfig().screenHeight = height;
  if (auto* ui = w.FindSys<UISystem>()) ui->RefreshAll();
}

/// Screen rectangle (pixels) covered by a UI object's rect.
inline Rect ScreenRect(Canvas* canvas, GameObject* go) {
  auto* rt = go->rectTransform();
  Rect r = rt->rect();
  Vec2 a = canvas->WorldToScreen(rt->TransformPoint({r.x, r.y, 0}));
  Vec2 b = canvas->WorldToScreen(rt->TransformPoint({r.x + r.w, r.y + r.h, 0}));
  return {a.x, a.y, b.x - a.x, b.y - a.y};
}

}  // namespace zs::uitest

// A small cutting scene built in code for the fruit, pickup and bowl tests: a camera of size
// 384 on the 1024x768 test screen (one world unit a pixel) with the zoom service, the tracer
// without a dot template (so Init only records the line), the cover, the carrying hand and the
// tutorial hand. Pointer input goes through the real input path.
#pragma once

#include <string>
#include <vector>

#include "cutting/check_cut_manager.h"
#include "cutting/cover_bg_ctrl.h"
#include "cutting/hand_cooking_ctr.h"
#include "flow/screen_fit.h"
#include "frame/timer.h"
#include "menus/tutorial_ctr.h"
#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/core/world.h"
#include "platform/input/input.h"
#include "platform/physics/collider.h"
#include "platform/render/camera.h"
#include "platform/render/sprite.h"
#include "tests/support/test_world.h"

namespace cut_kit {

struct Kit {
  zs::test::TestWorld tw;
  zs::Camera* camera = nullptr;
  CameraZoomCtr* zoom = nullptr;
  CheckCutManager* tracer = nullptr;
  CoverBGCtrl* cover = nullptr;
  HandCookingCtr* hand = nullptr;
  TutorialCtr* tutorial = nullptr;
  MN_Hand* tutorialHand = nullptr;

  Kit() {
    using namespace zs;
    GameObject* cam = GameObject::Create("Main Camera");
    cam->tag("MainCamera");
    cam->transform()->position({0, 0, -10});
    camera = cam->AddComponent<Camera>();
    camera->orthographicSize(384);
    zoom = cam->AddComponent<CameraZoomCtr>();
    zoom->m_SpeedZoom = 1;
    tracer = GameObject::Create("CheckCutManager")->AddComponent<CheckCutManager>();
    GameObject* coverGo = GameObject::Create("CoverBG");
    SpriteRenderer* rd = coverGo->AddComponent<SpriteRenderer>();
    rd->color({0, 0, 0, 0});
    cover = coverGo->AddComponent<CoverBGCtrl>();
    GameObject* handGo = GameObject::Create("HandCooking");
    hand = handGo->AddComponent<HandCookingCtr>();
    GameObject* handPic = GameObject::Create("Hand", handGo->transform());
    handPic->SetActive(false);
    hand->m_HandActive = handPic->transform();
    GameObject* tutRoot = GameObject::Create("TutorialHand");
    GameObject* tutHand = GameObject::Create("Hand", tutRoot->transform());
    tutHand->AddComponent<SpriteRenderer>();
    tutorialHand = tutHand->AddComponent<MN_Hand>();
    tutHand->SetActive(false);
    tutRoot->SetActive(false);
    tutorial = tutRoot->AddComponent<TutorialCtr>();
    tutorial->Hand = tutHand;
    tutRoot->SetActive(true);
  }

  /// An object under `parent` (the scene root when none) at `pos`.
  zs::GameObject* Obj(const std::string& name, bool active = true, zs::Transform* parent = nullptr,
                      zs::Vec3 pos = {0, 0, 0}) {
    zs::GameObject* go = zs::GameObject::Create(name, parent);
    go->transform()->position(pos);
    go->SetActive(active);
    return go;
  }
  /// `n` start/end pairs named <prefix><k>/Start and /End, start above end, 100 apart in x.
  std::vector<PointStartEnd> Lines(const std::string& prefix, int n) {
    std::vector<PointStartEnd> out;
    for (int k = 0; k < n; ++k) {
      zs::GameObject* line = Obj(prefix + std::to_string(k));
      PointStartEnd p;
      p.p_TransStart = Obj("Start", true, line->transform(), {100.f * float(k), 200, 0})->transform();
      p.p_TransEnd = Obj("End", true, line->transform(), {100.f * float(k), -200, 0})->transform();
      out.push_back(p);
    }
    return out;
  }

  zs::Vec2 Screen(zs::Vec3 world) const { return camera->WorldToScreenPoint(world).xy(); }
  void Push(zs::PointerOp op, zs::Vec3 world) { tw->Sys<zs::InputSystem>()->PushPointer(op, 0, Screen(world)); }
  /// One press at path[0], one move a frame through the rest, release at the last point.
  void Stroke(const std::vector<zs::Vec3>& path) {
    Push(zs::PointerOp::Down, path.front());
    tw.Step();
    for (size_t i = 1; i < path.size(); ++i) {
      Push(zs::PointerOp::Move, path[i]);
      tw.Step();
    }
    Push(zs::PointerOp::Up, path.back());
    tw.Step();
  }
  float Now() { return tw->time(); }
};

}  // namespace cut_kit

/*
 * Fades a sprite by tweening its colour, and chains a camera zoom with two such fades. Start
 * stores the sprite's colour, and each fade aims at that colour with only the alpha replaced.
 * StartZoomAndCover hands control on purely through callbacks, so a step that cannot run ends the
 * chain.
 */
#include "cutting/cover_bg_ctrl.h"

#include "cutting/cooking_manager.h"
#include "flow/screen_fit.h"
#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/render/sprite.h"
#include "platform/tween/tween.h"

using namespace zs;

void CoverBGCtrl::Awake() {
  if (!ST_Instance) ST_Instance = this;
  m_Rd = GetComponent<SpriteRenderer>();
}

void CoverBGCtrl::Start() {
  if (SpriteRenderer* rd = m_Rd.get()) m_Color = rd->color();
}

void CoverBGCtrl::OnDestroy() {
  if (ST_Instance == this) ST_Instance.reset();
}

void CoverBGCtrl::Active(Action _Action) { FadeTo(1, std::move(_Action)); }
void CoverBGCtrl::DeActive(Action _Action) { FadeTo(0, std::move(_Action)); }

void CoverBGCtrl::FadeTo(float alpha, Action done) {
  SpriteRenderer* rd = m_Rd.get();
  // Returns without calling done, so whatever waits for the fade does not go on.
  if (!rd) return;
  // The tween's lambdas hold this reference instead of the raw pointer, so a step after the sprite
  // is gone does nothing.
  Ref<SpriteRenderer> ref = rd;
  Color to = m_Color;
  to.a = alpha;
  Tweens::TweenColor(
      rd, [ref] { return ref ? ref->color() : Color::White(); },
      [ref](Color c) {
        if (ref) ref->color(c);
      },
      to, kTimeFade)
      .SetEase(Ease::Linear)
      .OnComplete(Bind(this, [done] {
        if (done) done();
      }));
}

void StartZoomAndCover(Component* owner, Transform* posZoom, Action covered, Action clear) {
  if (!posZoom) return;
  if (CookingManager* m = CookingManager::ST_Instance.get()) m->PlayAudioZoom();
  CameraZoomCtr* zoom = CameraZoomCtr::ST_Instance.get();
  if (!zoom) return;
  zoom->ZoomCamera(posZoom->position(), kSizeZoomResult, Bind(owner, [owner, covered, clear] {
                     CoverBGCtrl* cover = CoverBGCtrl::ST_Instance.get();
                     if (!cover) return;
                     cover->Active(Bind(owner, [covered, clear] {
                       if (covered) covered();
                       // Looked up again, since the cover may have gone during the fade or in
                       // covered.
                       if (CoverBGCtrl* c = CoverBGCtrl::ST_Instance.get()) c->DeActive(clear);
                     }));
                   }));
}

ZS_COMPONENT(CoverBGCtrl)

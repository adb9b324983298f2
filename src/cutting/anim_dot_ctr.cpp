/*
 * Animates and recolours one dot through four sprite renderers that Awake looks up, together with
 * the rest scale. Colour and visibility changes apply to all four or to none. The pop and the drop
 * share m_IsActive as a lock, so a request for either is ignored while one is running. The drop is
 * a chain of tweens and delayed callbacks, each started by the one before.
 */
#include "cutting/anim_dot_ctr.h"

#include "frame/game_utils.h"
#include "platform/core/game_object.h"
#include "platform/render/sprite.h"
#include "platform/routine/routine.h"
#include "platform/tween/tween.h"

using namespace zs;

namespace {
SpriteRenderer* RendererOf(const Ref<GameObject>& go) { return go ? go->GetComponent<SpriteRenderer>() : nullptr; }

Color WithAlpha(Color c, float a) { return {c.r, c.g, c.b, a}; }

// Colour tween of a sprite renderer (bound to it: it dies with the dot).
Tween TweenRdColor(SpriteRenderer* rd, Color to, float seconds) {
  if (!rd) return {};
  // Both lambdas hold a Ref and test it, so a tween step after the renderer has gone reads white
  // and writes nothing.
  Ref<SpriteRenderer> r = rd;
  return Tweens::TweenColor(
      rd, [r] { return r ? r->color() : Color::White(); },
      [r](Color c) {
        if (r) r->color(c);
      },
      to, seconds);
}
}  // namespace

void AnimDotCtr::Fields(FieldList<AnimDotCtr>& f) {
  f.add("m_Skin0", &AnimDotCtr::m_Skin0).add("m_Skin1", &AnimDotCtr::m_Skin1).add("m_Skin2", &AnimDotCtr::m_Skin2);
}

// Must run before the other methods: it records the scale the pop returns to and the renderers
// they test for.
void AnimDotCtr::Awake() {
  m_Size = transform()->localScale();
  m_RdSkin0 = RendererOf(m_Skin0);
  // Without a child under skin 0 this renderer stays null, HasAllRenderers is false, and SetColor,
  // Show and Hide do nothing.
  if (GameObject* s0 = m_Skin0.get(); s0 && s0->transform()->childCount() > 0)
    m_RdSkin0_1 = s0->transform()->GetChild(0)->gameObject()->GetComponent<SpriteRenderer>();
  m_RdSkin1 = RendererOf(m_Skin1);
  m_RdSkin2 = RendererOf(m_Skin2);
}

bool AnimDotCtr::HasAllRenderers() const { return m_RdSkin0 && m_RdSkin0_1 && m_RdSkin1 && m_RdSkin2; }

void AnimDotCtr::ActiveSkin(int _Index) {
  if (!m_Skin0 && !m_Skin1 && !m_Skin2) return;
  if (_Index < 0 || _Index > 2) return;
  const Ref<GameObject>* skins[] = {&m_Skin0, &m_Skin1, &m_Skin2};
  for (int i = 0; i < 3; ++i)
    if (GameObject* go = skins[i]->get()) go->SetActive(i == _Index);
}

void AnimDotCtr::SetColor(Color _Color1, Color _Color2) {
  if (!HasAllRenderers()) return;
  m_RdSkin0->color(_Color1);
  m_RdSkin1->color(_Color1);
  m_RdSkin2->color(_Color1);
  m_RdSkin0_1->color(_Color2);
  // Kept for the drop, which fades to and from this colour.
  m_ColorSkinGeneral = _Color1;
}

void AnimDotCtr::Show() {
  if (!HasAllRenderers()) return;
  // Switches renderers and not objects, so the skin picked by ActiveSkin is still the active one
  // afterwards.
  for (SpriteRenderer* rd : {m_RdSkin0.get(), m_RdSkin0_1.get(), m_RdSkin1.get(), m_RdSkin2.get()}) rd->enabled(true);
  p_IsShow = true;
}

void AnimDotCtr::Hide() {
  if (!HasAllRenderers()) return;
  for (SpriteRenderer* rd : {m_RdSkin0.get(), m_RdSkin0_1.get(), m_RdSkin1.get(), m_RdSkin2.get()}) rd->enabled(false);
  p_IsShow = false;
}

void AnimDotCtr::AnimActive1() {
  if (m_IsActive) return;
  m_IsActive = true;
  // Starts from the rest scale, so repeated pops cannot add up. A rest scale of 1 grows to 1.3 at
  // 0.1 s and is back at 0.3 s, when the lock opens.
  transform()->localScale(m_Size);
  Tweens::DOScale(transform(), m_Size * kPopScale, 0.1f).SetEase(Ease::Linear).OnComplete(Bind(this, [this] {
    Tweens::DOScale(transform(), m_Size, 0.2f).SetEase(Ease::Linear).OnComplete(Bind(this, [this] {
      m_IsActive = false;
    }));
  }));
}

void AnimDotCtr::AnimTutorial1(Vec3 _Pos) {
  (void)_Pos;
  if (m_IsActive) return;
  GameObject* skin2 = m_Skin2.get();
  // Tested before the lock is taken, so a dot with missing parts is not left locked.
  if (!skin2 || !m_RdSkin1 || !m_RdSkin2) return;
  m_IsActive = true;
  // The drop is made transparent and shrunk to nothing before its object is activated, so it
  // cannot flash at full size.
  m_RdSkin2->color(WithAlpha(m_ColorSkinGeneral, 0));
  m_RdSkin1->color(m_ColorSkinGeneral);
  skin2->transform()->localScale({0, 0, 0});
  skin2->SetActive(true);
  // The dot empties while the drop forms beneath it, falls, then fades; the dot refills.
  TweenRdColor(m_RdSkin1.get(), WithAlpha(m_ColorSkinGeneral, 0), 0.4f).OnComplete(Bind(this, [this] {
    GameObject* s2 = m_Skin2.get();
    if (!s2) return;
    TweenRdColor(m_RdSkin2.get(), m_ColorSkinGeneral, 0.5f);
    Tweens::DOScale(s2->transform(), Vec3{1, 1, 1}, 0.3f);
    Tweens::DOLocalMoveY(s2->transform(), kDropY, 0.3f).SetEase(Ease::Linear).OnComplete(Bind(this, [this] {
      if (!m_Isable) return;
      StartCoroutine(GameUtils::DelayCallBack(
          0.5f, Bind(this, [this] {
            if (!m_Isable || !gameObject()->activeInHierarchy()) return;
            TweenRdColor(m_RdSkin2.get(), WithAlpha(m_ColorSkinGeneral, 0), 0.5f).OnComplete(Bind(this, [this] {
              // Put back only after the fade, so the jump to the origin is not seen; the lock
              // opens at the same moment.
              if (GameObject* s = m_Skin2.get()) s->transform()->localPosition({0, 0, 0});
              m_IsActive = false;
            }));
            StartCoroutine(GameUtils::DelayCallBack(0.3f, Bind(this, [this] {
                                                      if (!m_Isable || !gameObject()->activeInHierarchy()) return;
                                                      TweenRdColor(m_RdSkin1.get(), m_ColorSkinGeneral, 0.2f);
                                                    })));
          })));
    }));
  }));
}

ZS_COMPONENT(AnimDotCtr)

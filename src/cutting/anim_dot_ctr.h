// AnimDotCtr: one dot of a cut line. Three looks (skin 0 the start dot with an inner child,
// skin 1 an ordinary dot, skin 2 a drop that falls out of the dot), two colours, show/hide,
// and two small animations: the pop when the dot appears and the drop of the dot tutorial.
//
// Content sets: m_Skin0 (with its first child, the inner spot), m_Skin1, m_Skin2, each with
// a SpriteRenderer.
#pragma once

#include "platform/content/fields.h"
#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/ref.h"

namespace zs {
class SpriteRenderer;
}

class AnimDotCtr : public zs::Component {
 public:
  /// The pop: up to this times the rest scale, then back.
  static constexpr float kPopScale = 1.3f;
  /// Local y (dot units) the drop falls to.
  static constexpr float kDropY = -40;

  /// True while the dot's renderers are on.
  bool p_IsShow = false;
  zs::Ref<zs::GameObject> m_Skin0, m_Skin1, m_Skin2;
  /// Local scale at creation: the rest scale.
  zs::Vec3 m_Size{1, 1, 1};
  /// True while one of the two animations runs.
  bool m_IsActive = false;
  /// Renderers of skin 0, of skin 0's first child, of skin 1 and of skin 2 (found at creation).
  zs::Ref<zs::SpriteRenderer> m_RdSkin0, m_RdSkin0_1, m_RdSkin1, m_RdSkin2;
  /// The main colour, set by SetColor.
  zs::Color m_ColorSkinGeneral = zs::Color::White();
  /// True while the component is enabled.
  bool m_Isable = false;

  /// 0, 1 or 2 shows that skin only; any other value changes nothing.
  void ActiveSkin(int _Index);
  /// Skins 0, 1 and 2 take `_Color1`, skin 0's child `_Color2` (only when all four renderers exist).
  void SetColor(zs::Color _Color1, zs::Color _Color2);
  /// The one-colour form does nothing.
  void SetColor(zs::Color _Color) { (void)_Color; }
  /// Switch all four renderers on / off (only when all four exist).
  void Show();
  void Hide();
  /// The pop: 1.3 x rest scale in 0.1 s, back in 0.2 s (Linear). Ignored while m_IsActive.
  void AnimActive1();
  /// The drop (see the source for its timing). Ignored while m_IsActive; `_Pos` is not used.
  void AnimTutorial1(zs::Vec3 _Pos = {});

  void Awake() override;
  void OnEnable() override { m_Isable = true; }
  void OnDisable() override { m_Isable = false; }
  bool WantsUpdate() const override { return false; }
  static void Fields(zs::FieldList<AnimDotCtr>& f);

 private:
  bool HasAllRenderers() const;
};

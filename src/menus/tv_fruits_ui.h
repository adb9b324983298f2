// CFruitsTVUI: the TV screen ("Zestrels_TV"). A panel of fruit buttons, one per fruit; a tap
// says the fruit's name ("Fruit-Apple"), pulses the button (to 1.3 and back, 1 s in all), stores
// the fruit as the chosen one and fades to the storyboard. The first valid tap takes every
// button's listeners away, so no second tap counts. The home button goes back to the main menu.
//
// Layout the screen expects (names exact): the direct child "FruitChoicePanel"; each of its
// direct children is named like a Fruit_Name value ("Apple", ...) and has a direct child "Btn"
// carrying a Button. A panel child whose name is not a fruit leads back to the menu when tapped.
#pragma once

#include <string>
#include <vector>

#include "platform/core/callback.h"
#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/ref.h"
#include "platform/tween/tween.h"
#include "platform/ui/button.h"

class CFruitsTVUI : public zs::Component {
 public:
  static inline const std::string PanelName = "FruitChoicePanel";
  static inline const std::string ButtonName = "Btn";
  static inline const std::string ClipFruitPrefix = "Fruit-";
  static inline const std::string SceneStoryboard = "Zestrels_Storyboard";
  static inline const std::string SceneMenu = "Zestrels_Menu";
  /// One pulse: out and back, each this long.
  static constexpr float kPulseSeconds = 0.5f;

  zs::Vec3 m_TargetScale{1.3f, 1.3f, 1.3f};
  zs::Ref<zs::GameObject> m_FruitChoicePanelGO;
  std::vector<zs::Ref<zs::Button>> m_TVBtnList;
  zs::Tween m_BtnScaleTweener;

  void Init();
  void InitTVBtn();
  void SetTVBtnEvent();
  void SetEvent() { SetTVBtnEvent(); }
  void RemoveAllTVBtnEvents();
  /// A fruit tap: `fruitName` is the button's parent's name, `element` the button's transform.
  void OnClickTV(const std::string& fruitName, zs::Transform* element);
  /// Pulses `element`, then runs `callback` (at once without an element).
  void AnimateTVBtn(zs::Transform* element, zs::Action callback);
  void LoadSTBScene();
  void LoadMenucene();

  void Start() override;
  bool WantsUpdate() const override { return false; }
  static void Fields(zs::FieldList<CFruitsTVUI>& f);
};

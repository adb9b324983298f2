// The cooking menu: after a fruit is chosen, three dish slots beside an animated cooking scene
// loaded for that fruit. The slots blink in turn until the child taps one; the chosen slot
// lights up, a voice names the dish, the cooking scene plays its intro once, and the game
// remembers the dish as the next scene and goes to the cutting activity.
//
//   MenuCookingCtr      the scene's controller: camera, template, home button, the choice
//   MenuCookingDataCtr  on the root of each per-fruit template: the dish of each slot, the
//                       cooking scene's skeleton (skins Tool_1 to Tool_5)
//   AnimationMenu       the blinking shared by the three slots; its Clickable flag gates them
//   Slot                one dish slot, pressed through its ClickEvent
#pragma once

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "frame/data_ctr.h"
#include "platform/core/callback.h"
#include "platform/core/component.h"
#include "platform/core/enum.h"
#include "platform/core/math.h"
#include "platform/core/ref.h"

namespace zs {
class Prefab;
}
class ClickEvent;
class SelfRotation;
class SpineControll;
class Slot;

class MenuCookingDataCtr : public zs::Component {
 public:
  using FRUIT_SCENE = DataCtr::FRUIT_SCENE;
  /// The cooking scene's animation names.
#define ZS_MENU_COOKING_ANIM_LIST(X) X(Zestrels_MNG_Menu_Intro) X(Zestrels_MNG_Menu_Wait)
  ZS_ENUM_NESTED(AnimName, ZS_MENU_COOKING_ANIM_LIST)

  /// Prefix of the cooking scene's skins (Tool_1 to Tool_5).
  static inline const std::string NameSkin = "Tool_";
  static constexpr int kSkinCount = 5;

  // ---- set in the template ----
  FRUIT_SCENE m_SlotLeft = FRUIT_SCENE::Logo;
  FRUIT_SCENE m_SlotCenter = FRUIT_SCENE::Logo;
  FRUIT_SCENE m_SlotRight = FRUIT_SCENE::Logo;
  zs::Ref<SpineControll> m_AnimCtr;

  FRUIT_SCENE p_SlotLeft() const { return m_SlotLeft; }
  FRUIT_SCENE p_SlotCenter() const { return m_SlotCenter; }
  FRUIT_SCENE p_SlotRight() const { return m_SlotRight; }

  /// "Tool_" followed by a whole number from 1 to 5, drawn uniformly.
  std::string GetNameSkinRD() const;
  void ChangeSkin(const std::string& _NameSkin);
  /// Plays `_Name` on track 0 of the cooking scene.
  void ChangAnim(AnimName _Name, bool _Loop);
  /// A one-shot completion listener that clears itself, then runs `_Action`.
  void AddAction(zs::Action _Action);
  /// The intro, looping, with `_Action` at the end of its first cycle.
  void ActiveMenuFinal(zs::Action _Action);

  void Start() override;
  bool WantsUpdate() const override { return false; }
  static void Fields(zs::FieldList<MenuCookingDataCtr>& f);
};

class MenuCookingCtr : public zs::Component {
 public:
  using FRUIT_SCENE = DataCtr::FRUIT_SCENE;
  using Fruit_Name = EnumCollectionFruit::Fruit_Name;

  static inline const std::string SceneCooking = "Zestrels_MNG_Cooking";
  static inline const std::string SceneMenu = "Zestrels_Menu";
  static inline const std::string SceneMenuCooking = "Zestrels_MenuCooking";
  static inline const std::string ClipClick = "Bonus-Item";

  /// Registered at creation when none is; cleared when destroyed.
  static inline zs::Ref<MenuCookingCtr> ST_Instance;

  // ---- set in the scene ----
  /// The dish slots: left, centre, right.
  std::vector<zs::Ref<Slot>> m_ListSlotMenu;
  /// Camera position on a 4:3 screen and on every other screen class (x and y are used).
  zs::Vec3 m_PosCamIpad{0, 50, 0};
  zs::Vec3 m_PosCamNotIpad{0, 120, 0};

  /// The chosen fruit, read from the data hub when first run.
  Fruit_Name m_FruitName = Fruit_Name::Apple;
  /// The per-fruit cooking scene, once loaded.
  zs::Ref<MenuCookingDataCtr> m_DataCtr;

  /// The dish choice (called by a slot). Nothing before the cooking scene is loaded.
  void Choose(FRUIT_SCENE _Scene);
  /// "Bonus-Item", then the dish's voice, through the sound service.
  void PlayAudioClick(FRUIT_SCENE _Scene);
  /// The dish's voice; empty for a scene that is no dish.
  static std::string DishVoice(FRUIT_SCENE _Scene);
  /// Saves the dish as the next scene, then goes to the cutting activity.
  void ActiveScreenCooking(FRUIT_SCENE _Scene);
  void LoadSceneCooking();
  void LoadMenu();
  void ResetScene();
  /// The menu again with the next / previous fruit.
  void Next();
  void Back();
  void WaitCallAction(float _Timer, zs::Action _Action);

  void Awake() override;
  void Start() override;
  void OnDestroy() override;
  bool WantsUpdate() const override { return false; }
  static void Fields(zs::FieldList<MenuCookingCtr>& f);

 private:
  void OnTemplate(const std::shared_ptr<zs::Prefab>& tpl);
};

class AnimationMenu : public zs::Component {
 public:
  /// Seconds each panel stays hidden.
  float delay = 1;
  /// The panels that blink, one per slot.
  std::vector<zs::Ref<zs::GameObject>> p_listPanel;

  bool Clickable() const { return m_Clickable; }
  void Clickable(bool v) { m_Clickable = v; }
  /// Stops the blinking and shows every panel.
  void Stop();

  void Start() override;
  void Update() override;
  static void Fields(zs::FieldList<AnimationMenu>& f);

  std::deque<zs::Ref<zs::GameObject>> m_Queue;
  zs::Ref<zs::GameObject> m_LastHidden;
  float m_RunTime = 0;
  bool m_Active = false;

 private:
  bool m_Clickable = false;
};

class Slot : public zs::Component {
 public:
  using FRUIT_SCENE = DataCtr::FRUIT_SCENE;

  zs::Ref<AnimationMenu> p_aimMenu;
  zs::Ref<ClickEvent> m_Event;
  /// Hidden when the slot is chosen.
  zs::Ref<zs::GameObject> m_Panel;
  /// Shown when the slot is chosen.
  zs::Ref<zs::GameObject> m_Effect;
  /// Spinning decoration, still until the slot is chosen.
  zs::Ref<SelfRotation> m_Quat;
  FRUIT_SCENE m_DishType = FRUIT_SCENE::Logo;

  void p_DishType(FRUIT_SCENE v) { m_DishType = v; }
  /// The dish this slot leads to (for tests and tools; the game only writes it).
  FRUIT_SCENE DishType() const { return m_DishType; }

  void OnClick();

  void Start() override;
  bool WantsUpdate() const override { return false; }
  static void Fields(zs::FieldList<Slot>& f);
};

ZS_ENUM_TRAITS(MenuCookingDataCtr::AnimName, ZS_MENU_COOKING_ANIM_LIST)

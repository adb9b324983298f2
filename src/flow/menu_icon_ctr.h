// The activity-choice panel and its icons, and the gameplay fruit buttons.
//
// MenuIconCtr (on the control layer's end-of-activity group, shown by ActiveGroupBtnGL): when
// enabled it takes its icons (never tree care), lays out a group of three or two (each icon
// jumps from (200, 300) into its slot and grows to 1.1 then 1) and chases a light along them
// (each light goes lit in 0.4 s and dark in 0.2 s, then the next). One icon loads its activity at
// once; none loads the main menu. Choosing an icon stops the chase and blinks that icon's light
// in random colours of m_ListColor until the scene changes.
//
// BtnLoadSceneCtr (one icon): pressed, it tells the panel, plays "Bonus-Item" and its voice,
// shows its rotating light and stars, pulses twice (1.4 s) and 0.5 s later fades to its scene.
// Only the panel's first choice counts.
//
// CUIGamePlay (a gameplay UI root): the child "BtnPanel" with "PreviousFruitBtn" and
// "NextFruitBtn" fades in (0.75 s, OutQuint) when the scene starts and after m_InactiveDuration
// seconds without a touch outside the UI; a touch outside the UI fades it out. A button reloads
// the scene with the neighbouring fruit (Watermelon wraps to Apple).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "components/click_event.h"
#include "frame/data_ctr.h"
#include "frame/timer.h"
#include "platform/core/callback.h"
#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/ref.h"
#include "platform/routine/routine.h"
#include "platform/tween/tween.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"

class BtnLoadSceneCtr;

class MenuIconCtr : public zs::Component {
 public:
  static inline const std::string SceneMenu = "Zestrels_Menu";
  /// Where an icon starts before it jumps into its slot (local to the slot).
  static constexpr zs::Vec3 kIconStart{200, 300, 0};
  static constexpr float kJumpPower = 300, kJumpSeconds = 0.6f;
  static constexpr float kGrowScale = 1.1f, kGrowSeconds = 0.7f, kSettleSeconds = 0.1f;
  static constexpr float kChaseOnSeconds = 0.4f, kChaseOffSeconds = 0.2f;
  static constexpr float kBlinkOnSeconds = 0.3f, kBlinkOffSeconds = 0.2f;

  static inline zs::Ref<MenuIconCtr> ST_Instance;

  std::vector<zs::Ref<zs::GameObject>> m_ListIcon;
  std::vector<zs::Ref<zs::Transform>> m_ListPosGroup3, m_ListPosGroup2;
  zs::Ref<zs::GameObject> m_Panel;
  zs::Color m_Color{1, 0.85f, 0.2f, 1};
  std::vector<zs::Color> m_ListColor;
  /// The light's dark colour (white at half alpha), set at creation.
  zs::Color m_ColorOff{1, 1, 1, 0.5f};
  std::vector<zs::Ref<zs::GameObject>> m_ListIconActive;
  std::vector<zs::Ref<zs::Image>> m_ListImageLightActive;
  std::string NamSceneNext;
  bool m_IsAnimLight = false;
  bool m_IsAnimLightLoop = false;
  bool m_IsClick = false;
  bool p_IsClick() const { return m_IsClick; }
  void p_IsClick(bool v) { m_IsClick = v; }

  void ActiveICon();
  void ResetMenuIcon();
  void ResetLight();
  /// The chosen icon's light: the chase stops and it blinks.
  void ClickChoose(zs::Image* _Light);
  void LoadSceneNext(const std::string& _Name);
  void SetUpGroup();
  void ActiveEffectLight();

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  bool WantsUpdate() const override { return false; }
  static void Fields(zs::FieldList<MenuIconCtr>& f);

 private:
  void StartAnimLights(int index);
  void BlinkLight(zs::Ref<zs::Image> light);
  /// Bumped by every reset, so light steps of an earlier run end quietly.
  int m_LightRun = 0;
};

class BtnLoadSceneCtr : public zs::Component {
 public:
  static inline const std::string ClipBonus = "Bonus-Item";
  static constexpr float kPulseScale = 1.12f, kPulseUpSeconds = 0.3f, kPulseDownSeconds = 0.4f;
  static constexpr float kWaitBeforeLoad = 0.5f;

  DataCtr::FRUIT_SCENE m_NameScene = DataCtr::FRUIT_SCENE::Zestrels_Menu;
  DataCtr::FRUIT_SCENE NAME_SCENE() const { return m_NameScene; }
  zs::Ref<::ClickEvent> m_ClickEvent;
  zs::Ref<zs::GameObject> m_EffectLightRotate, m_EffectStar;
  std::string m_buttonVoiceName;
  zs::Ref<zs::Image> m_ImageLight;
  zs::Image* ImageLight() const { return m_ImageLight.get(); }

  void Click();
  void PlayAudioBtn();
  void StartAnimClick(zs::Action _Action);
  void LoadScene(float _Timer);
  /// Hides both effects.
  void Reset();

  void Start() override;
  void OnDisable() override;
  bool WantsUpdate() const override { return false; }
  static void Fields(zs::FieldList<BtnLoadSceneCtr>& f);
};

class CUIGamePlay : public zs::Component {
 public:
  static inline const std::string PanelName = "BtnPanel";
  static inline const std::string NextName = "NextFruitBtn";
  static inline const std::string PreviousName = "PreviousFruitBtn";
  static inline const std::string ClipNextPre = "Next-Pre";
  static constexpr float kFadeSeconds = 0.75f;

  zs::Ref<zs::GameObject> m_BtnPanelGO;
  zs::Ref<zs::CanvasGroup> m_BtnCanvasGroup;
  zs::Ref<zs::Button> m_NextFruitBtn, m_PreviousFruitBtn;
  /// Present once Init found the panel and both buttons.
  std::unique_ptr<Timer> m_BtnAppearanceTimer;
  zs::Tween m_Tweener;
  DataCtr::Fruit_Name m_CurrentFruitName = DataCtr::Fruit_Name::Apple;
  bool m_ShowBtnCanvasGroup = false;
  /// Seconds without a touch before the panel shows.
  float m_InactiveDuration = 4;

  void Init();
  void SetEvent();
  void UpdateTimer();
  void UpdateInput();
  void OnClickNextFruit();
  void OnClickPreviousFruit();
  void ShowBtnCanvasGroup(bool enable);
  void EnableBtnInteraction(bool enable);
  void LoadScene(const std::string& sceneName);

  void Start() override;
  void Update() override;
  static void Fields(zs::FieldList<CUIGamePlay>& f);

 private:
  void ChangeFruit(bool next);
};

// The main menu: a horizontal carousel of pages, each holding fruit boxes. The child drags the
// pages or taps the arrows to turn them (wrapping around), and taps a fruit: the camera flies
// to it, it greets the child, says its name and its intro line, and the game saves the fruit
// and moves on to the cooking menu. The menu also leads to the TV screen, to tree care and to
// the storyboards, and its home button goes back to the intro.
//
//   ControlMenuFruits  the menu controller (one per menu scene): pages, drag, glide, choice
//   MenuChildFruits    one page: its background and its fruit boxes
//   ClickBoxEvent      one fruit box: the tap, the camera zoom and the fruit's greeting
//   MenuFruitEntry     a small button beside a fruit leading to its tree care or its story
//
// The centre page's index is static, so the menu reopens on the page last shown.
// Positions are world units, times seconds.
#pragma once

#include <string>
#include <vector>

#include "frame/enum_collection_fruit.h"
#include "platform/core/callback.h"
#include "platform/core/component.h"
#include "platform/core/enum.h"
#include "platform/core/math.h"
#include "platform/core/ref.h"

namespace zs {
class Button;
class Renderer;
}  // namespace zs
class AudioManager;
class AudioMNFruit;
class Box2D_Utils;
class ClickBoxEvent;
class DataCtr;
class SpineControll;
class UIControllFruits;

class MenuChildFruits : public zs::Component {
 public:
  using Fruit_Name = EnumCollectionFruit::Fruit_Name;

  /// The page's background: shown when first run, hidden when a fruit's intro starts.
  zs::Ref<zs::GameObject> m_BG;
  /// The fruit boxes of the page.
  std::vector<zs::Ref<ClickBoxEvent>> m_fruitBoxs;

  zs::GameObject* BG() const { return m_BG.get(); }
  /// Deactivates every box of the page whose fruit differs from `_FruitsName`.
  void ShowFruitBox(Fruit_Name _FruitsName);
  /// Tests the boxes in order; the first whose hit area holds `position` gets OnClick. False
  /// when none is hit.
  bool CheckHitBoxs(zs::Vec3 position);

  void Start() override;
  bool WantsUpdate() const override { return false; }
  static void Fields(zs::FieldList<MenuChildFruits>& f);
};

class ControlMenuFruits : public zs::Component {
 public:
  using Fruit_Name = EnumCollectionFruit::Fruit_Name;

  // Scene and clip names the menu asks for.
  static inline const std::string SceneMenuCooking = "Zestrels_MenuCooking";
  static inline const std::string SceneIntro = "Zestrels_Intro";
  static inline const std::string SceneMenu = "Zestrels_Menu";
  static inline const std::string SceneTV = "Zestrels_TV";
  static inline const std::string SceneStoryboard = "Zestrels_Storyboard";
  static inline const std::string SceneTakecare = "Zestrels_Takecare";
  static inline const std::string ClipScroll = "Slide";
  static inline const std::string ClipWatchVideos = "Watch Videos";
  /// Drag movements up to this many world units accumulate before the pages follow.
  static constexpr float kDragStep = 10.f;
  /// World units per second of a turning page, and of a page springing back (per physics step).
  static constexpr float kTurnSpeed = 5000.f;
  static constexpr float kSpringSpeed = 3000.f;
  /// Seconds after a page comes to rest before the arrows take taps again.
  static constexpr float kButtonsBackAfter = 0.2f;

  /// The menu controller, registered at creation when none is; null once destroyed.
  static inline zs::Ref<ControlMenuFruits> _instance;
  static ControlMenuFruits* Instance() { return _instance.get(); }
  /// Index of the centre page; outlives the scene, so the menu reopens on it.
  static inline int m_nMainObject = 0;

  // ---- set in the scene ----
  /// The pages, in carousel order.
  std::vector<zs::Ref<MenuChildFruits>> m_listScrollObj;
  /// Spacing between neighbouring pages.
  float m_fDistance = 1024;
  /// How far a page must be dragged to turn it.
  float m_fDeltaScroll = 150;
  /// Entry 0 is the fruit background tinted when a fruit is chosen.
  std::vector<zs::Ref<zs::GameObject>> m_backgrounds;
  /// The page-turn buttons, not interactive while a page turns.
  std::vector<zs::Ref<zs::Button>> m_buttons;
  /// The menu background, hidden when a fruit's intro starts.
  zs::Ref<zs::GameObject> m_BGMenu;

  // ---- taken when first run ----
  zs::Ref<AudioManager> m_AudioManager;
  zs::Ref<UIControllFruits> m_UIControlFruits;
  zs::Ref<DataCtr> m_DataCtr;

  // ---- scroll state ----
  bool m_onMouseDown = false;
  bool m_isHoldMouseDown = false;
  int m_nNextObj = 0, m_nPrevObj = 0;
  bool m_IsBlockTouch = false;
  bool m_isPressButton = false;
  bool m_IsCheckPLaySoundScroll = false;
  zs::Vec3 m_v3FirstTouchPosition, m_v3TouchPosition, m_v3CurrTouchPos, m_v3DeltaTouchPos;
  bool m_isAutoScroll = false;
  bool m_isScrolling = false;
  float m_fDeltaPos = 0;
  /// Glide direction: +1 right, -1 left, 0 none.
  int m_nScrollDir = 0;

  bool IsBlockTouch() const { return m_IsBlockTouch; }
  void IsBlockTouch(bool v) { m_IsBlockTouch = v; }
  bool IsScrolling() const { return m_isScrolling; }
  bool IsPressButton() const { return m_isPressButton; }
  void IsPressButton(bool v) { m_isPressButton = v; }

  /// The centre page (null when there are no pages).
  MenuChildFruits* GetMainObject() const;

  /// Locks the menu, leaves TV mode, makes home reload the menu and says the fruit's name.
  /// Ignored while locked.
  void ClickChooseFruit(Fruit_Name _FruitName);
  /// Saves the fruit and fades to the cooking menu.
  void EndMenuChooseFruits(Fruit_Name _FruitName);
  /// Fade transition whose covered-screen step loads `sceneName`.
  void LoadScene(const std::string& sceneName);
  void LoadSceneIntro();
  void LoadEsetSceneMenu();
  /// Locks the menu, sets TV mode, says "Watch Videos" and fades to the TV screen when it ends.
  void LoadTVScene();
  void LoadSceneSTB(Fruit_Name _FruitName);
  void LoadSceneTakecare(Fruit_Name _FruitName);
  void LoadSceneTakecareTest();
  void OnClickNext();
  void OnClickPrevious();
  /// Resets the status flags and shows the activity-choice group.
  void AddUIChooseGL();
  void FreeMemory();
  /// Shows background 0 tinted for the fruit (alpha 1).
  void ShowBackground_1(Fruit_Name _Fruit);
  /// The tint of a fruit's background, channels 0..1.
  static zs::Color BackgroundTint(Fruit_Name _Fruit);
  /// Hides the menu background and the two neighbour pages.
  void HideBG();
  void EnableButton(bool flag);

  void PlayAudioScroll();
  void PlayAudioVoiceClick(Fruit_Name _FruitName);
  void PlayAudioIntro(Fruit_Name _FruitName);
  void StopAllSoundST();
  void PlayMusicBG();
  void StopMusicBG();
  /// "Fruit-" + the value name; "Fruit-Cherry" for cherries, "Fruit-Grapes" for the grape.
  static std::string VoiceClip(Fruit_Name _FruitName);
  /// The fruit's intro line.
  static std::string IntroClip(Fruit_Name _FruitName);

  /// Runs `_Action` after `_Timer` seconds on this object.
  void WaitCallAction(float _Timer, zs::Action _Action);

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;
  static void Fields(zs::FieldList<ControlMenuFruits>& f);

 private:
  int PageCount() const { return int(m_listScrollObj.size()); }
  zs::Transform* Page(int index) const;
  /// The pointer's world point on the plane z = 0.
  static zs::Vec3 TouchWorldPoint();
  /// Neighbour indices of the centre page, wrapping, and their places beside it.
  void PlaceNeighbours();
  /// Keeps the neighbours at ± m_fDistance from the centre page.
  void FollowCentre();
  void UpdateDrag();
  void UpdateGlide();
  /// A page came to rest: gliding stops and the arrows come back shortly.
  void EndGlide();
  void StartButtonTurn(int dir);
  AudioMNFruit* Bank() const;
};

class ClickBoxEvent : public zs::Component {
 public:
  using Fruit_Name = EnumCollectionFruit::Fruit_Name;

  /// The menu fruit's animation names.
#define ZS_CLICK_BOX_ANIM_LIST(X) X(Zestrels_Menu_Intro) X(Zestrels_Menu_Wait) X(Zestrels_Menu_Intro_Loop)
  ZS_ENUM_NESTED(AnimName, ZS_CLICK_BOX_ANIM_LIST)

  /// Sorting order of the fruit while it greets (in front of every page).
  static constexpr int kLayerIntro = 510;
  /// Seconds from the intro's start to the move to m_PosZoomCam.
  static constexpr float kWaitMoveCam = 1.5f;
  /// Seconds from that move to the caption and the intro line (the grape talks later).
  static constexpr float kWaitLine = 0.6f, kWaitLineGrape = 2.f;
  /// Seconds from the camera's arrival to the final zoom (the grape stays longer).
  static constexpr float kWaitLeave = 1.5f, kWaitLeaveGrape = 4.5f;
  /// Duration of the final zoom.
  static constexpr float kFinalZoomSeconds = 0.7f;

  // ---- set in the scene ----
  Fruit_Name m_FruitsName = Fruit_Name::Apple;
  zs::Ref<SpineControll> m_SpineCtr;
  /// The camera's two stops during the intro.
  zs::Ref<zs::Transform> m_PosZoomCamWaitIntro, m_PosZoomCam;
  /// The fruit's caption.
  zs::Ref<zs::GameObject> m_TextIntro;
  /// The menu's own buttons, hidden when a fruit is chosen.
  zs::Ref<zs::GameObject> p_uiControlMenu;
  /// The box's hit area.
  zs::Ref<Box2D_Utils> p_boxUtils;
  float m_ValueZoomCam = 300;
  float m_ValueZoomCamEnd = 300;
  zs::Vec2 m_ValueMoveCamEnd;

  /// The caption's local scale, recorded when first run.
  zs::Vec3 m_SizeTextIntroDefault{1, 1, 1};
  /// The fruit's renderer, taken from the skeleton's object at creation.
  zs::Ref<zs::Renderer> m_FruitRenderer;

  Fruit_Name p_FruitsName() const { return m_FruitsName; }

  /// The choice: locks the menu, zooms onto the fruit and starts its greeting.
  void OnClick();
  /// At the end of this frame, plays / queues `_Anim` on the fruit's skeleton.
  void ChangeAnim(AnimName _Anim, bool _Loop);
  void AddAnim(AnimName _Anim, bool _Loop);
  void SetLayerFruit(int _Value);
  void WaitCallAction(float _Timer, zs::Action _Action);
  /// One-shot completion listener that ends the menu with this box's fruit.
  void AddActionFinalIntro();
  /// Hides the controls and fades back into a fresh menu, freezing the fruit meanwhile.
  void ResetMenu();

  bool HandlesPointer() const override { return true; }
  void OnPointerClick(const zs::PointerEventData& e) override;
  void Awake() override;
  void Start() override;
  bool WantsUpdate() const override { return false; }
  static void Fields(zs::FieldList<ClickBoxEvent>& f);

 private:
  bool IsGrape() const { return m_FruitsName == Fruit_Name::Grape; }
  /// The greeting, once the first zoom has arrived.
  void StartIntro();
  void PopCaption();
  void HideCaption();
  void FinalZoom();
};

/// A small button beside a fruit (a tree, a book) that takes the child to that fruit's tree
/// care or story. Ignored while the menu is locked or the pages move.
class MenuFruitEntry : public zs::Component {
 public:
  using Fruit_Name = EnumCollectionFruit::Fruit_Name;
#define ZS_MENU_ENTRY_LIST(X) X(Takecare) X(Storyboard)
  ZS_ENUM_NESTED(Entry, ZS_MENU_ENTRY_LIST)

  Fruit_Name m_FruitsName = Fruit_Name::Apple;
  Entry m_Entry = Entry::Takecare;

  bool HandlesPointer() const override { return true; }
  void OnPointerClick(const zs::PointerEventData& e) override;
  bool WantsUpdate() const override { return false; }
  static void Fields(zs::FieldList<MenuFruitEntry>& f);
};

ZS_ENUM_TRAITS(ClickBoxEvent::AnimName, ZS_CLICK_BOX_ANIM_LIST)
ZS_ENUM_TRAITS(MenuFruitEntry::Entry, ZS_MENU_ENTRY_LIST)

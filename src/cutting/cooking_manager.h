// CookingManager: the manager of the cutting scene "Zestrels_MNG_Cooking". When first run it
// uncovers the screen, loads the chosen fruit's cutting set (template C/C<Fruit>, which
// carries the fruit's CutFruitsCtr), fits the camera, shows the home button and starts the
// music. It is the one place through which every cutting sound is played (the scene's sound
// bank, AudioMNFruit), and it ends the activity: the final voice, a wait, then the dish scene
// the cooking menu stored under "SceneLoadNext" ("Zestrels_Menu" when none was stored).
//
// Content sets: the camera fitter (CameraMultiResolution_2 with m_IsGetDevice) and the zoom
// service (CameraZoomCtr) on the main camera; the bank with its background tracks.
#pragma once

#include <string>

#include "frame/enum_collection_fruit.h"
#include "platform/core/callback.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/routine/routine.h"

class CookingManager : public zs::Component {
 public:
  using Fruit_Name = EnumCollectionFruit::Fruit_Name;

  // Clip names of the cutting sounds (the scene's bank plays them).
  static inline const std::string ClipTake = "Take";
  static inline const std::string ClipSlip = "Slip";
  static inline const std::string ClipJump = "jump-01";
  static inline const std::string ClipJumpShort = "Jump-short";
  static inline const std::string ClipZoom = "Zoom-Out-01";
  static inline const std::string ClipZoomOut = "Time-past";
  static inline const std::string ClipShowPlate = "Boost-Excited";
  static inline const std::string ClipEffect = "Appear-3";
  static inline const std::string ClipWin = "Win";
  static inline const std::string ClipExactly = "Exactly";
  static inline const std::string ClipTutorialCut = "Rise-Up";
  static inline const std::string ClipCutFruit1 = "Knife-Cut-Fruit";
  static inline const std::string ClipCutFruitVertical = "Knife-Cut-One";
  static inline const std::string ClipCutFruitHorizontal = "Knife-Cut-Apple";
  /// The combo voice is this prefix followed by its number in decimal ("Combo-3").
  static inline const std::string ClipComboPrefix = "Combo-";
  /// The highest combo number that is played.
  static constexpr int kMaxSoundCombo = 10;

  /// The scene's manager: set at creation when no live one exists.
  static inline zs::Ref<CookingManager> ST_Instance;

  /// The chosen fruit, read from the data hub when first run.
  Fruit_Name m_Fruit = Fruit_Name::Apple;
  /// Orthographic camera size (half-height, world units) on a screen that is not 4:3.
  float m_SizeScreenNotIpad = 550;
  /// The same on a 4:3 screen.
  float m_SizeScreenIpad = 640;
  /// The same for the grape on a 4:3 screen.
  float m_SizeScreenIpadGrape = 750;
  /// Number of the next "Combo-" voice.
  int m_IndexSoundCombo = 0;

  // ---- the activity ----
  /// The ending: the final voice, then after `_TimerWait` seconds "Appear-3" stops and the
  /// next scene loads.
  void EndCutFruits(float _TimerWait);
  /// Loads the stored next scene ("Zestrels_Menu" when none) behind a Fade transition.
  void LoadSceneNext();
  /// Loads "Zestrels_Menu" behind a Fade transition: the home button's action.
  void LoadMenu();
  /// "Zestrels_Takecare".
  void LoadScene();
  void LoadSceneCake_Decor();
  void LoadSceneMake_Juice();
  void LoadScenePopsicle();
  void LoadSceneBaking();
  /// This scene again.
  void ResetScene();
  void LoadMenuCooking();
  /// Stores the next (previous) fruit, then reloads this scene.
  void Next();
  void Back();
  /// Runs `_Action` after `_Timer` seconds (a routine of the manager).
  void WaitCallAction(float _Timer, zs::Action _Action);

  // ---- the scene start (called in this order when first run) ----
  /// Reads the fruit and starts loading its cutting set.
  void Init();
  /// Camera size for the screen class and fruit; the zoom service's default follows it.
  void SetUpScreen();
  /// Hides every control of the control layer and shows home with LoadMenu.
  void AddUI();

  // ---- sounds (one request each to the scene's bank) ----
  void PlayAudioTake();
  void PlayAudioSlip();
  void PlayAudioJump();
  void PlayAudioJumpShort();
  void PlayAudioZoom();
  void PlayAudioZoomOut();
  void PlayAudioShowPlate();
  void PlayAudioEffect();
  void StopAudioEffect();
  void PlayAudioWin();
  void PlayAudioExactly();
  /// "Exactly" for the cherries and the grape, "Win" for every other fruit.
  void PlayAudioFinal();
  void PlayAudioTutorialCut();
  void StopAudioTutorialCur();
  /// Looping "Knife-Cut-Fruit" (peel lines).
  void PlayAudioCutFruit1();
  void StopAudioCutFruit1();
  void PlayAudioCutFruitVertical();
  void StopAudioCutFruitVertical();
  void PlayAudioCutFruitHorizontal();
  void StopAudioCutFruitHorizontal();
  /// "Combo-<n>" with n = m_IndexSoundCombo, which then grows; nothing once n is past 10.
  void PlayAudioCombo();
  /// A random background track of the bank.
  void PlayMusicBG();

  void Awake() override;
  void Start() override;
  bool WantsUpdate() const override { return false; }
  static void Fields(zs::FieldList<CookingManager>& f);

 private:
  zs::Routine LoadCuttingSet();
  void PlayOnce(const std::string& clip, float volume = 1);
  void Stop(const std::string& clip);
};

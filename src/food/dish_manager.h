// DishManager: what the juice and the popsicle managers share. Both scenes carry the same
// scene buttons (content binds them by message name), the same drag hint over a list of
// start/end points, the same plain one-shot sounds and the same delays on the manager's own
// routines. Each manager keeps its own scene name, its steps and its Start.
#pragma once

#include <string>
#include <vector>

#include "frame/timer.h"
#include "platform/core/callback.h"
#include "platform/core/component.h"
#include "platform/ui/messages.h"

class DishManager : public zs::Component {
 public:
  // Scenes and clips both activities use.
  static inline const std::string SceneMenuCooking = "Zestrels_MenuCooking";
  static inline const std::string SceneMenu = "Zestrels_Menu";
  static inline const std::string SceneSTB = "Zestrels_Storyboard";
  static inline const std::string ClipTake = "Take";
  static inline const std::string ClipFailRoll = "Fail-Roll";
  static inline const std::string ClipAppear = "Appear-3";

  /// Drag hints, by the index each manager's steps pass to ActiveTutorialDrag.
  std::vector<PointStartEnd> m_ListPointTutorialDarg;

  /// The hand glides along hint `_Index`; skipped for a missing hint or hand.
  void ActiveTutorialDrag(int _Index);
  /// Runs `_Action` after `_Timer` seconds on this object (0: at the end of the current frame).
  /// It stops, without running, when the object is destroyed or deactivated first.
  void WaitCallAction(float _Timer, zs::Action _Action);
  void PlayAudioTake();
  void PlayFailRoll();
  /// Hides the hand.
  void Click();

  // ---- scene changes (fades) ----
  /// Reloads the manager's own scene.
  void ResetScene();
  void LoadMenuCooking();
  void LoadMenu();
  void LoadSTBScene();
  /// Records the cooking as finished and shows the activity-choice group.
  void AddUIChooseGL();

  /// The scene buttons' messages, registered on `T` (each manager answers them itself).
  template <class T>
  static bool RegisterSceneButtons() {
    using zs::Messages;
    return Messages::Register<T>("ResetScene", &T::ResetScene) &&
           Messages::Register<T>("LoadMenuCooking", &T::LoadMenuCooking) &&
           Messages::Register<T>("LoadMenu", &T::LoadMenu) && Messages::Register<T>("LoadSTBScene", &T::LoadSTBScene) &&
           Messages::Register<T>("LoadNext", &T::LoadNext) && Messages::Register<T>("LoadBack", &T::LoadBack) &&
           Messages::Register<T>("AddUIChooseGL", &T::AddUIChooseGL);
  }

 protected:
  explicit DishManager(const std::string& sceneSelf) : m_SceneSelf(sceneSelf) {}

  /// A one-shot pooled play through the scene's sound bank.
  static void PlaySetting(const std::string& clip);

 private:
  std::string m_SceneSelf;
};

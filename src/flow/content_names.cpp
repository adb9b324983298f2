// Names the flow's code asks the content for: the transition template the configuration names,
// the objects the transition service and its controllers look up in it, the animator states they
// play, and the loading screen's character skeleton (animations, skins, wave slot).
#include "flow/loading_screen.h"
#include "flow/scene_transition.h"
#include "frame/boot/enum_collection.h"
#include "frame/config_manager.h"
#include "platform/content/contract.h"

using zs::contract::At;
namespace L = TransitionLayout;

namespace {
std::string Under(std::initializer_list<std::string_view> parts) {
  std::string path;
  for (std::string_view p : parts) path += (path.empty() ? "" : "/") + std::string(p);
  return path;
}
}  // namespace

ZS_CONTENT_NAMES([](zs::contract::Names& n) {
  n.ConfigTemplate(CConfigManager::GENERAL_GAME_CONFIG_PATH, "SCREEN_TRANSITION_PREFAB_RESOURCE_PATH",
                   "CSceneTransitionManager::Instance", "CSceneTransitionManager");

  // Each controller plays its animator's states on its child "Layers".
  for (const char* controller : {"CSceneTransitionController", "CSceneTransitionFlash"}) {
    n.Child(controller, L::Layers, "Animator");
    for (std::string_view state : zs::EnumTraits<CSceneTransitionController::TransitionAnim>::names)
      n.State(At::Child(controller, L::Layers), state);
    // The scene loads when the covering animation says the screen is covered.
    n.StateEvent(At::Child(controller, L::Layers), zs::EnumName(CSceneTransitionController::TransitionAnim::Expand),
                 "OnCompleteTransition");
  }
  // The flash tints five circles: three beside the animated layers, two anywhere below them.
  for (const char* circle : {"Layers/Circle Follower", "Layers/Circle Follower Fade", "Layers/Full Circle",
                             "Layers/**/Circle Start", "Layers/**/Circle Fade"})
    n.Child("CSceneTransitionFlash", circle, "Image");

  // The loading state (see the layout in scene_transition.h).
  n.Child("CSceneTransitionManager", Under({L::LoadingState, L::Threats, "*", L::ThreatController}),
          "CLoadingThreatController");
  n.Child("CSceneTransitionManager", Under({L::LoadingState, L::Threats, "*", L::ThreatPath}), "UILineRenderer");
  n.Child("CSceneTransitionManager", Under({L::LoadingState, L::MainChar}), "CLoadingCharController");
  n.Child("CSceneTransitionManager", Under({L::LoadingState, L::MainChar, L::Marlowin}), "SkeletonGraphic");
  n.Slot(At::Child("CSceneTransitionManager", Under({L::LoadingState, L::MainChar, L::Marlowin})), L::WaveSlot);

  // The boat character: its animations and the skins RandomSkin picks from.
  n.Child("CLoadingCharController", L::Marlowin, "SkeletonGraphic");
  for (std::string_view anim : zs::EnumTraits<ENumCollection::MarlowinAnim>::names)
    n.Animation(At::Child("CLoadingCharController", L::Marlowin), anim);
  for (std::string_view skin : zs::EnumTraits<CLoadingCharController::MarlowinSkin>::names)
    n.Skin(At::Child("CLoadingCharController", L::Marlowin), skin);

  n.Child("CLoadingThreatController", "WaterChunk", "Image");
  n.Child("CLoadingThreatController", "WaterChunk/WaterCover", "Image");
});

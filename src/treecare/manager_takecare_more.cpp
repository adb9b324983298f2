// The manager's hints, named sounds and the operations the scene's buttons call.
#include "audio/audio_manager.h"
#include "audio/audio_mn.h"
#include "flow/scene_transition.h"
#include "frame/data_ctr.h"
#include "menus/tutorial_ctr.h"
#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/core/world.h"
#include "platform/input/input.h"
#include "platform/log/log.h"
#include "platform/prefs/prefs.h"
#include "platform/ui/messages.h"
#include "treecare/care_tools.h"
#include "treecare/manager_takecare.h"
#include "treecare/pests.h"
#include "treecare/tree_controll.h"

using namespace zs;

namespace {
using M = ManagerTakecare;
// Runs during static initialisation and makes the handlers callable by name. The && chain stops at
// the first Register that returns false, which would leave the later names unregistered.
[[maybe_unused]] const bool kRegistered =
    Messages::Register<M>("LoadSceneMenu", &M::LoadSceneMenu) &&
    Messages::Register<M>("LoadSceneSTB", &M::LoadSceneSTB) && Messages::Register<M>("ResetScene", &M::ResetScene) &&
    Messages::Register<M>("NextTakecare", &M::NextTakecare) &&
    Messages::Register<M>("BackTakecare", &M::BackTakecare) && Messages::Register<M>("LoadSun", &M::LoadSun) &&
    Messages::Register<M>("LoadRain", &M::LoadRain) && Messages::Register<M>("LoadInsect", &M::LoadInsect) &&
    Messages::Register<M>("LoadBird", &M::LoadBird) && Messages::Register<M>("LoadAtomizer", &M::LoadAtomizer) &&
    Messages::Register<M>("TestEndTakecare", &M::TestEndTakecare);

AudioMNFruit* Bank() { return AudioMNFruit::Instance(); }
void Play(const std::string& clip, bool loop = false, float volume = 1, int count = 0) {
  if (AudioMNFruit* bank = Bank()) bank->PlayAudioSetting(clip, loop, volume, count, nullptr);
}
void Stop(const std::string& clip) {
  if (AudioMNFruit* bank = Bank()) bank->StopAudioST(clip);
}
Vec2 XY(Vec3 v) { return {v.x, v.y}; }
}  // namespace

// ---- hints ------------------------------------------------------------------------------

void ManagerTakecare::UpdateTutorial() {
  if (m_Sta != Status::Play) return;
  // A press hides the hand and stops the idle count; a release starts it again from zero. With a
  // limit of 4 the hint comes once the summed frame times have passed 4 seconds, and clearing the
  // flag there keeps it to one hint per release.
  if (Input::GetMouseButtonDown(0)) DeActiveTutorial();
  if (Input::GetMouseButtonUp(0)) m_IsCheckTutorial = true;
  if (!m_IsCheckTutorial) return;
  if (m_TimerCheckTutorial > m_TimerActiveTutorial) {
    m_IsCheckTutorial = false;
    m_TimerCheckTutorial = 0;
    TutorialCtr* tut = TutorialCtr::ST_Instance();
    if (!tut || !tut->p_IsAcive()) ActiveTutorial();
    return;
  }
  m_TimerCheckTutorial += Time::deltaTime();
}

void ManagerTakecare::DeActiveTutorial() {
  m_TimerCheckTutorial = 0;
  m_IsCheckTutorial = false;
  if (TutorialCtr* tut = TutorialCtr::ST_Instance()) tut->DeActiveHand();
}

void ManagerTakecare::StartCheckTutorial() {
  m_TimerCheckTutorial = 0;
  m_IsCheckTutorial = true;
}

Vec3 ManagerTakecare::ToolPosition() const {
  GameObject* tool = m_TakecareActive.get();
  return tool ? tool->transform()->position() : Vec3{0, 0, 0};
}

void ManagerTakecare::DragHintToTree() {
  TutorialCtr* tut = TutorialCtr::ST_Instance();
  TreeControll* t = m_treeCrl.get();
  if (!tut || !t || !t->p_TransPosCenter() || !m_TakecareActive) return;
  tut->InitHand(XY(ToolPosition()), XY(t->p_TransPosCenter()->position()));
}

// Picks one of three hints. A tool whose p_IsCheckUpdate is true, or one without an UmbrellaCtr,
// gets a tap hint. Standing rain gets a drag from the tool to the rain's tutorial point at once;
// moving rain gets the same drag later, through p_ActionTutorial.
void ManagerTakecare::UmbrellaHint() {
  TutorialCtr* tut = TutorialCtr::ST_Instance();
  if (!tut) return;
  GameObject* tool = m_TakecareActive.get();
  UmbrellaCtr* umbrella = tool ? tool->GetComponent<UmbrellaCtr>() : nullptr;
  if (!umbrella || umbrella->p_IsCheckUpdate()) {
    tut->ActiveClick(ToolPosition());
    return;
  }
  RainCtr* rain = m_RainCtr.get();
  if (!rain) return;
  // Looks up the hand, the rain and both positions when it runs, not now, because the rain and the
  // tool may have moved by then.
  Action drag = Bind(this, [this] {
    TutorialCtr* h = TutorialCtr::ST_Instance();
    RainCtr* r = m_RainCtr.get();
    if (h && r && r->p_TransPosTutorial() && m_TakecareActive)
      h->InitHand(XY(ToolPosition()), XY(r->p_TransPosTutorial()->position()));
  });
  if (!rain->p_IsMove()) {
    drag();
    return;
  }
  // Shown when the rain stops over its next spot, once.
  rain->p_ActionTutorial = Bind(this, [this, drag] {
    if (RainCtr* r = m_RainCtr.get()) r->p_ActionTutorial = nullptr;
    drag();
  });
}

void ManagerTakecare::ActiveTutorial() {
  TutorialCtr* tut = TutorialCtr::ST_Instance();
  if (!tut) return;
  switch (m_Takecare) {
    case Takecare::Sprinkler:
    case Takecare::Atomizer: {
      TreeControll* t = m_treeCrl.get();
      bool inside = true;  // also when something is missing: a tap on the tool is always right
      if (t && m_TakecareActive && t->p_TransPosLeftB() && t->p_TransPosRightT()) {
        Vec3 p = ToolPosition(), lb = t->p_TransPosLeftB()->position(), rt = t->p_TransPosRightT()->position();
        // The edges count as inside. With corners (-100, -200) and (100, 150), a tool at (50, 0)
        // gets a tap hint, and one at (300, 0) a drag to the tree's centre.
        inside = p.x >= lb.x && p.x <= rt.x && p.y >= lb.y && p.y <= rt.y;
      }
      if (inside)
        tut->ActiveClick(ToolPosition());
      else
        DragHintToTree();
      break;
    }
    case Takecare::Umbrella:
      UmbrellaHint();
      break;
    case Takecare::CatchInsect:
      for (auto& ref : m_ListInsect) {
        Insect* i = ref.get();
        // Hidden insects and those with p_IsActive set get no hint. The point passed on lies 30
        // units to the right of the insect's position and 30 below it.
        if (i && i->gameObject()->activeInHierarchy() && !i->p_IsActive())
          tut->ActiveClick(i->transform()->position() + Vec3{30, -30, 0});
      }
      break;
    case Takecare::CatchBird:
      for (auto& ref : m_ListBird) {
        Bird* b = ref.get();
        if (b && b->gameObject()->activeInHierarchy() && b->p_IsTutorial())
          tut->ActiveClick(b->transform()->position() + Vec3{30, -30, 0});
      }
      break;
  }
}

// ---- sounds -----------------------------------------------------------------------------

void ManagerTakecare::PlayFruitVoice() {
  std::string clip = ClipFruitPrefix + DataCtr::ST_Instance()->GetNameFruit();
  AudioManager* am = AudioManager::Instance();
  // The end of the voice starts the tree. The return matters: falling through would start a second
  // tree as well.
  if (am && am->PlayNewSoundV1(clip, 1, false, false, Bind(this, [this] { StartGameplay(); }))) return;
  // Without the voice its end never comes: start at once rather than wait for ever.
  Log::Warning("ManagerTakecare: no voice clip \"" + clip + "\"; the tree grows without it");
  StartGameplay();
}

void ManagerTakecare::PlayAudioInitTree() { Play(ClipInitTree, false, 0.5f); }
void ManagerTakecare::PlayAudioTreeGrows() { Play(ClipTreeGrows); }

void ManagerTakecare::PlayAudioRain() {
  Play(ClipRain, true, 0.3f);
  if (AudioMNFruit* bank = Bank()) bank->SetVolumeAudioST(ClipRain, 1, 3);
}

// _Speed serves twice: it is passed on with the volume change to 0, and it is the delay in seconds
// before the clip is stopped. EndTakecare passes 4, so the rain is stopped before the next task
// opens, 7 seconds after the end.
void ManagerTakecare::StopAudioRain(float _Speed) {
  if (AudioMNFruit* bank = Bank()) bank->SetVolumeAudioST(ClipRain, 0, _Speed);
  WaitCallAction(_Speed, Bind(this, [] { Stop(ClipRain); }));
}

void ManagerTakecare::PlayAudiowaterTheTree() { Play(ClipWater, true); }
void ManagerTakecare::StopAudiowaterTheTree() { Stop(ClipWater); }
void ManagerTakecare::PlayAudioThrow() { Play(ClipThrow); }
void ManagerTakecare::StopAudioThrow() { Stop(ClipThrow); }
void ManagerTakecare::PlayAudioJump() { Play(ClipJump); }

void ManagerTakecare::PlayAudioWoodpeckerSquek(float _TimerPlay, int _Count) {
  // ActiveBird passes 1 for the first drawn bird, 2 for the second and so on, so the squeaks are
  // spread out. _Count is captured by value because this method has returned by the time the sound
  // plays.
  WaitCallAction(_TimerPlay, Bind(this, [_Count] { Play(ClipWoodpeckerSquek, false, 1, _Count); }));
}

void ManagerTakecare::PlayAudioWoodpeckerHappy() { Play(ClipWoodpeckerHappy); }
void ManagerTakecare::PlayAudioWoodpeckerScareHight() { Play(ClipWoodpeckerScare); }
void ManagerTakecare::PlayAudioFinal() { Play(ClipFinal); }
void ManagerTakecare::PlayAudioEndGame() { Play(ClipEndGame); }

void ManagerTakecare::PlayAudioBubble() {
  Play(ClipBubble1);
  Play(ClipBubble2);
}

void ManagerTakecare::StopAllSoundST() {
  if (AudioMNFruit* bank = Bank()) bank->StopAllAudioST();
}

// ---- buttons ----------------------------------------------------------------------------

void ManagerTakecare::LoadSceneMenu() {
  StopAllSoundST();
  CSceneTransitionManager::LoadSceneWithTransition(EnumName(DataCtr::FRUIT_SCENE::Zestrels_Menu));
}

void ManagerTakecare::LoadSceneSTB() {
  StopAllSoundST();
  CSceneTransitionManager::LoadSceneWithTransition(EnumName(DataCtr::FRUIT_SCENE::Zestrels_Storyboard));
}

void ManagerTakecare::ResetScene() {
  // No sound is stopped here: the next manager's Awake silences a bank that is still there.
  CSceneTransitionManager::LoadSceneWithTransition(EnumName(DataCtr::FRUIT_SCENE::Zestrels_Takecare));
}

void ManagerTakecare::NextTakecare() {
  // Saved before the reload, because the new manager's Start reads the fruit from DataCtr.
  DataCtr::ST_Instance()->SaveFruitNext();
  ResetScene();
}

void ManagerTakecare::BackTakecare() {
  DataCtr::ST_Instance()->SaveFruitBack();
  ResetScene();
}

void ManagerTakecare::LoadTask(Takecare _Kind) {
  // WaitForScene of the reloaded scene reads this number as its first task. Nothing here removes
  // it, so later runs open with the same task until another is stored.
  Prefs::SetInt(NameTestIndexTakecare, int(_Kind));
  ResetScene();
}

void ManagerTakecare::LoadSun() { LoadTask(Takecare::Sprinkler); }
void ManagerTakecare::LoadRain() { LoadTask(Takecare::Umbrella); }
void ManagerTakecare::LoadInsect() { LoadTask(Takecare::CatchInsect); }
void ManagerTakecare::LoadBird() { LoadTask(Takecare::CatchBird); }
void ManagerTakecare::LoadAtomizer() { LoadTask(Takecare::Atomizer); }

void ManagerTakecare::TestEndTakecare() {
  // In None no task has been opened yet and the tree may still be growing, so there is nothing to
  // end.
  if (m_Sta == Status::None) return;
  // EndTakecare raises this to 4, above its limit of 2, so the whole activity ends whichever task
  // was open.
  m_Level = 3;
  EndTakecare();
}

/*
 * Runs the dish choice of the cooking menu. MenuCookingCtr reads the current fruit from the data
 * hub, loads that fruit's template and copies its three dishes into the slots, while AnimationMenu
 * hides one panel after another. A tapped Slot locks the shared menu, stops the blinking and hands
 * its dish to the controller. The controller plays the sounds and the intro, and at the end of the
 * intro's first cycle saves the dish and changes scene. Changing fruit saves the new one and
 * reloads this same scene.
 */
#include "menus/menu_cooking.h"

#include "audio/audio_manager.h"
#include "audio/audio_mn.h"
#include "components/click_event.h"
#include "components/small_behaviours.h"
#include "components/spine_controll.h"
#include "flow/scene_transition.h"
#include "flow/screen_fit.h"
#include "frame/game_utils.h"
#include "menus/ui_controll_fruits.h"
#include "platform/content/fields.h"
#include "platform/content/resources.h"
#include "platform/core/world.h"
#include "platform/routine/routine.h"
#include "platform/ui/messages.h"

// No `using namespace zs`: the engine has a skeleton Slot and a button ClickEvent of its own.
using zs::Action;
using zs::Bind;
using zs::FieldList;
using zs::GameObject;
using FRUIT_SCENE = DataCtr::FRUIT_SCENE;

namespace {
[[maybe_unused]] const bool kRegistered =
    zs::Messages::Register<MenuCookingCtr>("LoadMenu", &MenuCookingCtr::LoadMenu) &&
    zs::Messages::Register<MenuCookingCtr>("ResetScene", &MenuCookingCtr::ResetScene) &&
    zs::Messages::Register<MenuCookingCtr>("Next", &MenuCookingCtr::Next) &&
    zs::Messages::Register<MenuCookingCtr>("Back", &MenuCookingCtr::Back);
}  // namespace

// ---- MenuCookingDataCtr ----

void MenuCookingDataCtr::Fields(FieldList<MenuCookingDataCtr>& f) {
  f.add("m_SlotLeft", &MenuCookingDataCtr::m_SlotLeft)
      .add("m_SlotCenter", &MenuCookingDataCtr::m_SlotCenter)
      .add("m_SlotRight", &MenuCookingDataCtr::m_SlotRight)
      .add("m_AnimCtr", &MenuCookingDataCtr::m_AnimCtr);
}

void MenuCookingDataCtr::Start() { ChangeSkin(GetNameSkinRD()); }

std::string MenuCookingDataCtr::GetNameSkinRD() const {
  // The integer Range leaves out its upper bound, so the call is Range(1, 6) and the highest skin
  // drawn is Tool_5.
  return NameSkin + std::to_string(zs::Random::Range(1, kSkinCount + 1));
}

void MenuCookingDataCtr::ChangeSkin(const std::string& _NameSkin) {
  if (SpineControll* spine = m_AnimCtr.get()) spine->ChangeSkin(_NameSkin);
}

void MenuCookingDataCtr::ChangAnim(AnimName _Name, bool _Loop) {
  if (SpineControll* spine = m_AnimCtr.get()) spine->ChangeAnim(zs::EnumName(_Name), _Loop);
}

void MenuCookingDataCtr::AddAction(Action _Action) {
  SpineControll* spine = m_AnimCtr.get();
  // With an empty action or no skeleton nothing is installed, and a listener set earlier stays in
  // place.
  if (!_Action || !spine) return;
  spine->p_Action(Bind<std::string>(this, [this, _Action](const std::string&) {
    // ActiveMenuFinal plays the intro looping, so a listener left in place would run _Action again
    // at the end of later cycles. It is removed before _Action runs, which leaves _Action free to
    // set another.
    if (SpineControll* s = m_AnimCtr.get()) s->p_Action(nullptr);
    _Action();
  }));
}

void MenuCookingDataCtr::ActiveMenuFinal(Action _Action) {
  ChangAnim(AnimName::Zestrels_MNG_Menu_Intro, true);
  AddAction(std::move(_Action));
}

// ---- MenuCookingCtr ----

void MenuCookingCtr::Fields(FieldList<MenuCookingCtr>& f) {
  f.add("m_ListSlotMenu", &MenuCookingCtr::m_ListSlotMenu)
      .add("m_PosCamIpad", &MenuCookingCtr::m_PosCamIpad)
      .add("m_PosCamNotIpad", &MenuCookingCtr::m_PosCamNotIpad);
}

void MenuCookingCtr::Awake() {
  if (!ST_Instance) ST_Instance = this;
}

void MenuCookingCtr::OnDestroy() {
  // A second controller never replaces the registered one in Awake, so its destruction must not
  // clear the first one's entry.
  if (ST_Instance.get() == this) ST_Instance.reset();
}

void MenuCookingCtr::Start() {
  if (CSceneTransitionManager* tr = CSceneTransitionManager::Instance()) tr->CloseAllTransitions(0);

  if (CameraMultiResolution_2* cam = CameraMultiResolution_2::St_Instance.get()) {
    zs::Vec3 p = cam->p_Device() == DEVICE::Ipad ? m_PosCamIpad : m_PosCamNotIpad;
    cam->SetPosCamera({p.x, p.y});
  }

  DataCtr* data = DataCtr::ST_Instance();
  m_FruitName = data->GetNameFruitEnum();
  StartCoroutine(data->LoadGameObjMenuCooking(
      std::string(zs::EnumName(m_FruitName)),
      Bind<std::shared_ptr<zs::Prefab>>(this, [this](std::shared_ptr<zs::Prefab> tpl) { OnTemplate(tpl); })));

  if (UIControllFruits* ui = UIControllFruits::Instance()) {
    // Clears the shared buttons first, then brings back home alone. In the other order home would
    // be hidden again.
    ui->DeActiveAllBtn();
    ui->ActiveHome(Bind(this, [this] { LoadMenu(); }));
  }

  if (AudioMNFruit* bank = AudioMNFruit::Instance()) bank->PlayMusicBGRD();
}

void MenuCookingCtr::OnTemplate(const std::shared_ptr<zs::Prefab>& tpl) {
  GameObject* go = zs::Instantiate(tpl);
  if (!go) return;
  MenuCookingDataCtr* scene = go->GetComponent<MenuCookingDataCtr>();
  if (!scene) return;
  m_DataCtr = scene;
  // List entries are 0 left, 1 centre, 2 right. With fewer than three, no slot receives a dish,
  // but m_DataCtr is already set by then, so Choose still works with the dishes the slots hold.
  if (m_ListSlotMenu.size() < 3) return;
  if (Slot* left = m_ListSlotMenu[0].get()) left->p_DishType(scene->p_SlotLeft());
  if (Slot* right = m_ListSlotMenu[2].get()) right->p_DishType(scene->p_SlotRight());
  if (Slot* centre = m_ListSlotMenu[1].get()) centre->p_DishType(scene->p_SlotCenter());
}

void MenuCookingCtr::Choose(FRUIT_SCENE _Scene) {
  MenuCookingDataCtr* scene = m_DataCtr.get();
  if (!scene) return;
  PlayAudioClick(_Scene);
  // The sounds start along with the intro, while the scene change waits for its first cycle to
  // end. _Scene is captured by value because this call has returned by then.
  scene->ActiveMenuFinal(Bind(this, [this, _Scene] { ActiveScreenCooking(_Scene); }));
}

std::string MenuCookingCtr::DishVoice(FRUIT_SCENE _Scene) {
  switch (_Scene) {
    case FRUIT_SCENE::Zestrels_MNG_Baking:
      return "Voice-Pie";
    case FRUIT_SCENE::Zestrels_MNG_Cake:
      return "Food-Cake";
    case FRUIT_SCENE::Zestrels_MNG_Juice:
      return "Voice-Juice";
    case FRUIT_SCENE::Zestrels_MNG_Popsicle:
      return "Voice-Popsicle";
    default:
      return {};
  }
}

void MenuCookingCtr::PlayAudioClick(FRUIT_SCENE _Scene) {
  AudioManager* audio = AudioManager::Instance();
  if (!audio) return;
  audio->PlayNewSoundV1(ClipClick);
  std::string voice = DishVoice(_Scene);
  // The click sounds for whatever scene value is passed, the voice just for the four dishes:
  // Zestrels_MNG_Cake gives "Bonus-Item" and then "Food-Cake", Logo gives "Bonus-Item" alone.
  if (!voice.empty()) audio->PlayNewSoundV1(voice);
}

void MenuCookingCtr::ActiveScreenCooking(FRUIT_SCENE _Scene) {
  if (DataCtr* data = DataCtr::ST_Instance()) data->SaveSceneNext(_Scene);
  LoadSceneCooking();
}

void MenuCookingCtr::LoadSceneCooking() { CSceneTransitionManager::LoadSceneWithTransition(SceneCooking); }
void MenuCookingCtr::LoadMenu() { CSceneTransitionManager::LoadSceneWithTransition(SceneMenu); }
void MenuCookingCtr::ResetScene() { CSceneTransitionManager::LoadSceneWithTransition(SceneMenuCooking); }

void MenuCookingCtr::Next() {
  // The fruit must be saved before the reload, because the new scene's Start asks the data hub
  // which template to load. Back relies on the same order.
  if (DataCtr* data = DataCtr::ST_Instance()) data->SaveFruitNext();
  ResetScene();
}

void MenuCookingCtr::Back() {
  if (DataCtr* data = DataCtr::ST_Instance()) data->SaveFruitBack();
  ResetScene();
}

void MenuCookingCtr::WaitCallAction(float _Timer, Action _Action) {
  StartCoroutine(GameUtils::DelayCallBack(_Timer, std::move(_Action)));
}

// ---- AnimationMenu ----

void AnimationMenu::Fields(FieldList<AnimationMenu>& f) {
  f.add("delay", &AnimationMenu::delay).add("p_listPanel", &AnimationMenu::p_listPanel);
}

void AnimationMenu::Start() {
  m_Clickable = true;
  for (auto& panel : p_listPanel) m_Queue.push_back(panel);
  m_Active = true;
}

// Moves the hidden state one panel along at each step. With panels A, B, C and delay 1, the first
// update hides A, since m_RunTime starts at 0. About a second later A returns and B is hidden,
// then C, then A again. The countdown returns early even on the frame that reaches zero, so the
// change happens on the following update.
void AnimationMenu::Update() {
  if (!m_Active) return;
  if (m_RunTime > 0) {
    m_RunTime -= zs::Time::deltaTime();
    return;
  }
  // The previous panel is shown before the next is hidden. With a single panel both are the same
  // object, and this order leaves it hidden.
  if (GameObject* last = m_LastHidden.get()) last->SetActive(true);
  if (!m_Queue.empty()) {
    zs::Ref<GameObject> head = m_Queue.front();
    m_Queue.pop_front();
    if (GameObject* go = head.get()) go->SetActive(false);
    // Going back to the end of the queue makes the order circular, and the queue keeps its length.
    m_Queue.push_back(head);
    m_LastHidden = head;
  }
  m_RunTime = delay;
}

void AnimationMenu::Stop() {
  // Switched off first so that later updates hide nothing more. Clickable is left alone, and
  // Slot::OnClick clears it separately.
  m_Active = false;
  GameUtils::ActiveAll(p_listPanel);
}

// ---- Slot ----

void Slot::Fields(FieldList<Slot>& f) {
  f.add("p_aimMenu", &Slot::p_aimMenu)
      .add("m_Event", &Slot::m_Event)
      .add("m_Panel", &Slot::m_Panel)
      .add("m_Effect", &Slot::m_Effect)
      .add("m_Quat", &Slot::m_Quat)
      .add("m_DishType", &Slot::m_DishType);
}

void Slot::Start() {
  if (ClickEvent* e = m_Event.get()) e->Click += Bind(this, [this] { OnClick(); });
  if (GameObject* effect = m_Effect.get()) effect->SetActive(false);
  if (SelfRotation* quat = m_Quat.get()) quat->Stop();
}

void Slot::OnClick() {
  AnimationMenu* menu = p_aimMenu.get();
  if (!menu || !menu->Clickable()) return;
  // One choice locks every slot that shares this menu animation.
  menu->Clickable(false);
  // Stop shows all the panels again, so it has to run before this slot hides its own. Otherwise
  // the chosen slot's m_Panel would reappear if it is one of the blinking panels.
  menu->Stop();
  if (SelfRotation* quat = m_Quat.get()) quat->Resume();
  if (GameObject* effect = m_Effect.get()) effect->SetActive(true);
  if (GameObject* panel = m_Panel.get()) panel->SetActive(false);
  if (MenuCookingCtr* ctr = MenuCookingCtr::ST_Instance.get()) ctr->Choose(m_DishType);
}

ZS_COMPONENT(MenuCookingDataCtr)
ZS_COMPONENT(MenuCookingCtr)
ZS_COMPONENT(AnimationMenu)
ZS_COMPONENT(Slot)

/*
 * Turns a panel of named buttons into a fruit picker that leads to the next scene. Start collects
 * the buttons and then wires them, and each listener carries the name of its button's parent. A
 * tap parses that name, removes the listeners and pulses the button; only when the pulse ends is
 * the choice saved and the storyboard loaded.
 */
#include "menus/tv_fruits_ui.h"

#include "audio/audio_manager.h"
#include "flow/scene_transition.h"
#include "frame/data_ctr.h"
#include "frame/utilities.h"
#include "menus/ui_controll_fruits.h"
#include "platform/content/fields.h"
#include "platform/core/enum.h"
#include "platform/ui/button.h"

using namespace zs;

void CFruitsTVUI::Fields(FieldList<CFruitsTVUI>& f) { f.add("m_TargetScale", &CFruitsTVUI::m_TargetScale); }

void CFruitsTVUI::Start() {
  // Has to run first, since SetTVBtnEvent wires only what Init has put in m_TVBtnList. Without the
  // panel that list stays empty and the home button is not set up either.
  Init();
  SetTVBtnEvent();
}

void CFruitsTVUI::Init() {
  if (CSceneTransitionManager* tr = CSceneTransitionManager::Instance()) tr->CloseAllTransitions(0);
  m_FruitChoicePanelGO = Utilities::FindObjectChild(gameObject(), PanelName);
  if (!m_FruitChoicePanelGO) return;
  if (UIControllFruits* ui = UIControllFruits::Instance()) {
    // The button layer is shared between scenes, so hide what an earlier one left showing before
    // turning on home.
    ui->DeActiveAllBtn();
    ui->ActiveHome(Bind(this, [this] { LoadMenucene(); }));
  }
  InitTVBtn();
}

void CFruitsTVUI::InitTVBtn() {
  m_TVBtnList.clear();
  GameObject* panel = m_FruitChoicePanelGO.get();
  if (!panel) return;
  for (Transform* child : panel->transform()->children()) {
    GameObject* btnGO = Utilities::FindObjectChild(child->gameObject(), ButtonName);
    if (!btnGO) continue;
    if (Button* b = btnGO->GetComponent<Button>()) m_TVBtnList.push_back(b);
  }
}

void CFruitsTVUI::SetTVBtnEvent() {
  for (const Ref<Button>& ref : m_TVBtnList) {
    Button* b = ref.get();
    if (!b) continue;
    Transform* element = b->transform();
    Transform* parent = element->parent();
    std::string fruit = parent ? parent->gameObject()->name() : std::string();
    Ref<Transform> el = element;
    // Clearing first keeps a second call from making one tap fire twice.
    b->onClick.RemoveAllListeners();
    b->onClick.AddListener(Bind(this, [this, fruit, el] { OnClickTV(fruit, el.get()); }));
  }
}

void CFruitsTVUI::RemoveAllTVBtnEvents() {
  for (const Ref<Button>& ref : m_TVBtnList)
    if (Button* b = ref.get()) b->onClick.RemoveAllListeners();
}

void CFruitsTVUI::OnClickTV(const std::string& fruitName, Transform* element) {
  auto fruit = EnumParse<DataCtr::Fruit_Name>(fruitName);
  // The listeners stay in place on this path, as no choice was made.
  if (!fruit) {
    LoadMenucene();
    return;
  }
  RemoveAllTVBtnEvents();
  if (AudioManager* am = AudioManager::Instance())
    am->PlayNewSoundV1(ClipFruitPrefix + fruitName, 1, false, false, nullptr);
  DataCtr::Fruit_Name chosen = *fruit;
  // The choice is stored before the scene load, so the storyboard can read it. Without a DataCtr
  // the scene still loads, with nothing saved.
  AnimateTVBtn(element, Bind(this, [this, chosen] {
                 if (DataCtr* hub = DataCtr::ST_Instance()) hub->SaveNameFruit(chosen);
                 LoadSTBScene();
               }));
}

void CFruitsTVUI::AnimateTVBtn(Transform* element, Action callback) {
  if (!element) {
    if (callback) callback();
    return;
  }
  // m_TargetScale is an absolute scale, not a factor. Two yoyo loops of 0.5 s take a button at 1
  // up to 1.3 and back, and the callback runs after the full second.
  if (m_BtnScaleTweener) m_BtnScaleTweener.Kill(false);
  m_BtnScaleTweener = Tweens::DOScale(element, m_TargetScale, kPulseSeconds)
                          .SetEase(Ease::Linear)
                          .SetLoops(2, LoopType::Yoyo)
                          .OnComplete(std::move(callback));
}

void CFruitsTVUI::LoadSTBScene() {
  CSceneTransitionManager::LoadSceneWithTransition(SceneStoryboard, ENumCollection::SceneTransitionType::Fade);
}

void CFruitsTVUI::LoadMenucene() {
  CSceneTransitionManager::LoadSceneWithTransition(SceneMenu, ENumCollection::SceneTransitionType::Fade);
}

ZS_COMPONENT(CFruitsTVUI)

/*
 * Lays out the choice panel's icons, carries a press from an icon through the panel to a scene
 * change, and steps through the fruits during play. A pressed button reaches the panel through its
 * static instance, so presses do nothing until the panel's Awake has run. The panel's lights are
 * chains of tween callbacks that carry a copy of a run counter and stop once the counter has moved
 * on. The fruit buttons work only after Init has found their objects, and the timer it creates
 * doubles as the sign of that.
 */
#include "flow/menu_icon_ctr.h"

#include "audio/audio_manager.h"
#include "components/click_event.h"
#include "flow/scene_transition.h"
#include "frame/game_utils.h"
#include "frame/utilities.h"
#include "platform/content/fields.h"
#include "platform/core/world.h"
#include "platform/input/input.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/messages.h"

using namespace zs;

namespace {
// Filled during static initialization. The chain stops at the first registration that returns
// false, so the ones after it would not run.
[[maybe_unused]] const bool kRegistered =
    Messages::Register<BtnLoadSceneCtr>("Click", &BtnLoadSceneCtr::Click) &&
    Messages::Register<CUIGamePlay>("OnClickNextFruit", &CUIGamePlay::OnClickNextFruit) &&
    Messages::Register<CUIGamePlay>("OnClickPreviousFruit", &CUIGamePlay::OnClickPreviousFruit);

// An empty clip name is skipped, so an icon without a voice just stays silent.
void PlayServiceSound(const std::string& clip) {
  if (!clip.empty())
    if (AudioManager* am = AudioManager::Instance()) am->PlayNewSoundV1(clip, 1, false, false, nullptr);
}

}  // namespace

// ---- MenuIconCtr ----

void MenuIconCtr::Fields(FieldList<MenuIconCtr>& f) {
  f.add("m_ListIcon", &MenuIconCtr::m_ListIcon)
      .add("m_ListPosGroup3", &MenuIconCtr::m_ListPosGroup3)
      .add("m_ListPosGroup2", &MenuIconCtr::m_ListPosGroup2)
      .add("m_Panel", &MenuIconCtr::m_Panel)
      .add("m_Color", &MenuIconCtr::m_Color)
      .add("m_ListColor", &MenuIconCtr::m_ListColor);
}

// The first panel to wake keeps the instance; a later one does not replace it.
void MenuIconCtr::Awake() {
  if (!ST_Instance) ST_Instance = this;
  m_ColorOff = Color{1, 1, 1, 0.5f};
}

void MenuIconCtr::OnDestroy() {
  // Only the holder clears the instance, so destroying a second panel leaves the first one
  // reachable.
  if (ST_Instance.get() == this) ST_Instance.reset();
}

void MenuIconCtr::OnEnable() {
  m_IsAnimLight = true;
  ActiveICon();
}

void MenuIconCtr::OnDisable() { ResetMenuIcon(); }

void MenuIconCtr::ResetMenuIcon() {
  m_IsAnimLight = false;
  m_IsAnimLightLoop = false;
  ResetLight();
}

void MenuIconCtr::ResetLight() {
  // Moved on before the tweens are killed, so a callback still pending from the old run finds a
  // different number and does nothing.
  ++m_LightRun;
  for (const Ref<Image>& l : m_ListImageLightActive)
    if (Image* img = l.get()) {
      Tweens::Kill(img, false);
      img->color(m_ColorOff);
    }
}

void MenuIconCtr::ActiveICon() {
  // The click lock is released on each enable; otherwise one choice would block the panel for
  // good.
  p_IsClick(false);
  // Hides the whole list first, including icons that are filtered out below. SetUpGroup shows the
  // ones it places.
  for (const Ref<GameObject>& icon : m_ListIcon)
    if (GameObject* go = icon.get()) go->SetActive(false);
  m_ListIconActive.clear();
  m_ListImageLightActive.clear();

  for (const Ref<GameObject>& icon : m_ListIcon) {
    GameObject* go = icon.get();
    BtnLoadSceneCtr* btn = go ? go->GetComponent<BtnLoadSceneCtr>() : nullptr;
    if (!btn || btn->NAME_SCENE() == DataCtr::FRUIT_SCENE::Zestrels_Takecare) continue;
    m_ListIconActive.push_back(go);
    // An icon without a light adds nothing here, so this list can be shorter than m_ListIconActive
    // and their indices need not match.
    if (Image* light = btn->ImageLight()) m_ListImageLightActive.push_back(light);
    // Overwritten by each accepted icon. It is read only when there is exactly one, so the last
    // name is then the right one.
    NamSceneNext = std::string(EnumName(btn->NAME_SCENE()));
  }

  if (m_ListIconActive.size() >= 2) {
    SetUpGroup();
    ActiveEffectLight();
  } else if (m_ListIconActive.size() == 1) {
    LoadSceneNext(NamSceneNext);
  } else {
    LoadSceneNext(SceneMenu);
  }
}

void MenuIconCtr::SetUpGroup() {
  const std::vector<Ref<Transform>>* slots = nullptr;
  bool showBackdrop = true;
  // Slots exist for groups of exactly three and two. The backdrop is left out only for three icons
  // in the main menu scene.
  if (m_ListIconActive.size() == 3) {
    slots = &m_ListPosGroup3;
    showBackdrop = World::Get().activeSceneName() != SceneMenu;
  } else if (m_ListIconActive.size() == 2) {
    slots = &m_ListPosGroup2;
  } else {
    return;
  }
  if (GameObject* panel = m_Panel.get()) panel->SetActive(showBackdrop);
  // Stops at the shorter list. A missing slot or icon is skipped without shifting the others, so
  // icon 2 still goes to slot 2.
  for (size_t i = 0; i < slots->size() && i < m_ListIconActive.size(); ++i) {
    Transform* slot = (*slots)[i].get();
    GameObject* icon = m_ListIconActive[i].get();
    if (!slot || !icon) continue;
    Transform* t = icon->transform();
    t->SetParent(slot, false);
    // Position and zero scale are set before the icon is activated, so it does not appear at full
    // size in its slot for a moment.
    t->localPosition(kIconStart);
    t->localScale({0, 0, 0});
    icon->SetActive(true);
    Tweens::DOLocalJump(t, {0, 0, 0}, kJumpPower, 1, kJumpSeconds).SetEase(Ease::Linear);
    // Runs beside the jump, not after it: the icon lands at 0.6 s, reaches scale 1.1 at 0.7 s and
    // settles to 1 at 0.8 s.
    Tweens::NewSequence()
        .Append(Tweens::DOScale(t, kGrowScale, kGrowSeconds).SetEase(Ease::Linear))
        .Append(Tweens::DOScale(t, 1.f, kSettleSeconds).SetEase(Ease::Linear))
        .SetTarget(t);
  }
}

void MenuIconCtr::ActiveEffectLight() {
  // Ends a chase that may still be running, so two never run over the same lights.
  ResetLight();
  m_IsAnimLight = true;
  if (!m_ListImageLightActive.empty()) StartAnimLights(0);
}

void MenuIconCtr::StartAnimLights(int index) {
  if (!m_IsAnimLight || m_ListImageLightActive.empty()) return;
  // Callers pass index + 1 without a limit and it wraps here: with three lights, the step after
  // index 2 arrives as 3 and becomes 0. One lap of three takes 3 x (0.4 + 0.2) = 1.8 s.
  index %= int(m_ListImageLightActive.size());
  Image* light = m_ListImageLightActive[size_t(index)].get();
  int run = m_LightRun;
  auto next = Bind(this, [this, index, run] {
    if (run == m_LightRun) StartAnimLights(index + 1);
  });
  if (!light) {
    next();
    return;
  }
  light->color(m_ColorOff);
  // The callback holds a Ref and asks it again, because the image may be destroyed while the tween
  // runs.
  Ref<Image> ref = light;
  Tweens::DOColor(light, m_Color, kChaseOnSeconds).OnComplete(Bind(this, [this, ref, next, run] {
    if (run != m_LightRun) return;
    if (Image* l = ref.get()) Tweens::DOColor(l, m_ColorOff, kChaseOffSeconds).SetEase(Ease::Linear).OnComplete(next);
  }));
}

void MenuIconCtr::ClickChoose(Image* _Light) {
  p_IsClick(true);
  m_IsAnimLight = false;
  // Must come before BlinkLight, which copies the run counter; a reset after it would end the
  // blink at once.
  ResetLight();
  m_IsAnimLightLoop = true;
  if (_Light) BlinkLight(_Light);
}

void MenuIconCtr::BlinkLight(Ref<Image> light) {
  Image* l = light.get();
  if (!l || !m_IsAnimLightLoop) return;
  // A new colour is drawn for each blink, or m_Color is used when the list is empty. The range
  // excludes its upper end, so the index stays within the list.
  Color to = m_ListColor.empty() ? m_Color : m_ListColor[size_t(Random::Range(0, int(m_ListColor.size())))];
  int run = m_LightRun;
  Tweens::DOColor(l, to, kBlinkOnSeconds).OnComplete(Bind(this, [this, light, run] {
    Image* img = light.get();
    if (!img || run != m_LightRun) return;
    Tweens::DOColor(img, m_ColorOff, kBlinkOffSeconds).SetEase(Ease::Linear).OnComplete(Bind(this, [this, light, run] {
      // Starts the next blink, so the light repeats every 0.5 s until a reset moves the counter.
      if (run == m_LightRun) BlinkLight(light);
    }));
  }));
}

void MenuIconCtr::LoadSceneNext(const std::string& _Name) {
  DataCtr* hub = DataCtr::ST_Instance();
  // The name passes through the enum and back, so the scene loaded is one the enum knows. Without
  // the hub it is the main menu.
  DataCtr::FRUIT_SCENE scene = hub ? hub->ConvertSceneNameEnum(_Name) : DataCtr::FRUIT_SCENE::Zestrels_Menu;
  CSceneTransitionManager::LoadSceneWithTransition(std::string(EnumName(scene)));
}

// ---- BtnLoadSceneCtr ----

void BtnLoadSceneCtr::Fields(FieldList<BtnLoadSceneCtr>& f) {
  f.add("m_NameScene", &BtnLoadSceneCtr::m_NameScene)
      .add("m_ClickEvent", &BtnLoadSceneCtr::m_ClickEvent)
      .add("m_EffectLightRotate", &BtnLoadSceneCtr::m_EffectLightRotate)
      .add("m_EffectStar", &BtnLoadSceneCtr::m_EffectStar)
      .add("m_buttonVoiceName", &BtnLoadSceneCtr::m_buttonVoiceName)
      .add("m_ImageLight", &BtnLoadSceneCtr::m_ImageLight);
}

void BtnLoadSceneCtr::Start() {
  if (::ClickEvent* ce = m_ClickEvent.get()) ce->Down = Bind(this, [this] { Click(); });
}

void BtnLoadSceneCtr::OnDisable() { Reset(); }

void BtnLoadSceneCtr::Reset() {
  if (GameObject* go = m_EffectLightRotate.get()) go->SetActive(false);
  if (GameObject* go = m_EffectStar.get()) go->SetActive(false);
}

void BtnLoadSceneCtr::Click() {
  MenuIconCtr* panel = MenuIconCtr::ST_Instance.get();
  // ClickChoose sets this lock, so a second press, on this icon or another, ends here. It also
  // absorbs a press that arrives both through Down and as the "Click" message.
  if (!panel || panel->p_IsClick()) return;
  panel->ClickChoose(m_ImageLight.get());
  PlayAudioBtn();
  if (GameObject* go = m_EffectLightRotate.get()) go->SetActive(true);
  if (GameObject* go = m_EffectStar.get()) go->SetActive(true);
  StartAnimClick(Bind(this, [this] { LoadScene(kWaitBeforeLoad); }));
}

void BtnLoadSceneCtr::PlayAudioBtn() {
  if (!AudioManager::Instance()) return;
  PlayServiceSound(ClipBonus);
  PlayServiceSound(m_buttonVoiceName);
}

void BtnLoadSceneCtr::StartAnimClick(Action _Action) {
  Transform* t = transform();
  Vec3 s = t->localScale();
  // Relative to the current scale, which the pulse returns to: an icon at 1 swells to 1.12 and
  // comes back to 1.
  Vec3 big = s * kPulseScale;
  Tweens::NewSequence()
      .Append(Tweens::DOScale(t, big, kPulseUpSeconds).SetEase(Ease::Linear))
      .Append(Tweens::DOScale(t, s, kPulseDownSeconds).SetEase(Ease::Linear))
      .Append(Tweens::DOScale(t, big, kPulseUpSeconds).SetEase(Ease::Linear))
      .Append(Tweens::DOScale(t, s, kPulseDownSeconds).SetEase(Ease::Linear))
      .SetTarget(t)
      .OnComplete(std::move(_Action));
}

void BtnLoadSceneCtr::LoadScene(float _Timer) {
  std::string scene(EnumName(m_NameScene));
  // The name is copied into the callback, which therefore needs nothing from this button. With the
  // pulses before it, the load is requested about 1.9 s after the press.
  StartCoroutine(
      GameUtils::DelayCallBack(_Timer, Unowned([scene] { CSceneTransitionManager::LoadSceneWithTransition(scene); })));
}

// ---- CUIGamePlay ----

void CUIGamePlay::Fields(FieldList<CUIGamePlay>& f) { f.add("m_InactiveDuration", &CUIGamePlay::m_InactiveDuration); }

void CUIGamePlay::Start() {
  Init();
  SetEvent();
}

void CUIGamePlay::Init() {
  GameObject* panel = Utilities::FindObjectChild(gameObject(), PanelName);
  // Each early return in Init leaves the timer null, and SetEvent and Update then do nothing.
  if (!panel) return;
  m_BtnPanelGO = panel;
  m_BtnCanvasGroup = panel->GetComponent<CanvasGroup>();
  GameObject* next = Utilities::FindObjectChild(panel, NextName);
  GameObject* prev = Utilities::FindObjectChild(panel, PreviousName);
  Button* nextBtn = next ? next->GetComponent<Button>() : nullptr;
  Button* prevBtn = prev ? prev->GetComponent<Button>() : nullptr;
  if (!nextBtn || !prevBtn) return;
  m_NextFruitBtn = nextBtn;
  m_PreviousFruitBtn = prevBtn;
  m_BtnAppearanceTimer = std::make_unique<Timer>();
  // Zero instead of m_InactiveDuration, so the first showing does not wait for the idle time.
  m_BtnAppearanceTimer->SetCountDown(0);
  m_ShowBtnCanvasGroup = false;
  if (DataCtr* hub = DataCtr::ST_Instance()) m_CurrentFruitName = hub->GetNameFruitEnum();
}

void CUIGamePlay::SetEvent() {
  if (!m_BtnAppearanceTimer) return;
  if (Button* b = m_NextFruitBtn.get()) {
    // Cleared first, so calling SetEvent again does not stack handlers.
    b->onClick.RemoveAllListeners();
    b->onClick.AddListener(Bind(this, [this] { OnClickNextFruit(); }));
  }
  if (Button* b = m_PreviousFruitBtn.get()) {
    b->onClick.RemoveAllListeners();
    b->onClick.AddListener(Bind(this, [this] { OnClickPreviousFruit(); }));
  }
}

void CUIGamePlay::Update() {
  if (!m_BtnAppearanceTimer) return;
  // The timer goes first: if it ends in the same frame as a touch outside the UI, the panel is
  // shown and at once hidden again, and the countdown restarts.
  UpdateTimer();
  UpdateInput();
}

void CUIGamePlay::UpdateTimer() {
  m_BtnAppearanceTimer->Update(Time::deltaTime());
  if (m_BtnAppearanceTimer->IsJustDone()) ShowBtnCanvasGroup(true);
}

void CUIGamePlay::UpdateInput() {
  if (!Input::GetMouseButtonDown(0)) return;
  static const std::vector<int> kNoIgnore;
  if (Utilities::IsAnyPointerOverUI_Ver2(kNoIgnore)) return;
  if (m_ShowBtnCanvasGroup) ShowBtnCanvasGroup(false);
  // Every touch outside the UI restarts the wait, even with the panel hidden. With 4 s, touches at
  // 0 s and 3 s bring the panel up at 7 s.
  m_BtnAppearanceTimer->SetCountDown(m_InactiveDuration);
}

void CUIGamePlay::ShowBtnCanvasGroup(bool enable) {
  m_ShowBtnCanvasGroup = enable;
  // Switched at once and not at the end of the fade, so buttons that are fading out cannot be
  // pressed.
  EnableBtnInteraction(enable);
  if (m_Tweener) m_Tweener.Kill(false);
  if (CanvasGroup* g = m_BtnCanvasGroup.get())
    m_Tweener = Tweens::DOFade(g, enable ? 1.f : 0.f, kFadeSeconds).SetEase(Ease::OutQuint);
}

void CUIGamePlay::EnableBtnInteraction(bool enable) {
  if (Button* b = m_NextFruitBtn.get()) b->interactable(enable);
  if (Button* b = m_PreviousFruitBtn.get()) b->interactable(enable);
}

void CUIGamePlay::OnClickNextFruit() { ChangeFruit(true); }
void CUIGamePlay::OnClickPreviousFruit() { ChangeFruit(false); }

void CUIGamePlay::ChangeFruit(bool next) {
  PlayServiceSound(ClipNextPre);
  constexpr int kFruits = int(EnumTraits<DataCtr::Fruit_Name>::names.size());
  // Going back adds kFruits - 1 instead of subtracting 1, which keeps the sum from going negative.
  // With five fruits, 0 goes back to (0 + 4) % 5 = 4, and 2 to 6 % 5 = 1. The enum values must run
  // from 0 without gaps.
  int i = (int(m_CurrentFruitName) + (next ? 1 : kFruits - 1)) % kFruits;
  // Saved before the reload, because Init in the reloaded scene reads the fruit from the hub.
  // m_CurrentFruitName stays as it is, so a repeated press computes the same neighbour.
  if (DataCtr* hub = DataCtr::ST_Instance()) hub->SaveNameFruit(DataCtr::Fruit_Name(i));
  LoadScene(World::Get().activeSceneName());
}

void CUIGamePlay::LoadScene(const std::string& sceneName) {
  CSceneTransitionManager::LoadSceneWithTransition(sceneName);
}

ZS_COMPONENT(MenuIconCtr)
ZS_COMPONENT(BtnLoadSceneCtr)
ZS_COMPONENT(CUIGamePlay)

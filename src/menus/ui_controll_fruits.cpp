/*
 * Keeps one layer of home, skip and reset buttons alive across scenes and passes their taps to
 * whatever callback the current scene gave. Instance finds or creates the layer, and Awake claims
 * the shared pointer. A scene normally calls DeActiveAllBtn, which also re-points the canvas
 * camera, and then turns on the buttons it needs. Home takes two taps, the first of which only
 * arms it for a while. TextControll is separate: a text that pops in, waits and shrinks away.
 */
#include "menus/ui_controll_fruits.h"

#include "audio/audio_manager.h"
#include "audio/audio_mn.h"
#include "frame/data_ctr.h"
#include "frame/game_utils.h"
#include "platform/content/fields.h"
#include "platform/content/resources.h"
#include "platform/core/singleton.h"
#include "platform/core/world.h"
#include "platform/render/camera.h"
#include "platform/tween/tween.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/messages.h"

using namespace zs;

namespace {
// Ties message names to handlers during static initialisation. The && chain stops at the first
// Register that returns false, which would leave the later names without a handler.
[[maybe_unused]] const bool kRegistered =
    Messages::Register<UIControllFruits>("ClickBtnHome", &UIControllFruits::ClickBtnHome) &&
    Messages::Register<UIControllFruits>("ClickBtnSkip", &UIControllFruits::ClickBtnSkip) &&
    Messages::Register<UIControllFruits>("ClickBtnReset", &UIControllFruits::ClickBtnReset) &&
    Messages::Register<UIControllFruits>("PlayAudioBtn", &UIControllFruits::PlayAudioBtn);

void PlayServiceSound(const std::string& name) {
  if (AudioManager* am = AudioManager::Instance()) am->PlayNewSoundV1(name, 1, false, false, nullptr);
}
}  // namespace

// ---- UIControllFruits ----

void UIControllFruits::Fields(FieldList<UIControllFruits>& f) {
  f.add("m_BtnSkip", &UIControllFruits::m_BtnSkip)
      .add("m_BtnHome", &UIControllFruits::m_BtnHome)
      .add("m_BtnReset", &UIControllFruits::m_BtnReset)
      .add("m_BtnGroupGL", &UIControllFruits::m_BtnGroupGL)
      .add("m_SpriteBtnHomeActive", &UIControllFruits::m_SpriteBtnHomeActive);
}

// Tries the live pointer, then an object of the expected name in the world, then a new copy of the
// template from DataCtr. The result is null when all three fail, so callers must check it.
UIControllFruits* UIControllFruits::Instance() {
  if (UIControllFruits* live = m_Instance.get()) return live;
  GameObject* go = Find(ObjectName);
  if (!go) {
    if (DataCtr* hub = DataCtr::ST_Instance())
      if (GameObject* tpl = hub->LoadGameObjUI().get()) go = Instantiate(tpl);
  }
  if (go)
    if (UIControllFruits* ui = go->GetComponent<UIControllFruits>(); ui && ui->IsAlive()) m_Instance = ui;
  return m_Instance.get();
}

void UIControllFruits::Awake() {
  // A copy that loses the claim stops here, before it touches the canvas or the pictures.
  if (!ClaimSingleton(m_Instance, this, Lifetime::Persistent)) return;
  m_Canvas = GetComponent<Canvas>();
  ResetCanvasCamera();
  if (GameObject* home = m_BtnHome.get()) {
    m_ImageBtnHome = home->GetComponent<Image>();
    // The picture set in the scene is remembered as the normal one, to be put back when the armed
    // state times out.
    if (Image* img = m_ImageBtnHome.get()) m_SpriteBtnHomeClick = img->sprite();
  }
}

void UIControllFruits::OnDestroy() {
  if (m_Instance.get() == this) m_Instance.reset();
}

void UIControllFruits::Show(GameObject* go, bool on) {
  if (go && go->activeSelf() != on) go->SetActive(on);
}

// Replaces the previous callback. Hiding the button later does not clear it, so a scene that shows
// home again should pass its own.
void UIControllFruits::ActiveHome(Action _OnHome) {
  Show(m_BtnHome.get(), true);
  p_OnHome = std::move(_OnHome);
}

void UIControllFruits::ActiveSkip(Action _OnSkip) {
  Show(m_BtnSkip.get(), true);
  p_OnSkip = std::move(_OnSkip);
}

void UIControllFruits::ActiveReset(Action _OnReset) {
  Show(m_BtnReset.get(), true);
  p_OnReset = std::move(_OnReset);
}

void UIControllFruits::ActiveGroupBtnGL() {
  GameObject* group = m_BtnGroupGL.get();
  if (!group) return;
  Show(group, true);
  // Runs only when the group exists; a layer without one leaves the audio playing.
  if (AudioMN* bank = AudioMN::Instance()) bank->StopAllAudioST();
}

void UIControllFruits::DeActiveBtnHome() { Show(m_BtnHome.get(), false); }
void UIControllFruits::DeActiveBtnSkip() { Show(m_BtnSkip.get(), false); }
void UIControllFruits::DeActiveBtnReset() { Show(m_BtnReset.get(), false); }
void UIControllFruits::DeActiveGroupBtnGL() { Show(m_BtnGroupGL.get(), false); }

void UIControllFruits::DeActiveAllBtn() {
  DeActiveBtnHome();
  DeActiveBtnSkip();
  DeActiveBtnReset();
  DeActiveGroupBtnGL();
  ResetCanvasCamera();
}

void UIControllFruits::ResetCanvasCamera() {
  // The layer outlives each scene's camera, so every scene re-points it.
  if (Canvas* c = m_Canvas.get()) c->worldCamera(Camera::main());
}

// The first tap arms the button, swaps its picture and starts a timer of kHomeArmSeconds. A tap
// before the timer ends runs p_OnHome; after it, the flag and picture are back to normal and the
// next tap arms again.
void UIControllFruits::ClickBtnHome() {
  if (!m_IsWaitActiveBtnHome) {
    m_IsWaitActiveBtnHome = true;
    // Without an armed picture the button stays armed: every later tap acts as a second one.
    if (!m_SpriteBtnHomeActive) return;
    PlayServiceSound(ClipHomeArm);
    ChaneImageBtnHome(m_SpriteBtnHomeActive);
    WaitCallAction(kHomeArmSeconds, Bind(this, [this] {
                     // FreeMemory clears this picture, so a timer that ends afterwards changes
                     // nothing.
                     if (!m_SpriteBtnHomeClick) return;
                     m_IsWaitActiveBtnHome = false;
                     ChaneImageBtnHome(m_SpriteBtnHomeClick);
                   }));
    return;
  }
  PlayServiceSound(ClipHomeGo);
  if (p_OnHome) p_OnHome();
}

void UIControllFruits::ClickBtnSkip() {
  if (p_OnSkip) p_OnSkip();
}

void UIControllFruits::ClickBtnReset() {
  if (p_OnReset) p_OnReset();
}

void UIControllFruits::PlayAudioBtn() {
  if (AudioMN* bank = AudioMN::Instance()) bank->PlayAudioSetting(ClipBtn, false, 1, 0, nullptr);
}

void UIControllFruits::ChaneImageBtnHome(SpritePtr _SpriteBnt) {
  if (Image* img = m_ImageBtnHome.get()) img->sprite(std::move(_SpriteBnt));
}

RoutineHandle UIControllFruits::WaitCallAction(float delay, Action callback) {
  return StartCoroutine(GameUtils::DelayCallBack(delay, std::move(callback)));
}

// Drops the picture references before asking for the unload, since assets still referenced would
// not count as unused. The shared pointer is cleared at once, so Instance does not hand out the
// layer being destroyed.
void UIControllFruits::FreeMemory() {
  m_SpriteBtnHomeActive = nullptr;
  m_SpriteBtnHomeClick = nullptr;
  m_ImageBtnHome.reset();
  if (m_Instance.get() == this) m_Instance.reset();
  Destroy(gameObject());
  Resources::UnloadUnusedAssets();  // the pictures and the layer's assets go at the end of the frame
}

// ---- TextControll ----

void TextControll::Fields(FieldList<TextControll>& f) { f.add("m_TimerHide", &TextControll::m_TimerHide); }

// Saves the authored scale before zeroing it, as the tweens need it as their target. The text
// grows to 1.2 times its size in 0.7 s, settles in 0.3 s, waits m_TimerHide and shrinks in 0.7 s.
// With m_TimerHide at 2 that makes 3.7 s until the object is switched off, its scale left at zero.
void TextControll::Start() {
  Transform* t = transform();
  m_Size = t->localScale();
  t->localScale({0, 0, 0});
  Tweens::DOScale(t, m_Size * 1.2f, 0.7f).SetEase(Ease::Linear).OnComplete(Bind(this, [this] {
    Tweens::DOScale(transform(), m_Size, 0.3f).OnComplete(Bind(this, [this] {
      Tweens::DOScale(transform(), Vec3{0, 0, 0}, 0.7f).SetDelay(m_TimerHide).OnComplete(Bind(this, [this] {
        if (gameObject()->activeInHierarchy()) gameObject()->SetActive(false);
      }));
    }));
  }));
}

ZS_COMPONENT(UIControllFruits)
ZS_COMPONENT(TextControll)
ZS_COMPONENT(HideHomeBtnSTB)

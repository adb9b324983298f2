/*
 * Runs a wrapping carousel of fruit pages and the intro that plays once a fruit is tapped. Each
 * frame either drags the centre page with the pointer or glides it, and its two neighbours are
 * placed relative to it. A tap on a fruit box locks the menu, then a chain of camera moves and
 * timed waits plays the intro, saves the fruit and requests the next scene. The touch lock and the
 * scrolling state are shared: boxes and entries check both before they accept a tap. Awake must
 * have set the menu instance before a tap can reach it.
 */
#include "menus/control_menu_fruits.h"

#include <cmath>

#include "audio/audio_manager.h"
#include "audio/audio_mn.h"
#include "components/spine_controll.h"
#include "flow/scene_transition.h"
#include "flow/screen_fit.h"
#include "frame/data_ctr.h"
#include "frame/game_utils.h"
#include "frame/utilities.h"
#include "frame/utility_components.h"
#include "menus/ui_controll_fruits.h"
#include "platform/content/fields.h"
#include "platform/content/resources.h"
#include "platform/core/world.h"
#include "platform/input/input.h"
#include "platform/render/camera.h"
#include "platform/render/sprite.h"
#include "platform/routine/routine.h"
#include "platform/skeleton/skeleton_animation.h"
#include "platform/tween/tween.h"
#include "platform/ui/button.h"
#include "platform/ui/messages.h"

using namespace zs;
using Fruit_Name = EnumCollectionFruit::Fruit_Name;

namespace {
// Evaluated during static initialisation, which makes these methods callable by their string
// names. The && chain runs in order and stops at the first registration that returns false.
[[maybe_unused]] const bool kRegistered =
    Messages::Register<ControlMenuFruits>("OnClickNext", &ControlMenuFruits::OnClickNext) &&
    Messages::Register<ControlMenuFruits>("OnClickPrevious", &ControlMenuFruits::OnClickPrevious) &&
    Messages::Register<ControlMenuFruits>("LoadTVScene", &ControlMenuFruits::LoadTVScene) &&
    Messages::Register<ControlMenuFruits>("LoadSceneIntro", &ControlMenuFruits::LoadSceneIntro) &&
    Messages::Register<ControlMenuFruits>("LoadSceneTakecareTest", &ControlMenuFruits::LoadSceneTakecareTest) &&
    Messages::Register<ControlMenuFruits>("AddUIChooseGL", &ControlMenuFruits::AddUIChooseGL) &&
    Messages::Register<ControlMenuFruits>("FreeMemory", &ControlMenuFruits::FreeMemory) &&
    Messages::Register<ClickBoxEvent>("ResetMenu", &ClickBoxEvent::ResetMenu) &&
    Messages::Register<ClickBoxEvent>("AddActionFinalIntro", &ClickBoxEvent::AddActionFinalIntro);

int Sign(float v) { return v > 0 ? 1 : (v < 0 ? -1 : 0); }

/// Wraps a page index into [0, count).
int Wrap(int index, int count) {
  // An empty list would mean a modulo by zero; the 0 returned instead is still rejected by the
  // range check in Page.
  if (count <= 0) return 0;
  // C++ keeps the sign of the left operand in %, so count is added before the second modulo. With
  // 5 pages, -1 gives -1, then 4, then 4; index 5 gives 0.
  return ((index % count) + count) % count;
}

// Dividing by a float avoids integer division, which would turn 199 into 0 instead of about 0.78.
// Alpha is fixed at 1.
Color Rgb255(int r, int g, int b) { return {r / 255.f, g / 255.f, b / 255.f, 1.f}; }

/// Tints whatever draws the object: a sprite or a skeleton.
void Tint(GameObject* go, Color c) {
  // Both kinds are tried, so an object with a sprite and a skeleton has both tinted. The whole
  // colour is replaced, alpha included.
  if (auto* sprite = go->GetComponent<SpriteRenderer>()) sprite->color(c);
  if (auto* ske = go->GetComponent<SkeletonAnimation>())
    if (Skeleton* s = ske->skeleton()) s->color = c;
}
}  // namespace

// ---- MenuChildFruits ----

void MenuChildFruits::Fields(FieldList<MenuChildFruits>& f) {
  f.add("m_BG", &MenuChildFruits::m_BG).add("m_fruitBoxs", &MenuChildFruits::m_fruitBoxs);
}

void MenuChildFruits::Start() {
  if (GameObject* bg = m_BG.get()) bg->SetActive(true);
}

// Hides the boxes of the other fruits but does not activate the named one, which has to be active
// already.
void MenuChildFruits::ShowFruitBox(Fruit_Name _FruitsName) {
  for (auto& box : m_fruitBoxs)
    if (ClickBoxEvent* b = box.get())
      if (b->p_FruitsName() != _FruitsName) b->gameObject()->SetActive(false);
}

// List order decides when boxes overlap: the first one containing the point gets the click. True
// means a box was hit, even if its OnClick ignored the tap because the menu was locked or
// scrolling.
bool MenuChildFruits::CheckHitBoxs(Vec3 position) {
  for (auto& box : m_fruitBoxs) {
    ClickBoxEvent* b = box.get();
    if (!b) continue;
    Box2D_Utils* hit = b->p_boxUtils.get();
    if (hit && hit->CheckHitBound(position.xy())) {
      b->OnClick();
      return true;
    }
  }
  return false;
}

// ---- ControlMenuFruits ----

void ControlMenuFruits::Fields(FieldList<ControlMenuFruits>& f) {
  // These strings are the names under which the fields are looked up, so renaming a member alone
  // changes nothing for the content, while changing a string does.
  f.add("m_listScrollObj", &ControlMenuFruits::m_listScrollObj)
      .add("m_fDistance", &ControlMenuFruits::m_fDistance)
      .add("m_fDeltaScroll", &ControlMenuFruits::m_fDeltaScroll)
      .add("m_backgrounds", &ControlMenuFruits::m_backgrounds)
      .add("m_buttons", &ControlMenuFruits::m_buttons)
      .add("m_BGMenu", &ControlMenuFruits::m_BGMenu);
}

void ControlMenuFruits::Awake() {
  // The first menu alive keeps the instance; a second one does not replace it.
  if (!_instance) _instance = this;
  // The arrows' ButtonUtils report presses here while this menu lives.
  ButtonUtils::s_SetPressButton = Bind<bool>(this, [this](bool on) { m_isPressButton = on; });
}

void ControlMenuFruits::OnDestroy() {
  // Just the menu that holds the instance clears it, so destroying another menu leaves the current
  // one reachable.
  if (_instance.get() == this) _instance.reset();
}

void ControlMenuFruits::Start() {
  m_AudioManager = AudioManager::Instance();
  m_UIControlFruits = UIControllFruits::Instance();
  m_DataCtr = DataCtr::ST_Instance();

  if (CSceneTransitionManager* tr = CSceneTransitionManager::Instance()) tr->CloseAllTransitions(0);

  // A page list shorter than the remembered index (other content) starts on the first page.
  if (m_nMainObject < 0 || m_nMainObject >= PageCount()) m_nMainObject = 0;
  // Lays the pages in a straight row with the remembered page at x = 0. With a distance of 20 and
  // page 2 in the centre, page 0 stands at -40 and page 3 at 20.
  for (int i = 0; i < PageCount(); ++i) {
    if (Transform* page = Page(i)) {
      page->position({m_fDistance * float(i - m_nMainObject), 0, 0});
      page->gameObject()->SetActive(true);
    }
  }
  // The row above does not wrap, so the neighbours are moved into place here. With 5 pages and
  // page 0 in the centre, page 4 goes from four distances on the right to one distance on the
  // left.
  PlaceNeighbours();

  if (UIControllFruits* ui = m_UIControlFruits.get()) {
    ui->DeActiveAllBtn();  // also points the layer's canvas at this scene's camera
    // Home leads to the intro scene until a fruit is chosen; ClickChooseFruit then replaces this
    // action.
    ui->ActiveHome(Bind(this, [this] { LoadSceneIntro(); }));
    ui->DeActiveGroupBtnGL();
    ui->DeActiveBtnReset();
    ui->ResetCanvasCamera();
  }

  StopAllSoundST();
  PlayMusicBG();
}

// Returns null for an index out of range as well as for an empty slot, so callers need one test
// for both.
Transform* ControlMenuFruits::Page(int index) const {
  if (index < 0 || index >= PageCount()) return nullptr;
  MenuChildFruits* page = m_listScrollObj[size_t(index)].get();
  return page ? page->transform() : nullptr;
}

MenuChildFruits* ControlMenuFruits::GetMainObject() const {
  if (m_nMainObject < 0 || m_nMainObject >= PageCount()) return nullptr;
  return m_listScrollObj[size_t(m_nMainObject)].get();
}

Vec3 ControlMenuFruits::TouchWorldPoint() {
  Camera* cam = Camera::main();
  if (!cam) return {0, 0, 0};
  Vec3 p = cam->ScreenToWorldPoint(Input::mousePosition());
  return {p.x, p.y, 0};
}

// Must run after each change of m_nMainObject: FollowCentre uses the stored neighbour indices and
// would otherwise move the wrong pages.
void ControlMenuFruits::PlaceNeighbours() {
  m_nNextObj = Wrap(m_nMainObject + 1, PageCount());
  m_nPrevObj = Wrap(m_nMainObject - 1, PageCount());
  FollowCentre();
}

void ControlMenuFruits::FollowCentre() {
  Transform* centre = Page(m_nMainObject);
  if (!centre) return;
  Vec3 c = centre->position();
  // With one or two pages a neighbour is the centre page or both neighbours are one page.
  if (m_nPrevObj != m_nMainObject)
    if (Transform* prev = Page(m_nPrevObj)) prev->position(c - Vec3{m_fDistance, 0, 0});
  // Placed after the previous page on purpose or not, this order decides the two-page case: both
  // indices name the same page, and it ends up on the right.
  if (m_nNextObj != m_nMainObject)
    if (Transform* next = Page(m_nNextObj)) next->position(c + Vec3{m_fDistance, 0, 0});
}

void ControlMenuFruits::Update() {
  // A running glide comes first: it finishes even when touches are locked, and no new drag starts
  // until it has ended.
  if (m_isAutoScroll) {
    UpdateGlide();
    return;
  }
  if (m_IsBlockTouch) return;
  UpdateDrag();
}

// Follows one pointer press through three stages: the press records the start point, holding moves
// the page, and the release hands over to UpdateGlide.
void ControlMenuFruits::UpdateDrag() {
  Transform* centre = Page(m_nMainObject);
  if (!centre) return;
  if (Input::GetMouseButtonDown(0)) {
    m_onMouseDown = true;
    m_isHoldMouseDown = false;
    m_v3FirstTouchPosition = m_v3TouchPosition = TouchWorldPoint();
    PlaceNeighbours();
    return;
  }
  // Ignores a pointer whose press was not recorded here. StartButtonTurn clears the flag too, so
  // releasing the pointer after an arrow press does not start a second glide.
  if (!m_onMouseDown) return;
  if (Input::GetMouseButton(0)) {
    m_v3CurrTouchPos = TouchWorldPoint();
    m_v3DeltaTouchPos = m_v3CurrTouchPos - m_v3TouchPosition;
    float dx = m_v3DeltaTouchPos.x;  // vertical movement is ignored
    // The reference point advances just when the page moves, so slow movement adds up instead of
    // being lost. At half a kDragStep per frame, the third frame reaches 1.5 steps and the page
    // moves by all of it.
    if (std::fabs(dx) > kDragStep) {
      centre->position(centre->position() + Vec3{dx, 0, 0});
      FollowCentre();
      // From here until EndGlide a fruit box treats a click as part of the drag and ignores it.
      m_isScrolling = true;
      m_v3TouchPosition = m_v3CurrTouchPos;
    }
    return;
  }
  // Released (this frame, or while a glide was running).
  PlaceNeighbours();
  m_isAutoScroll = true;
  m_IsCheckPLaySoundScroll = true;
  // The offset at release is kept for the whole glide, because it decides between turning the page
  // and springing back. A tap without a drag leaves offset 0 and direction 0, which normally ends
  // the glide on the next update.
  m_fDeltaPos = centre->position().x;
  m_onMouseDown = false;
  m_nScrollDir = Sign(m_fDeltaPos);
}

// Moves the centre page one step per frame until it reaches its end position, then calls EndGlide.
// The neighbours are placed again after each step, so the three pages move as one strip.
void ControlMenuFruits::UpdateGlide() {
  Transform* centre = Page(m_nMainObject);
  if (!centre) {
    m_isAutoScroll = false;
    return;
  }
  float x = centre->position().x;
  float dir = float(m_nScrollDir);
  // Compares the release offset, not the current position, so the choice cannot flip midway. With
  // a threshold of 3, a release at -4 carries on to the left and a release at 2 springs back.
  if (std::fabs(m_fDeltaPos) >= m_fDeltaScroll) {
    // Multiplying by the direction lets one comparison serve both sides: at x = -21 with direction
    // -1 and distance 20, the value is 21 and the turn is complete.
    if (x * dir >= m_fDistance) {
      centre->position({m_fDistance * dir, 0, 0});
      FollowCentre();
      // The index moves against the page's motion: a strip sliding left (-1) takes page 0 to page
      // 1, and one sliding right takes page 0 of 5 to page 4.
      m_nMainObject = Wrap(m_nMainObject - m_nScrollDir, PageCount());
      // The new centre is set to exactly 0 before its neighbours are placed from it, so overshoot
      // from the last step does not build up over several turns.
      if (Transform* now = Page(m_nMainObject)) now->position({0, 0, 0});
      PlaceNeighbours();
      EndGlide();
      return;
    }
    // Limits the slide sound to once per glide. A spring back never gets here and stays silent.
    if (m_IsCheckPLaySoundScroll) {
      m_IsCheckPLaySoundScroll = false;
      PlayAudioScroll();
    }
    centre->position({x + dir * Time::deltaTime() * kTurnSpeed, 0, 0});
  } else {
    // Ends the spring within 0.1 of the centre or once past it: x = -0.08 with direction -1 gives
    // 0.08, so the page snaps to 0. Direction 0 gives 0 and ends at once.
    if (x * dir <= 0.1f) {
      centre->position({0, 0, 0});
      FollowCentre();
      EndGlide();
      return;
    }
    centre->position({x - dir * Time::fixedDeltaTime() * kSpringSpeed, 0, 0});
  }
  FollowCentre();
}

void ControlMenuFruits::EndGlide() {
  m_isAutoScroll = false;
  m_isScrolling = false;
  // A pointer still down when the glide ends blocks the arrow turns until UpdateDrag sees a new
  // press and clears the flag.
  if (Input::GetMouseButton(0)) m_isHoldMouseDown = true;
  // The arrows come back after a delay, whether the glide was a turn or a spring back. This is
  // what undoes the EnableButton(false) in StartButtonTurn.
  WaitCallAction(kButtonsBackAfter, Bind(this, [this] { EnableButton(true); }));
}

// Starts the same glide that a drag release does, but with a chosen direction and the centre page
// still at rest.
void ControlMenuFruits::StartButtonTurn(int dir) {
  if ((m_IsBlockTouch && m_isAutoScroll && m_isScrolling) || m_isHoldMouseDown) return;
  PlayAudioScroll();
  EnableButton(false);
  PlaceNeighbours();
  m_nScrollDir = dir;
  m_isAutoScroll = true;
  m_IsCheckPLaySoundScroll = false;  // "Slide" has just played
  m_onMouseDown = false;
  // Twice the threshold makes UpdateGlide take its turning branch although the page has not moved:
  // with a threshold of 3, the stored 6 passes the test. The direction comes from m_nScrollDir
  // alone.
  m_fDeltaPos = 2 * m_fDeltaScroll;
}

// Next slides the strip to the left, hence -1: page 0 becomes 0 - (-1) = 1.
void ControlMenuFruits::OnClickNext() { StartButtonTurn(-1); }
void ControlMenuFruits::OnClickPrevious() { StartButtonTurn(+1); }

void ControlMenuFruits::ClickChooseFruit(Fruit_Name _FruitName) {
  if (m_IsBlockTouch) return;
  // Set before anything else happens, so further taps on boxes and entries are refused while the
  // intro runs.
  m_IsBlockTouch = true;
  if (DataCtr* data = m_DataCtr.get()) data->IsPlayingTV = false;
  // From now on Home goes to the menu scene instead of the intro scene.
  if (UIControllFruits* ui = m_UIControlFruits.get()) ui->ActiveHome(Bind(this, [this] { LoadEsetSceneMenu(); }));
  PlayAudioVoiceClick(_FruitName);
}

void ControlMenuFruits::EndMenuChooseFruits(Fruit_Name _FruitName) {
  // The fruit is saved before the scene is requested, so the choice is already recorded when the
  // next scene starts.
  if (DataCtr* data = DataCtr::ST_Instance()) data->SaveNameFruit(_FruitName);
  LoadScene(SceneMenuCooking);
}

void ControlMenuFruits::LoadScene(const std::string& sceneName) {
  // The request carries the scene's name, so it holds whatever becomes of this scene; one made
  // while a transition runs is dropped by the service.
  CSceneTransitionManager::LoadSceneWithTransition(sceneName, ENumCollection::SceneTransitionType::Fade);
}

void ControlMenuFruits::LoadSceneIntro() { LoadScene(SceneIntro); }
void ControlMenuFruits::LoadEsetSceneMenu() { LoadScene(SceneMenu); }

void ControlMenuFruits::LoadTVScene() {
  if (m_IsBlockTouch) return;
  m_IsBlockTouch = true;
  if (DataCtr* data = DataCtr::ST_Instance()) data->IsPlayingTV = true;
  // Uses the reference stored by Start and asks for the instance just when that reference is
  // empty.
  AudioManager* audio = m_AudioManager ? m_AudioManager.get() : AudioManager::Instance();
  if (!audio) return;
  // The scene request is passed to the sound as a callback instead of being made here, and it is
  // bound to this menu.
  audio->PlayNewSoundV1(ClipWatchVideos, 1, false, false, Bind(this, [this] { LoadScene(SceneTV); }));
}

void ControlMenuFruits::LoadSceneSTB(Fruit_Name _FruitName) {
  if (DataCtr* data = DataCtr::ST_Instance()) data->SaveNameFruit(_FruitName);
  LoadScene(SceneStoryboard);
}

void ControlMenuFruits::LoadSceneTakecare(Fruit_Name _FruitName) {
  if (DataCtr* data = DataCtr::ST_Instance()) data->SaveNameFruit(_FruitName);
  LoadScene(SceneTakecare);
}

void ControlMenuFruits::LoadSceneTakecareTest() { LoadScene(SceneTakecare); }

void ControlMenuFruits::AddUIChooseGL() {
  if (DataCtr* data = DataCtr::ST_Instance()) data->ResetStatus();
  if (UIControllFruits* ui = UIControllFruits::Instance()) ui->ActiveGroupBtnGL();
}

void ControlMenuFruits::FreeMemory() {
  if (UIControllFruits* ui = UIControllFruits::m_Instance.get()) ui->FreeMemory();
  if (DataCtr* data = DataCtr::m_Instance.get()) data->FreeMemory();
  // With both references empty, a later ClickChooseFruit skips the TV flag and the Home action
  // instead of using released objects.
  m_UIControlFruits.reset();
  m_DataCtr.reset();
  Resources::UnloadUnusedAssets();
}

Color ControlMenuFruits::BackgroundTint(Fruit_Name _Fruit) {
  switch (_Fruit) {
    case Fruit_Name::Apple:
      return Rgb255(255, 199, 211);
    case Fruit_Name::Banana:
      return Rgb255(255, 241, 225);
    case Fruit_Name::Cherries:
    case Fruit_Name::Strawberry:
      return Rgb255(255, 222, 222);
    case Fruit_Name::Grape:
      return Rgb255(207, 229, 255);
    case Fruit_Name::Mango:
      return Rgb255(255, 240, 179);
    case Fruit_Name::Orange:
      return Rgb255(203, 255, 197);
    case Fruit_Name::Pineapple:
      return Rgb255(244, 238, 135);
    case Fruit_Name::Watermelon:
      return Rgb255(202, 254, 255);
  }
  // A value without a case of its own gets plain white.
  return Color::White();
}

void ControlMenuFruits::ShowBackground_1(Fruit_Name _Fruit) {
  if (m_backgrounds.empty()) return;
  GameObject* bg = m_backgrounds[0].get();
  if (!bg) return;
  bg->SetActive(true);
  Tint(bg, BackgroundTint(_Fruit));
}

void ControlMenuFruits::HideBG() {
  if (GameObject* bg = m_BGMenu.get()) bg->SetActive(false);
  // With a single page both neighbour indices equal the centre index. Without the check below, the
  // chosen page would be switched off and StartIntro would return early because it needs that page
  // active.
  for (int i : {m_nNextObj, m_nPrevObj})
    if (i != m_nMainObject)
      if (Transform* page = Page(i)) page->gameObject()->SetActive(false);
}

void ControlMenuFruits::EnableButton(bool flag) {
  for (auto& b : m_buttons)
    if (Button* btn = b.get()) btn->interactable(flag);
}

AudioMNFruit* ControlMenuFruits::Bank() const { return AudioMNFruit::Instance(); }

void ControlMenuFruits::PlayAudioScroll() {
  if (AudioMNFruit* bank = Bank()) bank->PlayAudioSetting(ClipScroll);
}

void ControlMenuFruits::PlayAudioVoiceClick(Fruit_Name _FruitName) {
  if (AudioMNFruit* bank = Bank()) bank->PlayAudioSetting(VoiceClip(_FruitName));
}

void ControlMenuFruits::PlayAudioIntro(Fruit_Name _FruitName) {
  if (AudioMNFruit* bank = Bank()) bank->PlayAudioSetting(IntroClip(_FruitName));
}

void ControlMenuFruits::StopAllSoundST() {
  if (AudioMNFruit* bank = Bank()) bank->StopAllAudioST();
}

void ControlMenuFruits::PlayMusicBG() {
  if (AudioMNFruit* bank = Bank()) bank->PlayMusicBGRD();
}

void ControlMenuFruits::StopMusicBG() {
  if (AudioMNFruit* bank = Bank()) bank->StopMusicBG();
}

// Builds the clip name from the enum name, with two exceptions: Cherries becomes "Fruit-Cherry"
// and Grape becomes "Fruit-Grapes", while Apple follows the rule as "Fruit-Apple".
std::string ControlMenuFruits::VoiceClip(Fruit_Name _FruitName) {
  if (_FruitName == Fruit_Name::Cherries) return "Fruit-Cherry";
  std::string name = "Fruit-" + std::string(EnumName(_FruitName));
  if (_FruitName == Fruit_Name::Grape) name += "s";
  return name;
}

// These clip names follow no common pattern, so each fruit is listed; a new fruit needs its own
// case here.
std::string ControlMenuFruits::IntroClip(Fruit_Name _FruitName) {
  switch (_FruitName) {
    case Fruit_Name::Apple:
      return "0-I-apple";
    case Fruit_Name::Banana:
      return "7-im-banana";
    case Fruit_Name::Cherries:
      return "11-we-are-cherry";
    case Fruit_Name::Grape:
      return "8-we-are-grape";
    case Fruit_Name::Mango:
      return "8-i-mango";
    case Fruit_Name::Orange:
      return "im-orange";
    case Fruit_Name::Pineapple:
      return "9-im-pineapple";
    case Fruit_Name::Strawberry:
      return "12-I-am-a-Strawberry";
    case Fruit_Name::Watermelon:
      return "im-watermelon";
  }
  return {};
}

void ControlMenuFruits::WaitCallAction(float _Timer, Action _Action) {
  StartCoroutine(GameUtils::DelayCallBack(_Timer, std::move(_Action)));
}

// ---- ClickBoxEvent ----

void ClickBoxEvent::Fields(FieldList<ClickBoxEvent>& f) {
  f.add("m_FruitsName", &ClickBoxEvent::m_FruitsName)
      .add("m_SpineCtr", &ClickBoxEvent::m_SpineCtr)
      .add("m_PosZoomCamWaitIntro", &ClickBoxEvent::m_PosZoomCamWaitIntro)
      .add("m_PosZoomCam", &ClickBoxEvent::m_PosZoomCam)
      .add("m_TextIntro", &ClickBoxEvent::m_TextIntro)
      .add("p_uiControlMenu", &ClickBoxEvent::p_uiControlMenu)
      .add("p_boxUtils", &ClickBoxEvent::p_boxUtils)
      .add("m_ValueZoomCam", &ClickBoxEvent::m_ValueZoomCam)
      .add("m_ValueZoomCamEnd", &ClickBoxEvent::m_ValueZoomCamEnd)
      .add("m_ValueMoveCamEnd", &ClickBoxEvent::m_ValueMoveCamEnd);
}

void ClickBoxEvent::Awake() {
  if (SpineControll* spine = m_SpineCtr.get()) {
    // The skeleton component is preferred as the renderer, and another Renderer on the object is
    // the fallback. SetLayerFruit later uses what is stored here.
    Renderer* r = spine->GetComponent<SkeletonAnimation>();
    if (!r) r = spine->GetComponent<Renderer>();
    m_FruitRenderer = r;
  }
}

void ClickBoxEvent::Start() {
  if (GameObject* text = m_TextIntro.get()) {
    // The authored scale has to be saved before it is set to zero, because PopCaption grows the
    // caption back to it. The caption is then active but has no size until that moment.
    m_SizeTextIntroDefault = text->transform()->localScale();
    text->transform()->localScale({0, 0, 0});
    text->SetActive(true);
  }
}

void ClickBoxEvent::OnPointerClick(const PointerEventData&) { OnClick(); }

// Reached from a pointer click and from CheckHitBoxs. If both happen for one tap, the second call
// stops at the lock that ClickChooseFruit set during the first.
void ClickBoxEvent::OnClick() {
  ControlMenuFruits* menu = ControlMenuFruits::Instance();
  if (!menu || menu->IsBlockTouch() || menu->IsScrolling()) return;
  menu->ClickChooseFruit(m_FruitsName);
  menu->ShowBackground_1(m_FruitsName);
  if (Transform* stop = m_PosZoomCamWaitIntro.get()) {
    if (CameraZoomCtr* zoom = CameraZoomCtr::ST_Instance.get()) {
      // The rest of the intro starts from this zoom's callback. The neighbouring pages are hidden
      // there first, then StartIntro works on the page that is left.
      zoom->ZoomCamera(stop->position(), m_ValueZoomCam, Bind(this, [this] {
                         if (ControlMenuFruits* m = ControlMenuFruits::Instance()) m->HideBG();
                         StartIntro();
                       }));
    }
  }
  if (GameObject* ui = p_uiControlMenu.get()) ui->SetActive(false);
}

void ClickBoxEvent::StartIntro() {
  ControlMenuFruits* menu = ControlMenuFruits::Instance();
  MenuChildFruits* page = menu ? menu->GetMainObject() : nullptr;
  // The page may have gone or been switched off while the camera was moving; the intro is then not
  // started.
  if (!page || !page->gameObject()->activeInHierarchy()) return;
  if (GameObject* bg = page->BG()) bg->SetActive(false);
  page->ShowFruitBox(m_FruitsName);

  // The tracks are cleared now, whereas ChangeAnim and AddAnim act at the end of the frame, so the
  // clearing cannot remove the animations requested below.
  if (SpineControll* spine = m_SpineCtr.get())
    if (SkeletonPlayer* player = spine->Player())
      if (AnimationState* state = player->state()) state->ClearTracks();
  ChangeAnim(AnimName::Zestrels_Menu_Intro, false);
  // Requested after the intro animation, so that the loop follows it instead of being replaced by
  // it.
  AddAnim(AnimName::Zestrels_Menu_Intro_Loop, true);
  SetLayerFruit(kLayerIntro);

  // After the first wait two strands run side by side: one moves the camera and ends in FinalZoom,
  // the other shows the caption and plays the voice line. Nothing joins them, so just the wait
  // times keep PopCaption ahead of HideCaption; change them together.
  WaitCallAction(kWaitMoveCam, Bind(this, [this] {
                   if (Transform* stop = m_PosZoomCam.get()) {
                     if (CameraZoomCtr* zoom = CameraZoomCtr::ST_Instance.get())
                       zoom->ZoomCamera(stop->position(), zoom->GetSizeCamera(), Bind(this, [this] {
                                          // The grape has its own waits in both strands.
                                          WaitCallAction(IsGrape() ? kWaitLeaveGrape : kWaitLeave,
                                                         Bind(this, [this] { FinalZoom(); }));
                                        }));
                   }
                   WaitCallAction(IsGrape() ? kWaitLineGrape : kWaitLine, Bind(this, [this] {
                                    PopCaption();
                                    if (ControlMenuFruits* m = ControlMenuFruits::Instance())
                                      m->PlayAudioIntro(m_FruitsName);
                                  }));
                 }));
}

void ClickBoxEvent::PopCaption() {
  GameObject* text = m_TextIntro.get();
  if (!text) return;
  Transform* t = text->transform();
  // Grows the caption to 110% of its authored scale in 0.5 seconds, then settles it in 0.1: a
  // scale of 2 goes from 0 to 2.2 and back to 2. The transform is set as target so that
  // HideCaption can stop the sequence.
  Tweens::NewSequence()
      .Append(Tweens::DOScale(t, m_SizeTextIntroDefault * 1.1f, 0.5f).SetEase(Ease::Linear))
      .Append(Tweens::DOScale(t, m_SizeTextIntroDefault, 0.1f).SetEase(Ease::Linear))
      .SetTarget(t);
}

void ClickBoxEvent::HideCaption() {
  GameObject* text = m_TextIntro.get();
  if (!text) return;
  Transform* t = text->transform();
  // Has to come before the two new tweens: it stops a pop that is still running, which would
  // otherwise compete with the shrinking for the same scale.
  Tweens::Kill(t);
  Tweens::DOJump(t, t->position() - Vec3{300, 0, 0}, 200, 1, 1.f);
  // Shrinking and jumping both take one second, so the caption is switched off as both end.
  Tweens::DOScale(t, 0.f, 1.f).OnComplete(Bind(this, [this] {
    if (GameObject* caption = m_TextIntro.get()) caption->SetActive(false);
  }));
}

void ClickBoxEvent::FinalZoom() {
  HideCaption();
  Fruit_Name fruit = m_FruitsName;
  CameraZoomCtr* zoom = CameraZoomCtr::ST_Instance.get();
  Transform* stop = m_PosZoomCamWaitIntro.get();
  if (zoom && stop) {
    zoom->p_SpeedZoom(kFinalZoomSeconds);
    // The last target is measured from the first camera stop, m_PosZoomCamWaitIntro, and not from
    // the stop the camera is at now.
    Vec3 target = stop->position() + Vec3{m_ValueMoveCamEnd.x, m_ValueMoveCamEnd.y, 0};
    Action end;
    // The grape leaves when the zoom has ended; every other fruit as it starts.
    if (IsGrape())
      end = Bind(this, [fruit] {
        if (ControlMenuFruits* m = ControlMenuFruits::Instance()) m->EndMenuChooseFruits(fruit);
      });
    zoom->ZoomCamera(target, m_ValueZoomCamEnd, std::move(end));
  }
  // The other fruits leave even without a camera controller or a stop, since their exit does not
  // depend on the zoom's callback.
  if (!IsGrape())
    if (ControlMenuFruits* m = ControlMenuFruits::Instance()) m->EndMenuChooseFruits(fruit);
}

void ClickBoxEvent::ChangeAnim(AnimName _Anim, bool _Loop) {
  // The lambda runs after this method has returned, so it holds copies of the arguments and looks
  // up the spine again at that time.
  StartCoroutine(GameUtils::AtEndOfFrame(Bind(this, [this, _Anim, _Loop] {
    if (SpineControll* spine = m_SpineCtr.get()) spine->ChangeAnim(EnumName(_Anim), _Loop);
  })));
}

void ClickBoxEvent::AddAnim(AnimName _Anim, bool _Loop) {
  StartCoroutine(GameUtils::AtEndOfFrame(Bind(this, [this, _Anim, _Loop] {
    if (SpineControll* spine = m_SpineCtr.get()) spine->AddAnim(EnumName(_Anim), _Loop);
  })));
}

void ClickBoxEvent::SetLayerFruit(int _Value) {
  if (Renderer* r = m_FruitRenderer.get()) r->sortingOrder(_Value);
}

void ClickBoxEvent::WaitCallAction(float _Timer, Action _Action) {
  StartCoroutine(GameUtils::DelayCallBack(_Timer, std::move(_Action)));
}

void ClickBoxEvent::AddActionFinalIntro() {
  SpineControll* spine = m_SpineCtr.get();
  if (!spine) return;
  // Another way out of the intro: the spine's callback ends the menu with this fruit. The string
  // it receives is not used, and the callback is taken off the spine when it runs, so it acts
  // once.
  spine->p_Action(Bind<std::string>(this, [this](const std::string&) {
    if (SpineControll* s = m_SpineCtr.get()) s->p_Action(nullptr);
    if (ControlMenuFruits* m = ControlMenuFruits::Instance()) m->EndMenuChooseFruits(m_FruitsName);
  }));
}

void ClickBoxEvent::ResetMenu() {
  if (UIControllFruits* ui = UIControllFruits::Instance()) ui->DeActiveAllBtn();
  CSceneTransitionManager* tr = CSceneTransitionManager::Instance();
  // Kept as one action because it runs in two ways: handed to the transition manager when there is
  // one, or called directly so that the menu reloads without a transition.
  Action reload = Bind(this, [this] {
    if (SpineControll* spine = m_SpineCtr.get()) spine->SetSpeed(0);
    if (UIControllFruits* ui = UIControllFruits::Instance()) ui->DeActiveAllBtn();
    Utilities::LoadSceneByName(ControlMenuFruits::SceneMenu);
  });
  if (tr)
    tr->DeloyTransition(std::move(reload), ENumCollection::SceneTransitionType::Fade);
  else
    reload();
}

// ---- MenuFruitEntry ----

void MenuFruitEntry::Fields(FieldList<MenuFruitEntry>& f) {
  f.add("m_FruitsName", &MenuFruitEntry::m_FruitsName).add("m_Entry", &MenuFruitEntry::m_Entry);
}

// Goes straight to the fruit's scene, with no camera move or intro, under the same conditions as a
// fruit box.
void MenuFruitEntry::OnPointerClick(const PointerEventData&) {
  ControlMenuFruits* menu = ControlMenuFruits::Instance();
  if (!menu || menu->IsBlockTouch() || menu->IsScrolling()) return;
  // Locked like a fruit choice, so a second tap meanwhile chooses nothing else.
  menu->IsBlockTouch(true);
  if (AudioManager* audio = AudioManager::Instance()) audio->PlayNewSoundV1(UIControllFruits::ClipBtn);
  // Any entry value other than Takecare leads to the storyboard scene.
  if (m_Entry == Entry::Takecare)
    menu->LoadSceneTakecare(m_FruitsName);
  else
    menu->LoadSceneSTB(m_FruitsName);
}

ZS_COMPONENT(MenuChildFruits)
ZS_COMPONENT(ControlMenuFruits)
ZS_COMPONENT(ClickBoxEvent)
ZS_COMPONENT(MenuFruitEntry)

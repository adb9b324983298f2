/*
 * Shows promoted apps and opens their store pages. AppPromote either uses the picture set in the
 * scene or works through a chain: settings, app list, one random entry, its picture, then the
 * display and the button. A failed download or an unreadable reply ends the chain there. A tap on
 * the promotion passes the parental gate before the link opens. Banner and Raycaster turn taps on
 * cards into opened links, and ask the SwipeController whether the gesture was really a swipe. The
 * two remaining classes switch views on and off.
 */
#include "menus/promotion.h"

#include <algorithm>

#include "audio/audio_manager.h"
#include "components/swipe_controller.h"
#include "menus/dialog_host.h"
#include "platform/content/fields.h"
#include "platform/content/resources.h"
#include "platform/content/value.h"
#include "platform/core/world.h"
#include "platform/input/input.h"
#include "platform/log/log.h"
#include "platform/net/http.h"
#include "platform/physics/physics2d.h"
#include "platform/render/camera.h"
#include "platform/render/texture.h"
#include "platform/ui/button.h"
#include "platform/ui/graphic.h"
#include "platform/ui/messages.h"

using namespace zs;

namespace {
[[maybe_unused]] const bool kRegistered =
    Messages::Register<AppPromote>("OnPromoteClick", &AppPromote::OnPromoteClick) &&
    Messages::Register<AppPromoteManager>("ShowImage", &AppPromoteManager::ShowImage) &&
    Messages::Register<AppPromoteManager>("ShowIconMore", &AppPromoteManager::ShowIconMore) &&
    Messages::Register<ScrollMoreController>("CloseMore", &ScrollMoreController::CloseMore);

// A missing member and one of another type both come back as an empty string, so a number under
// "urlConfig" leaves the scene's address in force.
std::string StringMember(const Value& v, const char* key) {
  const Value* m = v.find(key);
  return m && m->isString() ? m->asString() : std::string();
}
}  // namespace

// ---- AppPromote ----

void AppPromote::Fields(FieldList<AppPromote>& f) {
  f.add("CanvasPromote", &AppPromote::CanvasPromote)
      .add("Img", &AppPromote::Img)
      .add("AutoShowAppPromote", &AppPromote::AutoShowAppPromote)
      .add("LoadConfigFromServer", &AppPromote::LoadConfigFromServer)
      .add("urlConfig", &AppPromote::urlConfig)
      .add("urlImg", &AppPromote::urlImg)
      .add("urlApp", &AppPromote::urlApp)
      .add("urlAppleApp", &AppPromote::urlAppleApp)
      .add("urlAmazonApp", &AppPromote::urlAmazonApp);
}

void AppPromote::LoadSettings() {
  std::optional<std::string> text = Resources::LoadText(SettingsPath);
  if (!text) return;
  std::string err;
  std::optional<Value> v = ParseJson(*text, &err);
  if (!v || !v->isObject()) {
    Log::Warning(SettingsPath + ": not a JSON object (" + err + "); the scene's settings stay");
    return;
  }
  if (std::string url = StringMember(*v, "urlConfig"); !url.empty()) urlConfig = url;
  // Out-of-range values are replaced by the default, not clamped: a timeoutSeconds of 300 lies
  // outside 0.1 to 120 and gives kTimeoutSeconds, not 120. The check also keeps negative or huge
  // numbers away from the size_t conversions below.
  auto number = [&](const char* key, double lo, double hi, double fallback) {
    const Value* m = v->find(key);
    if (!m || !m->isNumber()) return fallback;
    double x = m->asNumber();
    return x >= lo && x <= hi ? x : fallback;
  };
  m_MaxDocumentBytes = size_t(number("maxDocumentBytes", 1, 16 << 20, double(kMaxDocumentBytes)));
  m_MaxImageBytes = size_t(number("maxImageBytes", 1, 64 << 20, double(kMaxImageBytes)));
  m_TimeoutSeconds = float(number("timeoutSeconds", 0.1, 120, kTimeoutSeconds));
}

void AppPromote::Start() {
  // In server mode the canvas stays as the scene set it until a picture has been decoded.
  // Otherwise the scene's own picture and links are used, and the button is armed at once if the
  // promotion is to show.
  if (LoadConfigFromServer) {
    LoadSettings();
    listAppPromote.clear();
    HttpSystem* http = World::Get().Sys<HttpSystem>();
    if (urlConfig.empty() || !http) {
      Log::Error(ErrorCannotLoad);
      return;
    }
    http->Get(urlConfig, HttpLimits{m_MaxDocumentBytes, m_TimeoutSeconds},
              Bind<const HttpResponse&>(this, [this](const HttpResponse& r) { OnListArrived(r); }));
    return;
  }
  if (AutoShowAppPromote) {
    ShowAppPromote(true);
    SetupEventButton();
  } else {
    ShowAppPromote(false);
  }
}

void AppPromote::OnListArrived(const HttpResponse& r) {
  if (!r.ok) return;  // no list: taps stay ignored
  ParseData(r.body);
  // Only a list with an entry counts as arrived; an empty or unreadable one leaves taps ignored.
  if (!listAppPromote.empty()) getConfigDone = true;
}

void AppPromote::ParseData(const std::string& data) {
  if (data.empty()) return;
  std::optional<Value> doc = ParseJson(data);
  if (!doc || !doc->isObject()) return;
  const Value* list = doc->find("ListApp");
  if (!list || !list->isArray()) return;
  for (const Value& e : list->items()) {
    if (!e.isObject()) continue;
    // The values are matched by position, so their order must follow AppConfig's. Entries that are
    // not objects are skipped, while an object lacking some texts is kept with those left empty.
    listAppPromote.push_back({StringMember(e, "Text"), StringMember(e, "ImgUrl"), StringMember(e, "ImgName"),
                              StringMember(e, "GoogleStoreUrl"), StringMember(e, "AppleStoreUrl")});
  }
  if (!listAppPromote.empty()) RandomAppPromote();
}

std::string AppPromote::PictureUrl(const AppConfig& app, int screenWidth) {
  // No slash is added after urlImg, so it must already end in one. "art/" with "a.png" gives
  // "art/2x/a.png" below kWideScreen and "art/4x/a.png" from that width upward.
  return app.urlImg + (screenWidth < kWideScreen ? "2x/" : "4x/") + app.nameImg;
}

void AppPromote::RandomAppPromote() {
  if (listAppPromote.empty()) return;
  // Range leaves out its upper bound, so a list of 3 gives index 0, 1 or 2. The emptiness check
  // above is what makes the indexing valid. The store links are taken from the same entry as the
  // picture.
  const AppConfig& app = listAppPromote[size_t(Random::Range(0, int(listAppPromote.size())))];
  urlImg = PictureUrl(app, World::Get().config().screenWidth);
  urlApp = app.urlStore;
  urlAppleApp = app.urlAppleStore;
  if (HttpSystem* http = World::Get().Sys<HttpSystem>())
    http->Get(urlImg, HttpLimits{m_MaxImageBytes, m_TimeoutSeconds},
              Bind<const HttpResponse&>(this, [this](const HttpResponse& r) { OnPictureArrived(r); }));
}

void AppPromote::OnPictureArrived(const HttpResponse& r) {
  // A failed or unreadable picture is not shown: the button would open a page for nothing seen.
  if (!r.ok) return;
  std::string err;
  TexturePtr tex = Textures::Decode(r.url, std::vector<uint8_t>(r.body.begin(), r.body.end()), &err);
  // The byte limit on the request does not bound the decoded size, so each side is checked here as
  // well. A side of exactly kMaxImageSide is accepted.
  if (!tex || tex->width() > kMaxImageSide || tex->height() > kMaxImageSide) {
    Log::Warning("promotion picture " + r.url + " not shown: " + (tex ? "larger than the picture limit" : err));
    return;
  }
  if (AutoShowAppPromote) ShowAppPromote(true);
  getConfigDone = true;
  Image* img = Img.get();
  if (!img) return;
  img->sprite(Sprite::Create(tex, {0, 0}));
  // The picture is laid out at half its pixel size: a 512 x 256 texture gives 256 x 128. The scale
  // is then reset to 1 so that a scale set in the scene does not alter this.
  if (RectTransform* rt = img->rectTransform()) rt->sizeDelta({tex->width() / 2.f, tex->height() / 2.f});
  img->transform()->localScale({1, 1, 1});
  SetupEventButton();
}

void AppPromote::ShowAppPromote(bool status) {
  if (GameObject* c = CanvasPromote.get()) c->SetActive(status);
}

void AppPromote::SetupEventButton() {
  Image* img = Img.get();
  // The button is looked for on the image's own object. If it has none, m_Armed stays false and a
  // later call can try again.
  Button* b = img ? img->gameObject()->GetComponent<Button>() : nullptr;
  if (!b || m_Armed) return;  // armed once: a second picture must not open the gate twice per tap
  m_Armed = true;
  b->onClick.AddListener(Bind(this, [this] { OnPromoteClick(); }));
}

void AppPromote::OnPromoteClick() {
  // In server mode taps count only once a list or picture has arrived. With the scene's own
  // settings there is nothing to wait for.
  if (LoadConfigFromServer && !getConfigDone) return;
  if (AudioManager* am = AudioManager::Instance()) am->PlayNewSoundV1(ClipTap, 1, false, false, nullptr);
  // The menu takes no touches while the gate is up. After the right answer Open lifts the block,
  // and the gate's close button lifts it too.
  UIFruitsManager::SetMenuBlockTouch(true);
  if (UIFruitsManager* host = UIFruitsManager::Instance())
    host->ShowDialogParentGate(Bind(this, [this] { OpenURL(); }));
}

// The three store variants share this path, so each one also releases the menu after asking for
// the page.
void AppPromote::Open(const std::string& url) {
  UrlOpener::Open(url);
  UIFruitsManager::SetMenuBlockTouch(false);
}

void AppPromote::OpenURL() { Open(urlApp); }
void AppPromote::OpenAppleURL() { Open(urlAppleApp); }
void AppPromote::OpenAmazonURL() { Open(urlAmazonApp); }

// ---- AppPromoteManager ----

void AppPromoteManager::Fields(FieldList<AppPromoteManager>& f) {
  f.add("image", &AppPromoteManager::image).add("more", &AppPromoteManager::more);
}

void AppPromoteManager::ShowImage() {
  if (GameObject* m = more.get()) m->SetActive(false);
  // Visibility is switched through alpha, 1 here and 0 in ShowIconMore. The image's object is not
  // deactivated and its tint is kept.
  if (Image* i = image.get()) {
    Color c = i->color();
    i->color({c.r, c.g, c.b, 1});
  }
}

void AppPromoteManager::ShowIconMore() {
  if (GameObject* m = more.get()) m->SetActive(true);
  if (Image* i = image.get()) {
    Color c = i->color();
    i->color({c.r, c.g, c.b, 0});
  }
}

// ---- Banner ----

void Banner::Fields(FieldList<Banner>& f) {
  f.add("p_swipeController", &Banner::p_swipeController)
      .add("urlAndroid", &Banner::urlAndroid)
      .add("urlIos", &Banner::urlIos)
      .add("urlAmazon", &Banner::urlAmazon);
}

void Banner::OpenApplication() {
  if (!urlAndroid.empty()) UrlOpener::Open(urlAndroid);
}

void Banner::OnPointerUp(const PointerEventData&) {
  // The flag is used up by the release, so one setting of it can open the link at most once, even
  // when the release turns out to be a swipe.
  if (!flag) return;
  flag = false;
  // Cards still gliding or settling back count as a swipe too. IsScroll is reset here so that the
  // next tap is not rejected for this gesture. Without a controller the release is treated as a
  // tap.
  if (SwipeController* s = p_swipeController.get())
    if (s->IsScroll() || s->DoMoveWithForce() || s->DoMoveToDefaultPos()) {
      s->IsScroll(false);  // the gesture was a swipe
      return;
    }
  OpenApplication();
}

// ---- Raycaster ----

void Raycaster::Fields(FieldList<Raycaster>& f) { f.add("m_swipeController", &Raycaster::m_swipeController); }

Transform* Raycaster::HitUnderPointer() {
  Camera* cam = Camera::main();
  if (!cam) return nullptr;
  // The ray starts at the pointer's world position and runs along +z for kRayLength. Null stands
  // for no main camera as well as for no hit.
  Vec3 origin = cam->ScreenToWorldPoint(Input::mousePosition());
  std::optional<RayHit> hit = Physics::Raycast(origin, {0, 0, 1}, kRayLength);
  return hit ? hit->transform : nullptr;
}

// Opens a card's link when a release passes several tests in turn: it is no swipe, the cards are
// not moving, it lands on the object recorded by a press, and that object is the controller's
// current main card. A tap on a side card therefore opens nothing.
void Raycaster::Update() {
  SwipeController* swipe = m_swipeController.get();
  if (Input::GetMouseButtonDown(0)) {
    if (Transform* t = HitUnderPointer()) hitObject = t;
    return;
  }
  if (!Input::GetMouseButtonUp(0) || !swipe) return;
  if (swipe->IsScroll()) {
    swipe->IsScroll(false);
    return;
  }
  if (swipe->DoMoveWithForce() || swipe->DoMoveToDefaultPos()) return;
  Transform* t = HitUnderPointer();
  if (!t || t != hitObject.get()) return;
  int main = swipe->CurMainCardIndex();
  // The sign is tested before the cast, since a negative index would turn into a huge size_t.
  if (main < 0 || size_t(main) >= swipe->p_CardList.size()) return;
  GameObject* card = swipe->p_CardList[size_t(main)].get();
  if (!card || card != t->gameObject()) return;
  if (Banner* b = card->GetComponent<Banner>()) b->OpenApplication();
}

// ---- ScrollMoreController ----

void ScrollMoreController::Fields(FieldList<ScrollMoreController>& f) {
  f.add("screenRenderTexture", &ScrollMoreController::screenRenderTexture)
      .add("uiCanvas", &ScrollMoreController::uiCanvas)
      .add("camera3d", &ScrollMoreController::camera3d)
      .add("buttonClose", &ScrollMoreController::buttonClose)
      .add("cardGroup", &ScrollMoreController::cardGroup)
      .add("moreButton", &ScrollMoreController::moreButton)
      .add("blackPanel", &ScrollMoreController::blackPanel)
      .add("leftBtn", &ScrollMoreController::leftBtn)
      .add("rightBtn", &ScrollMoreController::rightBtn);
}

void ScrollMoreController::Awake() {
  if (!ST_Instance) ST_Instance = this;
}

void ScrollMoreController::OnDestroy() {
  // Only the registered instance clears the entry, so destroying a duplicate leaves it intact.
  if (ST_Instance.get() == this) ST_Instance.reset();
}

void ScrollMoreController::HideScrollMore() {
  hide = true;
  // The two groups swap: the parts of the open view go off, then the button that leads to it and
  // the arrows come back. Looping over pointers avoids copying the references, and unset ones are
  // skipped.
  for (const Ref<GameObject>* off : {&screenRenderTexture, &uiCanvas, &camera3d, &buttonClose, &cardGroup, &blackPanel})
    if (GameObject* go = off->get()) go->SetActive(false);
  for (const Ref<GameObject>* on : {&moreButton, &leftBtn, &rightBtn})
    if (GameObject* go = on->get()) go->SetActive(true);
  UIFruitsManager::SetMenuBlockTouch(false);
}

void ScrollMoreController::CloseMore() {
  // The object is already inactive when OnClose runs, so the callback sees the closed state.
  gameObject()->SetActive(false);
  if (OnClose) OnClose();
}

ZS_COMPONENT(AppPromote)
ZS_COMPONENT(AppPromoteManager)
ZS_COMPONENT(Banner)
ZS_COMPONENT(Raycaster)
ZS_COMPONENT(ScrollMoreController)

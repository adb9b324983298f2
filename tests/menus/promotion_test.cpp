// App promotion with a test transport (never the network): the list picks one of its apps, the
// picture shows at half size from the screen's folder, a tap opens the gate and only a right
// answer opens the store page; bad documents and pictures show nothing; the carousel's cards open
// on a tap and never after a swipe.
#include "menus/promotion.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>

#include "audio/audio_manager.h"
#include "components/swipe_controller.h"
#include "menus/dialog_host.h"
#include "menus/gate_dialog_verify.h"
#include "menus/menus_support.h"
#include "platform/content/resources.h"
#include "platform/content/value.h"
#include "platform/input/input.h"
#include "platform/net/http.h"
#include "platform/physics/collider.h"
#include "platform/render/camera.h"
#include "platform/render/texture.h"
#include "platform/ui/button.h"
#include "platform/ui/graphic.h"

using namespace zs;
using menus_test::CountTrace;
using menus_test::SoundLine;

namespace {

// Answers requests from an in-memory table and logs the address of each one. Both containers are
// shared pointers because the transport itself is moved into HttpSystem: the fixture keeps the
// other reference, fills the table after that move and reads the log at the end of a test.
struct TableTransport : HttpTransport {
  std::shared_ptr<std::map<std::string, HttpReply>> table;
  std::shared_ptr<std::vector<std::string>> asked;
  HttpReply Fetch(const std::string& url, const HttpLimits& limits, const std::atomic<bool>&) override {
    asked->push_back(url);
    auto it = table->find(url);
    HttpReply r;
    // An address without an entry gets a 404 and an empty body, so a test stages a missing list or
    // picture simply by not adding it.
    if (it == table->end()) {
      r.status = 404;
      return r;
    }
    r = it->second;
    // The transport has to apply the caller's size limit itself, since the table holds bodies of
    // any length. An oversized body is dropped whole: the reply carries status 0 and an error,
    // never a truncated document.
    if (r.body.size() > limits.maxBytes) return HttpReply{0, "", "", "", "too large"};
    return r;
  }
  // The table and the log are used without a lock, so Fetch must not run on another thread while a
  // test reads or fills them.
  bool RunsInline() const override { return true; }
};

HttpReply Ok(std::string body) {
  HttpReply r;
  r.status = 200;
  r.body = std::move(body);
  return r;
}

// Makes real PNG bytes by writing a file and reading it back, because WritePng takes a path. Each
// channel byte is 200, alpha included. A 64 by 32 picture needs 64 * 32 * 4 = 8192 bytes of
// pixels.
std::string Png(int w, int h) {
  std::string dir = test::MakeTempDir("zs-promo");
  std::vector<uint8_t> px(size_t(w * h * 4), 200);
  std::string err;
  EXPECT_TRUE(Textures::WritePng(dir + "/p.png", w, h, px.data(), &err)) << err;
  std::ifstream in(dir + "/p.png", std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::filesystem::remove_all(dir);
  return bytes;
}

std::string Entry(const std::string& name) {
  return "{\"Text\":\"" + name + "\",\"ImgUrl\":\"https://img.example/" + name + "/\",\"ImgName\":\"" + name +
         ".png\",\"GoogleStoreUrl\":\"https://store.example/" + name + "\",\"AppleStoreUrl\":\"https://apple.example/" +
         name + "\"}";
}

// The TV scene for a camera and the sound service, the dialog host with its gate, and a
// promotion picture on the canvas; the list's address is the game's setting.
struct Promo {
  test::TestWorld tw;
  std::shared_ptr<std::map<std::string, HttpReply>> table = std::make_shared<std::map<std::string, HttpReply>>();
  std::shared_ptr<std::vector<std::string>> asked = std::make_shared<std::vector<std::string>>();
  std::string listUrl;
  AppPromote* promo = nullptr;
  UIDialogVerify* gate = nullptr;
  GameObject* canvas = nullptr;
  std::vector<std::string> opened;

  // The seed must reach the world at construction, hence the static Config, which needs no
  // finished fixture. If the scene does not load, the constructor returns early and listUrl stays
  // empty. The transport is replaced before Place creates the promotion, so even its first request
  // goes to the table.
  explicit Promo(uint64_t seed = 0) : tw("", Config(seed)) {
    if (!tw->LoadSceneNow("Zestrels_TV")) return;
    auto tr = std::make_unique<TableTransport>();
    tr->table = table;
    tr->asked = asked;
    tw->Sys<HttpSystem>()->SetTransport(std::move(tr));
    std::optional<Value> settings = ParseJson(Resources::LoadText(AppPromote::SettingsPath).value_or(""));
    if (settings && settings->isObject()) listUrl = (*settings)["urlConfig"].asString();
    // Stands in for opening a browser and records the address. Returning true reports success,
    // which the trace shows as "opened":true. The handler captures this fixture, so the destructor
    // has to remove it before the opened vector goes away.
    UrlOpener::SetHandler([this](const std::string& u) {
      opened.push_back(u);
      return true;
    });
  }
  ~Promo() { UrlOpener::SetHandler(nullptr); }
  static WorldConfig Config(uint64_t seed) {
    WorldConfig c;
    c.seed = seed;
    return c;
  }
  /// Places the host, the gate and the promotion; they start on the next frame.
  void Place(bool autoShow = true) {
    World& w = World::Get();
    GameObject* tv = Find("TVCanvas");
    GameObject* hostGO = w.CreateObject("DialogHost", tv->transform(), true);
    auto* host = hostGO->AddComponent<UIFruitsManager>();
    GameObject* g = Instantiate(Resources::Load("Dialogs/ParentGate"), hostGO->transform());
    host->AddPanel(g);
    gate = g->GetComponent<UIDialogVerify>();
    GameObject* root = w.CreateObject("Promotion", tv->transform(), true);
    canvas = w.CreateObject("PromoteCanvas", root->transform(), true);
    // Hidden beforehand, so that an active canvas later proves that the promotion showed it.
    canvas->SetActive(false);
    GameObject* pic = w.CreateObject("PromoteImg", canvas->transform(), true);
    pic->layer(Layers::NameToLayer("UI"));
    static_cast<RectTransform*>(pic->transform())->anchoredPosition({-380, -250});
    // A scale of 3 is deliberately not the final one: the first picture test expects 1, which can
    // only hold if showing the picture resets it.
    pic->transform()->localScale({3, 3, 3});
    auto* img = pic->AddComponent<Image>();
    pic->AddComponent<Button>();
    // The promotion's own sound joins the sound service, as its content does.
    root->AddComponent<AudioClipGetter>()->p_AudioClipList = {AudioClips::Load("audio/" + AppPromote::ClipTap)};
    // The fields below can be set after AddComponent because the component's start has not run
    // yet; it first runs in a later Step. A test may change more fields between Place and Start
    // for the same reason.
    promo = root->AddComponent<AppPromote>();
    promo->CanvasPromote = canvas;
    promo->Img = img;
    promo->AutoShowAppPromote = autoShow;
  }
  void Start() {
    tw.Step(3);
    tw.StepSeconds(1.2f);  // past the scene's opening cover
  }
  GameObject* Picture() const { return promo->Img->gameObject(); }
};

}  // namespace

TEST(AppPromote, PictureFolderFollowsTheScreenWidth) {
  AppPromote::AppConfig app{"A", "https://img.example/a/", "a.png", "", ""};
  for (auto [width, folder] : {std::pair{1024, "2x/"}, {1280, "2x/"}, {1299, "2x/"}, {1300, "4x/"}, {2048, "4x/"}})
    EXPECT_EQ(AppPromote::PictureUrl(app, width), std::string("https://img.example/a/") + folder + "a.png") << width;
}

TEST(AppPromote, OneOfThreeAppsIsShownAtHalfSizeAndArmed) {
  std::set<std::string> chosen;
  // The world's seed is what varies the pick, so each pass builds a fresh fixture with its own
  // seed. Twelve fixed seeds have to cover all three names between them; a change in how random
  // numbers are drawn could break that last check without the promotion being wrong.
  for (uint64_t seed = 0; seed < 12; ++seed) {
    Promo p(seed);
    ASSERT_FALSE(p.listUrl.empty()) << "the list's address is a setting";
    (*p.table)[p.listUrl] = Ok("{\"ListApp\":[" + Entry("a") + "," + Entry("b") + "," + Entry("c") + "]}");
    // Pictures are stored under 2x/ alone, so a request to the other folder would get a 404 and
    // the canvas would stay hidden.
    for (const char* n : {"a", "b", "c"})
      (*p.table)[std::string("https://img.example/") + n + "/2x/" + n + ".png"] = Ok(Png(64, 32));
    p.Place();
    p.Start();
    ASSERT_EQ(p.promo->listAppPromote.size(), 3u);
    EXPECT_TRUE(p.promo->getConfigDone);
    std::string name = p.promo->urlApp.substr(p.promo->urlApp.rfind('/') + 1);
    chosen.insert(name);
    EXPECT_EQ(p.promo->urlAppleApp, "https://apple.example/" + name);
    EXPECT_EQ(p.promo->urlImg, "https://img.example/" + name + "/2x/" + name + ".png");
    EXPECT_TRUE(p.canvas->activeSelf());
    Image* img = p.promo->Img.get();
    ASSERT_NE(img->sprite(), nullptr);
    // The 64 by 32 picture is laid out at half its pixel size, 32 by 16.
    EXPECT_EQ(img->rectTransform()->sizeDelta(), (Vec2{32, 16}));
    EXPECT_EQ(img->transform()->localScale(), (Vec3{1, 1, 1}));
    EXPECT_EQ(img->sprite()->pivot, (Vec2{0, 0}));
    EXPECT_EQ(p.Picture()->GetComponent<Button>()->onClick.ListenerCount(), 1);
    EXPECT_TRUE(p.tw.HasTrace("\"ev\":\"http\",\"url\":\"" + p.listUrl + "\",\"state\":\"done\""));
  }
  EXPECT_EQ(chosen.size(), 3u) << "each of the three is picked on some visit";
}

TEST(AppPromote, TapOpensTheGateAndOnlyARightAnswerOpensTheStorePage) {
  for (bool pass : {true, false}) {
    Promo p;
    (*p.table)[p.listUrl] = Ok("{\"ListApp\":[" + Entry("a") + "]}");
    (*p.table)["https://img.example/a/2x/a.png"] = Ok(Png(400, 300));
    p.Place();
    p.Start();
    p.tw.ClearTrace();
    ASSERT_TRUE(menus_test::Tap(p.tw, p.Picture()));
    EXPECT_EQ(CountTrace(p.tw, SoundLine(AppPromote::ClipTap)), 1);
    p.tw.StepSeconds(1.6f);
    ASSERT_TRUE(p.gate->gameObject()->activeSelf());
    // One right answer is enough to pass, while the failing run gives three wrong ones before the
    // gate is expected to be closed.
    for (int tries = 0; tries < (pass ? 1 : 3); ++tries) {
      size_t pick = 0;
      // With pass set, this finds the answer equal to m_CurMathResult; otherwise it ends on the
      // last answer that differs from it. The search is repeated for each try, so it stays correct
      // if the gate asks a new question in between.
      for (size_t i = 0; i < p.gate->p_AnswerTMList.size(); ++i)
        if ((p.gate->p_AnswerTMList[i]->text() == std::to_string(p.gate->m_CurMathResult)) == pass) pick = i;
      ASSERT_TRUE(menus_test::Tap(p.tw, p.gate->p_AnswerBtnList[pick]->gameObject()));
      p.tw.StepSeconds(1.f);
    }
    EXPECT_FALSE(p.gate->gameObject()->activeSelf());
    if (pass) {
      ASSERT_EQ(p.opened.size(), 1u);
      EXPECT_EQ(p.opened[0], "https://store.example/a");
      EXPECT_TRUE(p.tw.HasTrace("\"ev\":\"url_open\",\"url\":\"https://store.example/a\",\"opened\":true"));
    } else {
      EXPECT_TRUE(p.opened.empty()) << "failing the gate leaves the store page closed";
    }
  }
}

TEST(AppPromote, BadListsAndPicturesShowNothingAndTapsStayIgnored) {
  struct Case {
    std::string why;
    // An absent value leaves the address out of the table, so the request ends in a 404.
    std::optional<HttpReply> list, picture;
  };
  std::string good = "{\"ListApp\":[" + Entry("a") + "]}";
  HttpReply timeout;
  timeout.error = "timeout";
  const Case cases[] = {
      {"no answer", std::nullopt, std::nullopt},
      {"timed out", timeout, std::nullopt},
      {"empty", Ok(""), std::nullopt},
      {"not JSON", Ok("<html>"), std::nullopt},
      {"no list", Ok("{}"), std::nullopt},
      {"list not an array", Ok("{\"ListApp\":5}"), std::nullopt},
      {"empty list", Ok("{\"ListApp\":[]}"), std::nullopt},
      {"oversized list", Ok("{\"ListApp\":[" + Entry(std::string(70000, 'a')) + "]}"), std::nullopt},
      {"picture missing", Ok(good), std::nullopt},
      {"picture not a PNG", Ok(good), Ok("GIF89a....")},
      {"picture too large", Ok(good), Ok(Png(AppPromote::kMaxImageSide + 1, 8))},
  };
  for (const Case& c : cases) {
    Promo p;
    if (c.list) (*p.table)[p.listUrl] = *c.list;
    if (c.picture) (*p.table)["https://img.example/a/2x/a.png"] = *c.picture;
    // With autoShow off, nothing but an arrived picture may reveal the canvas, so a hidden canvas
    // means that the bad reply was rejected.
    p.Place(false);
    p.Start();
    EXPECT_FALSE(p.canvas->activeSelf()) << c.why;
    EXPECT_EQ(p.promo->Img->sprite(), nullptr) << c.why;
    EXPECT_EQ(p.Picture()->GetComponent<Button>()->onClick.ListenerCount(), 0) << c.why;
    // Without a list a tap is ignored; with a list but no picture there is nothing to tap.
    bool listArrived = c.list && c.list->body == good;
    EXPECT_EQ(p.promo->getConfigDone, listArrived) << c.why;
    if (!listArrived) {
      // Called directly because the button has no listener in these cases; the handler itself must
      // also ignore a tap that comes before a list.
      p.promo->OnPromoteClick();
      p.tw.Step(2);
      EXPECT_FALSE(p.gate->gameObject()->activeSelf()) << c.why;
    }
    EXPECT_TRUE(p.tw.Errors().empty()) << c.why;
  }
}

TEST(AppPromote, WithoutTheServerTheSceneDecides) {
  for (bool autoShow : {true, false}) {
    Promo p;
    p.Place(autoShow);
    // Set between Place and Start, before the component decides whether to fetch. From then on the
    // fallback urlApp and autoShow alone determine whether the picture is shown and armed.
    p.promo->LoadConfigFromServer = false;
    p.promo->urlApp = "https://store.example/fallback";
    p.Start();
    EXPECT_TRUE(p.asked->empty()) << "nothing is fetched";
    EXPECT_EQ(p.canvas->activeSelf(), autoShow);
    EXPECT_EQ(p.Picture()->GetComponent<Button>()->onClick.ListenerCount(), autoShow ? 1 : 0);
  }
}

namespace {

// Three world cards of a carousel (held still), with a Raycaster beside them.
struct Carousel {
  test::TestWorld tw;
  SwipeController* swipe = nullptr;
  std::vector<GameObject*> cards;
  std::vector<std::string> opened;
  Carousel() {
    tw->LoadSceneNow("Zestrels_TV");
    World& w = World::Get();
    GameObject* root = w.CreateObject("Banners", nullptr, false);
    swipe = root->AddComponent<SwipeController>();
    // A disabled swipe controller leaves the cards in place and does not change the swipe flags by
    // itself, so the tests can set them by hand.
    swipe->enabled(false);
    for (int i = 0; i < 3; ++i) {
      GameObject* c = w.CreateObject("Card" + std::to_string(i), root->transform(), false);
      // Centres lie at x = -300, 0 and 300 and the colliders are 200 wide, so card 1 covers -100
      // to 100 and a gap of 100 separates neighbours. A press at one centre can therefore hit just
      // one card.
      c->transform()->position({float(i - 1) * 300, -250, 0});
      c->AddComponent<BoxCollider2D>()->size = {200, 150};
      auto* b = c->AddComponent<Banner>();
      b->p_swipeController = swipe;
      b->urlAndroid = "https://store.example/card" + std::to_string(i);
      cards.push_back(c);
      swipe->p_CardList.push_back(c);
    }
    root->AddComponent<Raycaster>()->m_swipeController = swipe;
    UrlOpener::SetHandler([this](const std::string& u) {
      opened.push_back(u);
      return true;
    });
    tw.StepSeconds(1.2f);
  }
  ~Carousel() { UrlOpener::SetHandler(nullptr); }
  Vec2 At(int card) const {
    return Camera::main()->WorldToScreenPoint(cards[size_t(card)]->transform()->position()).xy();
  }
  // Press and release go into separate frames, so the press has been handled before the release
  // arrives. Different points let a test press one card and release on another.
  void PressRelease(Vec2 down, Vec2 up) {
    auto* in = tw->Sys<InputSystem>();
    in->PushPointer(PointerOp::Down, 0, down);
    tw.Step(1);
    in->PushPointer(PointerOp::Up, 0, up);
    tw.Step(1);
  }
};

}  // namespace

TEST(Carousel, ATapOnTheMainCardOpensIt) {
  Carousel c;
  c.PressRelease(c.At(1), c.At(1));
  // Both the card's own release and the raycaster open it: the store sees the main card.
  ASSERT_FALSE(c.opened.empty());
  for (const std::string& u : c.opened) EXPECT_EQ(u, "https://store.example/card1");
}

TEST(Carousel, SwipesCrossedCardsAndSideCardsOpenNothingFromTheRaycaster) {
  Carousel c;
  for (auto& card : c.cards) card->GetComponent<Banner>()->enabled(false);  // the raycaster alone
  c.swipe->IsScroll(true);
  c.PressRelease(c.At(1), c.At(1));
  EXPECT_TRUE(c.opened.empty());
  EXPECT_FALSE(c.swipe->IsScroll()) << "the swipe flag is cleared";

  c.PressRelease(c.At(1), c.At(2));
  EXPECT_TRUE(c.opened.empty()) << "pressed on one card, released on another";
  c.PressRelease(c.At(0), c.At(0));
  EXPECT_TRUE(c.opened.empty()) << "a side card";
  c.swipe->m_DoMoveToDefaultPos = true;
  c.PressRelease(c.At(1), c.At(1));
  EXPECT_TRUE(c.opened.empty()) << "still settling";
  c.swipe->m_DoMoveToDefaultPos = false;
  // The control case: the same tap opens the card once no flag stands in its way, so the refusals
  // above came from their conditions and not from a broken setup.
  c.PressRelease(c.At(1), c.At(1));
  EXPECT_EQ(c.opened.size(), 1u);
}

TEST(Carousel, ABannerTappedAfterASwipeStaysClosed) {
  Carousel c;
  Banner* b = c.cards[1]->GetComponent<Banner>();
  PointerEventData e;
  c.swipe->IsScroll(true);
  // The handlers are called directly, which keeps the raycaster out of it. The first release uses
  // up the swipe flag without opening anything, and the next one lacks a press, so only a full
  // press and release afterwards opens the address.
  b->OnPointerDown(e);
  b->OnPointerUp(e);
  EXPECT_TRUE(c.opened.empty());
  EXPECT_FALSE(c.swipe->IsScroll());
  b->OnPointerUp(e);
  EXPECT_TRUE(c.opened.empty()) << "a release without a press on the card";
  b->OnPointerDown(e);
  b->OnPointerUp(e);
  ASSERT_EQ(c.opened.size(), 1u);
  b->urlAndroid.clear();
  b->OnPointerDown(e);
  b->OnPointerUp(e);
  EXPECT_EQ(c.opened.size(), 1u) << "no address, nothing opens";
}

TEST(AppPromote, TheShippedPromotionShowsASampleAppInHeadlessRuns) {
  // Headless worlds answer from the assets' net/ mirror: the template's list and picture arrive
  // on the first frames, and the picture comes from the 2x/ folder on a 1024-pixel screen.
  test::TestWorld tw;
  ASSERT_TRUE(tw->LoadSceneNow("Zestrels_TV"));
  GameObject* root = Instantiate(Resources::Load("Dialogs/AppPromote"), Find("TVCanvas")->transform());
  ASSERT_NE(root, nullptr);
  tw.Step(3);
  auto* promo = root->GetComponent<AppPromote>();
  ASSERT_NE(promo, nullptr);
  EXPECT_EQ(promo->listAppPromote.size(), 3u);
  EXPECT_TRUE(promo->getConfigDone);
  EXPECT_NE(promo->urlImg.find("/2x/"), std::string::npos) << promo->urlImg;
  EXPECT_TRUE(promo->CanvasPromote->activeSelf());
  ASSERT_NE(promo->Img->sprite(), nullptr);
  EXPECT_EQ(promo->Img->rectTransform()->sizeDelta(), (Vec2{160, 100}));
  EXPECT_EQ(promo->urlApp.rfind("https://", 0), 0u);
  EXPECT_TRUE(tw.Errors().empty());
  EXPECT_TRUE(tw.Warnings().empty());
}

TEST(ScrollMore, StaysClosedShowingOnlyItsButtonsAndCloseCallsBack) {
  test::TestWorld tw;
  ASSERT_TRUE(tw->LoadSceneNow("Zestrels_TV"));
  World& w = World::Get();
  GameObject* root = w.CreateObject("More", nullptr, false);
  auto* more = root->AddComponent<ScrollMoreController>();
  EXPECT_EQ(ScrollMoreController::ST_Instance.get(), more);
  std::map<std::string, GameObject*> parts;
  for (const char* n : {"screenRenderTexture", "uiCanvas", "camera3d", "buttonClose", "cardGroup", "blackPanel",
                        "moreButton", "leftBtn", "rightBtn"}) {
    parts[n] = w.CreateObject(n, root->transform(), false);
    // Each part starts in the state opposite to the expected one: the two Btn parts and moreButton
    // inactive, the rest active. The check after one frame then fails for any part that the
    // controller's start did not switch. Note that "buttonClose" does not contain "Btn" and so
    // starts active.
    parts[n]->SetActive(std::string(n).find("Btn") == std::string::npos && std::string(n) != "moreButton");
  }
  more->screenRenderTexture = parts["screenRenderTexture"];
  more->uiCanvas = parts["uiCanvas"];
  more->camera3d = parts["camera3d"];
  more->buttonClose = parts["buttonClose"];
  more->cardGroup = parts["cardGroup"];
  more->blackPanel = parts["blackPanel"];
  more->moreButton = parts["moreButton"];
  more->leftBtn = parts["leftBtn"];
  more->rightBtn = parts["rightBtn"];
  int closed = 0;
  more->OnClose = Unowned([&closed] { ++closed; });
  tw.Step(1);
  EXPECT_TRUE(more->hide);
  for (auto& [name, go] : parts)
    EXPECT_EQ(go->activeSelf(), name == "moreButton" || name == "leftBtn" || name == "rightBtn") << name;
  more->CloseMore();
  EXPECT_FALSE(root->activeSelf());
  EXPECT_EQ(closed, 1);
  // The static instance must be cleared on destruction, or a later scene would find a dead
  // controller.
  Destroy(root);
  tw.Step(1);
  EXPECT_EQ(ScrollMoreController::ST_Instance.get(), nullptr);
}

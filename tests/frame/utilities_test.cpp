/*
 * Covers the shared helpers: timers, object lookup, delayed callbacks, scene loading, encryption,
 * random picks, text and number conversions, and small UI pieces. The pure helpers are called
 * directly. Those that need objects or time create a TestWorld first and move it on with Step or
 * StepSeconds, because coroutines, tweens and pointer events go on as its frames pass. Callbacks
 * report by changing a counter, a flag or a list that the test reads after stepping.
 */
#include "frame/utilities.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <set>

#include "frame/extension_methods.h"
#include "frame/game_utils.h"
#include "frame/timer.h"
#include "frame/utility_components.h"
#include "platform/input/input.h"
#include "platform/log/log.h"
#include "platform/skeleton/skeleton_data.h"
#include "platform/tween/tween.h"
#include "platform/ui/graphic.h"
#include "support/test_world.h"

using namespace zs;

namespace {
class Host : public Component {};

// ---- Timer ----

TEST(TimerTest, ExpiresOncePerArming) {
  Timer t;
  t.SetCountDown(1);
  t.Update(0.6f);
  EXPECT_FALSE(t.IsJustDone());
  EXPECT_FALSE(t.IsDone());
  t.Update(0.6f);  // m_Time -0.2, m_LastTime 0.4
  EXPECT_TRUE(t.IsDone());
  // The first 0.6 leaves 0.4 to go, the second takes it below zero. IsJustDone uses up the expiry
  // as it answers, so asking again in the same frame already gives false.
  EXPECT_TRUE(t.IsJustDone());
  EXPECT_FALSE(t.IsJustDone());
  for (int i = 0; i < 3; ++i) {
    t.Update(0.1f);
    EXPECT_FALSE(t.IsJustDone());
    EXPECT_EQ(t.GetExistTime(), -1);
  }
  t.SetCountDown(0.5f);
  t.Update(0.5f);  // lands exactly on 0
  EXPECT_TRUE(t.IsJustDone());
}

TEST(TimerTest, ZeroArmedAndNeverArmedAnswerOnceAtOnce) {
  Timer never;
  // A timer that was never armed behaves like one armed with 0: it reports done a single time, so
  // a caller polling a fresh timer gets one true.
  EXPECT_TRUE(never.IsJustDone());
  EXPECT_FALSE(never.IsJustDone());
  Timer zero;
  zero.SetCountDown(0);
  EXPECT_TRUE(zero.IsJustDone());
  EXPECT_FALSE(zero.IsJustDone());
  EXPECT_TRUE(zero.IsEnabled());
}

TEST(TimerTest, PercentOfTheArmedLength) {
  Timer t;
  EXPECT_EQ(t.GetPercent(), 1);
  t.SetCountDown(4);
  EXPECT_FLOAT_EQ(t.GetPercent(), 0);
  for (int i = 0; i < 4; ++i) t.Update(0.25f);
  // Four updates of 0.25 make 1 of 4 seconds, or 0.25. Setting 1 as the time left means 3 of 4
  // have passed, or 0.75.
  EXPECT_FLOAT_EQ(t.GetPercent(), 0.25f);
  t.SetExistTime(1);
  EXPECT_FLOAT_EQ(t.GetPercent(), 0.75f);
}

// ---- object lookup ----

struct LookupTest : ::testing::Test {
  test::TestWorld tw;
  GameObject* root = nullptr;
  GameObject* deepTarget = nullptr;
  GameObject* secondTarget = nullptr;
  void SetUp() override {
    // root ─ A ─ A1 ─ Target (deep)
    //      │    └ Panel
    //      └ Target (second child)
    root = GameObject::Create("Root");
    GameObject* a = GameObject::Create("A", root->transform());
    GameObject* a1 = GameObject::Create("A1", a->transform());
    deepTarget = GameObject::Create("Target", a1->transform());
    GameObject::Create("PanelMain", a->transform());
    secondTarget = GameObject::Create("Target", root->transform());
  }
};

// A's whole subtree is searched before Root's second child, so the Target three levels down wins
// over the one directly under Root. The root itself never matches, and case counts.
TEST_F(LookupTest, FindObjectSearchesEachChildsSubtreeBeforeTheNextChild) {
  EXPECT_EQ(Utilities::FindObject(root, "Target"), deepTarget);
  EXPECT_EQ(Utilities::FindObject(root, "A1")->name(), "A1");
  EXPECT_EQ(Utilities::FindObject(root, "Root"), nullptr);  // only descendants
  EXPECT_EQ(Utilities::FindObject(root, "target"), nullptr);
  EXPECT_EQ(Utilities::FindObject(nullptr, "Target"), nullptr);
  EXPECT_EQ(Utilities::FindObjectStartWith(root, "Pan")->name(), "PanelMain");
}

TEST_F(LookupTest, FindObjectChildLooksAtDirectChildrenOnly) {
  EXPECT_EQ(Utilities::FindObjectChild(root, "Target"), secondTarget);
  EXPECT_EQ(Utilities::FindObjectChild(root, "A1"), nullptr);
  EXPECT_EQ(Utilities::FindObjectChild(nullptr, "A"), nullptr);
  // With a comparison given, the text only has to start the child's name: "Ta" finds Target, and
  // "tar" does when case is ignored.
  EXPECT_EQ(Utilities::FindObjectChild(root, "tar", StringComparison::OrdinalIgnoreCase), secondTarget);
  EXPECT_EQ(Utilities::FindObjectChild(root, "tar", StringComparison::Ordinal), nullptr);
  EXPECT_EQ(Utilities::FindObjectChild(root, "Ta", StringComparison::Ordinal), secondTarget);
}

TEST_F(LookupTest, ADestroyedChildIsNotFound) {
  Destroy(deepTarget);
  EXPECT_EQ(Utilities::FindObject(root, "Target"), secondTarget);
}

// ---- delayed callbacks ----

struct DelayTest : ::testing::Test {
  test::TestWorld tw{"tests/frame/fixtures/scenes"};
  int calls = 0;
  // Each action made here adds one to the fixture's counter. It captures the fixture and not a
  // game object, so it goes on working when scenes or objects change.
  Action Count() {
    return Unowned([this] { ++calls; });
  }
};

TEST_F(DelayTest, ComponentDelayCallsBackAfterItsTime) {
  auto* host = GameObject::Create("Host")->AddComponent<Host>();
  host->StartCoroutine(GameUtils::DelayCallBack(0.5f, Count()));
  tw.StepSeconds(0.45f);
  EXPECT_EQ(calls, 0);
  tw.StepSeconds(0.1f);
  EXPECT_EQ(calls, 1);
  host->StartCoroutine(GameUtils::DelayCallBack(0.1f, nullptr));  // unset callback: nothing
  tw.StepSeconds(0.2f);
  EXPECT_EQ(calls, 1);
}

// Asks for its callback from its first Update and counts its Updates, so a callback can tell
// whether it ran in the frame that asked or a later one.
struct Asker : Component {
  // ask runs in the first Update, when updates is 1. Mark's action copies updates into ranAt, so 1
  // means the asking frame, 2 the one after, and -1 that it never ran.
  std::function<void(Asker*)> ask;
  int updates = 0;
  int ranAt = -1;
  void Update() override {
    if (++updates == 1 && ask) ask(this);
  }
  Action Mark() {
    return Bind(this, [this] { ranAt = updates; });
  }
};

TEST_F(DelayTest, EndOfFrameCallsRunInTheFrameThatAskedAndOneFrameWaitsForTheNext) {
  struct Case {
    const char* name;
    std::function<void(Asker*)> ask;
    int ranAt;
  };
  // WaitEndFrameCallback is called plainly because it starts its own routine; the others return
  // one for the component to start.
  const Case cases[] = {
      {"AtEndOfFrame", [](Asker* a) { a->StartCoroutine(GameUtils::AtEndOfFrame(a->Mark())); }, 1},
      {"WaitEndFram", [](Asker* a) { a->StartCoroutine(GameUtils::WaitEndFram(a->Mark())); }, 1},
      {"WaitEndFrameCallback", [](Asker* a) { GameUtils::WaitEndFrameCallback(a->Mark()); }, 1},
      {"DelayOneFrameCallback", [](Asker* a) { a->StartCoroutine(GameUtils::DelayOneFrameCallback(a->Mark())); }, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto* a = GameObject::Create("Asker")->AddComponent<Asker>();
    a->ask = c.ask;
    tw.Step(3);
    EXPECT_EQ(a->ranAt, c.ranAt);
    Destroy(a->gameObject());
    tw.Step();
  }
}

TEST_F(DelayTest, ComponentDelayStopsWithItsObject) {
  for (bool destroy : {true, false}) {
    SCOPED_TRACE(destroy ? "destroyed" : "deactivated");
    calls = 0;
    GameObject* go = GameObject::Create("Host");
    auto* host = go->AddComponent<Host>();
    host->StartCoroutine(GameUtils::DelayCallBack(0.2f, Count()));
    tw.Step();
    if (destroy)
      Destroy(go);
    else
      go->SetActive(false);
    tw.StepSeconds(0.5f);
    // Switching the object back on must not resume the routine: deactivation ended it and did not
    // pause it.
    if (!destroy) go->SetActive(true);
    tw.StepSeconds(0.5f);
    EXPECT_EQ(calls, 0);
  }
}

TEST_F(DelayTest, GlobalDelaySurvivesASceneLoadAndStopsByTag) {
  ASSERT_TRUE(tw->LoadSceneNow("One"));
  GameUtils::DelayCallBackGlobal(0.3f, Count());
  ASSERT_TRUE(Utilities::LoadSceneByName("Two"));
  tw.Step();
  EXPECT_EQ(tw->activeSceneName(), "Two");
  tw.StepSeconds(0.4f);
  EXPECT_EQ(calls, 1);

  GameUtils::DelayCallBackGlobal(0.3f, Count());
  Utilities::DelayCallback(0.3f, Count());
  RoutineHandle other = Utilities::DelayCallback(0.3f, Count(), "DEFAULT");
  // Calls without a tag fall under CANBEKILLED, so the first two are stopped and the one tagged
  // DEFAULT goes on, bringing calls from 1 to 2.
  EXPECT_EQ(Utilities::StopGlobalRoutines("CANBEKILLED"), 2);
  tw.StepSeconds(0.4f);
  EXPECT_EQ(calls, 2);  // only the one under another tag ran
  EXPECT_FALSE(Utilities::IsGlobalRoutineRunning(other));

  RoutineHandle h = GameUtils::WaitCallAction(0.2f, Count(), "Mine");
  GameUtils::StopGlobalRoutine(h);
  GameUtils::WaitCallAction(0.2f, Count(), "Mine");
  GameUtils::StopWaitCallAction("Mine");
  tw.StepSeconds(0.4f);
  EXPECT_EQ(calls, 2);
}

TEST_F(DelayTest, UnknownSceneIsRefused) {
  EXPECT_FALSE(Utilities::LoadSceneByName("Nowhere"));
  // One is a scene that can be loaded, so it is the additive mode that is refused here.
  EXPECT_FALSE(Utilities::LoadSceneByName("One", LoadSceneMode::Additive));
  EXPECT_FALSE(GameUtils::LoadScene("Nowhere"));
}

TEST_F(DelayTest, AsyncLoadWaitsUntilTheSceneIsActive) {
  bool done = false;
  auto* host = GameObject::Create("Host")->AddComponent<Host>();
  // The host has to outlive the scene change, or its routine would end with it before done is set.
  DontDestroyOnLoad(host->gameObject());
  // done is passed as a parameter because the routine copies its parameters into its own frame,
  // while the lambda object and any captures are gone after this statement.
  host->StartCoroutine([](bool& d) -> Routine {
    co_await Utilities::LoadSceneByNameAsync("Two");
    d = World::Get().activeSceneName() == "Two";
  }(done));
  EXPECT_FALSE(done);
  tw.Step(3);
  EXPECT_TRUE(done);
  EXPECT_EQ(Utilities::GetSceneByName("Two"), std::optional<std::string>("Two"));
  // One exists as a scene but is not loaded, so it is not found.
  EXPECT_EQ(Utilities::GetSceneByName("One"), std::nullopt);
}

// ---- crypto ----

TEST(Crypto, RoundTripAndWrongKey) {
  // The samples cover empty text, text of 100 characters, and bytes beyond ASCII. The explicit
  // length 8 keeps the zero byte, where a C string would end.
  for (std::string plain :
       {std::string("ParentGate:1234"), std::string(), std::string(100, 'x'), std::string("na\xC3\xAFve \0z", 8)}) {
    std::string c1 = Utilities::Encrypt(plain, "secret phrase");
    std::string c2 = Utilities::Encrypt(plain, "secret phrase");
    EXPECT_NE(c1, c2);  // fresh salt and IV each time
    EXPECT_EQ(Utilities::Decrypt(c1, "secret phrase"), plain);
    // A wrong phrase never gives the text back (almost always it is refused outright).
    EXPECT_NE(Utilities::Decrypt(c1, "secret phrasf"), std::optional<std::string>(plain));
  }
}

TEST(Crypto, TextThatIsNotOursIsRefusedWithoutCrashing) {
  Log::Clear();
  std::string good = Utilities::Encrypt("hello", "k");
  // One sample is a real ciphertext with its last four characters cut off. Refusal is nullopt and
  // not empty text, since empty text is a valid decrypted result.
  for (std::string bad : {std::string(), std::string("not base64!"), std::string("QUJD"),
                          good.substr(0, good.size() - 4), std::string(200, 'A')})
    EXPECT_EQ(Utilities::Decrypt(bad, "k"), std::nullopt) << bad;
  EXPECT_TRUE(Log::Contains(LogLevel::Warning, "Decrypt"));
}

TEST(Crypto, DigestsAndEntropy) {
  EXPECT_EQ(Utilities::SHA256_Encryption("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
  EXPECT_EQ(Utilities::Md5Sum(""), "d41d8cd98f00b204e9800998ecf8427e");
  EXPECT_EQ(Utilities::Md5Sum("abc"), "900150983cd24fb0d6963f7d28e17f72");
  auto a = Utilities::Generate256BitsOfRandomEntropy(), b = Utilities::Generate256BitsOfRandomEntropy();
  EXPECT_EQ(a.size(), 32u);
  EXPECT_NE(a, b);
}

// ---- random index lists ----

TEST(RandomLists, IndicesAreDistinctAndAvoidTheExcludedValue) {
  test::TestWorld tw;
  for (int run = 0; run < 50; ++run) {
    // The arguments are how many indices there are, how many to pick and which to leave out: from
    // 0 to 4 without 2, pick two. The 50 runs are there because the picks are random.
    auto v = ExtensionMethods::GetListIndexRD(5, 2, 2);
    ASSERT_EQ(v.size(), 2u);
    EXPECT_NE(v[0], v[1]);
    for (int x : v) EXPECT_TRUE(x == 0 || x == 1 || x == 3 || x == 4) << x;
  }
  EXPECT_TRUE(ExtensionMethods::GetListIndexRD(5, 0, 2).empty());
  // Asking for more than exist is capped instead of looping for ever.
  auto all = ExtensionMethods::GetListIndexRD(3, 5, 1);
  EXPECT_EQ(std::set<int>(all.begin(), all.end()), (std::set<int>{0, 2}));
  auto r = GameUtils::GetListRandom(4, 4);
  EXPECT_EQ(std::set<int>(r.begin(), r.end()), (std::set<int>{0, 1, 2, 3}));
  EXPECT_EQ(GameUtils::GetListRandom(3, 9).size(), 3u);
}

TEST(RandomLists, PicksAndShuffles) {
  test::TestWorld tw;
  EXPECT_EQ(Utilities::Random(std::vector<int>{}), std::nullopt);
  // With 1 and 3 barred only 2 is left, which makes the random pick predictable. When nothing is
  // left the answer is nullopt.
  EXPECT_EQ(Utilities::RandomWithRestriction(std::vector<int>{1, 2, 3}, {1, 3}), std::optional<int>(2));
  EXPECT_EQ(Utilities::RandomWithRestriction(std::vector<int>{1}, {1}), std::nullopt);
  // The barred red is 0.995 and the candidate's is 1, yet they count as the same colour, so only
  // green remains.
  auto c = Utilities::RandomColorWithRestriction({Color(1, 0, 0), Color(0, 1, 0)}, {Color(0.995f, 0, 0)});
  EXPECT_EQ(c, std::optional<Color>(Color(0, 1, 0)));
  std::vector<int> v{1, 2, 3, 4, 5, 6};
  Utilities::ShuffleList(v);
  std::sort(v.begin(), v.end());
  EXPECT_EQ(v, (std::vector<int>{1, 2, 3, 4, 5, 6}));
}

// ---- small conversions ----

TEST(Conversions, TextHelpers) {
  struct Case {
    const char* path;
    char sep;
    const char* want;
  };
  // The part after the last separator is wanted; when nothing follows it, as in "Audio/", the
  // whole text comes back.
  for (const Case& c : {Case{"Audio/Voice/Hello", '/', "Hello"}, Case{"Hello", '/', "Hello"},
                        Case{"Audio/", '/', "Audio/"}, Case{"a.b.c", '.', "c"}})
    EXPECT_EQ(Utilities::GetOriginNameFromPath(c.path, c.sep), c.want) << c.path;
  EXPECT_EQ(Utilities::GetUpperCaseFirtCharInString("mANGO"), "Mango");
  EXPECT_EQ(Utilities::GetUpperCaseFirtCharInString(""), "");
  EXPECT_EQ(Utilities::GetDLCBuildFormatVersion("1.2.10"), "1_2_10");
  EXPECT_TRUE(Utilities::IsEmailValid("kid.parent@example.org"));
  for (const char* bad : {"", "no-at.example.org", "a@b", "a@@b.com", "a b@c.com"})
    EXPECT_FALSE(Utilities::IsEmailValid(bad)) << bad;
}

TEST(Conversions, NumbersAndVectors) {
  // The result takes the sign of the divisor, so -1 by 3 gives 2, where C++ % would give -1.
  // Floats follow suit: -0.5 by 2 gives 1.5.
  for (auto [a, b, want] : {std::tuple{-1, 3, 2}, {7, 3, 1}, {-6, 3, 0}, {0, 5, 0}})
    EXPECT_EQ(Utilities::Module(a, b), want);
  EXPECT_FLOAT_EQ(Utilities::Module(-0.5f, 2.f), 1.5f);
  EXPECT_TRUE(Utilities::IsEqualFloat(1, 1.05f, 0.1f));
  EXPECT_FALSE(Utilities::IsEqualFloat(1, 1.2f, 0.1f));
  EXPECT_TRUE(Utilities::IsGreaterFloat(1, 0.8f, 0.1f));
  EXPECT_TRUE(Utilities::IsLesserFloat(1, 1.2f, 0.1f));
  EXPECT_TRUE(Utilities::IsEqualColor(Color(1, 0, 0, 1), Color(1, 0, 0, 0), true));
  EXPECT_FALSE(Utilities::IsEqualColor(Color(1, 0, 0, 1), Color(1, 0, 0, 0), false));
  EXPECT_TRUE(Utilities::IsPowerOfTwo(64));
  EXPECT_FALSE(Utilities::IsPowerOfTwo(0));
  EXPECT_FALSE(Utilities::IsPowerOfTwo(96));
  EXPECT_EQ(Utilities::MinVector2({1, 5}, {3, 2}), Vec2(1, 2));
  EXPECT_EQ(ExtensionMethods::AbsVector3({-1, 2, -3}), Vec3(1, 2, 3));
  EXPECT_EQ(ExtensionMethods::ParseVector3("(1.5, -2, 3)"), Vec3(1.5f, -2, 3));
  EXPECT_EQ(ExtensionMethods::ParseVector2(""), Vec2(0, 0));
  EXPECT_EQ(ExtensionMethods::ParseVector2("(4)"), Vec2(4, 0));
  // A component that cannot be parsed counts as 0, as does the missing one in "(4)", and the rest
  // keep their places.
  EXPECT_EQ(ExtensionMethods::ParseVector4("1,x,3,4")[1], 0.f);
  EXPECT_EQ(ExtensionMethods::Parse<Vec3>("(7,8,9)"), Vec3(7, 8, 9));
  EXPECT_EQ(GameUtils::PivotToVecter(PIVOT::TOP_CENTER), Vec2(0.5f, 1));
  EXPECT_EQ(GameUtils::PivotToVecter(PIVOT::BOT_RIGHT), Vec2(1, 0));
  EXPECT_EQ(GameUtils::PivotToVecter(PIVOT(42)), Vec2(-1, -1));
}

TEST(Duplicates, FirstOccurrenceOfEachKeptInFirstSeenOrder) {
  // Shared materials: the same object listed twice is one, two equal-looking objects are two.
  auto a = std::make_shared<int>(1), b = std::make_shared<int>(2), twinOfA = std::make_shared<int>(1);
  std::vector<std::shared_ptr<int>> in{b, a, b, twinOfA, a, b};
  // Pointers are compared, not the integers behind them: the later b and a entries drop out, while
  // twinOfA stays although it also holds 1.
  EXPECT_EQ(Utilities::RemoveCollectionDuplicate(in), (std::vector<std::shared_ptr<int>>{b, a, twinOfA}));
  EXPECT_TRUE(Utilities::RemoveCollectionDuplicate(std::vector<std::shared_ptr<int>>{}).empty());
}

TEST(Conversions, DateFileFormat) {
  std::string s = Utilities::Get_Local_DateTimeNow_File_Format_String();
  DateTime now = Utilities::GetLocalDateTimeNow();
  EXPECT_NE(s.find("h"), std::string::npos);
  EXPECT_NE(s.find("p_"), std::string::npos);
  EXPECT_NE(s.find("-" + std::to_string(now.year)), std::string::npos);
  DateTime t{2024, 3, 7, 15, 4, 9};
  EXPECT_EQ(t.ToString(), "03/07/2024 15:04:09");
  // The default form pads month and day to two digits and counts 24 hours; en-US pads neither and
  // counts 12, so 15 becomes 3 with PM.
  EXPECT_EQ(t.ToString("en-US"), "3/7/2024 3:04:09 PM");
}

// ---- files ----

TEST(Files, WriteThenReadAndMissingGivesEmpty) {
  test::TestWorld tw;
  EXPECT_EQ(Utilities::ReadDataFromFile("nothing.txt"), "");
  ASSERT_TRUE(Utilities::WriteDataToFile("save.txt", "first"));
  ASSERT_TRUE(Utilities::WriteDataToFile("save.txt", "second"));
  EXPECT_EQ(Utilities::ReadDataFromFile("save.txt"), "second");
  EXPECT_EQ(Utilities::GetFilePath("save.txt"), tw.dataDir() + "/save.txt");
}

// ---- object lists ----

TEST(ObjectLists, ActivateDeactivateShowAndHideNext) {
  test::TestWorld tw;
  // The null entry sits between a and b so each helper has to step over it: the second ShowNext
  // passes from a to b, at index 2, and HideNext then hides a, the first one showing.
  std::vector<Ref<GameObject>> list{GameObject::Create("a"), nullptr, GameObject::Create("b"), GameObject::Create("c")};
  GameUtils::DeactiveAll(list);
  EXPECT_FALSE(list[0]->activeSelf());
  EXPECT_FALSE(list[3]->activeSelf());
  GameUtils::ShowNext(list);
  EXPECT_TRUE(list[0]->activeSelf());
  EXPECT_FALSE(list[2]->activeSelf());
  GameUtils::ShowNext(list);
  EXPECT_TRUE(list[2]->activeSelf());
  GameUtils::HideNext(list);
  EXPECT_FALSE(list[0]->activeSelf());
  EXPECT_TRUE(list[2]->activeSelf());
  GameUtils::ActiveAll(list);
  EXPECT_TRUE(list[3]->activeSelf());
  GameUtils::ActiveAll(std::vector<Ref<GameObject>>{});
}

// ---- Box2D_Utils ----

TEST(Box2DUtils, BoundsFromOwnScaleWithEdgesInside) {
  test::TestWorld tw;
  GameObject* parent = GameObject::Create("Parent");
  parent->transform()->localScale({3, 3, 1});  // parent scale moves the centre only
  GameObject* go = GameObject::Create("Box", parent->transform());
  go->transform()->localPosition({1, 1, 0});
  // A mirrored box: with the sign kept, left and right would change places, so the scale's
  // absolute value is used.
  go->transform()->localScale({-2, 1, 1});
  auto* box = go->AddComponent<BoxCollider2D>();
  box->size = {2, 4};
  box->offset = {0, 0};
  auto* u = go->AddComponent<Box2D_Utils>();
  u->GetBound();
  // Centre in the world: (3, 3). Half extents: |-2| * 2 / 2 = 2 across, 1 * 4 / 2 = 2 up.
  EXPECT_FLOAT_EQ(u->Left(), 1);
  EXPECT_FLOAT_EQ(u->Right(), 5);
  EXPECT_FLOAT_EQ(u->Top(), 5);
  EXPECT_FLOAT_EQ(u->Bottom(), 1);
  EXPECT_LT(u->Left(), u->Right());
  EXPECT_TRUE(u->CheckHitBound({3, 5}));  // on the top edge
  EXPECT_TRUE(u->CheckHitBound({1, 1}));
  EXPECT_FALSE(u->CheckHitBound({3, 5.01f}));
  // p_Size scales the half extents about the centre: 2 * 0.5 = 1, so the box runs from 2 to 4 and
  // (1, 1) falls outside, with the top at 3 + 1 = 4.
  u->p_Size = 0.5f;
  EXPECT_FALSE(u->CheckHitBound({1, 1}));
  u->DebugBox();
  EXPECT_TRUE(Log::Contains(LogLevel::Info, "Top: 4"));
}

// ---- UI hit test ----

class FakeUi : public PointerRaycaster {
 public:
  std::vector<Ref<GameObject>> hits;
  int Priority() const override { return InputSystem::kUiPriority; }
  void Raycast(Vec2, std::vector<RaycastHit>& out) override {
    for (auto& h : hits) out.push_back({h, 0, 0});
  }
};

TEST(PointerOverUI, OnlyUiLayerHitsCountUnlessIgnored) {
  test::TestWorld tw;
  auto ui = std::make_shared<FakeUi>();
  tw->Sys<InputSystem>()->AddRaycaster(ui);
  const int uiLayer = Layers::NameToLayer("UI");
  GameObject* onUi = GameObject::Create("Button");
  onUi->layer(uiLayer);
  GameObject* world = GameObject::Create("Sprite");  // Default layer

  EXPECT_FALSE(Utilities::IsAnyPointerOverUI_Ver2(nullptr));
  ui->hits = {world};
  EXPECT_FALSE(Utilities::IsAnyPointerOverUI_Ver2(nullptr));
  ui->hits = {world, onUi};
  EXPECT_TRUE(Utilities::IsAnyPointerOverUI_Ver2(nullptr));
  EXPECT_TRUE(Utilities::IsAnyPointerOverUI_Ver2(std::vector<int>{}));
  EXPECT_TRUE(Utilities::IsAnyPointerOverUI_Ver2(std::vector<int>{0, uiLayer + 1}));
  // The list names layers to ignore. With the UI layer in it only the Default-layer sprite is
  // left, which does not count; nullptr and an empty list ignore nothing.
  EXPECT_FALSE(Utilities::IsAnyPointerOverUI_Ver2(std::vector<int>{0, uiLayer, 9}));
}

}  // namespace

namespace {
TEST(Fades, ImageAlphaRunsFromOneEndToTheOtherWithInOutQuad) {
  test::TestWorld tw;
  auto* img = GameObject::Create("Img", nullptr, true)->AddComponent<Image>();
  img->color(Color(1, 0.5f, 0.25f, 0.7f));
  Utilities::ShowImgFadeEffect(img, 1.f, true);
  EXPECT_EQ(img->color().a, 0.f);  // set at once
  tw.StepSeconds(0.5f);
  EXPECT_NEAR(img->color().a, 0.5f, 0.05f);
  EXPECT_FLOAT_EQ(img->color().g, 0.5f);  // colour channels untouched
  tw.StepSeconds(0.6f);
  EXPECT_FLOAT_EQ(img->color().a, 1.f);

  Utilities::ShowImgFadeEffect(img, 0.5f, false);
  EXPECT_EQ(img->color().a, 1.f);
  tw.StepSeconds(0.1f);
  // 0.1 of 0.5 seconds is a fifth of the way; the curve gives 2 * 0.2 * 0.2 = 0.08, so alpha is
  // near 0.92, where a linear fade would be at 0.8.
  EXPECT_GT(img->color().a, 0.9f);  // InOutQuad starts slowly
  tw.StepSeconds(0.5f);
  EXPECT_FLOAT_EQ(img->color().a, 0.f);
  EXPECT_FALSE(Utilities::ShowImgFadeEffect(nullptr, 1, true).IsActive());
}

TEST(AnimDuration, NamedAnimationOrMinusOne) {
  SkeletonData data;
  auto a = std::make_unique<Animation>();
  a->name = "Idle";
  a->duration = 1.25f;
  data.animations.push_back(std::move(a));
  EXPECT_FLOAT_EQ(GameUtils::GetAnimDuration(&data, "Idle"), 1.25f);
  // Names are matched with case. -1 marks not found and cannot be mistaken for a real duration.
  EXPECT_EQ(GameUtils::GetAnimDuration(&data, "idle"), -1);
  EXPECT_EQ(GameUtils::GetAnimDuration(static_cast<const SkeletonData*>(nullptr), "Idle"), -1);
}
}  // namespace

namespace {
TEST(ButtonUtilsTest, PressAndReleaseReachTheMenuWhileItLives) {
  test::TestWorld tw;
  auto ui = std::make_shared<FakeUi>();
  InputSystem* input = tw->Sys<InputSystem>();
  input->AddRaycaster(ui);
  GameObject* btn = GameObject::Create("BtnPlay");
  btn->AddComponent<ButtonUtils>();
  ui->hits = {btn};
  GameObject* menu = GameObject::Create("Menu");
  std::vector<bool> seen;
  // The callback is bound to the menu, so destroying the menu silences it even though the static
  // member still holds it.
  ButtonUtils::s_SetPressButton = Bind<bool>(menu, [&](bool on) { seen.push_back(on); });

  input->PushPointer(PointerOp::Down, 0, {10, 10});
  tw.Step();
  input->PushPointer(PointerOp::Up, 0, {10, 10});
  tw.Step();
  EXPECT_EQ(seen, (std::vector<bool>{true, false}));

  Destroy(menu);  // no menu: presses change nothing
  tw.Step();
  input->PushPointer(PointerOp::Down, 0, {10, 10});
  tw.Step();
  EXPECT_EQ(seen.size(), 2u);
  // The static member outlives this test while the lambda refers to the local seen, so it has to
  // be cleared before the test returns.
  ButtonUtils::s_SetPressButton.reset();
}
}  // namespace

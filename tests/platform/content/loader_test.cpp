// Scene files: every field kind, build order, mistakes reported without losing the rest, and
// files that must be refused whole.
#include "platform/content/loader.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/content/check.h"
#include "platform/content/fields.h"
#include "platform/content/probe.h"
#include "platform/log/log.h"
#include "support/test_world.h"

ZS_COMPONENT(Probe)

using namespace zs;
using zs::test::TestWorld;

namespace {
const char* kFixtures = "tests/platform/content/fixtures";

Probe* ProbeOn(const std::string& path) {
  for (GameObject* r : World::Get().Roots()) {
    GameObject* go = nullptr;
    if (r->name() == path)
      go = r;
    else if (path.rfind(r->name() + "/", 0) == 0)
      if (Transform* t = r->transform()->Find(path.substr(r->name().size() + 1))) go = t->gameObject();
    if (go) return go->GetComponent<Probe>();
  }
  return nullptr;
}

void ExpectNear(Vec3 a, Vec3 b) {
  EXPECT_NEAR(a.x, b.x, 1e-5);
  EXPECT_NEAR(a.y, b.y, 1e-5);
  EXPECT_NEAR(a.z, b.z, 1e-5);
}
}  // namespace

TEST(SceneFile, EveryFieldKindIsRead) {
  TestWorld tw(kFixtures);
  ASSERT_TRUE(tw->LoadSceneNow("Kinds"));
  EXPECT_TRUE(tw.Errors().empty()) << tw.Errors().front();
  EXPECT_EQ(tw->activeSceneName(), "Kinds");

  Probe* p = ProbeOn("Main");
  ASSERT_NE(p, nullptr);
  EXPECT_TRUE(p->m_Flag);
  EXPECT_EQ(p->m_Count, 7);
  EXPECT_FLOAT_EQ(p->m_Speed, 2.5f);
  EXPECT_EQ(p->m_Label, "hello");
  EXPECT_EQ(p->m_V2, Vec2(1, 2));
  EXPECT_EQ(p->m_V3, Vec3(3, 4, 5));
  EXPECT_EQ(p->m_Tint, Color(1, 0.5f, 0, 0.25f));
  EXPECT_FLOAT_EQ(p->m_Hex.r, 1);
  EXPECT_NEAR(p->m_Hex.g, 128 / 255.f, 1e-6);
  EXPECT_FLOAT_EQ(p->m_Hex.b, 0);
  EXPECT_FLOAT_EQ(p->m_Hex.a, 1);
  EXPECT_EQ(p->m_Mood, ProbeMood::Grumpy);

  GameObject* arm = p->gameObject()->transform()->Find("Arm")->gameObject();
  GameObject* hand = arm->transform()->Find("Hand")->gameObject();
  GameObject* other = nullptr;
  for (GameObject* r : tw->Roots())
    if (r->name() == "Other") other = r;
  ASSERT_NE(other, nullptr);
  EXPECT_EQ(p->m_Target.get(), hand);  // references reach inactive objects too
  EXPECT_EQ(p->m_Peer.get(), arm->GetComponent<Probe>());
  ASSERT_EQ(p->m_Items.size(), 3u);
  EXPECT_EQ(p->m_Items[0].get(), arm);
  EXPECT_EQ(p->m_Items[1].get(), other);
  EXPECT_EQ(p->m_Items[2].get(), nullptr);
  EXPECT_EQ(p->m_Weights, (std::vector<float>{0.5f, 1, 2}));

  // Object settings and both transform spellings.
  GameObject* main = p->gameObject();
  EXPECT_EQ(main->tag(), "Player");
  EXPECT_EQ(main->layer(), Layers::NameToLayer("UI"));
  ExpectNear(main->transform()->localPosition(), {1, 2, 3});
  ExpectNear(main->transform()->localEulerAngles(), {0, 0, 45});
  ExpectNear(main->transform()->localScale(), {2, 2, 2});
  ExpectNear(arm->transform()->localPosition(), {10, 0, 0});
  ExpectNear(arm->transform()->localEulerAngles(), {0, 0, 90});
  ExpectNear(arm->transform()->localScale(), {1, 2, 1});
  EXPECT_FALSE(arm->GetComponent<Probe>()->enabled());
  EXPECT_FALSE(hand->activeSelf());
  EXPECT_EQ(other->layer(), 3);
  RectTransform* rt = other->rectTransform();
  ASSERT_NE(rt, nullptr);
  EXPECT_EQ(rt->anchorMin(), Vec2(0, 0));
  EXPECT_EQ(rt->anchorMax(), Vec2(1, 1));
  EXPECT_EQ(rt->pivot(), Vec2(0, 1));
  EXPECT_EQ(rt->sizeDelta(), Vec2(10, 20));
  EXPECT_EQ(rt->anchoredPosition(), Vec2(5, 6));
}

TEST(SceneFile, AwakeRunsOnceTheWholeSceneIsSet) {
  TestWorld tw(kFixtures);
  ASSERT_TRUE(tw->LoadSceneNow("Kinds"));
  Probe* p = ProbeOn("Main");
  ASSERT_NE(p, nullptr);
  EXPECT_TRUE(p->awoke);
  EXPECT_EQ(p->awakeLabel, "hello");
  EXPECT_TRUE(p->awakeHadTarget);
  EXPECT_TRUE(p->awakeFoundOther);  // a later root is already active when the first awakes
  // An inactive root is built but not awoken.
  Probe* sleeper = nullptr;
  for (GameObject* r : tw->Roots())
    if (r->name() == "Sleeper") sleeper = r->GetComponent<Probe>();
  ASSERT_NE(sleeper, nullptr);
  EXPECT_FALSE(sleeper->awoke);
  EXPECT_EQ(sleeper->m_Label, "zzz");
  sleeper->gameObject()->SetActive(true);
  EXPECT_EQ(sleeper->awakeLabel, "zzz");
}

// Every field written to JSON text and read back into a fresh component gives the same values.
TEST(SceneFile, FieldsRoundTripThroughText) {
  TestWorld tw(kFixtures);
  ASSERT_TRUE(tw->LoadSceneNow("Kinds"));
  Probe* src = ProbeOn("Main");
  ASSERT_NE(src, nullptr);
  const TypeInfo* ti = ComponentRegistry::Get().Find("Probe");
  ASSERT_NE(ti, nullptr);
  WriteContext wc;
  wc.root = src->gameObject();
  Value doc = Value::Object();
  for (const FieldDesc& f : ti->fields) doc.set(f.name, f.write(*src, wc));
  std::string text = doc.Dump();
  auto parsed = ParseJson(text);
  ASSERT_TRUE(parsed) << text;

  Probe* dst = GameObject::Create("Copy")->AddComponent<Probe>();
  ReadContext rc(&tw.world(), "roundtrip");
  rc.roots = tw->Roots();
  for (const FieldDesc& f : ti->fields) EXPECT_TRUE(f.read(*dst, (*parsed)[f.name], rc)) << f.name;
  for (auto& d : rc.deferred) d();
  EXPECT_EQ(rc.errors, 0) << text;
  EXPECT_EQ(dst->m_Flag, src->m_Flag);
  EXPECT_EQ(dst->m_Count, src->m_Count);
  EXPECT_EQ(dst->m_Speed, src->m_Speed);
  EXPECT_EQ(dst->m_Label, src->m_Label);
  EXPECT_EQ(dst->m_V2, src->m_V2);
  EXPECT_EQ(dst->m_V3, src->m_V3);
  EXPECT_EQ(dst->m_Tint, src->m_Tint);
  EXPECT_NEAR(dst->m_Hex.g, src->m_Hex.g, 1e-6);
  EXPECT_EQ(dst->m_Mood, src->m_Mood);
  EXPECT_EQ(dst->m_Target.get(), src->m_Target.get());
  EXPECT_EQ(dst->m_Peer.get(), src->m_Peer.get());
  ASSERT_EQ(dst->m_Items.size(), src->m_Items.size());
  for (size_t i = 0; i < src->m_Items.size(); ++i) EXPECT_EQ(dst->m_Items[i].get(), src->m_Items[i].get()) << i;
  EXPECT_EQ(dst->m_Weights, src->m_Weights);
}

TEST(SceneFile, MistakesAreNamedAndTheRestLoads) {
  TestWorld tw(kFixtures);
  ASSERT_TRUE(tw->LoadSceneNow("Mistakes"));
  auto errors = tw.Errors();
  struct Want {
    const char* a;
    const char* b;
  } wants[] = {
      {"Root", "unknown component type \"NoSuchThing\""},
      {"Root:Probe.m_Nope", "unknown field \"m_Nope\""},
      {"Root:Probe.m_Target", "\"Root/Missing\" names no object"},
      {"Root:Probe.m_Count", "wrong kind"},
  };
  EXPECT_EQ(errors.size(), std::size(wants));
  for (auto& w : wants) {
    int hits = 0;
    for (auto& e : errors)
      if (e.find("Mistakes.json") != std::string::npos && e.find(w.a) != std::string::npos &&
          e.find(w.b) != std::string::npos)
        ++hits;
    EXPECT_EQ(hits, 1) << w.a << " / " << w.b;
  }
  Probe* root = ProbeOn("Root");
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(root->m_Label, "kept");
  EXPECT_FALSE(root->m_Target);
  EXPECT_EQ(root->m_Count, 0);
  Probe* fine = ProbeOn("Fine");
  ASSERT_NE(fine, nullptr);
  EXPECT_EQ(fine->m_Peer.get(), root);
}

TEST(SceneFile, UnusableFilesAreRefusedWithOneError) {
  std::string assets = zs::test::MakeTempDir("zs-assets");
  namespace fs = std::filesystem;
  fs::create_directories(assets + "/scenes");
  fs::copy(zs::test::SourcePath(kFixtures) + "/scenes", assets + "/scenes");
  {
    std::ofstream deep(assets + "/scenes/Deep.json");
    deep << "{\"scene\":\"Deep\",\"objects\":" << std::string(200, '[') << std::string(200, ']') << "}";
    std::ofstream big(assets + "/scenes/Big.json");
    big << "{\"scene\":\"Big\",\"objects\":[],\"pad\":\"" << std::string((16u << 20) + 10, 'x') << "\"}";
  }
  struct Case {
    const char* scene;
    const char* why;
  } cases[] = {
      {"Broken", "not valid JSON"},
      {"NotAScene", "not a scene file"},
      {"Deep", "nesting deeper than 64"},
      {"Big", "larger than"},
  };
  for (auto& c : cases) {
    TestWorld tw(assets);
    EXPECT_FALSE(tw->LoadSceneNow(c.scene)) << c.scene;
    auto errors = tw.Errors();
    ASSERT_EQ(errors.size(), 1u) << c.scene;
    EXPECT_NE(errors[0].find(c.why), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find(std::string(c.scene) + ".json"), std::string::npos) << errors[0];
    EXPECT_NE(tw->activeSceneName(), c.scene);
  }
  {
    TestWorld tw(assets);
    EXPECT_FALSE(tw->LoadSceneNow("Nowhere"));
    EXPECT_FALSE(tw->LoadScene("../scenes/Kinds"));  // names never leave the scenes folder
    EXPECT_EQ(tw.Errors().size(), 2u);
  }
  fs::remove_all(assets);
}

TEST(SceneFile, LoadingASceneReplacesTheLastOne) {
  TestWorld tw(kFixtures);
  ASSERT_TRUE(tw->LoadScene("Kinds"));
  tw.Step();
  EXPECT_TRUE(tw.HasTrace("\"ev\":\"scene\",\"name\":\"Kinds\""));
  ASSERT_TRUE(tw->LoadScene("Mistakes"));
  tw.Step();
  EXPECT_EQ(tw->activeSceneName(), "Mistakes");
  EXPECT_EQ(ProbeOn("Main"), nullptr);
  EXPECT_NE(ProbeOn("Fine"), nullptr);
}

TEST(ContentCheck, ReportsEveryProblemOfTheFixtures) {
  Log::SetStderrEnabled(false);
  ContentReport rep = CheckContent(zs::test::SourcePath(kFixtures));
  Log::SetStderrEnabled(true);
  EXPECT_EQ(rep.files, 7);  // 4 scenes + 2 templates + 1 configuration file
  auto count = [&](const std::string& needle) {
    int n = 0;
    for (auto& p : rep.problems) n += p.find(needle) != std::string::npos;
    return n;
  };
  EXPECT_EQ(count("Kinds.json"), 0);
  EXPECT_EQ(count("Box.json"), 0);
  EXPECT_EQ(count("Mistakes.json"), 4);
  EXPECT_EQ(count("Broken.json"), 1);
  EXPECT_EQ(count("NotAScene.json"), 1);
  EXPECT_EQ(count("NotAnObject.json"), 1);
  EXPECT_EQ(rep.problems.size(), 7u);
}

TEST(SceneFile, TemplateEntriesExpandWithOverridesAndRefuseBadPaths) {
  TestWorld tw("tests/platform/content/template_fixtures");
  ASSERT_TRUE(tw->LoadSceneNow("WithTemplate"));
  Probe* box = ProbeOn("Box");
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->m_Label, "box");
  EXPECT_EQ(box->gameObject()->tag(), "Player") << "the entry's own keys override the template's";
  EXPECT_NEAR(box->transform()->position().x, 5, 1e-5);
  ASSERT_TRUE(box->m_Target);
  EXPECT_EQ(box->m_Target->name(), "Lid") << "references inside the template point into this copy";
  ASSERT_TRUE(box->m_Peer);
  EXPECT_EQ(box->m_Peer->gameObject()->name(), "Lid");
  Probe* user = ProbeOn("User");
  ASSERT_NE(user, nullptr);
  EXPECT_EQ(user->m_Target.get(), box->m_Target.get()) << "the scene can point into a template's objects";
  auto errors = tw.Errors();
  auto mentions = [&](const std::string& s) {
    for (auto& e : errors)
      if (e.find(s) != std::string::npos) return true;
    return false;
  };
  EXPECT_TRUE(mentions("T/Missing"));
  EXPECT_TRUE(mentions("not a resource path"));
  EXPECT_TRUE(mentions("nest deeper than 8"));
}

// ---- references by path, through the index built once per file ----

namespace {
// Labels every object of a tree by its place ("A1/B2/D"), so a test names objects apart from
// their (duplicate) names.
std::string Labeled(const std::string& name, const std::string& label, const std::string& kids = "") {
  return R"({"name":")" + name + R"(","components":[{"type":"Probe","m_Label":")" + label + R"("}])" +
         (kids.empty() ? "" : R"(,"children":[)" + kids + "]") + "}";
}
std::string LabelOf(GameObject* go) {
  if (!go) return "(none)";
  Probe* p = go->GetComponent<Probe>();
  return p ? p->m_Label : "(no probe)";
}
}  // namespace

TEST(SceneReferences, EachPathNamesTheObjectTheTreeWalkFindsFirst) {
  TestWorld tw(kFixtures);
  // Duplicate names, a path that only the second root of a name spells, a below-root path that
  // a root's path shadows, and names no path can spell ("" and "s/t").
  struct Case {
    const char* path;
    const char* want;
  } cases[] = {
      {"A", "A1"},           // the first root of the name
      {"A/B", "A1/B1"},      // the first child of the name
      {"A/B/D", "A1/B2/D"},  // only the second B has a D
      {"A/E", "A2/E"},       // only the second root A has an E, and it wins over X's A/E
      {"B/C", "A1/B1/C"},    // from below a root
      {"E", "A2/E"},         // below-root paths follow the roots' order
      {"X/A/E", "X/A/E"},
      {"A/E/Z", "(none)"},
      {"X/", "X"},             // a trailing slash names the root itself
      {"X//Lost", "X//Lost"},  // an empty name is reached only through an empty segment
      {"X/s/t", "(none)"},     // a name with a slash is not a path
      {"Nope", "(none)"},
      {"", "X/"},  // the walk takes "" as the first empty name below a root
  };
  std::string items;
  for (auto& c : cases) items += std::string(items.empty() ? "" : ",") + "\"" + c.path + "\"";
  std::string text =
      R"({"scene":"Refs","objects":[)" +
      Labeled("A", "A1",
              Labeled("B", "A1/B1", Labeled("C", "A1/B1/C")) + "," + Labeled("B", "A1/B2", Labeled("D", "A1/B2/D"))) +
      "," + Labeled("A", "A2", Labeled("E", "A2/E")) + "," +
      Labeled("X", "X",
              Labeled("A", "X/A", Labeled("E", "X/A/E")) + "," + Labeled("", "X/", Labeled("Lost", "X//Lost")) + "," +
                  Labeled("s/t", "X/s/t")) +
      R"(,{"name":"User","components":[{"type":"Probe","m_Items":[)" + items + "]}]}]}";
  auto doc = ParseJson(text);
  ASSERT_TRUE(doc) << text;
  BuildResult r = BuildScene(tw.world(), *doc, "refs.json");
  ASSERT_TRUE(r.ok);
  Probe* user = r.roots.back()->GetComponent<Probe>();
  ASSERT_EQ(user->m_Items.size(), std::size(cases));

  // The same paths walked without the index, over the same roots.
  ReadContext walk(&tw.world(), "walk");
  walk.roots = r.roots;
  ReadContext indexed(&tw.world(), "indexed");
  indexed.roots = r.roots;
  indexed.IndexPaths();
  int dangling = 0;
  for (size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    EXPECT_EQ(LabelOf(user->m_Items[i].get()), c.want) << "\"" << c.path << "\"";
    EXPECT_EQ(indexed.ResolveObject(c.path), walk.ResolveObject(c.path)) << "\"" << c.path << "\"";
    if (std::string(c.want) == "(none)") ++dangling;
  }
  EXPECT_EQ(r.errors, dangling) << "each path that names nothing is reported once";

  // An indexed object destroyed since is not answered from the index.
  GameObject* first = indexed.ResolveObject("A/B");
  Destroy(first);
  EXPECT_EQ(LabelOf(indexed.ResolveObject("A/B")), "A1/B2");
}

TEST(SceneReferences, TemplatePathsMayStartAtTheRootOrBelowIt) {
  TestWorld tw(kFixtures);
  struct Case {
    const char* path;
    const char* want;
  } cases[] = {
      {".", "T"},         {"T", "T"}, {"Lid", "T/Lid"}, {"T/Lid", "T/Lid"}, {"T/T", "T/T"}, {"Lid/Knob", "T/Lid/Knob"},
      {"Knob", "(none)"},
  };
  std::string items;
  for (auto& c : cases) items += std::string(items.empty() ? "" : ",") + "\"" + c.path + "\"";
  std::string text = R"({"name":"T","components":[{"type":"Probe","m_Label":"T","m_Items":[)" + items +
                     R"(]}],"children":[)" + Labeled("Lid", "T/Lid", Labeled("Knob", "T/Lid/Knob")) + "," +
                     Labeled("T", "T/T") + "]}";
  auto tree = ParseJson(text);
  ASSERT_TRUE(tree) << text;
  BuildResult r = BuildTree(tw.world(), *tree, "T.json", nullptr);
  ASSERT_TRUE(r.ok);
  Probe* root = r.roots[0]->GetComponent<Probe>();
  ASSERT_EQ(root->m_Items.size(), std::size(cases));
  for (size_t i = 0; i < std::size(cases); ++i)
    EXPECT_EQ(LabelOf(root->m_Items[i].get()), cases[i].want) << "\"" << cases[i].path << "\"";
  EXPECT_EQ(r.errors, 1);
}

// ---- the first Start of a loaded scene's components ----

namespace {
// Counts its Starts; on its first it may destroy another waiting object and add a component.
class StartCount : public Component {
 public:
  int starts = 0;
  Ref<GameObject> m_Kill;
  bool m_Spawn = false;
  bool WantsUpdate() const override { return false; }
  void Start() override {
    ++starts;
    if (m_Kill) Destroy(m_Kill.get());
    if (m_Spawn) gameObject()->AddComponent<StartCount>();
  }
  static void Fields(FieldList<StartCount>& f) {
    f.add("m_Kill", &StartCount::m_Kill).add("m_Spawn", &StartCount::m_Spawn);
  }
};
}  // namespace
ZS_COMPONENT(StartCount)

TEST(SceneStarts, EveryLiveComponentStartsOnceWhateverDiesAroundIt) {
  // O0..O29 at the top; every fifth starts inactive (it waits across frames). O1 kills O3 in its
  // Start, O2 adds a second counter to itself (that one starts a frame later).
  TestWorld tw(kFixtures);
  constexpr int kN = 30;
  std::string objs;
  for (int i = 0; i < kN; ++i) {
    std::string extra = i == 1 ? R"(,"m_Kill":"O3")" : i == 2 ? R"(,"m_Spawn":true)" : "";
    objs += std::string(i ? "," : "") + R"({"name":"O)" + std::to_string(i) + R"(","active":)" +
            (i % 5 == 0 ? "false" : "true") + R"(,"components":[{"type":"StartCount")" + extra + "}]}";
  }
  auto doc = ParseJson(R"({"scene":"Starts","objects":[)" + objs + "]}");
  ASSERT_TRUE(doc);
  BuildResult r = BuildScene(tw.world(), *doc, "starts.json");
  ASSERT_TRUE(r.ok);
  ASSERT_EQ(r.roots.size(), size_t(kN));
  // Weak handles, taken while all live: later, the destroyed ones' memory is freed.
  std::vector<Ref<GameObject>> alive(r.roots.begin(), r.roots.end());
  auto counts = [&](int i) {
    std::vector<int> v;
    for (StartCount* c : r.roots[size_t(i)]->GetComponents<StartCount>()) v.push_back(c->starts);
    return v;
  };
  // Before the first frame: destroy some that wait (O7, O8 at once; O15 inactive).
  for (int i : {7, 8, 15}) Destroy(r.roots[size_t(i)]);
  tw.Step();
  // Later frames: destroy more waiting inactive ones while the list shrinks, wake the rest.
  Destroy(r.roots[10]);
  tw.Step();
  for (int i = 0; i < kN; i += 5)
    if (GameObject* go = alive[size_t(i)].get()) go->SetActive(true);
  tw.Step();
  Destroy(r.roots[20]);  // started already: its teardown must not disturb the others
  tw.Step(2);

  std::vector<std::string> wrong;
  for (int i = 0; i < kN; ++i) {
    bool gone = i == 3 || i == 7 || i == 8 || i == 15 || i == 10 || i == 20;
    if (gone) continue;  // their memory is freed; nothing to read
    std::vector<int> want = i == 2 ? std::vector<int>{1, 1} : std::vector<int>{1};
    if (counts(i) != want) wrong.push_back("O" + std::to_string(i));
  }
  EXPECT_TRUE(wrong.empty()) << "wrong start counts on " << wrong.front();
}

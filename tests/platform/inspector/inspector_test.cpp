// The inspector's model: the scene tree, field edits through the content readers, the clock
// controls, the live service rows and the trace tail.
#include "platform/inspector/inspector.h"

#include <gtest/gtest.h>

#include <functional>

#include "platform/audio/clip.h"
#include "platform/audio/source.h"
#include "platform/content/fields.h"
#include "platform/prefs/prefs.h"
#include "platform/routine/routine.h"
#include "platform/trace/trace.h"
#include "platform/tween/tween.h"
#include "support/test_world.h"

using namespace zs;
using zs::test::TestWorld;
namespace insp = zs::inspector;

namespace {

// One field of every kind the inspector edits.
class Tunable : public Component {
 public:
  // The starting values differ from what the edit cases write, so an edit that reports success
  // without storing anything still fails its check.
  float m_Speed = 2;
  float m_Size = 1;  // must stay above 0
  int m_Count = 3;
  bool m_On = false;
  std::string m_Label = "a";
  Vec3 m_Offset{1, 2, 3};
  Color m_Tint{1, 1, 1, 1};
  LoopType m_Loop = LoopType::Restart;
  Ref<GameObject> m_Target;
  Ref<Tunable> m_Peer;
  // The order here is the order the listing test expects, and that test also picks rows 7 (m_Loop)
  // and 8 (m_Target) by position. A field added in the middle shifts both.
  static void Fields(FieldList<Tunable>& f) {
    f.add("m_Speed", &Tunable::m_Speed)
        .add("m_Size", &Tunable::m_Size, field_rules::Positive)
        .add("m_Count", &Tunable::m_Count)
        .add("m_On", &Tunable::m_On)
        .add("m_Label", &Tunable::m_Label)
        .add("m_Offset", &Tunable::m_Offset)
        .add("m_Tint", &Tunable::m_Tint)
        .add("m_Loop", &Tunable::m_Loop)
        .add("m_Target", &Tunable::m_Target)
        .add("m_Peer", &Tunable::m_Peer);
  }
};

// Five seconds outlasts the quarter second the services test steps through, so the routine is
// still waiting when its row is read.
Routine WaitLong() { co_await WaitForSeconds{5}; }

// Members are initialised in declaration order, so the world in tw exists before any object is
// created. The edited component sits at Root/Child and its possible peer on Other; the pointers
// are plain handles that nothing here deletes.
struct Fixture {
  TestWorld tw{"tests/platform/content/fixtures"};
  GameObject* root = GameObject::Create("Root");
  GameObject* child = GameObject::Create("Child", root->transform());
  GameObject* other = GameObject::Create("Other");
  Tunable* t = child->AddComponent<Tunable>();
  Tunable* peer = other->AddComponent<Tunable>();
};

}  // namespace

ZS_COMPONENT(Tunable)

TEST(InspectorTree, PersistentRootsComeFirstThenTheSceneDepthFirst) {
  Fixture f;
  // Created after the fixture's objects, so Keep can lead the list only because it is persistent,
  // not because it is older.
  GameObject* keep = GameObject::Create("Keep");
  GameObject::Create("KeepChild", keep->transform());
  DontDestroyOnLoad(keep);
  auto tree = insp::SceneTree(f.tw.world());
  std::vector<std::string> names;
  // Flattens a node to name, depth and an optional p. KeepChild:1p shows that a child carries the
  // mark although only its parent was passed to DontDestroyOnLoad.
  for (auto& n : tree) names.push_back(n.obj->name() + ":" + std::to_string(n.depth) + (n.persistent ? "p" : ""));
  EXPECT_EQ(names, (std::vector<std::string>{"Keep:0p", "KeepChild:1p", "Root:0", "Child:1", "Other:0"}));
}

TEST(InspectorFields, ListsTheObjectsOwnFieldsThenEveryDeclaredField) {
  Fixture f;
  f.t->m_Target = f.root;
  auto comps = insp::Components(*f.child);
  // One group for the object itself and one for Tunable. The transform gets no group of its own;
  // its position is edited among the object's fields.
  ASSERT_EQ(comps.size(), 2u);
  EXPECT_EQ(comps[0].type, insp::kObjectFields);
  EXPECT_EQ(comps[1].type, "Tunable");
  std::vector<std::string> names;
  for (auto& fv : comps[1].fields) names.push_back(fv.name);
  EXPECT_EQ(names, (std::vector<std::string>{"m_Speed", "m_Size", "m_Count", "m_On", "m_Label", "m_Offset", "m_Tint",
                                             "m_Loop", "m_Target", "m_Peer"}));
  // Values are JSON text, so a name or path carries its own quotes inside the string.
  EXPECT_EQ(comps[1].fields[7].value, "\"Restart\"");  // enumerations by name
  EXPECT_EQ(comps[1].fields[8].value, "\"Root\"");     // references by path
  EXPECT_TRUE(comps[1].fields[8].reference);
}

// Each kind of field takes a value the way a content file gives it.
TEST(InspectorFields, EditsEveryKindThroughTheContentReader) {
  // The json text is handed over unparsed, so string values need inner quotes. In the tint case
  // the last byte, 80 hex, is 128 of 255 or about 0.502, hence the bound of 0.51; the field starts
  // at 1, so passing proves the alpha was read.
  struct Case {
    const char* field;
    const char* json;
    std::function<bool(Fixture&)> holds;
  } cases[] = {
      {"m_Speed", "7.5", [](Fixture& f) { return f.t->m_Speed == 7.5f; }},
      {"m_Count", "12", [](Fixture& f) { return f.t->m_Count == 12; }},
      {"m_On", "true", [](Fixture& f) { return f.t->m_On; }},
      {"m_Label", "\"hello\"", [](Fixture& f) { return f.t->m_Label == "hello"; }},
      {"m_Offset", "[4,5,6]",
       [](Fixture& f) {
         return f.t->m_Offset == Vec3{4, 5, 6};
       }},
      {"m_Tint", "\"#FF000080\"",
       [](Fixture& f) { return f.t->m_Tint.r == 1 && f.t->m_Tint.g == 0 && f.t->m_Tint.a < 0.51f; }},
      {"m_Loop", "\"Yoyo\"", [](Fixture& f) { return f.t->m_Loop == LoopType::Yoyo; }},
      {"m_Target", "\"Root/Child\"", [](Fixture& f) { return f.t->m_Target.get() == f.child; }},
      {"m_Peer", "\"Other\"", [](Fixture& f) { return f.t->m_Peer.get() == f.peer; }},
      {"m_Target", "null", [](Fixture& f) { return f.t->m_Target.get() == nullptr; }},
  };
  // A new fixture for each case keeps one edit from satisfying the check of a later one.
  for (auto& c : cases) {
    Fixture f;
    // The target starts on a third object, so both the path case and the null case have to change
    // it.
    f.t->m_Target = f.other;
    auto r = insp::EditField(f.tw.world(), *f.child, f.t, c.field, c.json);
    EXPECT_TRUE(r.ok) << c.field << " " << c.json << ": " << r.why;
    // Checked apart from r.ok, because a reported success does not show that the right value
    // arrived.
    EXPECT_TRUE(c.holds(f)) << c.field << " " << c.json;
  }
}

TEST(InspectorFields, EditsTheObjectAndItsTransform) {
  Fixture f;
  auto& w = f.tw.world();
  // A null component addresses the object's own fields instead of those of a component.
  EXPECT_TRUE(insp::EditField(w, *f.child, nullptr, "position", "[10,20,0]").ok);
  EXPECT_EQ(f.child->transform()->localPosition(), (Vec3{10, 20, 0}));
  EXPECT_TRUE(insp::EditField(w, *f.child, nullptr, "active", "false").ok);
  EXPECT_FALSE(f.child->activeSelf());
  EXPECT_TRUE(insp::EditField(w, *f.child, nullptr, "name", "\"Kid\"").ok);
  EXPECT_EQ(f.child->name(), "Kid");
  auto r = insp::EditField(w, *f.child, nullptr, "sizeDelta", "[1,1]");  // not a UI object
  EXPECT_FALSE(r.ok);
}

// A value the reader refuses is refused with its reason, and the old value stays.
TEST(InspectorFields, RefusedValuesKeepTheOldValueAndSayWhy) {
  // An empty reason text matches at position 0 of any string, so the m_Size case relies on the
  // separate check that r.why is not empty. The 1e39 case works because the largest float is about
  // 3.4e38.
  struct Case {
    const char* field;
    const char* json;
    const char* because;  // part of the reason
  } cases[] = {
      {"m_Size", "-1", ""},                    // the field's rule
      {"m_Speed", "1e39", "1e+39"},            // beyond a float
      {"m_Count", "2.5", "2.5"},               // not whole
      {"m_Speed", "\"fast\"", "wrong kind"},   // not a number
      {"m_Loop", "\"Sideways\"", "Sideways"},  // not a value name
      {"m_Target", "\"Nowhere\"", "Nowhere"},  // a reference to nothing
      {"m_Peer", "\"Root\"", "no component"},  // an object without that component
      {"m_Offset", "[1,2", "not a value"},     // not JSON at all
      {"m_Missing", "1", "no field"},
  };
  for (auto& c : cases) {
    Fixture f;
    // Both references start on live objects, so a refused path that cleared the field would be
    // noticed.
    f.t->m_Target = f.other;
    f.t->m_Peer = f.peer;
    // Index 1 is the Tunable group. The whole group is compared afterwards, so a refused edit may
    // not disturb a neighbouring field either.
    const auto before = insp::Components(*f.child)[1].fields;
    // Drops what the setup traced, so an inspect event found later could only come from the
    // refused edit.
    f.tw.ClearTrace();
    auto r = insp::EditField(f.tw.world(), *f.child, f.t, c.field, c.json);
    EXPECT_FALSE(r.ok) << c.field << " " << c.json;
    EXPECT_FALSE(r.why.empty()) << c.field;
    EXPECT_NE(r.why.find(c.because), std::string::npos) << c.field << ": " << r.why;
    const auto after = insp::Components(*f.child)[1].fields;
    for (size_t i = 0; i < before.size(); ++i)
      EXPECT_EQ(after[i].value, before[i].value) << c.field << " / " << before[i].name;
    EXPECT_EQ(f.t->m_Target.get(), f.other) << c.field;
    EXPECT_FALSE(f.tw.HasTrace("\"ev\":\"inspect\"")) << c.field;
  }
}

TEST(InspectorFields, AnAcceptedEditIsTraced) {
  Fixture f;
  ASSERT_TRUE(insp::EditField(f.tw.world(), *f.child, f.t, "m_Speed", "4").ok);
  // The object is given by path, the field is qualified with its component type, and the value is
  // the JSON text.
  EXPECT_TRUE(f.tw.HasTrace("\"ev\":\"inspect\",\"obj\":\"Root/Child\",\"field\":\"Tunable.m_Speed\",\"value\":\"4\""));
}

TEST(InspectorClock, PauseStepAndSlowMotion) {
  Fixture f;
  auto& w = f.tw.world();
  insp::InspectorClock clock;
  // BeforeFrame has to come first: it puts the clock's choice on the world, and the step then
  // derives the delta time returned here from it.
  auto frame = [&] {
    clock.BeforeFrame(w);
    f.tw.Step();
    return w.deltaTime();
  };
  const float dt = w.config().fixedDt;
  EXPECT_FLOAT_EQ(frame(), dt);  // untouched: the game's own scale
  clock.Pause(true);
  EXPECT_EQ(frame(), 0.f);
  EXPECT_EQ(frame(), 0.f);
  // Only arms a single frame. The next call to frame() uses it up, and the one after is paused
  // again.
  clock.StepOnce();
  EXPECT_FLOAT_EQ(frame(), dt);  // exactly one frame
  EXPECT_EQ(frame(), 0.f);
  EXPECT_TRUE(clock.Scale(0.5f));
  // The clock is still paused here, so this shows that a single step runs at the chosen scale and
  // not at full speed.
  clock.StepOnce();
  EXPECT_FLOAT_EQ(frame(), dt * 0.5f);
  clock.Pause(false);
  EXPECT_FLOAT_EQ(frame(), dt * 0.5f);
  // Values below and above the accepted range are refused, and the earlier 0.5 stays in force.
  for (float bad : {0.05f, 1.5f, -1.f}) EXPECT_FALSE(clock.Scale(bad)) << bad;
  EXPECT_FLOAT_EQ(clock.scale(), 0.5f);
}

TEST(InspectorClock, ReleaseGivesBackTheGamesOwnScale) {
  Fixture f;
  auto& w = f.tw.world();
  // Neither 0 nor 1, so a release that left the pause in place or reset to normal speed would
  // fail.
  w.timeScale(0.8f);  // the game's own slow motion
  insp::InspectorClock clock;
  clock.Pause(true);
  clock.BeforeFrame(w);
  f.tw.Step();
  EXPECT_EQ(w.deltaTime(), 0.f);
  clock.Release(w);
  clock.BeforeFrame(w);  // released: no longer touches the scale
  f.tw.Step();
  EXPECT_FLOAT_EQ(w.timeScale(), 0.8f);
  EXPECT_FALSE(clock.paused());
}

TEST(InspectorServices, ShowsRunningTweensWaitingRoutinesAndTheStore) {
  Fixture f;
  auto& w = f.tw.world();
  // Linear over one second, so the quarter second stepped below reads directly as a progress of
  // 0.25, give or take frame rounding.
  Tweens::DOMove(f.child->transform(), {10, 0, 0}, 1.f).SetEase(Ease::Linear);
  f.t->StartCoroutine(WaitLong());
  Prefs::SetInt("inspector_key", 7);
  f.tw.StepSeconds(0.25f);

  auto tweens = insp::Tweens(w);
  ASSERT_EQ(tweens.size(), 1u);
  EXPECT_EQ(tweens[0].target, "Root/Child:Transform");
  EXPECT_EQ(tweens[0].property, "WorldPos");  // what the tween drives
  EXPECT_EQ(tweens[0].ease, "Linear");
  EXPECT_NEAR(tweens[0].progress, 0.25f, 0.05f);

  auto routines = insp::Routines(w);
  ASSERT_EQ(routines.size(), 1u);
  EXPECT_EQ(routines[0].owner, "Root/Child:Tunable");
  // rfind with position 0 matches only at the start, which makes this a prefix test; the rest of
  // the text is free.
  EXPECT_EQ(routines[0].waitsFor.rfind("seconds", 0), 0u) << routines[0].waitsFor;

  bool found = false;
  // Searches for the key instead of counting rows, since the store may hold other entries.
  for (auto& [k, v] : insp::StoreEntries()) found |= k == "inspector_key" && v == "7";
  EXPECT_TRUE(found);

  f.root->SetActive(false);  // its routines stop; its tween ends with it when destroyed
  Destroy(f.root);
  // Destruction is carried out during the step, so the lists are read only after it.
  f.tw.Step();
  EXPECT_TRUE(insp::Routines(w).empty());
  EXPECT_TRUE(insp::Tweens(w).empty());
}

TEST(InspectorServices, ShowsPlayingSoundsOnly) {
  Fixture f;
  auto* playing = f.child->AddComponent<AudioSource>();
  auto* idle = f.other->AddComponent<AudioSource>();
  idle->playOnAwake(false);  // has a clip, plays nothing
  // 192000 samples at 48000 per second last four seconds, far more than the two frames stepped
  // before the query.
  playing->clip(AudioClip::Create("hum", 48000 * 4, 1, 48000, false));
  idle->clip(AudioClip::Create("quiet", 48000, 1, 48000, false));
  playing->volume(0.5f);
  playing->loop(true);
  playing->Play();
  f.tw.Step(2);
  auto sounds = insp::Sounds(f.tw.world());
  ASSERT_EQ(sounds.size(), 1u);
  EXPECT_EQ(sounds[0].clip, "hum");
  EXPECT_EQ(sounds[0].source, "Root/Child");
  EXPECT_FLOAT_EQ(sounds[0].volume, 0.5f);
  EXPECT_TRUE(sounds[0].loop);
  // The clip stays assigned, so the row vanishes because playback ended.
  playing->Stop();
  f.tw.Step();
  EXPECT_TRUE(insp::Sounds(f.tw.world()).empty());
}

TEST(InspectorTrace, KeepsTheLastLinesAndFiltersByKind) {
  insp::TraceTail tail;
  for (int i = 0; i < 250; ++i)
    tail.Add(std::string("{\"f\":") + std::to_string(i) + ",\"ev\":\"" + (i % 2 ? "sound" : "scene") + "\"}");
  auto all = tail.Lines();
  ASSERT_EQ(all.size(), insp::TraceTail::kLines);
  EXPECT_EQ(all.front(), "{\"f\":50,\"ev\":\"scene\"}");
  // Part of a kind is enough to match.
  auto sounds = tail.Lines("sou");
  EXPECT_EQ(sounds.size(), 100u);
  EXPECT_EQ(insp::TraceTail::KindOf("{\"f\":1}"), "");

  // Attached, it reads the trace even when no sink is open.
  insp::TraceTail live;
  live.Attach();
  TraceEvent("probe").Int("n", 1).Emit();
  live.Detach();
  TraceEvent("probe").Int("n", 2).Emit();
  // Only the event sent between Attach and Detach is held.
  ASSERT_EQ(live.Lines("probe").size(), 1u);
  EXPECT_NE(live.Lines()[0].find("\"n\":1"), std::string::npos);
}

TEST(InspectorFrames, KeepsTheLastFramesOldestFirst) {
  insp::FrameHistory h;
  // Pushes 20 more than fit, so samples 0 to 19 drop out and the oldest kept one is 20.
  for (int i = 0; i < insp::FrameHistory::kFrames + 20; ++i) h.Push({float(i), 0, 0});
  auto s = h.Samples();
  ASSERT_EQ(int(s.size()), insp::FrameHistory::kFrames);
  EXPECT_EQ(s.front().logicMs, 20.f);
  EXPECT_EQ(s.back().logicMs, float(insp::FrameHistory::kFrames + 19));
}

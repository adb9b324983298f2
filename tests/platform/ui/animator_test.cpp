/*
 * Checks how an Animator walks through its states, fires timed events and samples tracks, mostly
 * by calling Advance directly with chosen step lengths. Events carry a function name, which
 * Messages maps to a method of EventLog on the same object, and that method adds to one shared
 * list of calls. Tests build their states in code through State and MakeAnimated, load them from a
 * fixture scene, or read them from JSON through the field's own reader. The list is static, so it
 * has to be cleared before each thing that is measured.
 */
#include "platform/ui/animator.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>

#include "platform/content/fields.h"
#include "platform/input/input.h"
#include "platform/log/log.h"
#include "platform/ui/button.h"
#include "platform/ui/messages.h"
#include "platform/ui/ui.h"
#include "support/test_world.h"
#include "ui_fixture.h"

using namespace zs;
using namespace zs::uitest;

// Receiver of animation events and click handlers: records what it was told.
class EventLog : public Component {
 public:
  // The receiver acts only when a message reaches it, so it takes no part in the per-frame
  // updates.
  bool WantsUpdate() const override { return false; }
  // Shared by all receivers and kept outside them, so the record can still be read after
  // OnDestroySelf has removed its object. It also outlives each World, so entries stay until
  // someone clears them.
  static std::vector<std::string>& Calls() {
    static std::vector<std::string> c;
    return c;
  }
  // An argument shows up after a colon, "A:home" for example, so one method covers events with and
  // without one.
  void OnA(const std::string& s) { Calls().push_back(s.empty() ? "A" : "A:" + s); }
  void OnB() { Calls().push_back("B"); }
  void OnC() { Calls().push_back("C"); }
  void OnTick() { Calls().push_back("tick"); }
  void OnPlayOther() {
    Calls().push_back("play-other");
    // Changes the state from inside an event, while Advance is still working through the old
    // state's events.
    GetComponent<Animator>()->Play("Other");
  }
  void OnDestroySelf() {
    Calls().push_back("destroy");
    Destroy(gameObject());
  }
};
// The names registered below are the strings that events carry as their function. The && chain
// stops at the first failure, so the names after it would stay unregistered.
ZS_COMPONENT(EventLog)
static const bool kRegistered =
    Messages::Register<EventLog>("OnA", &EventLog::OnA) && Messages::Register<EventLog>("OnB", &EventLog::OnB) &&
    Messages::Register<EventLog>("OnC", &EventLog::OnC) && Messages::Register<EventLog>("OnTick", &EventLog::OnTick) &&
    Messages::Register<EventLog>("OnPlayOther", &EventLog::OnPlayOther) &&
    Messages::Register<EventLog>("OnDestroySelf", &EventLog::OnDestroySelf);

namespace {

// Builds a state from pairs of time and function name; the events' other arguments stay empty or
// zero. An empty next means that the state has no follower.
AnimatorState State(const char* name, float dur, std::vector<std::pair<float, const char*>> events, bool loop = false,
                    const char* next = "") {
  AnimatorState s;
  s.name = name;
  s.duration = dur;
  s.loop = loop;
  s.next = next;
  for (auto& [t, fn] : events) s.events.push_back({t, fn, "", 0, 0});
  // Stable, so events with equal times keep the order in which they were given.
  std::stable_sort(s.events.begin(), s.events.end(), [](auto& a, auto& b) { return a.time < b.time; });
  return s;
}

// An object with a receiver and an animator holding `states` (the first is the default).
Animator* MakeAnimated(std::vector<AnimatorState> states) {
  auto* go = GameObject::Create("Layers", nullptr, true);
  go->SetActive(false);  // fill the animator before it is enabled, as content loading does
  go->AddComponent<EventLog>();
  auto* a = go->AddComponent<Animator>();
  // Has to be in place before SetActive(true) below, as the first state becomes the current one
  // when nothing else is played.
  a->states = std::move(states);
  go->SetActive(true);
  // Removes entries left by earlier tests and whatever the activation itself fired, so a test sees
  // only the calls it causes.
  EventLog::Calls().clear();
  return a;
}

}  // namespace

TEST(Animator, EventsFireOnceInTimeOrderWhateverTheStep) {
  // Declared out of order; an event at 0 and one exactly at the end.
  for (float step : {1.f / 60, 0.25f, 0.5f, 10.f}) {
    World w;
    Animator* a = MakeAnimated({State("Idle", 0, {}), State("Expand", 1, {{1.f, "OnC"}, {0.f, "OnA"}, {0.5f, "OnB"}})});
    a->Play("Expand");
    // Covers 3 s in each case: 180 steps at 1/60, or a single one of 10 s that jumps over all
    // three events at once. The result must be the same.
    for (float t = 0; t < 3; t += step) a->Advance(step);
    EXPECT_EQ(EventLog::Calls(), (std::vector<std::string>{"A", "B", "C"})) << "step " << step;
    EXPECT_EQ(a->currentStateName(), "Expand");
    // A state that does not loop stops at 1 however far time has run past its end.
    EXPECT_FLOAT_EQ(a->GetCurrentAnimatorStateInfo().normalizedTime, 1.f);
  }
}

TEST(Animator, LoopingStateFiresEachPass) {
  World w;
  Animator* a = MakeAnimated({State("Loop", 1, {{0.25f, "OnTick"}, {1.f, "OnB"}}, true)});
  // The event at the very end of a pass belongs to that pass, so B at 1.0 comes before the tick at
  // 1.25. The last half pass has reached only its tick.
  a->Advance(2.5f);  // passes: 0.25, 1.0, 1.25, 2.0, 2.25
  EXPECT_EQ(EventLog::Calls(), (std::vector<std::string>{"tick", "B", "tick", "B", "tick"}));
  AnimatorStateInfo info = a->GetCurrentAnimatorStateInfo();
  EXPECT_TRUE(info.IsName("Loop"));
  EXPECT_TRUE(info.loop);
  // For a loop the whole passes stay in the number: 2.5 means half way through the third one.
  EXPECT_NEAR(info.normalizedTime, 2.5f, 1e-4);
}

TEST(Animator, NextStateChainCarriesTheRestOfTheStep) {
  test::TestWorld tw;
  Animator* a = MakeAnimated({State("Idle", 0, {}), State("Expand", 1, {{1.f, "OnC"}}, false, "Loop"),
                              State("Loop", 0.5f, {{0.25f, "OnTick"}}, true), State("Close", 0.5f, {{0.5f, "OnB"}})});
  // Cleared after the animator is set up, so the trace below starts with Expand and the default
  // state is not in it.
  tw.ClearTrace();
  a->Play("Expand");
  a->Advance(1.3f);  // 1 s of Expand, then 0.3 s of Loop
  EXPECT_EQ(EventLog::Calls(), (std::vector<std::string>{"C", "tick"}));
  EXPECT_EQ(a->currentStateName(), "Loop");
  // 0.3 s of a state lasting 0.5 s is 0.6. Had the rest of the step been dropped at the change of
  // state, this would be 0 and the tick would be missing.
  EXPECT_NEAR(a->GetCurrentAnimatorStateInfo().normalizedTime, 0.6f, 1e-4);
  a->Play("Close");
  a->Advance(5);
  EXPECT_EQ(a->currentStateName(), "Close");  // no next: stays at its end
  EXPECT_EQ(EventLog::Calls().back(), "B");

  std::vector<std::string> states;
  // Cuts each line from "state" to its end, so the expected strings include the closing brace.
  // Loop is in the list although it was entered through next and not by Play.
  for (auto& l : tw.Trace())
    if (l.find("\"ev\":\"animator\"") != std::string::npos) states.push_back(l.substr(l.find("\"state\"")));
  EXPECT_EQ(states, (std::vector<std::string>{"\"state\":\"Expand\"}", "\"state\":\"Loop\"}", "\"state\":\"Close\"}"}));
}

TEST(Animator, EventThatPlaysOrDestroysEndsTheStep) {
  {
    World w;
    Animator* a =
        MakeAnimated({State("Expand", 1, {{0.2f, "OnPlayOther"}, {0.8f, "OnC"}}), State("Other", 1, {{0.f, "OnB"}})});
    a->Play("Expand");
    // The step covers all of Expand, but the event at 0.2 switches states and the remaining 1.8 s
    // are dropped. Even the event at 0 in Other waits for the next Advance.
    a->Advance(2);
    EXPECT_EQ(EventLog::Calls(), (std::vector<std::string>{"play-other"}));  // C never comes
    EXPECT_EQ(a->currentStateName(), "Other");
    a->Advance(0.1f);
    EXPECT_EQ(EventLog::Calls().back(), "B");
  }
  {
    World w;
    Animator* a = MakeAnimated({State("Expand", 1, {{0.2f, "OnDestroySelf"}, {0.8f, "OnC"}})});
    a->Play("Expand");
    // After the event has destroyed the object, Advance must not go on to the event at 0.8.
    a->Advance(2);
    EXPECT_EQ(EventLog::Calls(), (std::vector<std::string>{"destroy"}));
    // Lets the world carry out the pending destroy, so that removing the object is part of the
    // test.
    w.Step(1.f / 60);
  }
}

TEST(Animator, UnknownStatesAndReceiversWarnOnce) {
  test::TestWorld tw;
  Animator* a = MakeAnimated({State("Idle", 1, {{0.5f, "NobodyListens"}}, true)});
  a->Play("Missing");
  a->Play("Missing");
  EXPECT_EQ(a->currentStateName(), "Idle");
  // Passes 0.5, 1.5 and 2.5, so the event finds no receiver three times but warns once. The loop
  // also shows that playing a missing state left Idle running.
  a->Advance(3.2f);
  auto count = [&](const std::string& needle) {
    int n = 0;
    // Adds the comparison as 0 or 1, which counts the lines that contain the text.
    for (auto& l : tw.Warnings()) n += l.find(needle) != std::string::npos;
    return n;
  };
  EXPECT_EQ(count("no state \"Missing\""), 1);
  EXPECT_EQ(count("\"NobodyListens\" has no receiver"), 1);
}

TEST(Animator, TracksDrivePositionAlphaAndActive) {
  World w;
  Canvas* canvas = MakeCanvas(MakeCamera());
  auto* root = MakeRect("Layers", canvas->transform());
  // Kept inactive until the children, the group and the states are in place, so the animator
  // starts on a complete object.
  root->SetActive(false);
  auto* group = root->AddComponent<CanvasGroup>();
  auto* cover = MakeImage("Cover", root->transform());
  auto* a = root->AddComponent<Animator>();
  AnimatorState s = State("Expand", 1, {});
  // An empty path means the animator's own object; the others name a child. The number after the
  // property is how many values each key holds.
  s.tracks.push_back({"", AnimProperty::alpha, 1, {{0, {0}}, {1, {1}}}});
  s.tracks.push_back({"Cover", AnimProperty::anchoredPosition, 2, {{0, {0, -768}}, {0.5f, {0, 0}}}});
  s.tracks.push_back({"Cover", AnimProperty::active, 1, {{0, {1}}, {0.75f, {0}}}});
  s.tracks.push_back({"Cover", AnimProperty::color, 3, {{0, {1, 0, 0}}, {1, {0, 0, 1}}}});
  s.tracks.push_back({"Nowhere", AnimProperty::scale, 1, {{0, {2}}}});  // missing target: skipped
  a->states = {s};
  root->SetActive(true);

  // At 0.25 s alpha is a quarter, and y is half way between its keys at 0 and 0.5: -768 + 384 =
  // -384. The active track does not blend but keeps the value of its last key, so the cover stays
  // on until 0.75.
  a->Advance(0.25f);
  EXPECT_NEAR(group->alpha, 0.25f, 1e-5);
  EXPECT_NEAR(cover->rectTransform()->anchoredPosition().y, -384, 1e-3);
  EXPECT_TRUE(cover->gameObject()->activeSelf());
  EXPECT_NEAR(cover->color().r, 0.75f, 1e-5);
  EXPECT_NEAR(cover->color().a, 1, 1e-5);  // three values: alpha kept
  a->Advance(0.5f);
  EXPECT_NEAR(cover->rectTransform()->anchoredPosition().y, 0, 1e-3);  // held after the last key
  EXPECT_FALSE(cover->gameObject()->activeSelf());
}

TEST(Animator, ContentDeclaresStatesEventsAndClickHandlers) {
  test::TestWorld tw("tests/platform/ui/fixtures");
  ASSERT_TRUE(tw->LoadSceneNow("Overlay"));
  // The streamed text is evaluated only when the check fails, so front() is not called on an empty
  // list.
  EXPECT_TRUE(tw.Errors().empty()) << tw.Errors().front();
  GameObject* layers = Find("Canvas/Layers");
  ASSERT_TRUE(layers);
  auto* a = layers->GetComponent<Animator>();
  ASSERT_TRUE(a);
  ASSERT_EQ(a->states.size(), 4u);
  EXPECT_EQ(a->currentStateName(), "Idle");  // the first state is the default

  EventLog::Calls().clear();
  a->Play("Expand");
  // Long enough to finish Expand and go on to Loop through next, so both events have fired and
  // alpha has reached its end.
  tw.StepSeconds(0.6f);
  EXPECT_EQ(EventLog::Calls(), (std::vector<std::string>{"A:start", "C"}));
  EXPECT_EQ(a->currentStateName(), "Loop");
  EXPECT_NEAR(layers->GetComponent<CanvasGroup>()->alpha, 1, 1e-5);

  // Copies keep the states (the fields round-trip).
  GameObject* copy = Instantiate(layers);
  ASSERT_TRUE(copy);
  auto* ca = copy->GetComponent<Animator>();
  ASSERT_EQ(ca->states.size(), 4u);
  // Index 1 is Expand. Its events, follower and track keys are checked because nested lists are
  // where a copy could lose data.
  EXPECT_EQ(ca->states[1].events.size(), 2u);
  EXPECT_EQ(ca->states[1].next, "Loop");
  EXPECT_EQ(ca->states[1].tracks[1].keys.size(), 2u);

  // The home button's content handler reaches the receiver, with its argument.
  GameObject* btn = Find("Canvas/BtnHome");
  ASSERT_TRUE(btn);
  Vec2 p;
  ASSERT_TRUE(UI::ScreenPointOf(btn, p));
  // Screen y grows upwards, so 50 to the right and 50 down leads from the corner at (20, 748) to
  // (70, 698), inside the button.
  p = p + Vec2{50, -50};  // pivot is the top-left corner
  EXPECT_NEAR(p.x, 70, 1e-3);
  EXPECT_NEAR(p.y, 768 - 70, 1e-3);
  EventLog::Calls().clear();
  // Press and release go into separate frames at the same point, so that the button sees a full
  // click; the handler's argument then arrives as "home".
  tw->Sys<InputSystem>()->PushPointer(PointerOp::Down, 0, p);
  tw.Step();
  tw->Sys<InputSystem>()->PushPointer(PointerOp::Up, 0, p);
  tw.Step();
  EXPECT_EQ(EventLog::Calls(), (std::vector<std::string>{"A:home"}));
  EXPECT_TRUE(tw.HasTrace("\"ev\":\"click\",\"obj\":\"BtnHome\""));
}

// Samples a well-formed track and a disordered one at NaN, infinite and outside times. The first
// must give exact values, the second only something its keys could produce.
TEST(Animator, SamplerStaysInsideItsKeysWhateverTheTime) {
  const float inf = std::numeric_limits<float>::infinity(), nan = std::numeric_limits<float>::quiet_NaN();
  AnimTrack sorted{"", AnimProperty::alpha, 1, {{0, {0}}, {0.5f, {5}}, {1, {10}}}};
  // Made in code, out of order and with a NaN time: still no read outside the keys.
  AnimTrack messy{"", AnimProperty::alpha, 1, {{1, {10}}, {nan, {7}}, {0, {0}}, {0.5f, {5}}}};
  struct Case {
    float t;
    // NaN and times before the first key give the first value, times after the last key the last,
    // and 0.25 is half way from 0 to 5.
    float want;
  } cases[] = {{nan, 0}, {-inf, 0}, {inf, 10}, {-1, 0}, {2, 10}, {0.25f, 2.5f}};
  for (const Case& c : cases) {
    // Filled with -1, a value no key holds, so a sample of the sorted track that wrote nothing
    // would be noticed.
    float out[4] = {-1, -1, -1, -1};
    sorted.Sample(c.t, out);
    EXPECT_FLOAT_EQ(out[0], c.want) << c.t;
    messy.Sample(c.t, out);  // any of its values; what matters is that it reads inside the keys
    EXPECT_TRUE(out[0] == 0 || out[0] == 5 || out[0] == 7 || out[0] == 10 || (out[0] > 0 && out[0] < 10)) << c.t;
  }
  // A state made in code with an endless duration plays from any start without reading past.
  World w;
  AnimatorState s = State("Endless", inf, {{0.5f, "OnB"}});
  s.tracks.push_back({"", AnimProperty::scale, 1, {{0, {1}}, {1, {2}}}});
  Animator* a = MakeAnimated({s});
  // 0 times an infinite duration is NaN, so even a plain start can turn into an unusable time
  // here.
  for (float start : {0.f, 0.5f, nan, inf}) {
    a->Play("Endless", -1, start);
    a->Advance(1.f / 60);
    const float x = a->transform()->localScale().x;
    // Both comparisons are false for NaN, so a NaN scale fails as well as one outside the keys.
    EXPECT_TRUE(x >= 1 && x <= 2) << start << " -> " << x;
  }
}

TEST(Animator, ContentNumbersOutOfRangeAreRefusedAtLoad) {
  // Fetches the reader of this one field from the registry, so JSON can be passed to it without
  // loading a scene.
  const FieldDesc* states = ComponentRegistry::Get().Find("Animator")->Field("states");
  ASSERT_NE(states, nullptr);
  const char* kTrack = R"("tracks": [{"path": "", "property": "scale", "keys": [{"t": 0, "v": 1}, {"t": 1, "v": 2}]}])";
  // Pairs a JSON state with a part of the message it must cause and a check of what is kept. 1e39
  // fits a double but not a float, and 1e20 is too large for an int. A refused number leaves the
  // default, while a bad key or event is dropped and the rest stays.
  struct Case {
    std::string state;
    const char* error;
    std::function<void(const AnimatorState&)> check;
  } cases[] = {
      {R"({"name": "S", "duration": 1e39})", "state \"S\": \"duration\" 1e+39 is not a number from 0 to 3600",
       [](const AnimatorState& s) { EXPECT_EQ(s.duration, 1.f); }},
      {R"({"name": "S", "duration": -2})", "\"duration\" -2",
       [](const AnimatorState& s) { EXPECT_EQ(s.duration, 1.f); }},
      {R"({"name": "S", "speed": 1e39})", "\"speed\" 1e+39", [](const AnimatorState& s) { EXPECT_EQ(s.speed, 1.f); }},
      {R"({"name": "S", "layer": 1e20})", "\"layer\" 1e+20 is not a whole number from 0 to 31",
       [](const AnimatorState& s) { EXPECT_EQ(s.layer, 0); }},
      {R"({"name": "S", "layer": 1.5})", "\"layer\" 1.5", [](const AnimatorState& s) { EXPECT_EQ(s.layer, 0); }},
      {R"({"name": "S", "tracks": [{"path": "", "property": "scale", "keys": [{"t": 1e39, "v": 1}, {"t": 1, "v": 2}]}]})",
       "track 0: key 0 time 1e+39", [](const AnimatorState& s) { EXPECT_EQ(s.tracks[0].keys.size(), 1u); }},
      {R"({"name": "S", "tracks": [{"path": "", "property": "scale", "keys": [{"t": 0, "v": [1e39]}, {"t": 1, "v": 2}]}]})",
       "key 0 has a value out of range", [](const AnimatorState& s) { EXPECT_EQ(s.tracks[0].keys.size(), 1u); }},
      {std::string(R"({"name": "S", "events": [{"time": 1e39, "function": "OnB"}], )") + kTrack + "}",
       "event 0: \"time\" 1e+39", [](const AnimatorState& s) { EXPECT_TRUE(s.events.empty()); }},
      {R"({"name": "S", "events": [{"time": 0.5, "function": "OnB", "int": 1e20}]})", "event 0: \"int\" 1e+20",
       [](const AnimatorState& s) { EXPECT_TRUE(s.events.empty()); }},
      {R"({"name": "S", "events": [{"time": 0.5, "function": "OnB", "float": 1e39}]})", "event 0: \"float\" 1e+39",
       [](const AnimatorState& s) { EXPECT_TRUE(s.events.empty()); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.state);
    // The field is a list, so the single state is wrapped in brackets; this is also why the
    // messages name states[0].
    auto v = ParseJson("[" + c.state + "]");
    ASSERT_TRUE(v);
    World w;
    Animator* a = MakeAnimated({});
    // The file name given here and the place set below form the start of each message, which is
    // checked further down.
    ReadContext ctx(&w, "overlay.json");
    ctx.where = "Layers:Animator.states";
    Log::SetStderrEnabled(false);
    // Returns true even though a number was refused: such errors are counted in the context and
    // the state is still read.
    EXPECT_TRUE(states->read(*a, *v, ctx));
    // Switched back on before the ASSERT lines, since a failing one leaves the test at once and
    // would keep stderr off for later tests.
    Log::SetStderrEnabled(true);
    // Exactly one error is allowed, and the ASSERT also makes sure that messages[0] exists for the
    // checks that follow.
    ASSERT_EQ(ctx.errors, 1) << (ctx.messages.empty() ? "" : ctx.messages[0]);
    EXPECT_NE(ctx.messages[0].find("overlay.json: Layers:Animator.states[0]: "), std::string::npos) << ctx.messages[0];
    EXPECT_NE(ctx.messages[0].find(c.error), std::string::npos) << ctx.messages[0];
    ASSERT_EQ(a->states.size(), 1u);
    c.check(a->states[0]);
    a->Play("S");
    a->Advance(0.25f);  // whatever was kept plays
  }
}

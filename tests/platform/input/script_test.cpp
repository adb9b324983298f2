// Scripted input: parsing errors and the timing of taps and drags.
#include "platform/input/script.h"

#include <cstdio>
#include <fstream>

#include "platform/log/log.h"
#include "pointer_fixture.h"

using namespace zs;
using namespace zs::testing;

TEST(ScriptParse, ReadsActionsInTimeOrder) {
  std::string err;
  auto s = ParseScript(
      "# comment\n"
      "{\"t\": 2, \"op\": \"drag\", \"at\": \"world:-1.5,2\", \"to\": \"object:A/B\", \"dur\": 0.5}\r\n"
      "\n"
      "{\"t\": 1, \"op\": \"tap\", \"at\": \"screen:10,20\", \"id\": 3}\n",
      "s.jsonl", &err);
  ASSERT_TRUE(s) << err;
  ASSERT_EQ(s->actions.size(), 2u);
  EXPECT_EQ(s->actions[0].op, ScriptAction::Op::Tap);
  EXPECT_EQ(s->actions[0].pointer, 3);
  EXPECT_EQ(s->actions[0].line, 4);
  EXPECT_EQ(s->actions[1].to, "object:A/B");
  EXPECT_DOUBLE_EQ(s->actions[1].dur, 0.5);
}

TEST(ScriptParse, BadLineIsNamedByFileAndLine) {
  struct Case {
    const char* line;
    // Matched as a substring. Where the JSON itself is broken, only the file and line prefix is
    // required, not the parser's wording.
    const char* want;  // part of the message
  };
  const Case cases[] = {
      {"{\"t\": 1, \"op\": \"tap\"", "s.jsonl:2: "},
      {"[1, 2]", "s.jsonl:2: not a JSON object"},
      {"{\"op\": \"tap\", \"at\": \"screen:1,2\"}", "s.jsonl:2: \"t\""},
      {"{\"t\": -1, \"op\": \"tap\", \"at\": \"screen:1,2\"}", "s.jsonl:2: \"t\""},
      {"{\"t\": 1, \"op\": \"tapp\", \"at\": \"screen:1,2\"}", "s.jsonl:2: \"op\""},
      {"{\"t\": 1, \"op\": \"tap\"}", "s.jsonl:2: \"at\" is missing"},
      {"{\"t\": 1, \"op\": \"tap\", \"at\": \"screen:1\"}", "s.jsonl:2: bad screen point"},
      {"{\"t\": 1, \"op\": \"tap\", \"at\": \"world:a,b\"}", "s.jsonl:2: bad world point"},
      {"{\"t\": 1, \"op\": \"tap\", \"at\": \"object:\"}", "s.jsonl:2: empty object name"},
      {"{\"t\": 1, \"op\": \"tap\", \"at\": \"here\"}", "s.jsonl:2: address \"here\""},
      {"{\"t\": 1, \"op\": \"drag\", \"at\": \"screen:1,2\", \"dur\": 1}", "s.jsonl:2: drag needs \"to\""},
      {"{\"t\": 1, \"op\": \"drag\", \"at\": \"screen:1,2\", \"to\": \"screen:3,4\", \"dur\": -1}",
       "s.jsonl:2: drag needs \"dur\""},
      {"{\"t\": 1, \"op\": \"tap\", \"at\": \"screen:1,2\", \"id\": 1.5}", "s.jsonl:2: \"id\""},
      // Numbers that overflow or are out of range: never a time that is never reached, an
      // infinite point, or an id that does not fit an int.
      {"{\"t\": 1e400, \"op\": \"tap\", \"at\": \"screen:1,2\"}", "s.jsonl:2: "},
      {"{\"t\": 2e6, \"op\": \"tap\", \"at\": \"screen:1,2\"}", "s.jsonl:2: \"t\""},
      {"{\"t\": 1, \"op\": \"tap\", \"at\": \"screen:1e400,2\"}", "s.jsonl:2: bad screen point"},
      {"{\"t\": 1, \"op\": \"tap\", \"at\": \"screen:1,1e39\"}", "s.jsonl:2: bad screen point"},
      {"{\"t\": 1, \"op\": \"tap\", \"at\": \"world:nan,0\"}", "s.jsonl:2: bad world point"},
      {"{\"t\": 1, \"op\": \"tap\", \"at\": \"world:0,-inf\"}", "s.jsonl:2: bad world point"},
      {"{\"t\": 1, \"op\": \"drag\", \"at\": \"screen:1,2\", \"to\": \"world:-2e6,0\", \"dur\": 1}",
       "s.jsonl:2: bad world point"},
      {"{\"t\": 1, \"op\": \"drag\", \"at\": \"screen:1,2\", \"to\": \"screen:3,4\", \"dur\": 1e400}", "s.jsonl:2: "},
      {"{\"t\": 1, \"op\": \"drag\", \"at\": \"screen:1,2\", \"to\": \"screen:3,4\", \"dur\": 2e6}",
       "s.jsonl:2: drag needs \"dur\""},
      {"{\"t\": 1, \"op\": \"tap\", \"at\": \"screen:1,2\", \"id\": 1e10}", "s.jsonl:2: \"id\""},
      {"{\"t\": 1, \"op\": \"tap\", \"at\": \"screen:1,2\", \"id\": -1}", "s.jsonl:2: \"id\""},
  };
  for (const Case& c : cases) {
    std::string err;
    auto s = ParseScript(std::string("{\"t\": 0, \"op\": \"tap\", \"at\": \"screen:1,1\"}\n") + c.line + "\n",
                         "s.jsonl", &err);
    EXPECT_FALSE(s) << c.line;
    EXPECT_NE(err.find(c.want), std::string::npos) << c.line << " -> " << err;
    // The message must stay on one line, even where it comes from the JSON parser.
    EXPECT_EQ(err.find('\n'), std::string::npos);
  }
}

// The accepted side of the limits: time and coordinates of 1e6 in size, a duration of 0 and id
// 1000 pass, while the table above refuses 2e6 for times, durations and points, and ids that are
// negative, fractional or as large as 1e10.
TEST(ScriptParse, ExtremesWithinBoundsAreKept) {
  std::string err;
  auto s = ParseScript(
      "{\"t\": 1e6, \"op\": \"drag\", \"at\": \"screen:-1e6,1e6\", \"to\": \"world:0,0\", "
      "\"dur\": 0, \"id\": 1000}\n",
      "s.jsonl", &err);
  ASSERT_TRUE(s) << err;
  EXPECT_EQ(s->actions[0].pointer, 1000);
}

// A file that opens but cannot be read is an error, not an empty script.
TEST(ScriptParse, UnreadableFileIsReported) {
  // An existing folder serves as a path that is not a readable file. The /proc row ties this test
  // to Linux.
  const std::string folder = ::testing::TempDir();
  struct Case {
    std::string path, why;
  } cases[] = {
      {"/nonexistent/dir/x.jsonl", "No such file or directory"},
      {folder, "it is a folder"},
      {"/proc/self/mem", ""},  // opens, then every read at offset 0 fails
  };
  for (auto& c : cases) {
    std::string err;
    std::vector<ScriptAction> out;
    EXPECT_FALSE(LoadScript(c.path, out, &err)) << c.path;
    // Searching backwards from position 0 can match only there, so this checks that the message
    // starts with the path.
    EXPECT_EQ(err.rfind(c.path + ": cannot read (", 0), 0u) << err;
    EXPECT_NE(err.find(c.why), std::string::npos) << err;
  }
}

// Plays script text through the world's own ScriptPlayer. Play parses and hands over the actions,
// and RunHeld then steps the frames in which the player feeds them to the input system, so
// scripted input takes the same path to the recorders as pushed input.
class ScriptPlay : public PointerWorld {
 protected:
  // Returns void because ASSERT_TRUE needs that. A failed parse leaves this method only, so the
  // test body goes on with nothing played.
  void Play(const std::string& text) {
    std::string err;
    auto s = ParseScript(text, "play.jsonl", &err);
    ASSERT_TRUE(s) << err;
    w.Sys<ScriptPlayer>()->Play(std::move(*s));
  }
  /// Steps until the player is done, recording per frame whether the button is held.
  std::string RunHeld(int maxFrames = 200) {
    std::string held;
    // The frame limit keeps a script that never finishes from hanging the test; 200 frames are
    // about 3.3 seconds of game time.
    for (int i = 0; i < maxFrames && !w.Sys<ScriptPlayer>()->finished(); ++i) {
      Step();
      // One character a frame: D pressed, U released, - held, . up. Down must be asked before
      // held, since the button also counts as held in the frame of the press.
      held += Input::GetMouseButtonDown(0) ? 'D'
              : Input::GetMouseButtonUp(0) ? 'U'
              : Input::GetMouseButton(0)   ? '-'
                                           : '.';
    }
    // One more frame, left out of the string, so that the one-frame release state has passed when
    // the caller goes on.
    Step();
    return held;
  }
};

TEST_F(ScriptPlay, TapPressesAtItsTimeAndReleasesOneFrameLater) {
  Box("A", {0, 0, 0});
  // The address names the object, so the press lands at A's position. The release follows in the
  // next frame, without movement, and so counts as a click.
  Play(R"({"t": 0.05, "op": "tap", "at": "object:A"})");
  // Frames at 1/60 s: t reaches 0.05 on frame 3.
  EXPECT_EQ(RunHeld(), "..DU");
  EXPECT_EQ(g_events, Events({"A.down", "A.up", "A.click"}));
}

TEST_F(ScriptPlay, DragMovesEachFrameThenReleasesAtTheEnd) {
  auto* a = Box("A", {-200, 0, 0});
  // 0.05 s is three frames, so the 300 units are covered in three moves. Already the first passes
  // the drag threshold and gives both begin and drag.
  Play(R"({"t": 0, "op": "drag", "at": "world:-200,0", "to": "world:100,0", "dur": 0.05})");
  EXPECT_EQ(RunHeld(), "D---U");  // down, three moves (the third reaches the end), up
  // No click: the release at 100 is far from A, which covers -250 to -150.
  EXPECT_EQ(g_events, Events({"A.down", "A.begin", "A.drag", "A.drag", "A.drag", "A.up", "A.end"}));
  EXPECT_EQ(a->last, Screen({100, 0}));
}

TEST_F(ScriptPlay, MissingObjectIsSkippedWithAWarning) {
  Box("A", {0, 0, 0});
  // Emptied first so that the warning found below can only come from this script.
  Log::Clear();
  Play(
      "{\"t\": 0, \"op\": \"tap\", \"at\": \"object:Nope\"}\n"
      "{\"t\": 0.1, \"op\": \"tap\", \"at\": \"object:A\"}\n");
  RunHeld();
  EXPECT_TRUE(Log::Contains(LogLevel::Warning, "play.jsonl:1: object \"Nope\" not found"));
  EXPECT_EQ(g_events, Events({"A.down", "A.up", "A.click"}));
}

TEST_F(ScriptPlay, RawActionsAndPathsReachTheirTargets) {
  auto* parent = GameObject::Create("Board");
  parent->transform()->position({100, 50, 0});
  // Box takes a world position, so Slot sits exactly on Board, at screen (100 + 512, 50 + 384) =
  // (612,434).
  Box("Slot", {100, 50, 0}, {20, 20}, parent->transform());
  Box("Slot", {-300, 0, 0});  // same name elsewhere: the path picks the right one
  // The press resolves to the same screen point that the move and the release give in numbers. The
  // pointer therefore never travels, and the result is a click without a drag.
  Play(
      "{\"t\": 0, \"op\": \"down\", \"at\": \"object:Board/Slot\"}\n"
      "{\"t\": 0.02, \"op\": \"move\", \"at\": \"screen:612,434\"}\n"
      "{\"t\": 0.04, \"op\": \"up\", \"at\": \"screen:612,434\"}\n");
  RunHeld();
  EXPECT_EQ(g_events, Events({"Slot.down", "Slot.up", "Slot.click"}));
  // Reads the recorder through Board's first child, because a search by name could return the
  // other Slot.
  auto* slot = parent->transform()->GetChild(0)->gameObject()->GetComponent<PointerRecorder>();
  EXPECT_EQ(slot->last, Vec2(612, 434));
}

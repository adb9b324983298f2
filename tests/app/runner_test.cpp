// The executable as a player or CI sees it: exit codes, and byte-identical traces for
// identical arguments and inputs.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "app/options.h"
#include "support/run_game.h"

namespace {
using zs::test::ReadText;
using zs::test::RunResult;

// Pasted into shell commands without quotes, so the path must hold no spaces. It must also be
// absolute, since one test runs it after changing to another folder.
const std::string kBin = ZS_BINARY;
// Also used as the target of a symbolic link, which a relative path would resolve from the link's
// own folder.
const std::string kFix = std::string(ZS_SOURCE_DIR) + "/tests/app/fixtures";

/// Both streams: the messages under test go to stderr.
RunResult RunCommand(const std::string& command) { return zs::test::RunCommand(command + " 2>&1"); }
RunResult RunGame(const std::string& args) { return RunCommand(kBin + " " + args); }
}  // namespace

// Covers bad options as well as good options that point at something unusable, such as a missing
// scene or an unreadable script. Both kinds share exit code 2.
TEST(Runner, BadInputsExitWithCodeTwoAndNameTheProblem) {
  struct Case {
    std::string args, mentions;
  } cases[] = {
      {"--headless --bogus", "--bogus"},
      {"--headless --frames x", "--frames"},
      {"--headless --screen 10by10", "--screen"},
      {"--headless --assets /nonexistent/dir", "/nonexistent/dir"},
      {"--headless --assets " + kFix + " --scene Missing", "Missing"},
      {"--headless --assets " + kFix + " --autoplay nowhere", "nowhere"},
      {"--headless --assets " + kFix + " --script /nonexistent.jsonl", "/nonexistent.jsonl"},
      {"--headless --assets " + kFix + " --script " + kFix + "/bad_op.jsonl", "bad_op.jsonl:1"},
      {"--headless --assets " + kFix + " --script " + kFix, kFix + ": cannot read"},  // a folder
      {"--headless --assets " + kFix + " --seconds nan", "--seconds"},
      {"--headless --assets " + kFix + " --fixed-dt 1e-300", "--fixed-dt"},
      {"--headless --assets " + kFix + " --autoplay ''", "--autoplay"},
  };
  for (auto& c : cases) {
    RunResult r = RunGame(c.args);
    EXPECT_EQ(r.code, 2) << c.args << "\n" << r.out;
    EXPECT_NE(r.out.find(c.mentions), std::string::npos) << c.args << "\n" << r.out;
    // The output holds both streams, so exactly one newline also means that no usage text, log or
    // trace comes with the message.
    EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 1) << c.args << "\n" << r.out;  // one line
  }
}

// The two runs differ only in their data folder and trace file. Separate data folders keep
// whatever the first run saves from changing the second.
TEST(Runner, SameScriptAndSeedGiveIdenticalTraces) {
  std::string dir = ::testing::TempDir();
  std::string base = "--headless --frames 90 --assets " + kFix + " --script " + kFix + "/tap_drag.jsonl --seed 7";
  for (int i = 0; i < 2; ++i) {
    RunResult r = RunGame(base + " --data-dir " + dir + "/d" + std::to_string(i) + " --trace " + dir + "/t" +
                          std::to_string(i) + ".jsonl");
    ASSERT_EQ(r.code, 0) << r.out;
  }
  std::string a = ReadText(dir + "/t0.jsonl"), b = ReadText(dir + "/t1.jsonl");
  // Two empty files would compare equal, so the comparison proves something only when there is a
  // trace.
  EXPECT_FALSE(a.empty());
  EXPECT_EQ(a, b);
  EXPECT_NE(a.find("\"ev\":\"scene\",\"name\":\"Logo\""), std::string::npos);
  // The down and move events show that the script was really played; without them the traces could
  // match simply because no input arrived.
  EXPECT_NE(a.find("\"ev\":\"input\",\"op\":\"down\""), std::string::npos);
  EXPECT_NE(a.find("\"ev\":\"input\",\"op\":\"move\""), std::string::npos);
}

// Calls the parser directly, without starting the game. --headless and --stats take no value, so
// the argument after --headless must be read as the next option.
TEST(Options, ParsesEveryOption) {
  std::string err;
  auto o = zs::app::ParseOptions({"--headless", "--seconds", "2.5", "--fixed-dt", "0.02", "--seed", "3", "--screen",
                                  "800x600", "--trace", "-", "--autoplay", "intro", "--stats"},
                                 &err);
  ASSERT_TRUE(o) << err;
  EXPECT_TRUE(o->headless);
  EXPECT_DOUBLE_EQ(*o->seconds, 2.5);
  EXPECT_DOUBLE_EQ(o->fixedDt, 0.02);
  EXPECT_EQ(o->seed, 3u);
  EXPECT_EQ(o->screenW, 800);
  EXPECT_EQ(o->screenH, 600);
  EXPECT_EQ(o->autoplay, "intro");
  // Each value is valid by itself; it is the pair that is refused, as both set the length of the
  // run.
  EXPECT_FALSE(zs::app::ParseOptions({"--seconds", "1", "--frames", "2"}, &err));
}

// From another working folder: the build folder's binary finds the assets beside itself; a copy
// in an installed layout finds share/zestrels/assets and, before that exists, says where it looked.
TEST(Runner, FindsItsAssetsFromAnyWorkingFolder) {
  namespace fs = std::filesystem;
  fs::path tmp = fs::path(::testing::TempDir()) / "zs_assets_lookup";
  // Remains of an interrupted run would break the steps below: copy_file fails when its target
  // exists, and an old share folder would let the lookup succeed where it has to fail.
  fs::remove_all(tmp);
  fs::create_directories(tmp / "cwd");
  fs::create_directories(tmp / "prefix/bin");
  // The folder change happens inside the command's own shell, so the test process keeps its
  // working folder. The new folder is empty, which rules out finding assets relative to it.
  std::string cd = "cd '" + (tmp / "cwd").string() + "' && ";
  // The trace goes into the captured output, where the checks look for the first scene.
  std::string run = " --headless --frames 3 --data-dir '" + (tmp / "data").string() + "' --trace -";

  RunResult beside = RunCommand(cd + kBin + run);
  EXPECT_EQ(beside.code, 0) << beside.out;
  EXPECT_NE(beside.out.find("\"ev\":\"scene\",\"name\":\"Logo\""), std::string::npos) << beside.out;

  fs::path bin = tmp / "prefix/bin/zestrels";
  fs::copy_file(kBin, bin);
  // The copy has no assets folder beside it and no share folder exists yet, so this run has to
  // come before the link is made.
  RunResult missing = RunCommand(cd + bin.string() + run);
  EXPECT_EQ(missing.code, 2) << missing.out;
  // The message must list both places that were tried and the option that sets the folder by hand.
  for (std::string where :
       {(tmp / "prefix/bin/assets").string(), (tmp / "prefix/share/zestrels/assets").string(), std::string("--assets")})
    EXPECT_NE(missing.out.find(where), std::string::npos) << where << "\n" << missing.out;

  // The same copy runs again with only the linked assets added, so success now can come only from
  // the share folder.
  fs::create_directories(tmp / "prefix/share/zestrels");
  fs::create_directory_symlink(kFix, tmp / "prefix/share/zestrels/assets");
  RunResult installed = RunCommand(cd + bin.string() + run);
  EXPECT_EQ(installed.code, 0) << installed.out;
  EXPECT_NE(installed.out.find("\"ev\":\"scene\",\"name\":\"Logo\""), std::string::npos) << installed.out;
  // remove_all deletes the link itself and does not follow it, so the fixtures stay in place.
  fs::remove_all(tmp);
}

TEST(Runner, VersionAndHelpExitZero) {
  RunResult v = RunGame("--version");
  EXPECT_EQ(v.code, 0) << v.out;
  // Compared as a whole, so extra text on either stream fails the test.
  EXPECT_EQ(v.out, std::string("zestrels ") + ZS_VERSION + "\n");

  RunResult h = RunGame("--help");
  EXPECT_EQ(h.code, 0) << h.out;
  // The space after "--screen " and "--screenshot " matters: without it, the longer
  // "--screenshot-every" would match both and hide a missing entry.
  for (const char* want : {"--headless", "--seconds",  "--frames", "--fixed-dt", "--seed",        "--assets",
                           "--data-dir", "--trace",    "--script", "--screen ",  "--screenshot ", "--screenshot-every",
                           "--stats",    "--autoplay", "--scene",  "--version",  "--help",        "F11",
                           "Escape",     "F12",        "intro"})
    EXPECT_NE(h.out.find(want), std::string::npos) << want;
}

// Code 3 means that the run started but its route was not completed, while code 2 means that the
// route name was refused. A caller can tell the two apart without reading the output.
TEST(Runner, AGoalRouteThatDoesNotReachItsEndFailsTheRun) {
  RunResult r = RunGame("--headless --assets " + kFix + " --autoplay story:Apple --seconds 0.5");
  EXPECT_EQ(r.code, 3) << r.out;
  // The message names the last scene, which tells where the route got stuck; here the run is still
  // in Logo after half a second.
  EXPECT_NE(r.out.find("route 'story:Apple' did not reach its end (last scene 'Logo')"), std::string::npos) << r.out;
  RunResult bad = RunGame("--headless --assets " + kFix + " --autoplay cook:Kiwi:Cake");
  EXPECT_EQ(bad.code, 2);
  EXPECT_NE(bad.out.find("'Kiwi' is not a fruit"), std::string::npos) << bad.out;
}

// The key-value store: defaults, kinds, deletion, traces, durability across processes and
// recovery from a damaged file.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/prefs/prefs.h"
#include "support/test_world.h"

extern char** environ;

using namespace zs;
using zs::test::TestWorld;
namespace fs = std::filesystem;

namespace {
std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}
}  // namespace

TEST(Prefs, DefaultsKindsAndDeletion) {
  TestWorld tw;
  EXPECT_EQ(Prefs::GetString("NameFruit", "Apple"), "Apple");
  EXPECT_EQ(Prefs::GetInt("IndexTakecare", 4), 4);
  EXPECT_FLOAT_EQ(Prefs::GetFloat("Volume", 0.5f), 0.5f);
  EXPECT_FALSE(Prefs::HasKey("NameFruit"));

  Prefs::SetString("NameFruit", "Mango");
  Prefs::SetInt("IndexTakecare", 2);
  Prefs::SetFloat("Volume", 0.25f);
  EXPECT_EQ(Prefs::GetString("NameFruit"), "Mango");
  EXPECT_EQ(Prefs::GetInt("IndexTakecare"), 2);
  EXPECT_FLOAT_EQ(Prefs::GetFloat("Volume"), 0.25f);

  // A value stored with another kind reads as the default, and still exists.
  struct Case { const char* key; } mismatches[] = {{"NameFruit"}, {"IndexTakecare"}, {"Volume"}};
  for (auto& c : mismatches) {
    std::string k = c.key;
    if (k != "NameFruit") {
      EXPECT_EQ(Prefs::GetString(k, "def"), "def") << k;
    }
    if (k != "IndexTakecare") {
      EXPECT_EQ(Prefs::GetInt(k, -7), -7) << k;
    }
    if (k != "Volume") {
      EXPECT_FLOAT_EQ(Prefs::GetFloat(k, -1.5f), -1.5f) << k;
    }
    EXPECT_TRUE(Prefs::HasKey(k)) << k;
  }
  // Writing another kind replaces the value.
  Prefs::SetInt("NameFruit", 3);
  EXPECT_EQ(Prefs::GetInt("NameFruit"), 3);
  EXPECT_EQ(Prefs::GetString("NameFruit", "none"), "none");

  Prefs::DeleteKey("NameFruit");
  EXPECT_FALSE(Prefs::HasKey("NameFruit"));
  EXPECT_TRUE(Prefs::HasKey("Volume"));
  Prefs::DeleteAll();
  EXPECT_FALSE(Prefs::HasKey("Volume"));
  EXPECT_FALSE(Prefs::HasKey("IndexTakecare"));
  EXPECT_TRUE(tw.Errors().empty());
}

TEST(Prefs, EveryWriteIsTraced) {
  TestWorld tw;
  tw.ClearTrace();
  Prefs::SetString("NameFruit", "Mango");
  Prefs::SetInt("IndexTakecare", 3);
  Prefs::SetFloat("Volume", 0.5f);
  Prefs::DeleteKey("Volume");
  Prefs::DeleteAll();
  const char* want[] = {
      R"("ev":"prefs","key":"NameFruit","value":"Mango"})",
      R"("ev":"prefs","key":"IndexTakecare","value":3})",
      R"("ev":"prefs","key":"Volume","value":0.5})",
      R"("ev":"prefs","op":"delete","key":"Volume"})",
      R"("ev":"prefs","op":"delete_all"})",
  };
  std::vector<std::string> lines;
  for (auto& l : tw.Trace())
    if (l.find("\"ev\":\"prefs\"") != std::string::npos) lines.push_back(l);
  ASSERT_EQ(lines.size(), std::size(want));
  for (size_t i = 0; i < lines.size(); ++i) EXPECT_NE(lines[i].find(want[i]), std::string::npos) << lines[i];
}

// Keys and values are data, never SQL; odd bytes survive a reopen.
TEST(Prefs, OddKeysAndValuesSurviveReopen) {
  TestWorld tw;
  const std::string key = "x'); DROP TABLE prefs; --";
  const std::string value = std::string("caf\xc3\xa9 \"q\" \0 tail", 16);
  Prefs::SetString(key, value);
  Prefs::SetInt("big", 2147483647);
  Prefs::SetInt("neg", -5);
  Prefs::Open(tw.dataDir());
  EXPECT_EQ(Prefs::GetString(key), value);
  EXPECT_EQ(Prefs::GetInt("big"), 2147483647);
  EXPECT_EQ(Prefs::GetInt("neg"), -5);
  EXPECT_EQ(Prefs::FilePath(), tw.dataDir() + "/prefs.sqlite");
}

TEST(Prefs, MemoryStoreWhenNoFolder) {
  Prefs::Open("");
  EXPECT_TRUE(Prefs::FilePath().empty());
  Prefs::SetInt("k", 1);
  EXPECT_EQ(Prefs::GetInt("k"), 1);
  Prefs::Open("");
  EXPECT_FALSE(Prefs::HasKey("k"));
  Prefs::Close();
}

// Run only as the child of DurableAcrossProcesses: writes, then ends without closing the store.
TEST(PrefsChild, WriteAndExit) {
  const char* dir = std::getenv("ZS_PREFS_CHILD_DIR");
  if (!dir) GTEST_SKIP() << "helper for Prefs.DurableAcrossProcesses";
  Prefs::Open(dir);
  Prefs::SetString("NameFruit", "Grape");
  Prefs::SetInt("IndexTakecare", 4);
  std::_Exit(0);  // no close, no checkpoint: what is on disk is what the setters left there
}

TEST(Prefs, DurableAcrossProcesses) {
  TestWorld tw;
  Prefs::SetString("Before", "kept");
  std::string env = "ZS_PREFS_CHILD_DIR=" + tw.dataDir();
  std::vector<char*> envp;
  for (char** e = environ; *e; ++e) envp.push_back(*e);
  envp.push_back(env.data());
  envp.push_back(nullptr);
  std::string self = fs::read_symlink("/proc/self/exe").string();
  std::string filter = "--gtest_filter=PrefsChild.WriteAndExit";
  char* argv[] = {self.data(), filter.data(), nullptr};
  posix_spawn_file_actions_t quiet;
  posix_spawn_file_actions_init(&quiet);
  posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  int rc = posix_spawn(&pid, self.c_str(), &quiet, nullptr, argv, envp.data());
  posix_spawn_file_actions_destroy(&quiet);
  ASSERT_EQ(rc, 0);
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

  // This process still has the store open: it sees the other's writes, and so does a reopen.
  EXPECT_EQ(Prefs::GetString("NameFruit"), "Grape");
  Prefs::Close();
  Prefs::Open(tw.dataDir());
  EXPECT_EQ(Prefs::GetString("NameFruit"), "Grape");
  EXPECT_EQ(Prefs::GetInt("IndexTakecare"), 4);
  EXPECT_EQ(Prefs::GetString("Before"), "kept");
  EXPECT_TRUE(tw.Warnings().empty());
}

TEST(Prefs, DamagedFileIsMovedAsideAndAFreshStoreBegins) {
  struct Case {
    const char* name;
    void (*damage)(const std::string& file);
  } cases[] = {
      {"not a database", [](const std::string& f) {
         std::ofstream(f, std::ios::binary | std::ios::trunc) << std::string(3000, 'z');
       }},
      {"damaged page", [](const std::string& f) {
         // Overwrite the second page (the table's first page) with noise; the header stays valid.
         std::fstream io(f, std::ios::binary | std::ios::in | std::ios::out);
         io.seekp(4096);
         std::string noise(4096, '\xA5');
         io.write(noise.data(), std::streamsize(noise.size()));
       }},
  };
  for (auto& c : cases) {
    TestWorld tw;
    std::string file = tw.dataDir() + "/prefs.sqlite";
    for (int i = 0; i < 50; ++i) Prefs::SetString("key" + std::to_string(i), std::string(100, 'v'));
    Prefs::Close();
    c.damage(file);
    std::string damaged = ReadAll(file);

    Prefs::Open(tw.dataDir());
    ASSERT_TRUE(fs::exists(file + ".damaged-1")) << c.name;
    EXPECT_EQ(ReadAll(file + ".damaged-1"), damaged) << c.name;
    ASSERT_EQ(tw.Warnings().size(), 1u) << c.name;
    EXPECT_NE(tw.Warnings()[0].find("damaged"), std::string::npos);
    EXPECT_FALSE(Prefs::HasKey("key0")) << c.name;
    Prefs::SetInt("fresh", 1);
    Prefs::Open(tw.dataDir());
    EXPECT_EQ(Prefs::GetInt("fresh"), 1) << c.name;

    // A second damage keeps the first copy and uses the next number.
    Prefs::Close();
    c.damage(file);
    Prefs::Open(tw.dataDir());
    EXPECT_TRUE(fs::exists(file + ".damaged-2")) << c.name;
    EXPECT_EQ(ReadAll(file + ".damaged-1"), damaged) << c.name;
    EXPECT_TRUE(tw.Errors().empty()) << c.name;
  }
}

TEST(Prefs, DefaultDataDirFollowsTheEnvironment) {
  std::string oldXdg = std::getenv("XDG_DATA_HOME") ? std::getenv("XDG_DATA_HOME") : "";
  std::string oldHome = std::getenv("HOME") ? std::getenv("HOME") : "";
  setenv("XDG_DATA_HOME", "/x/data", 1);
  setenv("HOME", "/home/kid", 1);
  EXPECT_EQ(DefaultDataDir(), "/x/data/zestrels");
  unsetenv("XDG_DATA_HOME");
  EXPECT_EQ(DefaultDataDir(), "/home/kid/.local/share/zestrels");
  if (!oldXdg.empty()) setenv("XDG_DATA_HOME", oldXdg.c_str(), 1);
  setenv("HOME", oldHome.c_str(), 1);
}

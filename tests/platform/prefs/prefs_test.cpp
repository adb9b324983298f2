// The key-value store: defaults, kinds, deletion, traces, durability across processes,
// writes that meet another connection's lock, and recovery from a damaged file.
#include "platform/prefs/prefs.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>
#include <thread>

#include "platform/log/log.h"
#include "support/test_world.h"

// POSIX leaves this declaration to the program. RunSelf walks the array so that a child gets the
// parent's whole environment plus the additions.
extern char** environ;

using namespace zs;
using zs::test::TestWorld;
namespace fs = std::filesystem;

namespace {
// Binary mode keeps the bytes as they are on disk, so a damaged file and its moved copy can be
// compared exactly. A file that cannot be opened gives an empty string.
std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// A status of -1 covers a failed pipe, a failed spawn and a child ended by a signal, so comparing
// with 0 catches those too.
struct ChildResult {
  int status = -1;  ///< exit code, -1 when it did not exit normally
  std::string output;
};

/// Runs one test of this program in a child process with `env` added ("NAME=value").
ChildResult RunSelf(const std::string& test, const std::vector<std::string>& env) {
  // A local copy, because envp needs writable char pointers. It has to outlive the posix_spawn
  // call, since envp points into these strings.
  std::vector<std::string> vars(env);
  std::vector<char*> envp;
  for (char** e = environ; *e; ++e) envp.push_back(*e);
  for (auto& v : vars) envp.push_back(v.data());
  envp.push_back(nullptr);
  // On Linux this link names the running executable, so the child is this same test program
  // whatever the working directory or argv[0].
  std::string self = fs::read_symlink("/proc/self/exe").string();
  std::string filter = "--gtest_filter=" + test;
  char* argv[] = {self.data(), filter.data(), nullptr};
  int out[2];
  if (pipe(out) != 0) return {};
  posix_spawn_file_actions_t io;
  posix_spawn_file_actions_init(&io);
  // Both stdout and stderr of the child go into one pipe, so its assertion failures can be shown
  // in the parent's own failure message.
  posix_spawn_file_actions_adddup2(&io, out[1], 1);
  posix_spawn_file_actions_adddup2(&io, out[1], 2);
  posix_spawn_file_actions_addclose(&io, out[0]);
  pid_t pid = 0;
  int rc = posix_spawn(&pid, self.c_str(), &io, nullptr, argv, envp.data());
  posix_spawn_file_actions_destroy(&io);
  // The parent's write end must be closed before reading: read() returns 0 only once no write end
  // is open, so the loop below would otherwise hang after the child has ended.
  close(out[1]);
  // The pipe is drained before waitpid. A child with more output than the pipe can hold would
  // block in write, and a parent already waiting for its exit would wait forever.
  ChildResult r;
  char buf[4096];
  ssize_t n;
  while ((n = read(out[0], buf, sizeof buf)) > 0) r.output.append(buf, size_t(n));
  close(out[0]);
  // A failed spawn leaves no child to wait for, so the result goes back with status still -1.
  if (rc != 0) return r;
  int status = 0;
  if (waitpid(pid, &status, 0) == pid && WIFEXITED(status)) r.status = WEXITSTATUS(status);
  return r;
}

/// Another connection to the store file holding its write lock (an open write transaction)
/// from construction until `holdFor` has passed or Release() is called.
class LockHolder {
 public:
  // Returns once the thread has tried to take the lock, so a test can check locked() at once. The
  // thread outlives this call, which is why file and holdFor are captured by value.
  LockHolder(const std::string& file, std::chrono::milliseconds holdFor) {
    thread_ = std::thread([this, file, holdFor] {
      sqlite3* db = nullptr;
      // BEGIN IMMEDIATE takes the write lock straight away, where a plain BEGIN would wait for the
      // first write. The inserted row lets a test see that this connection's commit survived.
      bool ok = sqlite3_open(file.c_str(), &db) == SQLITE_OK &&
                sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK &&
                sqlite3_exec(db, "INSERT OR REPLACE INTO prefs VALUES('Other', 'int', 7)", nullptr, nullptr, nullptr) ==
                    SQLITE_OK;
      std::unique_lock<std::mutex> lock(m_);
      // Both flags are set even when the SQL failed. The constructor waits on started_ alone, so a
      // failure shows up as locked() == false and not as a hang.
      locked_ = ok;
      started_ = true;
      cv_.notify_all();
      // Waiting gives up m_, which lets the constructor wake and Release() get in. The predicate
      // ignores spurious wakeups and returns at once if Release() came first.
      cv_.wait_for(lock, holdFor, [this] { return released_; });
      // The mutex is dropped before the COMMIT so that a call to Release() does not have to wait
      // for the disk.
      lock.unlock();
      if (ok) sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
      sqlite3_close(db);
    });
    std::unique_lock<std::mutex> lock(m_);
    cv_.wait(lock, [this] { return started_; });
  }
  // Ends the hold early if it is still running, then joins. Once the scope is left, the
  // transaction has ended and the connection is closed.
  ~LockHolder() {
    Release();
    thread_.join();
  }
  // Needs no mutex: locked_ is written once, under m_, before the constructor sees started_ and
  // returns.
  bool locked() const { return locked_; }
  void Release() {
    std::lock_guard<std::mutex> lock(m_);
    released_ = true;
    cv_.notify_all();
  }

 private:
  std::mutex m_;
  std::condition_variable cv_;
  bool started_ = false, locked_ = false, released_ = false;
  std::thread thread_;
};

// Matches the raw text of a trace line, so it relies on the JSON having no space after the colon.
// The lines keep their order.
std::vector<std::string> PrefsTrace(TestWorld& tw) {
  std::vector<std::string> lines;
  for (auto& l : tw.Trace())
    if (l.find("\"ev\":\"prefs\"") != std::string::npos) lines.push_back(l);
  return lines;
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
  struct Case {
    const char* key;
  } mismatches[] = {{"NameFruit"}, {"IndexTakecare"}, {"Volume"}};
  // Each key goes through the two getters that do not fit its kind. The defaults differ from what
  // is stored, so a silent conversion would show: IndexTakecare holds 2, and GetFloat must give
  // -1.5, not 2.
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

  // Deleting one key must leave the others, which is why Volume is checked before DeleteAll
  // removes the rest.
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
  // Drops whatever was traced during set-up, so the count below covers just the five calls that
  // follow.
  tw.ClearTrace();
  Prefs::SetString("NameFruit", "Mango");
  Prefs::SetInt("IndexTakecare", 3);
  Prefs::SetFloat("Volume", 0.5f);
  Prefs::DeleteKey("Volume");
  Prefs::DeleteAll();
  // In call order. Each fragment ends with the closing brace, so an extra field after the value,
  // such as "saved":false, would fail the match. Text before "ev" is ignored.
  const char* want[] = {
      R"("ev":"prefs","key":"NameFruit","value":"Mango"})",
      R"("ev":"prefs","key":"IndexTakecare","value":3})",
      R"("ev":"prefs","key":"Volume","value":0.5})",
      R"("ev":"prefs","op":"delete","key":"Volume"})",
      R"("ev":"prefs","op":"delete_all"})",
  };
  std::vector<std::string> lines = PrefsTrace(tw);
  // Has to stop the test on a mismatch, because the loop uses the index of one list to read the
  // other.
  ASSERT_EQ(lines.size(), std::size(want));
  for (size_t i = 0; i < lines.size(); ++i) EXPECT_NE(lines[i].find(want[i]), std::string::npos) << lines[i];
}

// Keys and values are data, never SQL; odd bytes survive a reopen.
TEST(Prefs, OddKeysAndValuesSurviveReopen) {
  TestWorld tw;
  // Pasted into a statement, this key would close the string literal and drop the table. Bound as
  // data it is just an unusual name.
  const std::string key = "x'); DROP TABLE prefs; --";
  // The length is given because the text holds a zero byte: ten bytes, the zero, then five more
  // make 16. Without it the string would end after the tenth byte.
  const std::string value = std::string("caf\xc3\xa9 \"q\" \0 tail", 16);
  Prefs::SetString(key, value);
  Prefs::SetInt("big", 2147483647);
  Prefs::SetInt("neg", -5);
  // Opens the same folder again, so the values checked below have to come back from the file.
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
  // A second memory store starts empty: opening with no folder does not carry the earlier key
  // over.
  Prefs::Open("");
  EXPECT_FALSE(Prefs::HasKey("k"));
  Prefs::Close();
}

// Run only as the child of DurableAcrossProcesses: writes, then ends without closing the store.
TEST(PrefsChild, WriteAndExit) {
  // The variable is set by the parent test. In a normal run of the whole program it is missing,
  // and the test skips itself.
  const char* dir = std::getenv("ZS_PREFS_CHILD_DIR");
  if (!dir) GTEST_SKIP() << "helper for Prefs.DurableAcrossProcesses";
  Prefs::Open(dir);
  Prefs::SetString("NameFruit", "Grape");
  Prefs::SetInt("IndexTakecare", 4);
  std::_Exit(0);  // no close, no checkpoint: what is on disk is what the setters left there
}

TEST(Prefs, DurableAcrossProcesses) {
  TestWorld tw;
  // Written before the child starts, to show that another process opening and writing the same
  // file keeps what was there.
  Prefs::SetString("Before", "kept");
  ChildResult child = RunSelf("PrefsChild.WriteAndExit", {"ZS_PREFS_CHILD_DIR=" + tw.dataDir()});
  ASSERT_EQ(child.status, 0) << child.output;

  // This process still has the store open: it sees the other's writes, and so does a reopen.
  EXPECT_EQ(Prefs::GetString("NameFruit"), "Grape");
  Prefs::Close();
  Prefs::Open(tw.dataDir());
  EXPECT_EQ(Prefs::GetString("NameFruit"), "Grape");
  EXPECT_EQ(Prefs::GetInt("IndexTakecare"), 4);
  EXPECT_EQ(Prefs::GetString("Before"), "kept");
  // The child's abrupt exit must not be taken for damage on the next open.
  EXPECT_TRUE(tw.Warnings().empty());
}

TEST(Prefs, DamagedFileIsMovedAsideAndAFreshStoreBegins) {
  // The two kinds differ in where they can be noticed: the first leaves no SQLite header at all,
  // while the second keeps page one and ruins what lies behind it.
  struct Case {
    const char* name;
    void (*damage)(const std::string& file);
  } cases[] = {
      {"not a database",
       [](const std::string& f) { std::ofstream(f, std::ios::binary | std::ios::trunc) << std::string(3000, 'z'); }},
      {"damaged page",
       [](const std::string& f) {
         // Overwrite the second page (the table's first page) with noise; the header stays valid.
         std::fstream io(f, std::ios::binary | std::ios::in | std::ios::out);
         // Bytes 0 to 4095 stay as they were. Opening with in and out, without trunc, is what
         // keeps the rest of the file.
         io.seekp(4096);
         std::string noise(4096, '\xA5');
         io.write(noise.data(), std::streamsize(noise.size()));
       }},
  };
  for (auto& c : cases) {
    TestWorld tw;
    std::string file = tw.dataDir() + "/prefs.sqlite";
    // Fifty values of 100 bytes are 5000 bytes, more than one 4096-byte page, so there is real
    // table data for the noise to destroy.
    for (int i = 0; i < 50; ++i) Prefs::SetString("key" + std::to_string(i), std::string(100, 'v'));
    // The store is closed first, so no open connection is using the file while its bytes are
    // changed beneath it.
    Prefs::Close();
    c.damage(file);
    std::string damaged = ReadAll(file);

    // Damage has to be found by Open itself: the moved copy and the warning are checked before any
    // key is read.
    Prefs::Open(tw.dataDir());
    ASSERT_TRUE(fs::exists(file + ".damaged-1")) << c.name;
    EXPECT_EQ(ReadAll(file + ".damaged-1"), damaged) << c.name;
    ASSERT_EQ(tw.Warnings().size(), 1u) << c.name;
    EXPECT_NE(tw.Warnings()[0].find("damaged"), std::string::npos);
    EXPECT_FALSE(Prefs::HasKey("key0")) << c.name;
    // The replacement must be a working store on disk, so the value is read back after another
    // Open.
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

TEST(Prefs, WriteWaitsForAnotherConnectionsLock) {
  TestWorld tw;
  // Gives DeleteKey something to remove, and is written before the lock is taken.
  Prefs::SetInt("Seed", 1);
  tw.ClearTrace();
  {
    // Held longer than SQLite's usual few seconds of patience, well inside ours.
    LockHolder other(Prefs::FilePath(), std::chrono::milliseconds(2500));
    ASSERT_TRUE(other.locked());
    // This call meets the lock and can succeed only after the holder's COMMIT, so the deletion
    // after it finds the lock free.
    Prefs::SetString("NameFruit", "Mango");
    Prefs::DeleteKey("Seed");
  }
  EXPECT_TRUE(tw.Errors().empty());
  Prefs::Open(tw.dataDir());
  EXPECT_EQ(Prefs::GetString("NameFruit"), "Mango");
  EXPECT_FALSE(Prefs::HasKey("Seed"));
  EXPECT_EQ(Prefs::GetInt("Other"), 7);  // the other connection's write is kept too
  std::vector<std::string> lines = PrefsTrace(tw);
  // One line for the set and one for the deletion: waiting for the lock must not add trace lines.
  // The field "saved" belongs to a write that failed, so it must be absent here.
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].find("saved"), std::string::npos) << lines[0];
}

TEST(Prefs, WriteThatOutwaitsTheLockSaysItWasNotSaved) {
  TestWorld tw;
  Prefs::SetInt("Seed", 1);
  // Far shorter than the holder's 30 seconds, so SetString gives up while the lock is still held.
  // The setting belongs to Prefs as a whole, so it is put to 5 after the block.
  Prefs::SetBusyWait(0.2);
  tw.ClearTrace();
  {
    LockHolder other(Prefs::FilePath(), std::chrono::seconds(30));
    ASSERT_TRUE(other.locked());
    Prefs::SetString("NameFruit", "Mango");
    EXPECT_EQ(Prefs::GetInt("Seed"), 1);  // reads are not blocked by a writer
    // Ends the hold now, so the 30 seconds are just an upper limit. The destructor's second
    // Release() changes nothing, and its join waits for the COMMIT.
    other.Release();
  }
  Prefs::SetBusyWait(5);
  ASSERT_EQ(tw.Errors().size(), 1u);
  EXPECT_NE(tw.Errors()[0].find("\"NameFruit\" was not saved"), std::string::npos) << tw.Errors()[0];
  std::vector<std::string> lines = PrefsTrace(tw);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find(R"("key":"NameFruit","value":"Mango","saved":false)"), std::string::npos) << lines[0];
  // The lost value must not linger for this process either, or the program would see a setting
  // that is gone after a restart.
  EXPECT_FALSE(Prefs::HasKey("NameFruit"));
  Prefs::SetString("NameFruit", "Grape");  // the lock is gone: writes work again
  EXPECT_EQ(Prefs::GetString("NameFruit"), "Grape");
  EXPECT_EQ(tw.Errors().size(), 1u);
}

// Run only as the child of DamagedFileThatCannotBeMovedIsKept: opens a damaged store whose
// folder forbids moving it, as a user other than the folder's owner when started as root.
TEST(PrefsChild, OpenDamagedUnmovable) {
  const char* dir = std::getenv("ZS_PREFS_UNMOVABLE_DIR");
  const char* expect = std::getenv("ZS_PREFS_UNMOVABLE_EXPECT");
  if (!dir || !expect) GTEST_SKIP() << "helper for Prefs.DamagedFileThatCannotBeMovedIsKept";
  // Root is not bound by folder permissions, so the child gives up its rights. The group goes
  // first, because after setuid the process may no longer change it.
  if (geteuid() == 0) {
    ASSERT_TRUE(setgid(65534) == 0 && setuid(65534) == 0) << "cannot become nobody";
  }
  const std::string fresh = std::string(dir) + "/prefs-fresh.sqlite";
  const bool inMemory = std::string(expect) == "memory";
  // The damaged file stays in place, so a second Open meets it again. It must warn in the same way
  // and return to the same fresh file, not start another.
  for (int run = 0; run < 2; ++run) {
    // The warnings are counted per run, so those of the first must not reach the second.
    Log::Clear();
    Prefs::Open(dir);
    std::vector<std::string> warnings;
    for (auto& l : Log::Lines()) {
      EXPECT_NE(l.level, LogLevel::Error) << l.msg;
      if (l.level == LogLevel::Warning) warnings.push_back(l.msg);
    }
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("is damaged"), std::string::npos) << warnings[0];
    EXPECT_NE(warnings[0].find("could not be moved aside"), std::string::npos) << warnings[0];
    EXPECT_EQ(warnings[0].find("was moved"), std::string::npos) << warnings[0];
    EXPECT_NE(warnings[0].find(inMemory ? "memory only" : fresh), std::string::npos) << warnings[0];
    EXPECT_EQ(Prefs::FilePath(), inMemory ? "" : fresh);
    if (run == 1 && !inMemory) {
      EXPECT_EQ(Prefs::GetInt("k"), 7);  // kept from the first run
    }
    Prefs::SetInt("k", 7);
    EXPECT_EQ(Prefs::GetInt("k"), 7);
    Prefs::Close();
  }
}

TEST(Prefs, DamagedFileThatCannotBeMovedIsKept) {
  // Mode 0555 forbids both renaming and creating files in the folder, which leaves memory only.
  // Mode 01777 lets everyone create files, but the sticky bit stops users from renaming a file
  // that is not theirs in a folder that is not theirs, so a fresh file can be made beside the
  // damaged one.
  struct Case {
    const char* name;
    mode_t folderMode;
    const char* expect;
    bool needsRoot;  // the damaged file must belong to another user than the child
  } cases[] = {
      {"read-only folder", 0555, "memory", false},
      {"shared folder (sticky), someone else's file", 01777, "fresh", true},
  };
  for (auto& c : cases) {
    // Without root the file and the child would have the same owner, and the sticky bit would not
    // prevent the move.
    if (c.needsRoot && geteuid() != 0) {
      std::printf("skipped case '%s': needs root to own the file as another user\n", c.name);
      continue;
    }
    std::string dir = zs::test::MakeTempDir();
    std::string file = dir + "/prefs.sqlite";
    const std::string damaged(3000, 'z');
    std::ofstream(file, std::ios::binary) << damaged;
    // Anyone may read and write the file, so the child is stopped by its content and the folder,
    // not by the file's own mode. chmod is used because it is not reduced by the umask.
    ASSERT_EQ(chmod(file.c_str(), 0666), 0);
    // Comes after the file is written, since a 0555 folder would refuse to have it created.
    ASSERT_EQ(chmod(dir.c_str(), c.folderMode), 0);

    ChildResult child =
        RunSelf("PrefsChild.OpenDamagedUnmovable",
                {std::string("ZS_PREFS_UNMOVABLE_DIR=") + dir, std::string("ZS_PREFS_UNMOVABLE_EXPECT=") + c.expect});
    EXPECT_EQ(child.status, 0) << c.name << "\n" << child.output;
    // A skipped test also exits with 0, so the summary line is needed to prove that the child's
    // checks really ran.
    EXPECT_NE(child.output.find("[  PASSED  ] 1 test"), std::string::npos) << c.name << "\n" << child.output;
    EXPECT_EQ(ReadAll(file), damaged) << c.name;  // untouched, never deleted
    EXPECT_FALSE(fs::exists(file + ".damaged-1")) << c.name;
    EXPECT_EQ(fs::exists(dir + "/prefs-fresh.sqlite"), std::string(c.expect) == "fresh") << c.name;
    // Write permission on the folder is needed again before its files can be removed. The
    // error_code form keeps a failed clean-up from throwing.
    chmod(dir.c_str(), 0700);
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
}

TEST(Prefs, DefaultDataDirFollowsTheEnvironment) {
  std::string oldXdg = std::getenv("XDG_DATA_HOME") ? std::getenv("XDG_DATA_HOME") : "";
  std::string oldHome = std::getenv("HOME") ? std::getenv("HOME") : "";
  // With both variables set, XDG_DATA_HOME decides. HOME counts only after the first is unset, and
  // then .local/share is added to it.
  setenv("XDG_DATA_HOME", "/x/data", 1);
  setenv("HOME", "/home/kid", 1);
  EXPECT_EQ(DefaultDataDir(), "/x/data/zestrels");
  unsetenv("XDG_DATA_HOME");
  EXPECT_EQ(DefaultDataDir(), "/home/kid/.local/share/zestrels");
  // An empty saved value means there was nothing to restore, so the variable stays unset.
  if (!oldXdg.empty()) setenv("XDG_DATA_HOME", oldXdg.c_str(), 1);
  setenv("HOME", oldHome.c_str(), 1);
}

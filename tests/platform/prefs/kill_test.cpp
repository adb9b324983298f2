// The store under kill -9: a child process writes the game's keys (the fruit, the next scene,
// the tree-care task, the status flags) one after another and reports each write as it returns;
// it is killed at a random moment. The store must then open, and every key must hold the value
// of the last reported write to it or of the one in flight when the kill came, never anything
// else. And two processes writing one folder at once both get their writes in.
//
// ZS_KILLS sets the number of kills (tools/kill_test.sh runs a thousand).
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "platform/log/log.h"
#include "platform/prefs/prefs.h"
#include "support/test_world.h"

using namespace zs;

namespace {
// Write number n sets key n % 4 to the value that write n alone gives it.
const char* kKeys[] = {"NameFruit", "SceneLoadNext", "IndexTakecare", "Zestrels_Storyboard"};
const char* kFruits[] = {"Apple", "Banana", "Cherries", "Grape", "Mango", "Orange", "Pineapple", "Strawberry"};
const char* kScenes[] = {"Zestrels_MNG_Baking", "Zestrels_MNG_Cake", "Zestrels_MNG_Juice", "Zestrels_MNG_Popsicle"};

std::string ValueOf(long n) {
  switch (n % 4) {
    case 0:
      return std::string(kFruits[(n / 4) % 8]) + "#" + std::to_string(n);
    case 1:
      return std::string(kScenes[(n / 4) % 4]) + "#" + std::to_string(n);
    default:
      return std::to_string(n);  // ints, written as ints
  }
}
void Write(long n) {
  const std::string key = kKeys[n % 4];
  if (n % 4 < 2)
    Prefs::SetString(key, ValueOf(n));
  else
    Prefs::SetInt(key, int(n));
}
std::string Read(int k) {
  if (k < 2) return Prefs::GetString(kKeys[k], "");
  return Prefs::HasKey(kKeys[k]) ? std::to_string(Prefs::GetInt(kKeys[k], -1)) : "";
}

/// Forks a writer starting at write `first`; it reports each finished write number on `fd`.
pid_t StartWriter(const std::string& dir, long first, int fd, long stopAfter = -1) {
  pid_t pid = fork();
  if (pid != 0) return pid;
  Log::SetStderrEnabled(false);
  Prefs::Open(dir);
  for (long n = first; stopAfter < 0 || n < first + stopAfter; ++n) {
    Write(n);
    char line[32];
    int len = std::snprintf(line, sizeof line, "%ld\n", n);
    if (write(fd, line, size_t(len)) != len) _exit(3);
  }
  Prefs::Close();
  _exit(0);
}

/// Write numbers a child reported (reads until the pipe closes).
std::vector<long> Reported(int fd) {
  std::vector<long> out;
  std::string buf;
  char chunk[4096];
  ssize_t got;
  while ((got = read(fd, chunk, sizeof chunk)) > 0) buf.append(chunk, size_t(got));
  size_t at = 0;
  for (size_t nl; (nl = buf.find('\n', at)) != std::string::npos; at = nl + 1)
    out.push_back(std::stol(buf.substr(at, nl - at)));
  return out;
}

int Kills() {
  const char* v = std::getenv("ZS_KILLS");
  int n = v ? std::atoi(v) : 40;
  return n > 0 ? n : 40;
}
}  // namespace

TEST(PrefsKill, EveryKeyHoldsItsLastWriteOrTheOneInFlight) {
  test::TestWorld tw;  // a fresh data folder
  const std::string dir = tw.dataDir() + "/kill";
  Prefs::Close();
  std::mt19937 rnd(12345);
  long next = 0;                    // the first write number of the next writer
  std::map<int, std::string> last;  // value each key must hold at least, by key index
  int kills = Kills(), early = 0;
  for (int round = 0; round < kills; ++round) {
    int p[2];
    ASSERT_EQ(pipe(p), 0);
    pid_t pid = StartWriter(dir, next, p[1]);
    close(p[1]);
    // A random moment: right away, during the opening, or some writes in.
    usleep(std::uniform_int_distribution<int>(0, 30000)(rnd));
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    std::vector<long> done = Reported(p[0]);
    close(p[0]);
    if (done.empty()) ++early;

    Prefs::Open(dir);
    ASSERT_FALSE(Prefs::FilePath().empty()) << "round " << round << ": the store did not open from its file";
    ASSERT_EQ(Prefs::FilePath(), dir + "/prefs.sqlite") << "round " << round << ": the store was set aside";
    const long inFlight = done.empty() ? next : done.back() + 1;
    for (long n : done) last[int(n % 4)] = ValueOf(n);
    for (int k = 0; k < 4; ++k) {
      const std::string got = Read(k);
      const std::string flight = inFlight % 4 == k ? ValueOf(inFlight) : "\x01";
      const std::string want = last.count(k) ? last[k] : "";
      EXPECT_TRUE(got == want || got == flight)
          << "round " << round << ", key " << kKeys[k] << ": holds '" << got << "', wanted '" << want << "'"
          << (flight != "\x01" ? " or '" + flight + "'" : "");
      if (got == flight) last[k] = flight;
    }
    Prefs::Close();
    if (testing::Test::HasFailure()) break;
    next = inFlight + 1;
  }
  std::printf("%d kills, %d before the first write returned, %ld writes\n", kills, early, next);
}

TEST(PrefsKill, TwoProcessesOnOneFolderBothGetTheirWritesIn) {
  test::TestWorld tw;
  const std::string dir = tw.dataDir() + "/two";
  Prefs::Close();
  int a[2], b[2];
  ASSERT_EQ(pipe(a), 0);
  ASSERT_EQ(pipe(b), 0);
  // Two writers at once, each on its own write numbers (so their values differ).
  pid_t first = StartWriter(dir, 0, a[1], 400);
  pid_t second = StartWriter(dir, 1000000, b[1], 400);
  close(a[1]);
  close(b[1]);
  std::vector<long> doneA = Reported(a[0]), doneB = Reported(b[0]);
  int sa = 0, sb = 0;
  waitpid(first, &sa, 0);
  waitpid(second, &sb, 0);
  EXPECT_TRUE(WIFEXITED(sa) && WEXITSTATUS(sa) == 0);
  EXPECT_TRUE(WIFEXITED(sb) && WEXITSTATUS(sb) == 0);
  EXPECT_EQ(doneA.size(), 400u);
  EXPECT_EQ(doneB.size(), 400u);
  Prefs::Open(dir);
  ASSERT_EQ(Prefs::FilePath(), dir + "/prefs.sqlite");
  // Each key holds the last value one of the two gave it.
  for (int k = 0; k < 4; ++k) {
    const std::string got = Read(k);
    EXPECT_TRUE(got == ValueOf(396 + k) || got == ValueOf(1000396 + k)) << kKeys[k] << " holds '" << got << "'";
  }
  Prefs::Close();
}

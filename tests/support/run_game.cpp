/*
 * Runs a command through the shell and turns what it leaves behind into values a test can check.
 * RunCommand gathers the output, SplitLines cuts it up and FirstLine finds positions in it, while
 * the file readers also feed the picture decoder.
 */
#include "support/run_game.h"

#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

namespace zs::test {
namespace fs = std::filesystem;

RunResult RunCommand(const std::string& command) {
  RunResult r;
  FILE* p = popen(command.c_str(), "r");
  // A pipe that cannot be opened leaves the code at -1 and the output empty.
  if (!p) return r;
  char buf[4096];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, p)) > 0) r.out.append(buf, n);
  // The pipe is read to its end first; pclose then waits for the shell and yields its status.
  const int st = pclose(p);
  if (st != -1 && WIFEXITED(st)) r.code = WEXITSTATUS(st);
  return r;
}

std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream ss(text);
  for (std::string line; std::getline(ss, line);) lines.push_back(line);
  return lines;
}

int FirstLine(const std::vector<std::string>& lines, const std::string& needle, int from) {
  for (int i = std::max(from, 0); i < int(lines.size()); ++i)
    if (lines[size_t(i)].find(needle) != std::string::npos) return i;
  return -1;
}

std::vector<uint8_t> ReadBytes(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

std::string ReadText(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

TexturePtr LastPicture(const std::string& dir, std::string* error) {
  fs::path last;
  std::error_code ec;
  // With `ec`, a folder that cannot be opened gives no entries and ends as "no picture". Paths
  // compare as text, so "10.png" sorts before "9.png" unless numbers are padded.
  for (const auto& e : fs::directory_iterator(dir, ec))
    if (e.path().extension() == ".png" && e.path() > last) last = e.path();
  if (last.empty()) {
    if (error) *error = "no picture in " + dir;
    return nullptr;
  }
  return Textures::Decode(last.string(), ReadBytes(last.string()), error);
}

}  // namespace zs::test

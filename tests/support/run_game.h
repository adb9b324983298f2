// Running the game's program from a test and reading what it leaves behind: what it printed,
// the lines of its trace, the pictures it wrote.
//
//   zs::test::RunResult r = zs::test::RunCommand(std::string(ZS_BINARY) + " --headless --trace - 2>/dev/null");
//   auto lines = zs::test::SplitLines(r.out);
//   EXPECT_GE(zs::test::FirstLine(lines, "\"ev\":\"scene\""), 0);
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/render/texture.h"

namespace zs::test {

struct RunResult {
  int code = -1;    ///< the exit code; -1 when the command did not end by exiting
  std::string out;  ///< what it wrote to stdout
};
/// Runs a shell command (redirections are part of it) to its end and collects its stdout.
RunResult RunCommand(const std::string& command);

/// The lines of a text, without their line ends.
std::vector<std::string> SplitLines(const std::string& text);
/// Index of the first line at or after `from` that contains `needle`; -1 when none does.
int FirstLine(const std::vector<std::string>& lines, const std::string& needle, int from = 0);

/// A file's bytes; empty when it cannot be read.
std::vector<uint8_t> ReadBytes(const std::string& path);
/// A file's text; empty when it cannot be read.
std::string ReadText(const std::string& path);
/// The last PNG of a folder in name order (screenshots are numbered), decoded; null with
/// `error` set when the folder holds none or it does not decode.
TexturePtr LastPicture(const std::string& dir, std::string* error);

}  // namespace zs::test

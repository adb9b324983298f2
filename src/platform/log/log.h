// Log: information, warning and error lines to stderr, to an in-memory list (for tests) and
// to the trace as {"ev":"log",...}.
#pragma once

#include <string>
#include <vector>

namespace zs {

enum class LogLevel { Info, Warning, Error };

struct LogLine {
  LogLevel level;
  std::string msg;
};

struct Log {
  static void Info(const std::string& msg);
  static void Warning(const std::string& msg);
  static void Error(const std::string& msg);
  static void Write(LogLevel level, const std::string& msg);

  /// Lines kept in memory since the last Clear (bounded; oldest dropped past 10,000).
  static const std::vector<LogLine>& Lines();
  static void Clear();
  /// True when some kept line of `level` contains `needle`.
  static bool Contains(LogLevel level, const std::string& needle);
  /// Lines below this level do not reach stderr (they still reach the list and the trace).
  static void SetStderrLevel(LogLevel min);
  static void SetStderrEnabled(bool on);
  static const char* LevelName(LogLevel l);
};

}  // namespace zs

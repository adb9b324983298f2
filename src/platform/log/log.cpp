/*
 * Keeps log lines in memory for later lookup, copies them to stderr when allowed and sends each
 * one to the trace. Info, Warning and Error all go through Write; the stderr settings affect only
 * the console copy, and Clear only the kept lines.
 */
#include "platform/log/log.h"

#include <cstdio>

#include "platform/trace/trace.h"

namespace zs {
namespace {
std::vector<LogLine>& Store() {
  static std::vector<LogLine> lines;
  return lines;
}
LogLevel g_minStderr = LogLevel::Info;
bool g_stderr = true;
constexpr size_t kMaxKept = 10000;
}  // namespace

const char* Log::LevelName(LogLevel l) {
  switch (l) {
    case LogLevel::Info:
      return "info";
    case LogLevel::Warning:
      return "warning";
    case LogLevel::Error:
      return "error";
  }
  return "info";
}

void Log::Write(LogLevel level, const std::string& msg) {
  auto& s = Store();
  // At 10000 lines the oldest 5000 go in one block, so the rest are shifted once per 5000 writes
  // instead of at each one. Positions in Lines() change when this happens.
  if (s.size() >= kMaxKept) s.erase(s.begin(), s.begin() + kMaxKept / 2);
  s.push_back({level, msg});
  if (g_stderr && level >= g_minStderr) std::fprintf(stderr, "[%s] %s\n", LevelName(level), msg.c_str());
  TraceEvent("log").Str("level", LevelName(level)).Str("msg", msg).Emit();
}
void Log::Info(const std::string& msg) { Write(LogLevel::Info, msg); }
void Log::Warning(const std::string& msg) { Write(LogLevel::Warning, msg); }
void Log::Error(const std::string& msg) { Write(LogLevel::Error, msg); }
const std::vector<LogLine>& Log::Lines() { return Store(); }
void Log::Clear() { Store().clear(); }
bool Log::Contains(LogLevel level, const std::string& needle) {
  for (auto& l : Store())
    if (l.level == level && l.msg.find(needle) != std::string::npos) return true;
  return false;
}
void Log::SetStderrLevel(LogLevel min) { g_minStderr = min; }
void Log::SetStderrEnabled(bool on) { g_stderr = on; }

}  // namespace zs

// Trace: the game's observable behaviour as JSON lines, one object per event:
//   {"f":FRAME,"t":GAME_SECONDS,"ev":KIND, ...fields in the order they were added}
// Adding an event kind is one line at the place it happens:
//   TraceEvent("sound").Str("clip", name).Str("obj", obj).Num("vol", v).Bool("loop", l).Emit();
// Nothing is formatted when no trace sink is open.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace zs {

class Trace {
 public:
  /// Opens the sink: a file path, or "-" for stdout. False when the file cannot be opened.
  static bool Open(const std::string& path);
  static void Close();
  static bool Enabled();
  /// Also keeps every line in memory (tests read them with Lines()).
  static void CaptureInMemory(bool on);
  static const std::vector<std::string>& Lines();
  static void ClearLines();
  /// Frame number and game time stamped on each line (set by the world every frame).
  static void SetClock(uint64_t frame, double seconds);
  static void WriteLine(const std::string& line);
  /// Also hands every line to `tap` (an inspector's tail); an empty function removes it. Lines
  /// are formatted while a tap is set even without a sink.
  static void SetTap(std::function<void(const std::string&)> tap);
};

class TraceEvent {
 public:
  explicit TraceEvent(const char* ev);
  TraceEvent& Str(const char* key, const std::string& v);
  TraceEvent& Num(const char* key, double v);
  TraceEvent& Int(const char* key, int64_t v);
  TraceEvent& Bool(const char* key, bool v);
  void Emit();

 private:
  bool on_;
  std::string buf_;
};

/// JSON string escaping (quotes included).
std::string JsonQuote(const std::string& s);
/// Shortest stable text of a number for the trace (3 decimals at most, no trailing zeros).
std::string TraceNumber(double v);

}  // namespace zs

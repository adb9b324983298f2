/*
 * Builds trace events as JSON text and hands each finished line to an open stream, an in-memory
 * list and a callback, whichever are set. The outputs and the clock are shared file-wide state. An
 * event checks once, on construction, whether any output exists and stamps the current clock, so
 * the clock must be set beforehand. Fields then append to its buffer until Emit closes the object
 * and passes it to WriteLine.
 */
#include "platform/trace/trace.h"

#include <cmath>
#include <cstdio>

namespace zs {
namespace {
FILE* g_out = nullptr;
// False for stdout, so Close flushes that stream but leaves it open.
bool g_ownsFile = false;
bool g_capture = false;
std::vector<std::string> g_lines;
std::function<void(const std::string&)> g_tap;
uint64_t g_frame = 0;
double g_time = 0;
}  // namespace

bool Trace::Open(const std::string& path) {
  Close();
  if (path == "-") {
    g_out = stdout;
    g_ownsFile = false;
    return true;
  }
  g_out = std::fopen(path.c_str(), "w");
  g_ownsFile = g_out != nullptr;
  return g_out != nullptr;
}
void Trace::Close() {
  if (g_out) {
    std::fflush(g_out);
    if (g_ownsFile) std::fclose(g_out);
  }
  g_out = nullptr;
  g_ownsFile = false;
}
bool Trace::Enabled() { return g_out != nullptr || g_capture || g_tap; }
void Trace::SetTap(std::function<void(const std::string&)> tap) { g_tap = std::move(tap); }
void Trace::CaptureInMemory(bool on) { g_capture = on; }
const std::vector<std::string>& Trace::Lines() { return g_lines; }
void Trace::ClearLines() { g_lines.clear(); }
void Trace::SetClock(uint64_t frame, double seconds) {
  g_frame = frame;
  g_time = seconds;
}
void Trace::WriteLine(const std::string& line) {
  if (g_out) {
    std::fwrite(line.data(), 1, line.size(), g_out);
    std::fputc('\n', g_out);
    // Stdout shows each line at once; a file may hold lines in its buffer until Close.
    if (g_out == stdout) std::fflush(g_out);
  }
  if (g_capture) g_lines.push_back(line);
  if (g_tap) g_tap(line);
}

std::string JsonQuote(const std::string& s) {
  std::string o;
  o.reserve(s.size() + 2);
  o += '"';
  // Unsigned, so UTF-8 bytes from 0x80 up are not negative and pass through unescaped.
  for (unsigned char c : s) {
    switch (c) {
      case '"':
        o += "\\\"";
        break;
      case '\\':
        o += "\\\\";
        break;
      case '\n':
        o += "\\n";
        break;
      case '\r':
        o += "\\r";
        break;
      case '\t':
        o += "\\t";
        break;
      default:
        if (c < 0x20) {
          char b[8];
          std::snprintf(b, sizeof b, "\\u%04x", c);
          o += b;
        } else {
          o += char(c);
        }
    }
  }
  o += '"';
  return o;
}

std::string TraceNumber(double v) {
  // JSON has no NaN or infinity.
  if (!std::isfinite(v)) return "null";
  char b[64];
  std::snprintf(b, sizeof b, "%.3f", v);
  std::string s = b;
  // Trims 2.500 to 2.5 and 3.000 to 3.
  if (s.find('.') != std::string::npos) {
    while (!s.empty() && s.back() == '0') s.pop_back();
    if (!s.empty() && s.back() == '.') s.pop_back();
  }
  // -0.0001 prints as -0.000 and trims to -0.
  if (s == "-0") s = "0";
  return s;
}

TraceEvent::TraceEvent(const char* ev) : on_(Trace::Enabled()) {
  if (!on_) return;
  char b[96];
  std::snprintf(b, sizeof b, "{\"f\":%llu,\"t\":%.3f,\"ev\":", static_cast<unsigned long long>(g_frame), g_time);
  buf_ = b;
  buf_ += JsonQuote(ev);
}
TraceEvent& TraceEvent::Str(const char* key, const std::string& v) {
  if (on_) {
    buf_ += ',';
    buf_ += JsonQuote(key);
    buf_ += ':';
    buf_ += JsonQuote(v);
  }
  return *this;
}
TraceEvent& TraceEvent::Num(const char* key, double v) {
  if (on_) {
    buf_ += ',';
    buf_ += JsonQuote(key);
    buf_ += ':';
    buf_ += TraceNumber(v);
  }
  return *this;
}
TraceEvent& TraceEvent::Int(const char* key, int64_t v) {
  if (on_) {
    buf_ += ',';
    buf_ += JsonQuote(key);
    buf_ += ':';
    buf_ += std::to_string(v);
  }
  return *this;
}
TraceEvent& TraceEvent::Bool(const char* key, bool v) {
  if (on_) {
    buf_ += ',';
    buf_ += JsonQuote(key);
    buf_ += ':';
    buf_ += v ? "true" : "false";
  }
  return *this;
}
void TraceEvent::Emit() {
  if (!on_) return;
  buf_ += '}';
  Trace::WriteLine(buf_);
  // A second Emit, or a field added later, does nothing.
  on_ = false;
}

}  // namespace zs

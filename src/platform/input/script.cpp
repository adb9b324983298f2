/*
 * Reads a script of timed pointer actions and plays it into the InputSystem. Each line of text
 * holds one JSON object, which ParseLine checks and turns into a ScriptAction; a single bad line
 * rejects the whole script. During play, PreUpdate first advances the taps and drags under way,
 * then begins the actions now due. Addresses are checked for form while parsing but become screen
 * points only when their action begins, so they reflect the scene at that moment.
 */
#include "platform/input/script.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <sstream>

#include "platform/content/value.h"
#include "platform/input/input.h"
#include "platform/log/log.h"
#include "platform/render/camera.h"

namespace zs {

namespace {
// Far beyond any screen or camera, yet small enough that every value stays exact enough as a
// float and every sum of times stays finite.
constexpr double kMaxCoord = 1e6;    // pixels or world units, either sign
constexpr double kMaxSeconds = 1e6;  // "t" and "dur"
constexpr int kMaxPointerId = 1000;
constexpr size_t kMaxScriptBytes = 64u << 20;

// Accepts s only when strtod consumes all of it, so "12px" fails. strtod itself would skip leading
// blanks and accept "inf" and "nan", hence the separate tests.
bool ParseNumber(const std::string& s, double& out) {
  if (s.empty() || std::isspace(static_cast<unsigned char>(s.front()))) return false;
  char* end = nullptr;
  errno = 0;
  out = std::strtod(s.c_str(), &end);
  return errno == 0 && end == s.c_str() + s.size() && std::isfinite(out) && std::fabs(out) <= kMaxCoord;
}

/// A JSON number of seconds in [0, kMaxSeconds] (the parser reads 1e400 as infinity).
bool IsSeconds(const Value& v) {
  return v.isNumber() && std::isfinite(v.asNumber()) && v.asNumber() >= 0 && v.asNumber() <= kMaxSeconds;
}

// Splits at the first comma and allows no blank after it: "3,4" gives (3, 4), while "3, 4" and
// "3,4,5" fail. On failure out is left as it was.
bool ParsePair(const std::string& s, Vec2& out) {
  size_t comma = s.find(',');
  double x, y;
  if (comma == std::string::npos || !ParseNumber(s.substr(0, comma), x) || !ParseNumber(s.substr(comma + 1), y))
    return false;
  out = {float(x), float(y)};
  return true;
}

// Checks an address's form; empty string when fine, else what is wrong.
std::string CheckAddress(const std::string& a) {
  Vec2 v;
  if (a.rfind("screen:", 0) == 0) return ParsePair(a.substr(7), v) ? "" : "bad screen point \"" + a + "\"";
  if (a.rfind("world:", 0) == 0) return ParsePair(a.substr(6), v) ? "" : "bad world point \"" + a + "\"";
  if (a.rfind("object:", 0) == 0) return a.size() > 7 ? "" : "empty object name";
  return "address \"" + a + "\" is not screen:X,Y, world:X,Y or object:NAME";
}

// Returns an empty string when the line is good, else the first fault found; a may then be partly
// filled and must not be used.
std::string ParseLine(const Value& v, ScriptAction& a) {
  if (!v.isObject()) return "not a JSON object";
  if (!IsSeconds(v["t"])) return "\"t\" must be a number of seconds in [0, 1000000]";
  a.t = v["t"].asNumber();
  const std::string& op = v["op"].asString();
  static const std::pair<const char*, ScriptAction::Op> kOps[] = {{"down", ScriptAction::Op::Down},
                                                                  {"move", ScriptAction::Op::Move},
                                                                  {"up", ScriptAction::Op::Up},
                                                                  {"tap", ScriptAction::Op::Tap},
                                                                  {"drag", ScriptAction::Op::Drag}};
  auto it = std::find_if(std::begin(kOps), std::end(kOps), [&](auto& p) { return op == p.first; });
  if (it == std::end(kOps)) return "\"op\" must be down, move, up, tap or drag";
  a.op = it->second;
  if (!v["at"].isString()) return "\"at\" is missing";
  a.at = v["at"].asString();
  if (auto e = CheckAddress(a.at); !e.empty()) return e;
  if (a.op == ScriptAction::Op::Drag) {
    if (!v["to"].isString()) return "drag needs \"to\"";
    a.to = v["to"].asString();
    if (auto e = CheckAddress(a.to); !e.empty()) return e;
    if (!IsSeconds(v["dur"])) return "drag needs \"dur\" in seconds in [0, 1000000]";
    a.dur = v["dur"].asNumber();
  }
  if (v.has("id")) {
    double id = v["id"].asNumber(-1);
    // Range first: converting an out-of-range double to int is undefined.
    if (!v["id"].isNumber() || !(id >= 0 && id <= kMaxPointerId) || id != std::floor(id))
      return "\"id\" must be a whole number in 0..1000";
    a.pointer = int(id);
  }
  return {};
}
}  // namespace

std::optional<Script> ParseScript(const std::string& text, const std::string& file, std::string* error) {
  Script s;
  s.file = file;
  std::istringstream in(text);
  std::string line;
  int n = 0;
  while (std::getline(in, line)) {
    // Counted before blank and # lines are skipped, so errors here and warnings during play name
    // the line's true place in the text.
    ++n;
    // getline strips only the newline; CRLF line ends leave the carriage return behind.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    size_t first = line.find_first_not_of(" \t");
    if (first == std::string::npos || line[first] == '#') continue;
    std::string why;
    auto v = ParseJson(line, &why);
    ScriptAction a;
    a.line = n;
    a.file = file;
    if (v) why = ParseLine(*v, a);
    if (!why.empty()) {
      if (error) *error = file + ":" + std::to_string(n) + ": " + why;
      return std::nullopt;
    }
    s.actions.push_back(std::move(a));
  }
  // The stable sort keeps file order for equal times, so a down and an up both at t = 1 stay in
  // that order.
  std::stable_sort(s.actions.begin(), s.actions.end(), [](auto& x, auto& y) { return x.t < y.t; });
  return s;
}

std::optional<Script> LoadScript(const std::string& path, std::string* error) {
  auto fail = [&](const std::string& why) -> std::optional<Script> {
    if (error) *error = path + ": cannot read (" + why + ")";
    return std::nullopt;
  };
  // Plain read(2): a folder or a failing device opens fine and then fails to read, which a
  // stream would report as an empty file, i.e. an empty script.
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return fail(std::strerror(errno));
  struct stat st {};
  if (::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
    ::close(fd);
    return fail("it is a folder");
  }
  std::string text;
  char buf[65536];
  for (;;) {
    ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      // Saved first, since close may overwrite errno.
      int e = errno;
      ::close(fd);
      return fail(std::strerror(e));
    }
    if (n == 0) break;
    text.append(buf, size_t(n));
    // Checked while reading because a pipe or device gives no size in advance; text oversteps the
    // limit by at most one buffer.
    if (text.size() > kMaxScriptBytes) {
      ::close(fd);
      return fail("larger than " + std::to_string(kMaxScriptBytes >> 20) + " MiB");
    }
  }
  ::close(fd);
  return ParseScript(text, path, error);
}

bool LoadScript(const std::string& path, std::vector<ScriptAction>& out, std::string* error) {
  auto s = LoadScript(path, error);
  if (!s) return false;
  out = std::move(s->actions);
  return true;
}

bool ScriptPlayer::Load(const std::string& path, std::string* error) {
  auto s = LoadScript(path, error);
  if (!s) return false;
  Play(std::move(*s));
  return true;
}

void ScriptPlayer::Play(Script s) { SetActions(std::move(s.actions)); }

// Sorts again because callers may pass actions in any order, and PreUpdate stops at the first one
// not yet due.
void ScriptPlayer::SetActions(std::vector<ScriptAction> actions) {
  actions_ = std::move(actions);
  std::stable_sort(actions_.begin(), actions_.end(), [](auto& x, auto& y) { return x.t < y.t; });
  next_ = 0;
  running_.clear();
}

// An object is first offered to objectLocator; when that has no answer, its world position is
// projected by the main camera. On failure a warning names the action's file and line, and the
// result is empty.
std::optional<Vec2> ScriptPlayer::Resolve(const std::string& address, const ScriptAction& a) const {
  auto warn = [&](const std::string& what) {
    Log::Warning(a.file + ":" + std::to_string(a.line) + ": " + what + "; action skipped");
    return std::nullopt;
  };
  Vec2 v;
  if (address.rfind("screen:", 0) == 0 && ParsePair(address.substr(7), v)) return v;
  Camera* cam = Camera::main();
  if (address.rfind("world:", 0) == 0 && ParsePair(address.substr(6), v)) {
    if (!cam) return warn("no main camera for \"" + address + "\"");
    return cam->WorldToScreenPoint(Vec3(v)).xy();
  }
  if (address.rfind("object:", 0) == 0) {
    std::string name = address.substr(7);
    GameObject* go = world ? world->Find(name) : nullptr;
    if (!go) return warn("object \"" + name + "\" not found");
    if (objectLocator)
      if (auto p = objectLocator(go)) return p;
    if (!cam) return warn("no main camera for \"" + address + "\"");
    return cam->WorldToScreenPoint(go->transform()->position()).xy();
  }
  return warn("bad address \"" + address + "\"");
}

void ScriptPlayer::Begin(const ScriptAction& a) {
  auto at = Resolve(a.at, a);
  if (!at) return;
  InputSystem* in = world->Sys<InputSystem>();
  using Op = ScriptAction::Op;
  switch (a.op) {
    case Op::Down:
      in->PushPointer(PointerOp::Down, a.pointer, *at);
      break;
    case Op::Move:
      in->PushPointer(PointerOp::Move, a.pointer, *at);
      break;
    case Op::Up:
      in->PushPointer(PointerOp::Up, a.pointer, *at);
      break;
    case Op::Tap:
      in->PushPointer(PointerOp::Down, a.pointer, *at);
      // With upDue set from the start, the Up follows in the next frame, so the press is not over
      // within its own frame.
      running_.push_back({a, *at, *at, world->time(), true});
      break;
    case Op::Drag: {
      // Resolved before the Down is pushed, so an unusable end point skips the drag without
      // leaving the pointer pressed. The point is fixed here and does not follow a moving object.
      auto to = Resolve(a.to, a);
      if (!to) return;
      in->PushPointer(PointerOp::Down, a.pointer, *at);
      running_.push_back({a, *at, *to, world->time(), false});
      break;
    }
  }
}

// Returns false once the Up is pushed, which makes PreUpdate remove the entry.
bool ScriptPlayer::Advance(Running& r) {
  InputSystem* in = world->Sys<InputSystem>();
  if (r.upDue) {
    in->PushPointer(PointerOp::Up, r.a.pointer, r.to);
    return false;
  }
  // Share of the drag done, capped at 1 when a frame oversteps the end. With dur 0.5 and start
  // 2.0, time 2.25 gives k = 0.5, halfway between from and to; a dur of 0 goes straight to the end
  // without a division.
  double k = r.a.dur > 0 ? std::min(1.0, (world->time() - r.start) / r.a.dur) : 1.0;
  in->PushPointer(PointerOp::Move, r.a.pointer, Vec2::Lerp(r.from, r.to, float(k)));
  // The Up waits for the next frame, so the move to the end point gets a frame of its own.
  if (k >= 1.0) r.upDue = true;
  return true;
}

void ScriptPlayer::PreUpdate() {
  if (!world) return;
  // Actions begun in earlier frames advance first; new ones begin without advancing.
  std::erase_if(running_, [this](Running& r) { return !Advance(r); });
  // The clock is a float while t is a double: 0.7 as a float is about 0.699999988, so without the
  // small tolerance below an action at 0.7 would wait one frame more.
  double now = world->time();
  while (next_ < actions_.size() && actions_[next_].t <= now + 1e-6) Begin(actions_[next_++]);
}

}  // namespace zs

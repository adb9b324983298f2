#include "platform/input/script.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "platform/content/value.h"
#include "platform/input/input.h"
#include "platform/log/log.h"
#include "platform/render/camera.h"

namespace zs {

namespace {
bool ParseNumber(const std::string& s, double& out) {
  if (s.empty() || std::isspace(static_cast<unsigned char>(s.front()))) return false;
  char* end = nullptr;
  errno = 0;
  out = std::strtod(s.c_str(), &end);
  return errno == 0 && end == s.c_str() + s.size() && std::isfinite(out);
}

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

std::string ParseLine(const Value& v, ScriptAction& a) {
  if (!v.isObject()) return "not a JSON object";
  if (!v["t"].isNumber() || v["t"].asNumber() < 0) return "\"t\" must be a number of seconds >= 0";
  a.t = v["t"].asNumber();
  const std::string& op = v["op"].asString();
  static const std::pair<const char*, ScriptAction::Op> kOps[] = {
      {"down", ScriptAction::Op::Down}, {"move", ScriptAction::Op::Move}, {"up", ScriptAction::Op::Up},
      {"tap", ScriptAction::Op::Tap},   {"drag", ScriptAction::Op::Drag}};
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
    if (!v["dur"].isNumber() || v["dur"].asNumber() < 0) return "drag needs \"dur\" in seconds >= 0";
    a.dur = v["dur"].asNumber();
  }
  if (v.has("id")) {
    double id = v["id"].asNumber(-1);
    if (!v["id"].isNumber() || id < 0 || id != double(int(id))) return "\"id\" must be a whole number >= 0";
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
    ++n;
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
  std::stable_sort(s.actions.begin(), s.actions.end(), [](auto& x, auto& y) { return x.t < y.t; });
  return s;
}

std::optional<Script> LoadScript(const std::string& path, std::string* error) {
  std::ifstream f(path, std::ios::binary);
  std::ostringstream buf;
  if (f) buf << f.rdbuf();
  if (!f || f.bad()) {
    if (error) *error = path + ": cannot read";
    return std::nullopt;
  }
  return ParseScript(buf.str(), path, error);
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

void ScriptPlayer::SetActions(std::vector<ScriptAction> actions) {
  actions_ = std::move(actions);
  std::stable_sort(actions_.begin(), actions_.end(), [](auto& x, auto& y) { return x.t < y.t; });
  next_ = 0;
  running_.clear();
}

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
    case Op::Down: in->PushPointer(PointerOp::Down, a.pointer, *at); break;
    case Op::Move: in->PushPointer(PointerOp::Move, a.pointer, *at); break;
    case Op::Up: in->PushPointer(PointerOp::Up, a.pointer, *at); break;
    case Op::Tap:
      in->PushPointer(PointerOp::Down, a.pointer, *at);
      running_.push_back({a, *at, *at, world->time(), true});
      break;
    case Op::Drag: {
      auto to = Resolve(a.to, a);
      if (!to) return;
      in->PushPointer(PointerOp::Down, a.pointer, *at);
      running_.push_back({a, *at, *to, world->time(), false});
      break;
    }
  }
}

bool ScriptPlayer::Advance(Running& r) {
  InputSystem* in = world->Sys<InputSystem>();
  if (r.upDue) {
    in->PushPointer(PointerOp::Up, r.a.pointer, r.to);
    return false;
  }
  double k = r.a.dur > 0 ? std::min(1.0, (world->time() - r.start) / r.a.dur) : 1.0;
  in->PushPointer(PointerOp::Move, r.a.pointer, Vec2::Lerp(r.from, r.to, float(k)));
  if (k >= 1.0) r.upDue = true;
  return true;
}

void ScriptPlayer::PreUpdate() {
  if (!world) return;
  // Actions begun in earlier frames advance first; new ones begin without advancing.
  std::erase_if(running_, [this](Running& r) { return !Advance(r); });
  double now = world->time();
  while (next_ < actions_.size() && actions_[next_].t <= now + 1e-6) Begin(actions_[next_++]);
}

}  // namespace zs

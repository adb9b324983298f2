#include "platform/content/value.h"

#include <nlohmann/json.hpp>

#include "platform/trace/trace.h"

namespace zs {
namespace {
using nlohmann::json;

bool FromJson(const json& j, Value& out, int depth, int maxDepth) {
  if (depth > maxDepth) return false;
  switch (j.type()) {
    case json::value_t::null: out = Value(); return true;
    case json::value_t::boolean: out = Value(j.get<bool>()); return true;
    case json::value_t::number_integer:
    case json::value_t::number_unsigned:
    case json::value_t::number_float: out = Value(j.get<double>()); return true;
    case json::value_t::string: out = Value(j.get<std::string>()); return true;
    case json::value_t::array: {
      out = Value::Array();
      for (auto& e : j) {
        Value v;
        if (!FromJson(e, v, depth + 1, maxDepth)) return false;
        out.push(std::move(v));
      }
      return true;
    }
    case json::value_t::object: {
      out = Value::Object();
      for (auto it = j.begin(); it != j.end(); ++it) {
        Value v;
        if (!FromJson(it.value(), v, depth + 1, maxDepth)) return false;
        out.set(it.key(), std::move(v));
      }
      return true;
    }
    default: return false;
  }
}
}  // namespace

std::optional<Value> ParseJson(const std::string& text, std::string* error, ParseLimits limits) {
  auto fail = [&](const std::string& m) -> std::optional<Value> {
    if (error) *error = m;
    return std::nullopt;
  };
  if (text.size() > limits.maxBytes) return fail("file is larger than " + std::to_string(limits.maxBytes) + " bytes");
  // Depth is checked while parsing, so a hostile file cannot exhaust the stack.
  int depth = 0;
  bool tooDeep = false;
  json::parser_callback_t cb = [&](int d, json::parse_event_t ev, json&) {
    if (ev == json::parse_event_t::object_start || ev == json::parse_event_t::array_start) {
      depth = d;
      if (d >= limits.maxDepth) tooDeep = true;
    }
    return !tooDeep;
  };
  json j = json::parse(text, cb, /*allow_exceptions=*/false, /*ignore_comments=*/true);
  if (tooDeep) return fail("nesting deeper than " + std::to_string(limits.maxDepth) + " levels");
  if (j.is_discarded()) {
    return fail("not valid JSON");
  }
  Value v;
  if (!FromJson(j, v, 0, limits.maxDepth + 1)) return fail("nesting too deep");
  return v;
}

std::string Value::Dump() const {
  switch (kind_) {
    case Kind::Null: return "null";
    case Kind::Bool: return b_ ? "true" : "false";
    case Kind::Number: {
      char buf[64];
      if (n_ == double(int64_t(n_)) && n_ > -1e15 && n_ < 1e15) std::snprintf(buf, sizeof buf, "%lld", (long long)n_);
      else std::snprintf(buf, sizeof buf, "%.9g", n_);
      return buf;
    }
    case Kind::String: return JsonQuote(s_);
    case Kind::Array: {
      std::string o = "[";
      for (size_t i = 0; i < arr_.size(); ++i) o += (i ? "," : "") + arr_[i].Dump();
      return o + "]";
    }
    case Kind::Object: {
      std::string o = "{";
      for (size_t i = 0; i < obj_.size(); ++i) o += (i ? "," : "") + JsonQuote(obj_[i].first) + ":" + obj_[i].second.Dump();
      return o + "}";
    }
  }
  return "null";
}

}  // namespace zs

/*
 * Converts JSON text to a Value tree and back. ParseJson checks the size, then lets the nlohmann
 * SAX parser drive ValueSax, which keeps the open containers on a stack and folds each finished
 * one into its parent; the outermost value becomes the result. Flags set on the way tell ParseJson
 * which error to report. Dump walks a tree recursively to produce the text.
 */
#include "platform/content/value.h"

#include <nlohmann/json.hpp>

#include "platform/trace/trace.h"

namespace zs {
namespace {
using nlohmann::json;

// Builds the Value tree straight from parse events: no intermediate document, and the depth
// is checked as containers open, so a hostile file cannot exhaust the stack.
class ValueSax {
 public:
  explicit ValueSax(int maxDepth) : maxDepth_(maxDepth) {}
  Value result;
  bool tooDeep = false;
  bool overflow = false;  // a number beyond the double range (1e999): refused, never infinity
  size_t errorAt = 0;

  bool null() { return Put(Value()); }
  bool boolean(bool b) { return Put(Value(b)); }
  // Integers are stored as doubles too, so those beyond 2^53 may be rounded.
  bool number_integer(json::number_integer_t v) { return Put(Value(double(v))); }
  bool number_unsigned(json::number_unsigned_t v) { return Put(Value(double(v))); }
  bool number_float(json::number_float_t v, const json::string_t&) { return Put(Value(double(v))); }
  bool string(json::string_t& v) { return Put(Value(std::move(v))); }
  bool binary(json::binary_t&) { return false; }
  bool start_object(size_t) { return Open(Value::Object()); }
  bool key(json::string_t& k) {
    keys_.push_back(std::move(k));
    return true;
  }
  bool end_object() { return Close(); }
  bool start_array(size_t) { return Open(Value::Array()); }
  bool end_array() { return Close(); }
  bool parse_error(size_t pos, const std::string&, const nlohmann::detail::exception& e) {
    errorAt = pos;
    // 406 is the nlohmann id for a number that overflows.
    overflow = e.id == 406;
    return false;
  }

 private:
  bool Open(Value v) {
    // Tested before the push: with a limit of 64 the 64th nested container still opens and the
    // 65th stops the parse.
    if (int(stack_.size()) >= maxDepth_) {
      tooDeep = true;
      return false;
    }
    stack_.push_back(std::move(v));
    return true;
  }
  bool Close() {
    // Taken off the stack before Put, which must find the parent on top.
    Value v = std::move(stack_.back());
    stack_.pop_back();
    return Put(std::move(v));
  }
  bool Put(Value v) {
    if (stack_.empty()) {
      result = std::move(v);
      return true;
    }
    Value& top = stack_.back();
    if (top.isArray()) {
      top.push(std::move(v));
    } else {
      // set replaces an earlier value of the same key, so {"a":1,"a":2} keeps one a, holding 2.
      top.set(keys_.back(), std::move(v));
      keys_.pop_back();
    }
    return true;
  }
  int maxDepth_;
  std::vector<Value> stack_;
  // Keys whose value is not complete yet. In {"a":{"b":1}} both are held at once: b leaves with
  // the 1, a when the inner object closes.
  std::vector<std::string> keys_;
};
}  // namespace

std::optional<Value> ParseJson(const std::string& text, std::string* error, ParseLimits limits) {
  auto fail = [&](const std::string& m) -> std::optional<Value> {
    if (error) *error = m;
    return std::nullopt;
  };
  if (text.size() > limits.maxBytes) return fail("file is larger than " + std::to_string(limits.maxBytes) + " bytes");
  ValueSax sax(limits.maxDepth);
  bool ok = json::sax_parse(text, &sax, json::input_format_t::json, /*strict=*/true, /*ignore_comments=*/true);
  // Comes before the other failures because Open stops the parse without a parse_error call, which
  // leaves errorAt at 0.
  if (sax.tooDeep) return fail("nesting deeper than " + std::to_string(limits.maxDepth) + " levels");
  if (!ok && sax.overflow)
    return fail("not valid JSON: a number is too large (near byte " + std::to_string(sax.errorAt) + ")");
  if (!ok) return fail("not valid JSON (near byte " + std::to_string(sax.errorAt) + ")");
  return std::move(sax.result);
}

std::string Value::Dump() const {
  switch (kind()) {
    case Kind::Null:
      return "null";
    case Kind::Bool:
      return asBool() ? "true" : "false";
    case Kind::Number: {
      // Whole numbers below 1e15 in size print as plain digits, 3.0 as 3. The rest get nine
      // significant digits, enough for a float to read back unchanged.
      const double n = asNumber();
      char buf[64];
      // Range first: the cast of a number beyond int64 (1e20) would be undefined.
      if (n > -1e15 && n < 1e15 && n == double(int64_t(n)))
        std::snprintf(buf, sizeof buf, "%lld", (long long)n);
      else
        std::snprintf(buf, sizeof buf, "%.9g", n);
      return buf;
    }
    case Kind::String:
      return JsonQuote(asString());
    case Kind::Array: {
      std::string o = "[";
      const auto& a = items();
      for (size_t i = 0; i < a.size(); ++i) o += (i ? "," : "") + a[i].Dump();
      return o + "]";
    }
    case Kind::Object: {
      std::string o = "{";
      const auto& m = members();
      for (size_t i = 0; i < m.size(); ++i) o += (i ? "," : "") + JsonQuote(m[i].first) + ":" + m[i].second.Dump();
      return o + "}";
    }
  }
  return "null";
}

}  // namespace zs

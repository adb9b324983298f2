// Value: a JSON-shaped tree (null, bool, number, string, array, object with ordered keys),
// so that game code and field codecs never see the JSON library.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace zs {

class Value {
 public:
  enum class Kind : uint8_t { Null, Bool, Number, String, Array, Object };  // the order of v_'s kinds
  using Members = std::vector<std::pair<std::string, Value>>;
  Value() = default;
  Value(std::nullptr_t) {}                      // NOLINT
  Value(bool b) : v_(b) {}                      // NOLINT
  Value(int v) : v_(double(v)) {}               // NOLINT
  Value(int64_t v) : v_(double(v)) {}           // NOLINT
  Value(double v) : v_(v) {}                    // NOLINT
  Value(float v) : v_(double(v)) {}             // NOLINT
  Value(const char* s) : v_(std::string(s)) {}  // NOLINT
  Value(std::string s) : v_(std::move(s)) {}    // NOLINT
  static Value Array() {
    Value v;
    v.v_.emplace<std::vector<Value>>();
    return v;
  }
  static Value Object() {
    Value v;
    v.v_.emplace<Members>();
    return v;
  }

  Kind kind() const { return Kind(v_.index()); }
  bool isNull() const { return kind() == Kind::Null; }
  bool isBool() const { return kind() == Kind::Bool; }
  bool isNumber() const { return kind() == Kind::Number; }
  bool isString() const { return kind() == Kind::String; }
  bool isArray() const { return kind() == Kind::Array; }
  bool isObject() const { return kind() == Kind::Object; }

  bool asBool(bool def = false) const {
    auto* b = std::get_if<bool>(&v_);
    return b ? *b : def;
  }
  double asNumber(double def = 0) const {
    auto* n = std::get_if<double>(&v_);
    return n ? *n : def;
  }
  const std::string& asString() const {
    static const std::string e;
    auto* s = std::get_if<std::string>(&v_);
    return s ? *s : e;
  }

  // Arrays.
  size_t size() const { return isArray() ? items().size() : isObject() ? members().size() : 0; }
  const Value& operator[](size_t i) const {
    static const Value n;
    const auto& a = items();
    return i < a.size() ? a[i] : n;
  }
  void push(Value v) {
    if (!isArray()) *this = Array();
    std::get<std::vector<Value>>(v_).push_back(std::move(v));
  }
  const std::vector<Value>& items() const {
    static const std::vector<Value> none;
    auto* a = std::get_if<std::vector<Value>>(&v_);
    return a ? *a : none;
  }

  // Objects (keys keep their order).
  bool has(const std::string& k) const { return find(k) != nullptr; }
  const Value* find(const std::string& k) const {
    auto* m = std::get_if<Members>(&v_);
    if (!m) return nullptr;
    for (auto& [key, v] : *m)
      if (key == k) return &v;
    return nullptr;
  }
  const Value& operator[](const std::string& k) const {
    static const Value n;
    const Value* v = find(k);
    return v ? *v : n;
  }
  const Value& operator[](const char* k) const { return (*this)[std::string(k)]; }
  void set(const std::string& k, Value v) {
    if (!isObject()) *this = Object();
    auto& m = std::get<Members>(v_);
    for (auto& [key, old] : m)
      if (key == k) {
        old = std::move(v);
        return;
      }
    m.emplace_back(k, std::move(v));
  }
  const Members& members() const {
    static const Members none;
    auto* m = std::get_if<Members>(&v_);
    return m ? *m : none;
  }

  /// Compact JSON text.
  std::string Dump() const;

 private:
  // One payload for the kind held: a node takes 40 bytes instead of 96. A big scene parses
  // into hundreds of thousands of nodes, and the tree's size decides whether parsing and
  // building stay in the processor's cache.
  std::variant<std::monostate, bool, double, std::string, std::vector<Value>, Members> v_;
};

struct ParseLimits {
  size_t maxBytes = 16u << 20;  ///< files above this are refused
  int maxDepth = 64;            ///< nesting deeper than this is refused
};

/// Parses JSON text without throwing. On failure returns nullopt and sets `error` to one line.
std::optional<Value> ParseJson(const std::string& text, std::string* error = nullptr, ParseLimits limits = {});

}  // namespace zs

// Value: a JSON-shaped tree (null, bool, number, string, array, object with ordered keys),
// so that game code and field codecs never see the JSON library.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace zs {

class Value {
 public:
  enum class Kind : uint8_t { Null, Bool, Number, String, Array, Object };
  Value() = default;
  Value(std::nullptr_t) {}              // NOLINT
  Value(bool b) : kind_(Kind::Bool), b_(b) {}  // NOLINT
  Value(int v) : kind_(Kind::Number), n_(v) {}  // NOLINT
  Value(int64_t v) : kind_(Kind::Number), n_(double(v)) {}  // NOLINT
  Value(double v) : kind_(Kind::Number), n_(v) {}  // NOLINT
  Value(float v) : kind_(Kind::Number), n_(v) {}  // NOLINT
  Value(const char* s) : kind_(Kind::String), s_(s) {}  // NOLINT
  Value(std::string s) : kind_(Kind::String), s_(std::move(s)) {}  // NOLINT
  static Value Array() { Value v; v.kind_ = Kind::Array; return v; }
  static Value Object() { Value v; v.kind_ = Kind::Object; return v; }

  Kind kind() const { return kind_; }
  bool isNull() const { return kind_ == Kind::Null; }
  bool isBool() const { return kind_ == Kind::Bool; }
  bool isNumber() const { return kind_ == Kind::Number; }
  bool isString() const { return kind_ == Kind::String; }
  bool isArray() const { return kind_ == Kind::Array; }
  bool isObject() const { return kind_ == Kind::Object; }

  bool asBool(bool def = false) const { return kind_ == Kind::Bool ? b_ : def; }
  double asNumber(double def = 0) const { return kind_ == Kind::Number ? n_ : def; }
  const std::string& asString() const { static const std::string e; return kind_ == Kind::String ? s_ : e; }

  // Arrays.
  size_t size() const { return kind_ == Kind::Array ? arr_.size() : kind_ == Kind::Object ? obj_.size() : 0; }
  const Value& operator[](size_t i) const { static const Value n; return (kind_ == Kind::Array && i < arr_.size()) ? arr_[i] : n; }
  void push(Value v) { if (kind_ != Kind::Array) *this = Array(); arr_.push_back(std::move(v)); }
  const std::vector<Value>& items() const { return arr_; }

  // Objects (keys keep their order).
  bool has(const std::string& k) const { return find(k) != nullptr; }
  const Value* find(const std::string& k) const {
    if (kind_ != Kind::Object) return nullptr;
    for (auto& [key, v] : obj_) if (key == k) return &v;
    return nullptr;
  }
  const Value& operator[](const std::string& k) const { static const Value n; const Value* v = find(k); return v ? *v : n; }
  const Value& operator[](const char* k) const { return (*this)[std::string(k)]; }
  void set(const std::string& k, Value v) {
    if (kind_ != Kind::Object) *this = Object();
    for (auto& [key, old] : obj_) if (key == k) { old = std::move(v); return; }
    obj_.emplace_back(k, std::move(v));
  }
  const std::vector<std::pair<std::string, Value>>& members() const { return obj_; }

  /// Compact JSON text.
  std::string Dump() const;

 private:
  Kind kind_ = Kind::Null;
  bool b_ = false;
  double n_ = 0;
  std::string s_;
  std::vector<Value> arr_;
  std::vector<std::pair<std::string, Value>> obj_;
};

struct ParseLimits {
  size_t maxBytes = 16u << 20;  ///< files above this are refused
  int maxDepth = 64;            ///< nesting deeper than this is refused
};

/// Parses JSON text without throwing. On failure returns nullopt and sets `error` to one line.
std::optional<Value> ParseJson(const std::string& text, std::string* error = nullptr, ParseLimits limits = {});

}  // namespace zs

// Enumerations whose value names are content (scenes, animations, skins, clips): one X-macro
// list gives the enum and its exact, case-sensitive name table.
//
//   #define FRUIT_LIST(X) X(Apple) X(Grape) X(Cherries)
//   ZS_ENUM(Fruit_Name, FRUIT_LIST)              // enum class Fruit_Name { Apple, Grape, Cherries };
//   zs::EnumName(Fruit_Name::Grape) == "Grape";  zs::EnumParse<Fruit_Name>("Grape") -> Grape
// ZS_ENUM works at global scope only. For an enum in a class or a namespace, declare it with
// ZS_ENUM_NESTED there and ZS_ENUM_TRAITS(Outer::Name, LIST) at global scope.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace zs {

template <class E>
struct EnumTraits;  // specialised by ZS_ENUM / ZS_ENUM_TRAITS

template <class E>
concept NamedEnum = requires {
  EnumTraits<E>::names;
};

template <NamedEnum E>
constexpr int EnumCount() {
  return int(EnumTraits<E>::names.size());
}

/// Name of the value; "" for a value outside the list.
template <NamedEnum E>
std::string EnumName(E v) {
  int i = int(v);
  const auto& n = EnumTraits<E>::names;
  return (i >= 0 && i < int(n.size())) ? std::string(n[size_t(i)]) : std::string();
}
/// Value of a name (exact, case-sensitive); nullopt when it is not a value name. The empty
/// name of an unused value in a table with gaps is never a name.
template <NamedEnum E>
std::optional<E> EnumParse(std::string_view s) {
  if (s.empty()) return std::nullopt;
  const auto& n = EnumTraits<E>::names;
  for (size_t i = 0; i < n.size(); ++i)
    if (n[i] == s) return E(int(i));
  return std::nullopt;
}
/// Value of an int when it is one of the enumeration's values (in range, and not a gap).
template <NamedEnum E>
std::optional<E> EnumFromInt(int v) {
  if (v < 0 || v >= EnumCount<E>() || EnumTraits<E>::names[size_t(v)].empty()) return std::nullopt;
  return E(v);
}

}  // namespace zs

#define ZS_ENUM_VALUE_(n) n,
#define ZS_ENUM_NAME_(n) std::string_view(#n),
#define ZS_ENUM_NESTED(Name, LIST) enum class Name { LIST(ZS_ENUM_VALUE_) };
#define ZS_ENUM_TRAITS(Qualified, LIST)                     \
  template <>                                               \
  struct zs::EnumTraits<Qualified> {                        \
    static constexpr std::array names{LIST(ZS_ENUM_NAME_)}; \
  };
#define ZS_ENUM(Name, LIST)  \
  ZS_ENUM_NESTED(Name, LIST) \
  ZS_ENUM_TRAITS(Name, LIST)

// Reflection by one list per component type.
//
//   class Spinner : public Component {
//    public:
//     float m_Speed = 90;
//     Ref<Transform> m_Target;
//     std::vector<Ref<GameObject>> m_Items;
//     static void Fields(FieldList<Spinner>& f) {
//       f.add("m_Speed", &Spinner::m_Speed).add("m_Target", &Spinner::m_Target).add("m_Items", &Spinner::m_Items);
//     }
//   };
//   ZS_COMPONENT(Spinner)   // in the .cpp: registers the type under its name
//
// The one Fields list drives content loading, copying objects (Instantiate) and the content
// checker. A field type is readable when FieldCodec<T> has a specialisation; modules add their
// own (clips, sprites, skeleton data) beside their types.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/content/value.h"
#include "platform/core/enum.h"
#include "platform/core/game_object.h"

namespace zs {

/// State while reading one file (or copying one tree): error reporting and late references.
class ReadContext {
 public:
  ReadContext(World* w, std::string file) : world(w), file(std::move(file)) {}
  World* world;
  std::string file;                             ///< file name (or "instantiate") for error lines
  std::string where;                            ///< "Object/Path:Component.field" being read
  GameObject* root = nullptr;                   ///< root of a template; null for scenes
  std::vector<GameObject*> roots;               ///< roots of a scene
  std::vector<std::function<void()>> deferred;  ///< reference fixups run after the tree exists
  /// Maps a source object to its copy while instantiating (references into the copy remap).
  std::map<const Object*, Object*> remap;
  int errors = 0;
  std::vector<std::string> messages;  ///< every error line, as logged
  /// Logs "<file>: <where>: <msg>" as an error.
  void Error(const std::string& msg);
  /// Resolves an object path relative to the file's root(s) ("A/B"), or a "#id:I:G" handle.
  GameObject* ResolveObject(const std::string& path) const;
  /// The object a "#id:I:G" handle names, after `remap`; null for paths and dead handles.
  Object* ResolveHandle(const std::string& path) const;
  /// Indexes the paths under `root` (or `roots`) so ResolveObject answers without walking the
  /// tree. Call once every object of the file exists; without it ResolveObject walks.
  void IndexPaths();

 private:
  // First object per path, in the order the walk meets them: from a root's own name ("R/C")
  // and from below a root ("C"). Only names that a path can spell are indexed.
  std::unordered_map<std::string, GameObject*> fromRoot_, belowRoot_;
  bool indexed_ = false;
  GameObject* WalkToObject(const std::string& path) const;
};

/// State while writing fields (used when copying): paths are relative to `root`.
struct WriteContext {
  const GameObject* root = nullptr;
  /// Copying: every reference is written as a handle, so duplicate sibling names and several
  /// components of one type on an object still resolve to exactly the object referenced.
  bool exact = false;
  /// Encodes a reference: a path inside the tree being written, else an id handle.
  std::string EncodeRef(const Object* o) const;
};

/// Content numbers are checked before any cast: each check logs one error naming the value
/// (through `ctx`) and answers false when the number does not fit.
namespace detail {
/// A whole number within the range of an integer of `bits` bits, signed or not.
bool CheckWholeNumber(double x, bool isSigned, int bits, ReadContext& ctx);
/// A finite number, within the range of a float when `single`.
bool CheckRealNumber(double x, bool single, ReadContext& ctx);
/// An enumeration's value given as a number: the index of one of its `count` names (an empty
/// name marks a gap, not a value).
bool CheckEnumNumber(double x, const std::string_view* names, int count, ReadContext& ctx);
}  // namespace detail

/// Reports a path that is not a path inside the assets folder (see IsSafeRelativePath) as one
/// error naming it; answers whether it may be read.
bool CheckAssetPath(const std::string& path, ReadContext& ctx);

/// Rules for FieldList::add: true when the value is acceptable, else false with `why` set.
namespace field_rules {
/// Finite and above 0 (sizes, scales that must not vanish).
bool Positive(const float& x, std::string& why);
/// Empty (none) or a path inside the assets folder.
bool AssetPath(const std::string& path, std::string& why);
}  // namespace field_rules

template <class T, class Enable = void>
struct FieldCodec;  // Read(const Value&, T&, ReadContext&) -> bool; Write(const T&, const WriteContext&) -> Value

// ---- built-in codecs ----
template <>
struct FieldCodec<bool> {
  static bool Read(const Value& v, bool& out, ReadContext&) {
    if (v.isBool()) {
      out = v.asBool();
      return true;
    }
    if (v.isNumber()) {
      out = v.asNumber() != 0;
      return true;
    }
    return false;
  }
  static Value Write(const bool& b, const WriteContext&) { return Value(b); }
};
template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_arithmetic_v<T> && !std::is_same_v<T, bool>>> {
  // A number that does not fit the field (1e20 in an int, 2.5 in an int, 1e39 in a float) is
  // reported and leaves the field as it was.
  static bool Read(const Value& v, T& out, ReadContext& ctx) {
    if (!v.isNumber()) return false;
    const double x = v.asNumber();
    if constexpr (std::is_floating_point_v<T>) {
      if (!detail::CheckRealNumber(x, sizeof(T) < sizeof(double), ctx)) return true;
    } else {
      if (!detail::CheckWholeNumber(x, std::is_signed_v<T>, int(sizeof(T) * 8), ctx)) return true;
    }
    out = T(x);
    return true;
  }
  static Value Write(const T& x, const WriteContext&) { return Value(double(x)); }
};
template <>
struct FieldCodec<std::string> {
  static bool Read(const Value& v, std::string& out, ReadContext&) {
    if (!v.isString()) return false;
    out = v.asString();
    return true;
  }
  static Value Write(const std::string& s, const WriteContext&) { return Value(s); }
};
template <>
struct FieldCodec<Vec2> {
  static bool Read(const Value& v, Vec2& out, ReadContext&);
  static Value Write(const Vec2& x, const WriteContext&);
};
template <>
struct FieldCodec<Vec3> {
  static bool Read(const Value& v, Vec3& out, ReadContext&);
  static Value Write(const Vec3& x, const WriteContext&);
};
/// Colours are [r,g,b] or [r,g,b,a] in 0..1, or "#RRGGBB" / "#RRGGBBAA".
template <>
struct FieldCodec<Color> {
  static bool Read(const Value& v, Color& out, ReadContext&);
  static Value Write(const Color& x, const WriteContext&);
};
/// Enumerations by value name (an index is accepted too, when it is one of the values).
/// A name or index that is not a value is reported and leaves the field as it was.
template <class E>
struct FieldCodec<E, std::enable_if_t<std::is_enum_v<E>>> {
  static bool Read(const Value& v, E& out, ReadContext& ctx) {
    if constexpr (NamedEnum<E>) {
      if (v.isString()) {
        if (auto e = EnumParse<E>(v.asString())) {
          out = *e;
          return true;
        }
        ctx.Error("unknown value name \"" + v.asString() + "\"");
        return true;  // already reported
      }
    }
    if (!v.isNumber()) return false;
    const double x = v.asNumber();
    if constexpr (NamedEnum<E>) {
      const auto& names = EnumTraits<E>::names;
      if (!detail::CheckEnumNumber(x, names.data(), EnumCount<E>(), ctx)) return true;
      out = E(int(x));
    } else {
      using U = std::underlying_type_t<E>;
      if (!detail::CheckWholeNumber(x, std::is_signed_v<U>, int(sizeof(U) * 8), ctx)) return true;
      out = E(U(x));
    }
    return true;
  }
  static Value Write(const E& e, const WriteContext&) {
    if constexpr (NamedEnum<E>)
      return Value(EnumName(e));
    else
      return Value(int(e));
  }
};
/// References: an object path relative to the file's root ("Canvas/BtnPlay"). For a component
/// type the first component of that type on the object is taken.
template <class T>
struct FieldCodec<Ref<T>> {
  static bool Read(const Value& v, Ref<T>& out, ReadContext& ctx) {
    if (v.isNull()) {
      out = nullptr;
      return true;
    }
    if (!v.isString()) return false;
    std::string path = v.asString();
    std::string where = ctx.where;
    ctx.deferred.push_back([&out, path, where, &ctx] {
      // Resolved after the whole file is read: errors name the field they came from.
      auto fail = [&](const std::string& why) {
        std::string saved = ctx.where;
        ctx.where = where;
        ctx.Error(why);
        ctx.where = saved;
      };
      if constexpr (std::is_base_of_v<Component, T>) {
        if (auto* exact = dynamic_cast<T*>(ctx.ResolveHandle(path))) {
          out = exact;
          return;
        }
      }
      GameObject* go = ctx.ResolveObject(path);
      if (!go) {
        fail("reference \"" + path + "\" names no object");
        out = nullptr;
        return;
      }
      if constexpr (std::is_same_v<T, GameObject>)
        out = go;
      else if constexpr (std::is_base_of_v<Component, T>) {
        T* c = go->GetComponent<T>();
        if (!c) fail("object \"" + path + "\" has no component of the referenced type");
        out = c;
      }
    });
    return true;
  }
  static Value Write(const Ref<T>& r, const WriteContext& w) {
    T* p = r.get();
    if (!p) return Value();
    return Value(w.EncodeRef(p));
  }
};
template <class T>
struct FieldCodec<std::vector<T>> {
  static bool Read(const Value& v, std::vector<T>& out, ReadContext& ctx) {
    if (!v.isArray()) return false;
    out.clear();
    out.resize(v.size());  // sized first: deferred reference fixups keep pointers into it
    const std::string where = ctx.where;
    for (size_t i = 0; i < v.size(); ++i) {
      ctx.where = where + "[" + std::to_string(i) + "]";  // errors of an item name its index
      if (!FieldCodec<T>::Read(v[i], out[i], ctx)) ctx.Error("the item has the wrong kind");
    }
    ctx.where = where;
    return true;
  }
  static Value Write(const std::vector<T>& xs, const WriteContext& w) {
    Value a = Value::Array();
    for (auto& x : xs) a.push(FieldCodec<T>::Write(x, w));
    return a;
  }
};

/// One serialised field of a component type.
struct FieldDesc {
  std::string name;
  std::function<bool(Component&, const Value&, ReadContext&)> read;
  std::function<Value(const Component&, const WriteContext&)> write;
  bool isReference = false;  ///< true when the field holds Ref or lists of Ref
};

template <class T>
struct IsRefField : std::false_type {};
template <class T>
struct IsRefField<Ref<T>> : std::true_type {};
template <class T>
struct IsRefField<std::vector<Ref<T>>> : std::true_type {};

template <class C>
class FieldList {
 public:
  explicit FieldList(std::vector<FieldDesc>& out) : out_(out) {}
  template <class M, class Base>
  FieldList& add(const char* name, M Base::*member) {
    static_assert(std::is_base_of_v<Base, C>);
    FieldDesc d;
    d.name = name;
    d.read = [member](Component& c, const Value& v, ReadContext& ctx) {
      return FieldCodec<M>::Read(v, static_cast<C&>(c).*member, ctx);
    };
    d.write = [member](const Component& c, const WriteContext& w) {
      return FieldCodec<M>::Write(static_cast<const C&>(c).*member, w);
    };
    d.isReference = IsRefField<M>::value;
    out_.push_back(std::move(d));
    return *this;
  }
  /// As add, with a rule the value must keep (see field_rules): a value that breaks it is
  /// reported as one error with the rule's reason, and the field keeps what it had.
  template <class M, class Base>
  FieldList& add(const char* name, M Base::*member, bool (*rule)(const M&, std::string& why)) {
    static_assert(!IsRefField<M>::value, "references resolve later; a rule cannot see them");
    add(name, member);
    out_.back().read = [member, rule](Component& c, const Value& v, ReadContext& ctx) {
      M tmp = static_cast<C&>(c).*member;
      const int before = ctx.errors;
      if (!FieldCodec<M>::Read(v, tmp, ctx)) return false;
      std::string why;
      if (ctx.errors != before) return true;  // the codec refused it and said why
      if (!rule(tmp, why)) {
        ctx.Error(why);
        return true;
      }
      static_cast<C&>(c).*member = std::move(tmp);
      return true;
    };
    return *this;
  }
  /// Accessor pair (for fields behind setters): getter returns the value, setter takes it.
  template <class M>
  FieldList& prop(const char* name, M (C::*get)() const, void (C::*set)(M)) {
    using V = std::decay_t<M>;
    FieldDesc d;
    d.name = name;
    d.read = [get, set](Component& c, const Value& v, ReadContext& ctx) {
      // Starts from the current value, so a value the codec refuses sets nothing new.
      V tmp = (static_cast<const C&>(c).*get)();
      if (!FieldCodec<V>::Read(v, tmp, ctx)) return false;
      (static_cast<C&>(c).*set)(tmp);
      return true;
    };
    d.write = [get](const Component& c, const WriteContext& w) {
      return FieldCodec<V>::Write((static_cast<const C&>(c).*get)(), w);
    };
    out_.push_back(std::move(d));
    return *this;
  }

 private:
  std::vector<FieldDesc>& out_;
};

/// Everything known about one registered component type.
struct TypeInfo {
  std::string name;
  std::function<std::unique_ptr<Component>()> create;
  std::vector<FieldDesc> fields;  ///< own fields followed by base-class fields
  std::type_index type = typeid(void);
  const FieldDesc* Field(const std::string& n) const {
    for (auto& f : fields)
      if (f.name == n) return &f;
    return nullptr;
  }
};

template <class T>
concept HasFields = requires(FieldList<T>& f) {
  T::Fields(f);
};

class ComponentRegistry {
 public:
  static ComponentRegistry& Get();
  template <class T>
  bool Register(const char* name) {
    TypeInfo t;
    t.name = name;
    t.type = typeid(T);
    if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>)
      t.create = [] { return std::make_unique<T>(); };
    if constexpr (HasFields<T>) {
      FieldList<T> fl(t.fields);
      T::Fields(fl);
    }
    return Add(std::move(t));
  }
  const TypeInfo* Find(const std::string& name) const;
  const TypeInfo* Find(std::type_index t) const;
  std::vector<const TypeInfo*> All() const;

 private:
  bool Add(TypeInfo t);
  std::map<std::string, std::unique_ptr<TypeInfo>> byName_;
  std::map<std::type_index, TypeInfo*> byType_;
};

}  // namespace zs

/// Registers a component type under its C++ name (put it in the type's .cpp, at global scope).
/// Types that inherit fields call their base's Fields first inside their own.
#define ZS_COMPONENT(T) static const bool zs_registered_##T = ::zs::ComponentRegistry::Get().Register<T>(#T);
#define ZS_COMPONENT_NAMED(T, NAME) \
  static const bool zs_registered_##NAME = ::zs::ComponentRegistry::Get().Register<T>(#NAME);

// Weak handles to engine objects.
//
// Every GameObject and Component is an Object with a slot in one global table. A Ref<T> holds
// {slot, generation}; it answers null as soon as the object is destroyed (the "fake-null" rule:
// destruction is deferred to the end of the frame, but every query sees the object as gone at
// once), and it can never dangle because a freed slot bumps its generation.
#pragma once

#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

namespace zs {

class Object;

namespace detail {
struct Slot {
  Object* ptr = nullptr;
  uint32_t gen = 1;
};
/// The global slot table. Slots are reused after the owner is freed; generations make old
/// handles fail.
class HandleTable {
 public:
  static HandleTable& Get();
  uint32_t Acquire(Object* o);
  void Release(uint32_t index);
  Object* Lookup(uint32_t index, uint32_t gen) const {
    if (index >= slots_.size()) return nullptr;
    const Slot& s = slots_[index];
    return s.gen == gen ? s.ptr : nullptr;
  }
  uint32_t GenOf(uint32_t index) const { return slots_[index].gen; }

 private:
  std::vector<Slot> slots_;
  std::vector<uint32_t> free_;
};
/// Debug builds: reports a null Ref used with -> or * (naming the type found in `where`, the
/// caller's __PRETTY_FUNCTION__) and how to avoid it, then aborts.
[[noreturn]] void NullRefUsed(const char* where);
}  // namespace detail

/// Base of everything a Ref can point at.
class Object {
 public:
  Object();
  virtual ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  /// False from the moment Destroy is requested.
  bool IsAlive() const { return alive_; }
  uint32_t HandleIndex() const { return index_; }
  uint32_t HandleGen() const { return gen_; }
  /// Unique id for the lifetime of the process (slot index + generation).
  uint64_t InstanceId() const { return (uint64_t(gen_) << 32) | index_; }

  /// Display name used by traces and logs.
  virtual const std::string& GetName() const = 0;

 protected:
  friend class World;
  friend class GameObject;
  void MarkDead() { alive_ = false; }

 private:
  uint32_t index_;
  uint32_t gen_;
  bool alive_ = true;
};

/// Weak handle. Ref<T>() is null; a Ref to a destroyed object reads as null everywhere.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}  // NOLINT
  Ref(T* p) {             // NOLINT: implicit, so `Ref<X> r = ptr;` reads naturally
    if (p) {
      index_ = static_cast<const Object*>(p)->HandleIndex();
      gen_ = static_cast<const Object*>(p)->HandleGen();
    }
  }
  template <class U, class = std::enable_if_t<std::is_base_of_v<T, U>>>
  Ref(const Ref<U>& o) : Ref(static_cast<T*>(o.get())) {}  // NOLINT

  /// The object, or null once it is destroyed (or never was).
  T* get() const {
    if (!gen_) return nullptr;
    Object* o = detail::HandleTable::Get().Lookup(index_, gen_);
    if (!o || !o->IsAlive()) return nullptr;
    if constexpr (std::is_same_v<T, Object>)
      return o;
    else
      return static_cast<T*>(o);  // the generation guarantees the slot still holds what was stored
  }
  /// The object; a null handle here is a bug of the caller (debug builds stop and say so).
  T* operator->() const { return Checked(); }
  T& operator*() const { return *Checked(); }
  explicit operator bool() const { return get() != nullptr; }
  bool operator==(const Ref& o) const { return index_ == o.index_ && gen_ == o.gen_; }
  bool operator==(std::nullptr_t) const { return get() == nullptr; }
  bool operator==(const T* p) const { return get() == p; }
  /// True when this handle was set to some object, even if it is gone now.
  bool WasSet() const { return gen_ != 0; }
  void reset() {
    index_ = 0;
    gen_ = 0;
  }

 private:
  T* Checked() const {
    T* p = get();
#ifndef NDEBUG
    if (!p) detail::NullRefUsed(__PRETTY_FUNCTION__);
#endif
    return p;
  }
  uint32_t index_ = 0;
  uint32_t gen_ = 0;
};

}  // namespace zs

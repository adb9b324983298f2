#include "platform/core/ref.h"

namespace zs {
namespace detail {
HandleTable& HandleTable::Get() {
  static HandleTable t;
  return t;
}
uint32_t HandleTable::Acquire(Object* o) {
  if (slots_.empty()) slots_.push_back({});  // slot 0 is never used, so {0,0} stays null
  uint32_t i;
  if (!free_.empty()) {
    i = free_.back();
    free_.pop_back();
  } else {
    i = uint32_t(slots_.size());
    slots_.push_back({});
  }
  slots_[i].ptr = o;
  return i;
}
void HandleTable::Release(uint32_t index) {
  Slot& s = slots_[index];
  s.ptr = nullptr;
  if (++s.gen == 0) s.gen = 1;  // generation 0 is the null handle
  free_.push_back(index);
}
}  // namespace detail

Object::Object() {
  auto& t = detail::HandleTable::Get();
  index_ = t.Acquire(this);
  gen_ = t.GenOf(index_);
}
Object::~Object() { detail::HandleTable::Get().Release(index_); }

}  // namespace zs

/*
 * Gives every Object a slot in one process-wide table for as long as it exists, and turns the use
 * of a null Ref into a readable message and an abort. Construction takes a slot and copies its
 * generation; destruction hands the slot back under a new generation, which is what makes older
 * handles fail.
 */
#include "platform/core/ref.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace zs {
namespace detail {
void NullRefUsed(const char* where) {
  // "... [with T = zs::AudioSource]" (g++) or "... [T = zs::AudioSource]" (clang++).
  std::string type = where;
  if (size_t at = type.find("T = "); at != std::string::npos) {
    type = type.substr(at + 4);
    type = type.substr(0, type.find_first_of(";]"));
  }
  std::fprintf(stderr,
               "Null Ref<%s> used with -> or *: the %s was destroyed or never set. Check the Ref "
               "first (if (ref) ..., or take ref.get() and test it) before using it.\n",
               type.c_str(), type.c_str());
  std::fflush(stderr);
  std::abort();
}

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
  // A handle {5, 1} stops matching here, as slot 5 moves to generation 2 before its index can be
  // handed out again.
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

/*
 * Generates the member functions and the component registration of the fruit page classes by
 * running one macro over the class list in the header.
 */
#include "storyboard/stb_fruit_pages.h"

#include "platform/content/fields.h"

// ChainNames keeps the order and repeats of m_ListAnimActive. Fields adds the shared page fields
// first, then the chain.
#define ZS_STB_PAGE_IMPL(Class, LIST)                                       \
  std::vector<std::string> Class::ChainNames() const {                      \
    std::vector<std::string> names;                                         \
    for (ANIM_FRUIT a : m_ListAnimActive) names.push_back(zs::EnumName(a)); \
    return names;                                                           \
  }                                                                         \
  void Class::Fields(zs::FieldList<Class>& f) {                             \
    BaseFields(f);                                                          \
    f.add("m_ListAnimActive", &Class::m_ListAnimActive);                    \
  }                                                                         \
  ZS_COMPONENT(Class)

ZS_STB_PAGE_CLASSES(ZS_STB_PAGE_IMPL)

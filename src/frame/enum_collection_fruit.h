// The nine fruits. Their value names are content: they appear in persisted values, resource
// paths, skin, animation and clip names, so they are spelled exactly (Grape singular,
// Cherries plural) and parsed case-sensitively.
#pragma once

#include "platform/core/enum.h"

#define ZS_FRUIT_NAME_LIST(X) \
  X(Apple) X(Banana) X(Cherries) X(Grape) X(Mango) X(Orange) X(Pineapple) X(Strawberry) X(Watermelon)

namespace EnumCollectionFruit {
/// Values 0 (Apple) to 8 (Watermelon).
ZS_ENUM_NESTED(Fruit_Name, ZS_FRUIT_NAME_LIST)
}  // namespace EnumCollectionFruit

ZS_ENUM_TRAITS(EnumCollectionFruit::Fruit_Name, ZS_FRUIT_NAME_LIST)

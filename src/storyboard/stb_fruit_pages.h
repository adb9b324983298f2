// The nine fruits' story pages. They behave alike (a chain of animations played back to back,
// captions on "Text" events, the end after the chain's last animation); each names the
// animations its chains may use, and the enumeration's value names are those animations.
#pragma once

#include "storyboard/stb_manager.h"

// clang-format off
#define ZS_STB_APPLE_LIST(X) X(Zestrels_STB_Apple_Sc1) X(Zestrels_STB_Apple_Sc2) X(Zestrels_STB_Apple_Sc3) \
  X(Zestrels_STB_Apple_Sc4_1) X(Zestrels_STB_Apple_Sc4_2) X(Zestrels_STB_Apple_Sc5)
#define ZS_STB_BANANA_LIST(X) X(Zestrels_STB_Banana_Sc1) X(Zestrels_STB_Banana_Sc2) X(Zestrels_STB_Banana_Sc3) \
  X(Zestrels_STB_Banana_Sc4) X(Zestrels_STB_Banana_Sc5)
#define ZS_STB_CHERRIES_LIST(X) X(Zestrels_STB_Cherries_Sc1) X(Zestrels_STB_Cherries_Sc2) \
  X(Zestrels_STB_Cherries_Sc3_1) X(Zestrels_STB_Cherries_Sc3_2) X(Zestrels_STB_Cherries_Sc4) X(Zestrels_STB_Cherries_Sc5)
// The grape's sixth scene comes second.
#define ZS_STB_GRAPE_LIST(X) X(Zestrels_STB_Grape_Sc1) X(Zestrels_STB_Grape_Sc6) X(Zestrels_STB_Grape_Sc2) \
  X(Zestrels_STB_Grape_Sc3) X(Zestrels_STB_Grape_Sc4_1) X(Zestrels_STB_Grape_Sc4_2) X(Zestrels_STB_Grape_Sc5)
#define ZS_STB_MANGO_LIST(X) X(Zestrels_STB_Mango_Sc1_1) X(Zestrels_STB_Mango_Sc1_2) X(Zestrels_STB_Mango_Sc2_1) \
  X(Zestrels_STB_Mango_Sc2_2) X(Zestrels_STB_Mango_Sc3) X(Zestrels_STB_Mango_Sc4) X(Zestrels_STB_Mango_Sc5)
#define ZS_STB_ORANGE_LIST(X) X(Zestrels_STB_Orange_Sc1) X(Zestrels_STB_Orange_Sc2) X(Zestrels_STB_Orange_Sc3) \
  X(Zestrels_STB_Orange_Sc4)
#define ZS_STB_PINEAPPLE_LIST(X) X(Zestrels_STB_Pineapple_Sc1) X(Zestrels_STB_Pineapple_Sc2) \
  X(Zestrels_STB_Pineapple_Sc3) X(Zestrels_STB_Pineapple_Sc4) X(Zestrels_STB_Pineapple_Sc5) X(Zestrels_STB_Pineapple_Sc6)
#define ZS_STB_STRAWBERRY_LIST(X) X(Zestrels_STB_Strawberry_Sc1) X(Zestrels_STB_Strawberry_Sc2) \
  X(Zestrels_STB_Strawberry_Sc3) X(Zestrels_STB_Strawberry_Sc4_5)
#define ZS_STB_WATERMELON_LIST(X) X(Zestrels_STB_Watermelon_Sc1_1) X(Zestrels_STB_Watermelon_Sc1_2) \
  X(Zestrels_STB_Watermelon_Sc2) X(Zestrels_STB_Watermelon_Sc3) X(Zestrels_STB_Watermelon_Sc4) X(Zestrels_STB_Watermelon_Sc5)
// clang-format on

// One page class per fruit: its enumeration, its chain field and the chain as names.
#define ZS_STB_PAGE_CLASS(Class, LIST)                               \
  class Class : public STBChainControll {                            \
   public:                                                           \
    ZS_ENUM_NESTED(ANIM_FRUIT, LIST)                                 \
    /** The page's chain, in playing order (set in the template). */ \
    std::vector<ANIM_FRUIT> m_ListAnimActive;                        \
    static void Fields(zs::FieldList<Class>& f);                     \
                                                                     \
   protected:                                                        \
    std::vector<std::string> ChainNames() const override;            \
  };

// Listed once more for the enumeration traits and the registrations (stb_fruit_pages.cpp).
#define ZS_STB_PAGE_CLASSES(X)                     \
  X(STBAppleControll, ZS_STB_APPLE_LIST)           \
  X(STBBananaControll, ZS_STB_BANANA_LIST)         \
  X(STBCherriesControll, ZS_STB_CHERRIES_LIST)     \
  X(STBGrapesControll, ZS_STB_GRAPE_LIST)          \
  X(STBMangoControll, ZS_STB_MANGO_LIST)           \
  X(STBOrangeControll, ZS_STB_ORANGE_LIST)         \
  X(STBPineappleControll, ZS_STB_PINEAPPLE_LIST)   \
  X(STBStrawberryControll, ZS_STB_STRAWBERRY_LIST) \
  X(STBWatermelonControll, ZS_STB_WATERMELON_LIST)

ZS_STB_PAGE_CLASSES(ZS_STB_PAGE_CLASS)

#define ZS_STB_PAGE_TRAITS(Class, LIST) ZS_ENUM_TRAITS(Class::ANIM_FRUIT, LIST)
ZS_STB_PAGE_CLASSES(ZS_STB_PAGE_TRAITS)
#undef ZS_STB_PAGE_TRAITS

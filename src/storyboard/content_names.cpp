// What the storyboard's code asks of its content: each page's chain names animations of the
// skeleton its SpineControll drives, and every page and story has what it plays through.
#include "platform/content/contract.h"

using zs::contract::At;
using zs::contract::Kind;

ZS_CONTENT_NAMES([](zs::contract::Names& n) {
  for (const char* page :
       {"STBAppleControll", "STBBananaControll", "STBCherriesControll", "STBGrapesControll", "STBMangoControll",
        "STBOrangeControll", "STBPineappleControll", "STBStrawberryControll", "STBWatermelonControll"}) {
    n.FieldNames(page, "m_ListAnimActive[]", Kind::Animation, At::Field(page, "m_SpineControll"));
    n.Required(page, "m_SpineControll", "SpineControll");
  }
});

// What the components' content fields name, and what they need beside them on their object.
#include "platform/content/contract.h"

using zs::contract::At;
using zs::contract::Kind;

ZS_CONTENT_NAMES([](zs::contract::Names& n) {
  // Bone bindings follow bones of the skeleton on the same object.
  n.FieldNames("MyBoneCtroll", "p_ListDataBone[].p_NameBone", Kind::Bone, At::Self("MyBoneCtroll"));
  for (const char* driver : {"SpineControll", "MyBoneCtroll"}) n.Child(driver, "", "SkeletonAnimation|SkeletonGraphic");
});

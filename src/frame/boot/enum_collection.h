// Holders of the shared enumerations: the transition types and the loading character's
// animations (ENumCollection), and the kinds of UI panel (UIEnum).
#pragma once

#include "platform/core/enum.h"

#define ZS_SCENE_TRANSITION_TYPE_LIST(X) X(Rainbow) X(Windscreen) X(Flash) X(Fade)
#define ZS_MARLOWIN_ANIM_LIST(X) X(Bot_Swim) X(Bot_Swim_Scare)

struct ENumCollection {
  /// The transitions of the overlay; every scene change uses Fade.
  ZS_ENUM_NESTED(SceneTransitionType, ZS_SCENE_TRANSITION_TYPE_LIST)
  /// Animation names of the loading screen's boat character.
  ZS_ENUM_NESTED(MarlowinAnim, ZS_MARLOWIN_ANIM_LIST)
};

ZS_ENUM_TRAITS(ENumCollection::SceneTransitionType, ZS_SCENE_TRANSITION_TYPE_LIST)
ZS_ENUM_TRAITS(ENumCollection::MarlowinAnim, ZS_MARLOWIN_ANIM_LIST)

struct UIEnum {
  /// Kinds of UI panel; no panel has the value 3.
  enum class PANEL_NAME { LOCK_SCREEN = 0, DIALOG_MESSAGE = 1, DIALOG_VERIFY = 2, DIALOG_WAITING = 4 };
};

// Names by value; the unused value 3 has an empty name.
template <>
struct zs::EnumTraits<UIEnum::PANEL_NAME> {
  static constexpr std::array names{std::string_view("LOCK_SCREEN"), std::string_view("DIALOG_MESSAGE"),
                                    std::string_view("DIALOG_VERIFY"), std::string_view(""),
                                    std::string_view("DIALOG_WAITING")};
};

// UIBase: what every dialog panel of the menu answers. A dialog names its panel kind and its own
// scene object; the host finds panels by object name (dialog_host.h).
#pragma once

#include <stdexcept>

#include "frame/boot/enum_collection.h"
#include "platform/core/component.h"

class UIBase : public zs::Component {
 public:
  /// The panel's kind. The base has none: asking it is a programming error.
  virtual UIEnum::PANEL_NAME Name() const { throw std::logic_error("UIBase::Name is not implemented"); }
  /// The panel's scene object (the base has none).
  virtual zs::GameObject* Panel() const { return nullptr; }
  bool WantsUpdate() const override { return false; }
};

#pragma once

#include "engine/game_object.h"

namespace ui {
class Label;
}
namespace services {
class LocalizationTerm;
}

// Puts the localisation term of its object on the object's label again, for a label whose
// text something else overwrote.
class ForceI2LocalizeLabel : public engine::Component {
 public:
  void ForceUPdate();

 private:
  engine::Ref<services::LocalizationTerm> i2Comp;
  engine::Ref<ui::Label> label;
};

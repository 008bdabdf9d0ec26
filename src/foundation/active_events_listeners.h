#pragma once

#include "foundation/singleton.h"
#include "foundation/typed_events.h"

// Events of the live-events screens; made on first use.
class ActiveEventsListeners : public LazySingleton<ActiveEventsListeners> {
 public:
  // A wheel of the given type was spun.
  WheelTypeUE OnWheelSpinned;
  // A live-event menu opened; the event's name.
  StringUE OnActiveEventMenuOpenClicked;
  // A tab of a live-event menu was switched on; the event's name and the tab's category.
  TwoStringsUE OnActiveEventMenuTabOpened;
};

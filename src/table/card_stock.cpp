/*
 * Brings the card settings into a buildable range in place and warns about missing sprite names.
 */
#include "table/card_stock.h"

#include <algorithm>

#include "engine/log.h"

void CardStock::Validate() {
  Smooth = std::max(Smooth, 0);
  Size.x = std::max(Size.x, MinSize);
  Size.y = std::max(Size.y, MinSize);
  CornerSize = std::min(CornerSize, std::min(Size.x, Size.y) * 0.25f);
  // Below one hundredth of the longer side a corner gets no smoothing: 0.004 on a 0.25 by 0.4
  // card.
  if (CornerSize < 0.01f * std::max(Size.x, Size.y)) Smooth = 0;
  if (Paper.empty())
    engine::Debug::LogWarning("Paper must be set to a valid shape from your atlas.");
  if (TwoSided && Back.empty())
    engine::Debug::LogWarning("Back must be set to a valid shape from your atlas.");
}

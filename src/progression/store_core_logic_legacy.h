#pragma once

#include "foundation/singleton.h"

// The older store's logic holder; it keeps no state and offers nothing, and stays only so
// that scenes carrying it still load.
class StoreCoreLogic_LEGACY : public Singleton<StoreCoreLogic_LEGACY> {};

#pragma once

#include "night.h"

namespace vesk {

class SessionStore;

// The night of a folder's files as they are on disk: reads the settings file, veskrule.ini
// (missing: no house rules), then the score file. Throws StoreError or SettlementError.
// Writes nothing, ever.
Night ReadNight(const SessionStore& store);

} // namespace vesk

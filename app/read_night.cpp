/*
 * Reads the settings, then the folder's house rules, then the hanchan records, and rebuilds the
 * night's scoreboard from them.
 */
#include "read_night.h"

#include "formats/house_rules_file.h"
#include "store/session_store.h"

namespace vesk {

Night ReadNight(const SessionStore& store)
{
    SessionSettings settings = store.ReadSettings();
    const HouseRules house = ReadHouseRules(store.folder());
    return RebuildScoreboardOf(store.settingsFilePath(), std::move(settings), house,
                               store.ReadHanchanRecords());
}

} // namespace vesk

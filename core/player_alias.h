#pragma once

#include <QList>
#include <QString>

namespace vesk {

// Players who changed their name between nights: every night that names a player `from`
// counts under `to` in the season.
struct PlayerAlias {
    QString from;
    QString to;
    friend bool operator==(const PlayerAlias&, const PlayerAlias&) = default;
};
using PlayerAliases = QList<PlayerAlias>;

} // namespace vesk

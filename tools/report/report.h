#pragma once

#include "store/session_store.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>

namespace vesk::report {

// The three outputs of vesk-report, each computed from one session folder by the same
// replay the program uses at start-up. They read the two files and veskrule.ini, and write
// nothing. The standings show the chips, the table fee and the final total beside the
// balance when the house rules set a chip or a fee; the two CSV forms never do.
QString Standings(const SessionStore& store);
QString ScoreboardCsv(const SessionStore& store);
QString AmountsCsv(const SessionStore& store);

// --season FOLDER [--from yyyy-MM-dd] [--to yyyy-MM-dd]: the season of a session folder and
// its archive, both ends of the range included, a missing end open.
struct SeasonArguments {
    QString folder;
    QDate from;
    QDate to;
};
// The arguments after "--season"; nothing when they are not that form.
std::optional<SeasonArguments> ParseSeasonArguments(const QStringList& args);
// The season's CSV (SeasonCsv), the session in progress dated today. Throws Error naming the
// folder of a night that cannot be read.
QString SeasonCsv(const SeasonArguments& season);

// Columns of text that mixes Japanese (two cells wide in a terminal) and ASCII.
int DisplayWidth(const QString& text);

} // namespace vesk::report

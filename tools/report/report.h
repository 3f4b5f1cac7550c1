#pragma once

#include "store/session_store.h"

#include <QString>

namespace vesk::report {

// The three outputs of vesk-report, each computed from one session folder by the same
// replay the program uses at start-up. They read the two files and veskrule.ini, and write
// nothing. The standings show the chips, the table fee and the final total beside the
// balance when the house rules set a chip or a fee; the two CSV forms never do.
QString Standings(const SessionStore& store);
QString ScoreboardCsv(const SessionStore& store);
QString AmountsCsv(const SessionStore& store);

// Columns of text that mixes Japanese (two cells wide in a terminal) and ASCII.
int DisplayWidth(const QString& text);

} // namespace vesk::report

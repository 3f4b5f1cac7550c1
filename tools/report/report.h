#pragma once

#include "formats/csv.h"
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

// One output as the bytes to print (UTF-8, the CSV forms in their flavour) with what the
// user should know beside it (for standard error): the values of the folder's veskini.qrl
// that the settings dialog would not have written, settled as they stand.
struct Report {
    QByteArray bytes;
    QStringList warnings;
};
Report StandingsReport(const SessionStore& store);
Report ScoreboardCsvReport(const SessionStore& store, CsvFlavour flavour);
Report AmountsCsvReport(const SessionStore& store);

// --season FOLDER [--from yyyy-MM-dd] [--to yyyy-MM-dd]: the season of a session folder and
// its archive, both ends of the range included, a missing end open.
struct SeasonArguments {
    QString folder;
    QDate from;
    QDate to;
};

// What a command line asks for. Options may come in any order, before or after the folder;
// a value may follow its option as the next argument or after "=" (--from=2026-01-01).
struct Arguments {
    enum class Action { Report, Help, Version, Wrong };
    enum class Form { Standings, Csv, Amounts, Season };
    Action action = Action::Wrong;
    Form form = Form::Standings;
    SeasonArguments season; // the folder for every form; the dates with --season only
    bool excel = false;     // --excel: the CSV as 「Excel 用」 saves it (--csv, --season)
    QString problem;        // Wrong: what is wrong, when there is more to say than the usage
};
// `arguments` as QCoreApplication::arguments() gives them, the program first. Wrong: two
// forms at once, a date without --season, a date given twice, a date that is not one (named
// in `problem`), --from after --to (named too), --excel without a CSV form, an unknown
// option, or not exactly one folder.
Arguments ParseArguments(const QStringList& arguments);
// The two lines shown on a wrong command line, and the whole help.
QString UsageText();
QString HelpText();

// The season's CSV (SeasonCsv), the session in progress dated today. Throws Error naming the
// folder of a night that cannot be read.
QString SeasonCsv(const SeasonArguments& season);
Report SeasonCsvReport(const SeasonArguments& season, CsvFlavour flavour);

// Columns of text that mixes Japanese (two cells wide in a terminal) and ASCII.
int DisplayWidth(const QString& text);

} // namespace vesk::report

// vesk-report: a session's standings in a terminal, a script or a spreadsheet.
#include "report.h"

#include <QCoreApplication>
#include <QStringList>

#include <cstdio>

namespace {

void print(FILE* stream, const QString& text)
{
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stream);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QStringList args = QCoreApplication::arguments().mid(1);

    enum class Mode { Standings, Csv, Amounts, Season } mode = Mode::Standings;
    std::optional<vesk::report::SeasonArguments> season;
    if (!args.isEmpty() && args.first() == QLatin1String("--season")) {
        mode = Mode::Season;
        season = vesk::report::ParseSeasonArguments(args.mid(1));
        args = season ? QStringList{season->folder} : QStringList{};
    } else if (!args.isEmpty() && args.first() == QLatin1String("--csv")) {
        mode = Mode::Csv;
        args.removeFirst();
    } else if (!args.isEmpty() && args.first() == QLatin1String("--amounts")) {
        mode = Mode::Amounts;
        args.removeFirst();
    }
    if (args.size() != 1 || args.first().startsWith(QLatin1String("--"))) {
        print(stderr, QStringLiteral("使い方: vesk-report [--csv | --amounts] フォルダ\n"
                                     "        vesk-report --season フォルダ [--from yyyy-MM-dd] "
                                     "[--to yyyy-MM-dd]\n"));
        return 2;
    }

    try {
        const vesk::SessionStore store(args.first());
        switch (mode) {
        case Mode::Standings:
            print(stdout, vesk::report::Standings(store));
            break;
        case Mode::Csv:
            print(stdout, vesk::report::ScoreboardCsv(store));
            break;
        case Mode::Amounts:
            print(stdout, vesk::report::AmountsCsv(store));
            break;
        case Mode::Season:
            print(stdout, vesk::report::SeasonCsv(*season));
            break;
        }
    } catch (const vesk::Error& e) {
        print(stderr, e.message() + QLatin1Char('\n'));
        return 1;
    }
    return 0;
}

// vesk-report: a session's standings in a terminal, a script or a spreadsheet.
#include "app/season.h"
#include "report.h"
#include "store/disk_change.h"

#include <QCoreApplication>
#include <QStringList>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace {

void print(FILE* stream, const QString& text)
{
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stream);
}

// The whole output, checked down to the flush: a report that did not arrive (a full
// device, a closed pipe) must not end as if it had.
bool printResult(const QString& text)
{
    const QByteArray bytes = text.toUtf8();
    errno = 0;
    const bool written =
        std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout) == size_t(bytes.size());
    if (std::fflush(stdout) == 0 && written && !std::ferror(stdout))
        return true;
    const int error = errno;
    print(stderr, QCoreApplication::translate(
                      "vesk-report", "vesk-report: 結果を標準出力に書き込めません（%1）。\n")
                      .arg(qt_error_string(error ? error : EIO)));
    return false;
}

} // namespace

int main(int argc, char** argv)
{
    // Failed writes to a closed pipe are reported like any other, not by a silent death.
    std::signal(SIGPIPE, SIG_IGN);
    // With standard output closed, the next file opened would become it.
    if (::fcntl(STDOUT_FILENO, F_GETFD) == -1) {
        print(stderr, QCoreApplication::translate("vesk-report",
                                                  "vesk-report: 標準出力が閉じています。\n"));
        return 1;
    }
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

    QString result;
    try {
        const vesk::SessionStore store(args.first());
        // Between a kill and the program's next start, the files may be half way through a
        // change: nothing is read from them then.
        if (vesk::HasInterruptedChange(store.folder()))
            throw vesk::Error(vesk::InterruptedChangeText(store.folder()));
        switch (mode) {
        case Mode::Standings:
            result = vesk::report::Standings(store);
            break;
        case Mode::Csv:
            result = vesk::report::ScoreboardCsv(store);
            break;
        case Mode::Amounts:
            result = vesk::report::AmountsCsv(store);
            break;
        case Mode::Season:
            print(stdout, vesk::report::SeasonCsv(*season));
            break;
        }
    } catch (const vesk::Error& e) {
        print(stderr, e.message() + QLatin1Char('\n'));
        return 1;
    }
    return printResult(result) ? 0 : 1;
}

// vesk-report: a session's standings in a terminal, a script or a spreadsheet.
#include "app/season.h"
#include "formats/csv.h"
#include "report.h"
#include "store/steady_read.h"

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
    std::fflush(stream);
}

// The whole output, written straight to the descriptor and checked: a report that did not
// arrive (a full device, a closed pipe) must not end as if it had, and the message names
// what the system said went wrong.
bool printResult(const QByteArray& bytes)
{
    const char* p = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t done = ::write(STDOUT_FILENO, p, size_t(left));
        if (done < 0 && errno == EINTR)
            continue;
        if (done <= 0) {
            const int error = done < 0 ? errno : ENOSPC;
            print(stderr, QCoreApplication::translate(
                              "vesk-report", "vesk-report: 結果を標準出力に書き込めません。%1\n")
                              .arg(vesk::SystemErrorText(error)));
            return false;
        }
        p += done;
        left -= done;
    }
    return true;
}

bool printResult(const QString& text)
{
    return printResult(text.toUtf8());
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
    QCoreApplication::setApplicationVersion(QStringLiteral(VESK_VERSION));
    using vesk::report::Arguments;
    const Arguments args = vesk::report::ParseArguments(QCoreApplication::arguments());
    switch (args.action) {
    case Arguments::Action::Wrong:
        if (!args.problem.isEmpty())
            print(stderr, QStringLiteral("vesk-report: ") + args.problem + QLatin1Char('\n'));
        print(stderr, vesk::report::UsageText());
        return 2;
    case Arguments::Action::Help:
        return printResult(vesk::report::HelpText()) ? 0 : 1;
    case Arguments::Action::Version:
        return printResult(QStringLiteral("vesk-report %1\n").arg(QStringLiteral(VESK_VERSION)))
                   ? 0
                   : 1;
    case Arguments::Action::Report:
        break;
    }

    const vesk::CsvFlavour flavour = args.excel ? vesk::CsvFlavour::Excel : vesk::CsvFlavour::Plain;
    QByteArray result;
    try {
        const vesk::SessionStore store(args.season.folder);
        // The program may be changing several files while this reads (it holds the folder's
        // lock, this does not): the read is taken again until it saw one state of the folder.
        // Between a kill and the program's next start nothing is read.
        const vesk::report::Report report =
            vesk::ReadSteadily(store.folder(), vesk::InterruptedChangeText(store.folder()), [&] {
                switch (args.form) {
                case Arguments::Form::Standings:
                    return vesk::report::StandingsReport(store);
                case Arguments::Form::Csv:
                    return vesk::report::ScoreboardCsvReport(store, flavour);
                case Arguments::Form::Amounts:
                    return vesk::report::AmountsCsvReport(store);
                case Arguments::Form::Season:
                    break;
                }
                return vesk::report::SeasonCsvReport(args.season, flavour);
            });
        for (const QString& warning : report.warnings)
            print(stderr, QStringLiteral("vesk-report: ") + warning + QLatin1Char('\n'));
        result = report.bytes;
    } catch (const vesk::Error& e) {
        print(stderr, e.message() + QLatin1Char('\n'));
        return 1;
    }
    return printResult(result) ? 0 : 1;
}

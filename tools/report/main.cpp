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
    QCoreApplication::setApplicationVersion(QStringLiteral(VESK_VERSION));
    using vesk::report::Arguments;
    const Arguments args = vesk::report::ParseArguments(QCoreApplication::arguments());
    switch (args.action) {
    case Arguments::Action::Wrong:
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

    QString result;
    try {
        const vesk::SessionStore store(args.season.folder);
        // Between a kill and the program's next start, the files may be half way through a
        // change: nothing is read from them then.
        if (vesk::HasInterruptedChange(store.folder()))
            throw vesk::Error(vesk::InterruptedChangeText(store.folder()));
        switch (args.form) {
        case Arguments::Form::Standings:
            result = vesk::report::Standings(store);
            break;
        case Arguments::Form::Csv:
            result = vesk::report::ScoreboardCsv(store);
            break;
        case Arguments::Form::Amounts:
            result = vesk::report::AmountsCsv(store);
            break;
        case Arguments::Form::Season:
            print(stdout, vesk::report::SeasonCsv(args.season));
            break;
        }
    } catch (const vesk::Error& e) {
        print(stderr, e.message() + QLatin1Char('\n'));
        return 1;
    }
    return printResult(result) ? 0 : 1;
}

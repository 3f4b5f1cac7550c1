// The season of a group that met every week for four years: 200 archived nights of 30
// hanchans (ten names, five or six a night, two of them renamed through aliases.ini) and a
// session in progress of 30 hanchans. Times opening 通算成績 from cold (the archive read,
// the season added up, the window built and painted once; as in the program the session
// is loaded and the main window shown already) and `vesk-report --season` as a script runs
// it (the process started and waited for). The first window is shown apart, since it alone
// pays for the first table view and chart in the process; then the median and the slowest
// of the others, and the parts of the window's road timed alone.
//
// Every archived night has its identity (vesknight.ini), as "新規開始" keeps one.
//
//   vesk-season-bench [runs]                (default 15)
//   vesk-season-bench --write DIR [NIGHTS]  writes the archive only (to run vesk-report under
//                                           callgrind), of NIGHTS nights (default 200)
//   vesk-season-bench --open DIR            opens the window once over DIR (for callgrind)
//
// Run it under Xvfb or with QT_QPA_PLATFORM=offscreen. bench/season/marginal.sh counts the
// instructions per night of both roads beside the floor of reading the nights' files.
#include "app/season.h"
#include "app/session.h"
#include "formats/season_aliases.h"
#include "store/night_identity.h"
#include "store/session_store.h"
#include "ui/common/window_registry.h"
#include "ui/summary/summary_menu.h"
#include "ui/wiring.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <random>

using namespace vesk;

namespace {

constexpr int DefaultNights = 200;
constexpr int Hanchans = 30;

void writeNight(const QString& folder, const QStringList& names, std::mt19937& random,
                const std::optional<NightIdentity>& identity = std::nullopt)
{
    QDir().mkpath(folder);
    if (identity)
        WriteSessionFile(NightIdentityFilePath(folder), FormatNightIdentity(*identity));
    const SessionStore store(folder);
    SessionSettings settings;
    for (int i = 0; i < names.size(); ++i)
        settings.names[std::size_t(i)] = names[i];
    settings.tieRule = QStringLiteral("1");
    store.WriteSettings(settings);

    QList<HanchanRecord> records{HanchanRecord{}};
    for (int n = 1; n <= Hanchans; ++n) {
        HanchanRecord r{qint16(n), {}};
        r.scores.fill(AbsentScore);
        std::vector<int> seats(std::size_t(names.size()));
        for (std::size_t i = 0; i < seats.size(); ++i)
            seats[i] = int(i);
        std::shuffle(seats.begin(), seats.end(), random);
        int left = 100000;
        for (int k = 0; k < 4; ++k) {
            const int score = k == 3 ? left : int(random() % 500) * 100 - 5000;
            r.scores[std::size_t(seats[std::size_t(k)])] = score == AbsentScore ? score + 1 : score;
            left -= r.scores[std::size_t(seats[std::size_t(k)])];
        }
        records.append(r);
    }
    store.RewriteScoreFile(records);
}

// A night's identity as "新規開始" keeps it: a random id (from `random`, so that every run
// measures the same archive), its start, and when it was put away.
NightIdentity keptNight(const QDateTime& started, std::mt19937& random)
{
    NightIdentity identity;
    for (int k = 0; k < 4; ++k)
        identity.id += QStringLiteral("%1").arg(quint32(random()), 8, 16, QLatin1Char('0'));
    identity.started = started;
    return identity.keptAs(KeptReason::NewSession, started.addSecs(5 * 3600));
}

// Deterministic, so that every run measures the same archive.
void writeSeason(const QString& folder, int nightCount = DefaultNights)
{
    static const QStringList pool{QStringLiteral("佐藤"), QStringLiteral("鈴木"),
                                  QStringLiteral("高橋"), QStringLiteral("田中"),
                                  QStringLiteral("伊藤"), QStringLiteral("渡辺"),
                                  QStringLiteral("山本"), QStringLiteral("中村"),
                                  QStringLiteral("小林"), QStringLiteral("加藤")};
    std::mt19937 random(2024);
    const QDateTime first(QDate(2020, 1, 3), QTime(23, 40));
    for (int k = 0; k < nightCount; ++k) {
        QStringList names = pool;
        std::shuffle(names.begin(), names.end(), random);
        names = names.mid(0, 5 + k % 2);
        // Two players went by other names in the first year.
        for (QString& name : names) {
            if (k < 52 && name == pool[0])
                name = QStringLiteral("さとう");
            if (k < 52 && name == pool[1])
                name = QStringLiteral("スズキ");
        }
        const QDateTime time = first.addDays(7 * k);
        const NightIdentity identity = keptNight(time, random);
        writeNight(QDir(SeasonArchiveFolder(folder))
                       .filePath(identity.keptAt.toString(QStringLiteral("yyyyMMdd-HHmmss"))),
                   names, random, identity);
    }
    writeNight(folder, pool.mid(0, 6), random);
    WriteAliases(SeasonArchiveFolder(folder),
                 {{QStringLiteral("さとう"), pool[0]}, {QStringLiteral("スズキ"), pool[1]}});
}

struct Figures {
    QList<double> millis;

    void add(const QElapsedTimer& timer) { millis.append(timer.nsecsElapsed() / 1e6); }
    double first() const { return millis.first(); }
    QList<double> warm() const { return millis.size() > 1 ? millis.mid(1) : millis; }
    double median() const
    {
        QList<double> sorted = warm();
        std::sort(sorted.begin(), sorted.end());
        return sorted[sorted.size() / 2];
    }
    double slowest() const
    {
        const QList<double> w = warm();
        return *std::max_element(w.begin(), w.end());
    }
};

// Opens the window over a freshly loaded session and paints it; returns how many objects
// it was built of (so that nothing is optimised away).
qsizetype openWindow(const QString& folder, Figures* figures)
{
    Session session(folder);
    session.LoadSession();
    ui::WindowRegistry windows;
    ui::RegisterSummaryWindows(windows, session);

    QElapsedTimer timer;
    timer.start();
    QWidget* window = windows.show(ui::WindowId::Season);
    window->grab(); // lays out and paints the whole window
    if (figures)
        figures->add(timer);
    const qsizetype children = window->findChildren<QObject*>().size();
    delete window;
    return children;
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if ((args.size() == 3 || args.size() == 4) && args[1] == QLatin1String("--write")) {
        writeSeason(args[2], args.size() == 4 ? args[3].toInt() : DefaultNights);
        return 0;
    }
    if (args.size() == 3 && args[1] == QLatin1String("--open"))
        return openWindow(args[2], nullptr) > 0 ? 0 : 1;
    const int runs = args.size() > 1 ? std::max(2, args[1].toInt()) : 15;

    QTemporaryDir dir;
    writeSeason(dir.path());

    Session program(dir.path());
    program.LoadSession();
    ui::WindowRegistry programWindows;
    ui::RegisterMainWindow(programWindows, program);
    programWindows.show(ui::WindowId::Main)->grab();

    Figures window, report, archive, season;
    for (int run = 0; run < runs; ++run) {
        openWindow(dir.path(), &window);

        QElapsedTimer timer;
        timer.start();
        QProcess process;
        process.start(QStringLiteral(VESK_REPORT_EXE), {QStringLiteral("--season"), dir.path()});
        if (!process.waitForFinished(30000) || process.exitCode() != 0)
            return 1;
        report.add(timer);

        // The window's road in parts: the archive read, then the season added up.
        timer.restart();
        const QList<SeasonNight> nights =
            ReadArchivedNights(SeasonArchiveFolder(dir.path()), QString());
        archive.add(timer);
        timer.restart();
        const Season s = BuildSeason(nights, {}, {}, ReadAliases(SeasonArchiveFolder(dir.path())));
        season.add(timer);
        if (s.players.isEmpty())
            return 1;
    }

    std::printf("%d archived nights of %d hanchans and a session in progress, %d runs,\n"
                "milliseconds: first run, then median / slowest of the others\n",
                DefaultNights, Hanchans, runs);
    auto line = [](const char* what, const Figures& f) {
        std::printf("  %-28s %7.1f   %7.1f / %7.1f\n", what, f.first(), f.median(), f.slowest());
    };
    line("open the season window", window);
    line("vesk-report --season", report);
    line("  archive read and settled", archive);
    line("  season added up", season);
    delete programWindows.existing(ui::WindowId::Main); // it views `program`'s tables
    return 0;
}

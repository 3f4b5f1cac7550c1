#pragma once

#include "in_memory_settings.h"
#include "settlement/cell_grid.h"
#include "settlement/scoreboard.h"
#include "store/session_store.h"

#include <QDateTime>
#include <QStringList>
#include <functional>

namespace vesk {

// Starts a program detached (never through a shell); true when it started.
using Launcher = std::function<bool(const QString& program, const QStringList& arguments,
                                    const QString& workingDirectory)>;
// Ends the own process at once, writing nothing.
using Terminator = std::function<void()>;
using Clock = std::function<QDateTime()>;

Launcher DefaultLauncher();     // QProcess::startDetached
Terminator DefaultTerminator(); // std::_Exit(0)

// One session of the running program: its folder's store, the two tables of the main
// window and the in-memory settings, with every operation a window triggers. Windows
// collect and check what the user typed and call one of these; none does file I/O.
//
// Operations throw vesk::Error (StoreError, SettlementError or a plain Error with a
// Japanese message) and then leave files and tables consistent with each other.
class Session : public QObject {
    Q_OBJECT
public:
    explicit Session(const QString& folder, QObject* parent = nullptr);

    SessionStore& store() { return store_; }
    ScoreTable& scoreTable() { return scoreTable_; }
    MoneyTable& moneyTable() { return moneyTable_; }
    InMemorySettings& settings() { return settings_; }

    void setLauncher(Launcher launcher) { launcher_ = std::move(launcher); }
    void setTerminator(Terminator terminator) { terminator_ = std::move(terminator); }
    void setClock(Clock clock) { clock_ = std::move(clock); }
    // The program file RestartProgram launches (default: this process's own file).
    void setProgramFile(const QString& path) { programFile_ = path; }

    // Start-up: formats both tables, creates a missing session file in its new-session
    // state (an existing one is never replaced), fills the in-memory settings and the name
    // cells from the settings file, and replays the score file.
    void LoadSession();

    // "新規開始": copies both files into archive/<yyyyMMdd-HHmmss>/ beside them, empties the
    // player cells of both tables, resets the score file and writes the new-session
    // settings. The in-memory settings keep their values.
    void StartNewSession();

    // Score entry's "OK": scores already checked by the dialog (AbsentScore for an empty
    // field), `typed` the six field texts as the user typed them. Reads the file for the
    // next number, appends the record, shows it with ShowHanchan and colours the scores.
    // Throws before anything changes when the number would pass 32767, a file fails, or
    // the hanchan's money or a running total would not fit in 32 bits.
    HanchanRecord RecordHanchan(const Scores& scores, const QStringList& typed);

    // The editor's "変　更": rereads the file, replaces record `index` (1-based hanchan
    // position, never the sentinel), rewrites the file and rebuilds the board from it.
    // Throws, writing nothing, when the file holds fewer records than `index` or the
    // corrected hanchan cannot be settled.
    void CorrectHanchan(int index, const Scores& scores);

    // The settings dialog's "設定": name cells, in-memory settings, the settings file, and
    // the scoreboard rebuilt from scratch. Throws (and changes nothing) when the file
    // cannot be written or a value the settlement needs is not a number.
    void SaveSettings(const SessionSettings& settings);

    // Launches the program file again from its folder and ends this process. When the
    // launch fails it throws, and the process goes on.
    void RestartProgram();

    // The archive folder beside the session files.
    QString archiveFolder() const;

Q_SIGNALS:
    // The tables were rebuilt or cleared wholesale (views may reset).
    void scoreboardReset();

private:
    void formatTables();
    void showNames(const SessionSettings& settings);
    void rebuildFromScratch(const QList<HanchanRecord>& records, const SessionSettings& settings);
    // Copies both files into a new folder under archiveFolder(); returns that folder.
    QString archivePreviousSession();

    SessionStore store_;
    ScoreTable scoreTable_;
    MoneyTable moneyTable_;
    InMemorySettings settings_;
    Launcher launcher_;
    Terminator terminator_;
    Clock clock_;
    QString programFile_;
};

} // namespace vesk

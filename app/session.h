#pragma once

#include "in_memory_settings.h"
#include "night.h"
#include "store/session_store.h"

#include <QDateTime>
#include <QHash>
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

// The file names of one session, as the archive keeps them and a restore brings them back.
// A folder may lack one of them (a session without its own house rules): that file is then
// simply not part of it.
QStringList SessionFileNames();

// Hanchan `index` of a night (counting from 0) as a question about it shows it: each player
// who played, by the name shown, with the score ("東家 45000　南家 30000 …").
QString HanchanScoresText(const Night& night, int index);

// One session of the running program: its folder's store, the current night, the scores as
// they were typed in this run and the in-memory settings, with every operation a window
// triggers. Windows collect and check what the user typed and call one
// of these; none does file I/O.
//
// Every write is checked by building the night it produces before any file is touched:
// an operation that throws vesk::Error (StoreError, SettlementError or a plain Error with
// a Japanese message) has written nothing, or, where a second write failed after a first
// one succeeded (a new session), leaves the night telling exactly what the files hold.
class Session : public QObject {
    Q_OBJECT
public:
    // Why the files that were current went into the archive.
    enum class ArchiveReason { NewSession, HanchanRemoved, SessionRestored };
    Q_ENUM(ArchiveReason)

    explicit Session(const QString& folder, QObject* parent = nullptr);

    SessionStore& store() { return store_; }
    const Night& night() const { return night_; }
    // The six texts of each hanchan recorded in this run, by hanchan number, as they were
    // typed ("016800" stays so; full-width digits made ASCII, so a negative one begins with
    // "-"); empty for an absent player. The score table shows them until the night is
    // replaced.
    const QHash<int, QStringList>& typedScores() const { return typed_; }
    InMemorySettings& settings() { return settings_; }

    void setLauncher(Launcher launcher) { launcher_ = std::move(launcher); }
    void setTerminator(Terminator terminator) { terminator_ = std::move(terminator); }
    void setClock(Clock clock) { clock_ = std::move(clock); }
    // The program file RestartProgram launches (default: this process's own file).
    void setProgramFile(const QString& path) { programFile_ = path; }

    // Start-up: reads both files and veskrule.ini (missing: no house
    // rules) and builds the night from them, creates a missing session file in its
    // new-session state (an existing one is never replaced; veskrule.ini is never made)
    // and fills the in-memory settings from the settings file.
    void LoadSession();

    // "新規開始": copies both files and veskrule.ini into archive/<yyyyMMdd-HHmmss>/ beside
    // them, resets the score file and writes the new-session settings; the night becomes
    // empty. The in-memory settings keep their values, and the house rules stay for the
    // group's next night, all but the chips, which are cleared. Returns the archive folder.
    QString StartNewSession();

    // Score entry's "OK": scores already checked by the dialog (AbsentScore for an empty
    // field), `typed` the six field texts as the user typed them, which the score cells
    // show. Reads the files for the next number, settles the hanchan onto a trial of the
    // night, appends the record and then commits the trial. Throws before anything is
    // written when the number would pass 32767, a file fails, or the hanchan's money or a
    // running total would not fit in 32 bits.
    HanchanRecord RecordHanchan(const Scores& scores, const QStringList& typed);

    // The editor's "変　更": rereads the files, replaces record `index` (1-based position,
    // never the sentinel) by `scores`, builds the whole night the corrected file would hold,
    // and only then rewrites the file. Throws, writing nothing, when the file holds no such
    // record, the record on disk is not `shown` (the one the editor showed), or the
    // corrected night cannot be settled.
    void CorrectHanchan(int index, const HanchanRecord& shown, const Scores& scores);

    // Removes hanchan `index` (1-based position, never the sentinel), the one the user was
    // shown as `shown`; the hanchans after it move up one number, so a file numbered 1, 2,
    // 3 … stays so. Rereads the files and builds the night the shorter file would hold,
    // then archives the current files as a new session does, rewrites the score file and
    // swaps the night in. Throws, writing nothing and leaving no archive behind, when the
    // file holds no such record, the record on disk is not `shown`, the night would not
    // settle, or a file fails. Returns the archive folder, from which the removal can be
    // undone.
    QString RemoveHanchan(int index, const HanchanRecord& shown);

    // "このセッションを再開": makes the session archived in `folder` the current one. Reads
    // and settles the archived files first, then archives the current files as a new session
    // does, writes the archived ones in their place with the store's writers, and takes the
    // settings into memory. Throws, writing nothing, when the archived session cannot be
    // read or settled or the current one cannot be archived; when a write fails midway the
    // files written so far are put back. Returns the folder the current session went to.
    QString RestoreArchivedSession(const QString& folder);

    // The settings dialog's "設定": builds the whole night the new settings give, then
    // writes the settings file and takes the settings into memory. Throws, writing
    // nothing, when a value the settlement needs is not a number, the night would not
    // settle, or a file fails.
    void SaveSettings(const SessionSettings& settings);

    // "ルール詳細" saved: builds the whole night the files give under `rules`, then writes
    // veskrule.ini (removed when every rule is at its default) and puts the night in
    // place; no restart. Throws, writing nothing, when a value is out of range (naming
    // its key), the night would not settle or a total would not fit, or a file fails.
    void SaveHouseRules(const HouseRules& rules);
    // The chips typed in 精算: the night's house rules with these chips, saved as above.
    void SaveChips(const std::array<qint32, PlayerCount>& chips);

    // Launches the program file again from its folder and ends this process. When the
    // launch fails it throws, and the process goes on.
    void RestartProgram();

    // The archive folder beside the session files.
    QString archiveFolder() const;

Q_SIGNALS:
    // The night changed: a hanchan was added, or it was replaced wholesale. The two signals
    // before it say which, for the views that follow the change cell by cell.
    void nightChanged();
    void nightReplaced();
    // The night's last hanchan was just recorded, and its typed texts stored.
    void hanchanAppended();
    // The files that were current are now in `folder` under the archive, and `reason`
    // replaced them; sent once the operation has succeeded.
    void archived(vesk::Session::ArchiveReason reason, const QString& folder);

private:
    // The score file's records; refused when it holds no record at `index` (1-based, never
    // the sentinel).
    QList<HanchanRecord> readRecordsHolding(int index) const;
    // Swaps a night that has been built and whose files are written into place.
    void replaceNight(Night night);
    // Copies both files into a new folder under archiveFolder(); returns that folder.
    QString archivePreviousSession();
    // The same for an operation other than a new session, whose name `stopped` the
    // refusal gives.
    QString archiveBefore(const QString& stopped);
    // Removes an archive folder made for an operation that then failed.
    void discardArchive(const QString& folder);

    SessionStore store_;
    Night night_;
    QHash<int, QStringList> typed_;
    InMemorySettings settings_;
    Launcher launcher_;
    Terminator terminator_;
    Clock clock_;
    QString programFile_;
};

} // namespace vesk

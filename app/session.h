#pragma once

#include "core/night_identity.h"
#include "in_memory_settings.h"
#include "night.h"

#include <QDateTime>
#include <QHash>
#include <QStringList>
#include <functional>
#include <memory>

namespace vesk {

class DiskChange;
class SessionStore;
struct ScoreFileMark;

// Starts a program detached (never through a shell); true when it started.
using Launcher = std::function<bool(const QString& program, const QStringList& arguments,
                                    const QString& workingDirectory)>;
// Ends the own process at once, writing nothing.
using Terminator = std::function<void()>;
using Clock = std::function<QDateTime()>;

Launcher DefaultLauncher();     // QProcess::startDetached
Terminator DefaultTerminator(); // std::_Exit(0)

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
    enum class ArchiveReason { NewSession, HanchanRemoved, HanchanUndone, SessionRestored };
    Q_ENUM(ArchiveReason)

    explicit Session(const QString& folder, QObject* parent = nullptr);
    ~Session() override;

    // The folder's files; for the thin start of the program and its tests (a window goes
    // through the operations below).
    SessionStore& store() { return store_; }
    QString folder() const;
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

    // Start-up: first finishes a change of several files that a kill interrupted (or
    // removes what it had begun), then reads both files, veskrule.ini (missing: no house
    // rules) and vesknight.ini (missing: a night from before identities) and builds the
    // night from them, creates a missing session file in its new-session state (an
    // existing one is never replaced; veskrule.ini is never made; a folder without either
    // file starts a new night with its identity) and fills the in-memory settings from the
    // settings file. A folder from before identities is not written to.
    void LoadSession();

    // Which night the current session is; nothing for one from before identities, until an
    // operation that keeps a copy of it gives it one.
    const std::optional<NightIdentity>& identity() const { return identity_; }
    QString currentNightId() const { return identity_ ? identity_->id : QString(); }

    // "新規開始", all or nothing: the night is put away into archive/<yyyyMMdd-HHmmss>/ when
    // it holds a hanchan or the archive already keeps a version of it, and a new night
    // starts: the score file reset, the new-session settings, a new identity. The in-memory
    // settings keep their values, and the house rules stay for the group's next night, all
    // but the chips, which are cleared. Returns the folder the night went to, or an empty
    // text when there was nothing to put away.
    QString StartNewSession();

    // Score entry's "OK": scores already checked by the dialog (AbsentScore for an empty
    // field), `typed` the six field texts as the user typed them, which the score cells
    // show. Reads the files for the next number, settles the hanchan onto a trial of the
    // night, appends the record and then commits the trial. Throws before anything is
    // written when the number would pass 32767, a file fails, or the hanchan's money or a
    // running total would not fit in 32 bits. The first hanchan of a night (with no copy
    // kept yet) dates it: its identity's start time becomes now.
    HanchanRecord RecordHanchan(const Scores& scores, const QStringList& typed);

    // The editor's "変　更": rereads the files, replaces record `index` (1-based position,
    // never the sentinel) by `scores`, builds the whole night the corrected file would hold,
    // and only then, all or nothing, keeps the night as it was as a version (修正の前) and
    // rewrites the file. Throws, writing nothing, when the file holds no such record, the
    // record on disk is not `shown` (the one the editor showed), the corrected night cannot
    // be settled, or a file fails. Returns the folder of the version.
    QString CorrectHanchan(int index, const HanchanRecord& shown, const Scores& scores);

    // Removes hanchan `index` (1-based position, never the sentinel), the one the user was
    // shown as `shown`; the hanchans after it move up one number, so a file numbered 1, 2,
    // 3 … stays so. Rereads the files and builds the night the shorter file would hold,
    // then, all or nothing, keeps the night as it was as a version (`why`: an undo or a
    // deletion) and rewrites the score file. Throws, writing nothing, when the file holds
    // no such record, the record on disk is not `shown`, the night would not settle, or a
    // file fails. Returns the folder of the version, from which the removal can be undone.
    QString RemoveHanchan(int index, const HanchanRecord& shown,
                          KeptReason why = KeptReason::Delete);

    // "このセッションを再開": moves the night or version kept in `folder` back, all or
    // nothing. Its files become the current ones and its folder leaves the archive. When it
    // is a version of the current night, the night as it is now is kept as a version
    // (再開の前); otherwise the current night is put away as a night of its own when it
    // holds a hanchan or has a version. Reads and settles the kept files first and throws,
    // writing nothing, when they cannot be read or settled or a file fails. Returns the
    // folder the current session went to, or an empty text when it was not kept.
    QString RestoreArchivedSession(const QString& folder);

    // Deletes kept copies from the archive (a night's copies, or one version), all or
    // nothing. Throws StoreError when the change cannot be made, nothing removed.
    void DeleteArchived(const QStringList& folders);

    // The settings dialog's "設定": builds the whole night the new settings give, then
    // writes the settings file and takes the settings into memory. Throws, writing
    // nothing, when a value the settlement needs is not a number, the night would not
    // settle, or a file fails.
    void SaveSettings(const SessionSettings& settings);
    // The night SaveSettings would put in place, from the files as they are, nothing
    // written: settings apply to every hanchan of the night, so a new rate, uma or tie rule
    // settles the recorded ones again. Throws as SaveSettings does.
    Night PreviewSettings(const SessionSettings& settings) const;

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
    // Copies were deleted from the archive.
    void archiveChanged();

private:
    // The score file's records; refused when it holds no record at `index` (1-based, never
    // the sentinel). `fromNight`: the files hold the night (filesHoldNight), whose records
    // are taken instead of reading the file again.
    QList<HanchanRecord> readRecordsHolding(int index, bool fromNight) const;
    // The files still hold exactly the night: these settings and house rules (just read)
    // are its own, and the score file is untouched since it last held its records.
    bool filesHoldNight(const SessionSettings& settings, const HouseRules& house) const;
    // The undo of the last hanchan when the files hold the night: the score file cut at the
    // start of its last line and the night's last step dropped, nothing settled again.
    // Nothing when the file's tail does not show where its last line begins.
    std::optional<QString> cutLastHanchan(KeptReason why);
    // Swaps a night that has been built and whose files are written into place.
    void replaceNight(Night night);
    // Adds to `change` a copy of the current files kept for `why`, and for a session from
    // before identities, unless `replacing` (its files are all replaced anyway), the
    // identity it is given. Returns the copy's folder; `night` is the identity it is kept
    // under.
    QString keepCurrent(DiskChange& change, KeptReason why, NightIdentity& night,
                        bool replacing = false);
    // The refusal of `operation` because of `cause`: nothing was changed.
    Error refusal(const QString& operation, const Error& cause) const;
    // Commits `change`; a failure is thrown as the refusal of `operation`, nothing changed.
    void commitOrRefuse(DiskChange& change, const QString& operation);
    // Before any change: finishes a change left unfinished in the folder (a step its
    // journal still holds), or refuses, changing nothing, while it cannot be finished.
    void finishEarlierChange() const;
    // The night's first hanchan was recorded: it began now.
    void markNightBegun();
    // The archive keeps some copy of the current night.
    bool archiveHoldsCurrentNight() const;

    // The disk's side of the session, held apart so that this header names no type of the
    // files: a window that includes it cannot reach them. The operations use it through the
    // two references.
    struct Disk;
    std::unique_ptr<Disk> disk_;
    SessionStore& store_;
    std::optional<ScoreFileMark>& scoreMark_;
    Night night_;
    QHash<int, QStringList> typed_;
    InMemorySettings settings_;
    std::optional<NightIdentity> identity_;
    Launcher launcher_;
    Terminator terminator_;
    Clock clock_;
    QString programFile_;
};

} // namespace vesk

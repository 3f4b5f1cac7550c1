#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <utility>

namespace vesk {

// A change of several files and folders of one session folder, made whole or not at all
// across a kill or a power cut at any instant.
//
// Everything new is built first under names beginning with a dot, which no reader looks
// at: an archive folder as archive/.tmp-…, complete and synced, and each new current file
// as .new-<name> beside the one it replaces. Then a journal (vesk.journal) lists the renames,
// removals and cuts still to do; once it is on disk the change counts as made. The steps follow,
// the folders are synced and the journal goes. A start that finds a journal carries it out
// (every step may be done twice), then removes whatever dot-named leftovers a kill before
// the journal left: what the user saw before the change, or after it, never a mix.
//
// One change at a time per folder: the program holds the folder's lock.
class DiskChange {
public:
    using Files = QList<std::pair<QString, QByteArray>>; // file name → bytes

    explicit DiskChange(QString sessionFolder);
    ~DiskChange(); // not committed: removes everything staged
    DiskChange(const DiskChange&) = delete;
    DiskChange& operator=(const DiskChange&) = delete;

    // A new folder at `finalPath` (under archive/) holding `files`; built at once under a
    // dot-name, put in place by commit(). Throws StoreError when it cannot be written.
    void addFolder(const QString& finalPath, const Files& files);
    // A file of the session folder replaced by `bytes`.
    void replaceFile(const QString& name, const QByteArray& bytes);
    // A file of the session folder removed (nothing when it does not exist then).
    void removeFile(const QString& name);
    // A file of the session folder cut, in place, to its first `size` bytes: done again at
    // the next start, it changes nothing more. The caller makes sure the file has no other
    // name (a kept copy sharing it would be cut too).
    void cutFile(const QString& name, qint64 size);
    // A folder under archive/ removed: renamed to a dot-name, then removed.
    void removeFolder(const QString& path);

    // Writes the journal and carries it out. Throws StoreError when the journal cannot be
    // written (nothing has changed then); once it is written the change is made, and a
    // failing step is left in the journal (HasInterruptedChange) for the next start or the
    // next change to finish.
    void commit();

private:
    struct Step {
        enum class Kind { Rename, Remove, RemoveTree, Cut } kind;
        QString from; // relative to the session folder
        QString to;   // for a cut, the size in decimal
    };
    QString relative(const QString& path) const;

    QString folder_;
    QList<Step> steps_;
    QStringList staged_; // absolute paths to remove when not committed
    QStringList made_;   // folders made for it, removed when empty and not committed
    bool committed_ = false;
};

QString JournalFileName(); // vesk.journal

// A change was interrupted and the folder is not as any finished change left it.
bool HasInterruptedChange(const QString& sessionFolder);

// At start, under the folder's lock: carries out a journal left by an interrupted change and
// removes the dot-named leftovers of one that had not reached its journal. Throws StoreError
// when a step cannot be done (the journal then stays for the next try).
void FinishInterruptedChange(const QString& sessionFolder);

// Writes a new file and syncs it (no rename: for files inside a folder built under a
// temporary name). Throws StoreError.
void WriteSyncedFile(const QString& path, const QByteArray& bytes);
// Syncs a folder, so that the names just made or renamed in it survive a power cut.
void SyncFolder(const QString& path);

} // namespace vesk

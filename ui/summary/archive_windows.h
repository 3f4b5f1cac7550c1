#pragma once

#include "app/night.h"
#include "core/night_identity.h"

#include <QWidget>
#include <memory>

class QLabel;
class QPushButton;
class QTabWidget;
class QTreeWidget;
class QTreeWidgetItem;

namespace vesk {
class Session;
}

namespace vesk::ui {

class BalanceChart;
class GridView;
class StatisticsView;
class SummaryHub;
class WindowRegistry;

// "過去のセッション": the nights put away, newest first, one row each (when it began, who
// played, how many hanchans), with the versions kept of it underneath (when, and why: before
// an undo, a deletion, a correction, a restore or a repair). The current night has a row of
// its own when it has versions. Any night or version can be opened in the viewer; "この
// セッションを再開" moves it back as the current session, putting the current night away
// (or keeping it as a version, when it is the same night), so a restore can itself be
// undone; "削除" removes a night with all its versions, or one version, after a question
// that says what goes. The list follows the session.
class ArchiveWindow : public QWidget {
    Q_OBJECT
public:
    ArchiveWindow(SummaryHub& hub, WindowRegistry& windows, QWidget* parent = nullptr);

    const QList<ArchivedNight>& nights() const { return nights_; }
    QTreeWidget* tree() const { return list_; }
    // Shows the copy in `folder` in the viewer.
    void open(const QString& folder);
    // Makes the copy in `folder` the current session; an error box says why not.
    void restore(const QString& folder);
    // Deletes the night or version of `item` after asking; true when it was deleted.
    bool remove(QTreeWidgetItem* item);

private:
    void reload();
    void updateButtons();
    // The folder a row opens and restores; empty for the current night's row.
    static QString folderOf(const QTreeWidgetItem* item);
    const ArchivedSession* copyAt(const QString& folder) const;

    SummaryHub& hub_;
    WindowRegistry& windows_;
    QList<ArchivedNight> nights_;
    QTreeWidget* list_;
    QLabel* empty_;
    QPushButton* open_;
    QPushButton* restore_;
    QPushButton* remove_;
};

// One archived session, read-only: the money and score tables as the main window showed
// them, its statistics and its chart, on three tabs, all views over one night built from
// the archived files. Opening another session replaces what it shows (there is one
// viewer). It reads the archived files and never writes them.
class ArchiveViewer : public QWidget {
    Q_OBJECT
public:
    explicit ArchiveViewer(QWidget* parent = nullptr);
    ~ArchiveViewer() override;

    void showSession(const ArchivedSession& archived);

    QString folder() const { return folder_; }
    // Why the session could not be shown ("" when it shows).
    QString problem() const;
    QTabWidget* tabs() const { return tabs_; }

private:
    QString folder_;
    std::unique_ptr<Night> night_;
    QTabWidget* tabs_;
    GridView* money_ = nullptr;
    GridView* scores_ = nullptr;
    StatisticsView* statistics_;
    BalanceChart* chart_;
    QLabel* problem_;
};

} // namespace vesk::ui

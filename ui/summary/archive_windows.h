#pragma once

#include "app/night.h"
#include "store/session_archive.h"

#include <QWidget>
#include <memory>

class QLabel;
class QPushButton;
class QTabWidget;
class QTreeWidget;

namespace vesk {
class Session;
}

namespace vesk::ui {

class BalanceChart;
class GridView;
class StatisticsView;
class SummaryHub;
class WindowRegistry;

// "過去のセッション": the sessions that "新規開始" (or a removal or a restore) put away, newest
// first, with their date, names and number of hanchans. Opening one shows it in the viewer;
// "このセッションを再開" makes it the current session again, after putting the current one
// away too, so a restore can itself be undone. The list follows the session, so a session
// archived while it is open appears in it.
class ArchiveWindow : public QWidget {
    Q_OBJECT
public:
    ArchiveWindow(SummaryHub& hub, WindowRegistry& windows, QWidget* parent = nullptr);

    const QList<ArchivedSession>& sessions() const { return sessions_; }
    // Shows the session in row `row` in the viewer.
    void open(int row);
    // Makes the session in row `row` the current one; an error box says why not.
    void restore(int row);

private:
    void reload();
    void openCurrent();
    void updateButtons();

    SummaryHub& hub_;
    WindowRegistry& windows_;
    QList<ArchivedSession> sessions_;
    QTreeWidget* list_;
    QLabel* empty_;
    QPushButton* open_;
    QPushButton* restore_;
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

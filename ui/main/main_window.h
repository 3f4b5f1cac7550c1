#pragma once

#include <QMainWindow>
#include <functional>

class QAction;
class QLabel;
class QPushButton;
class QToolButton;

namespace vesk {
class Session;
}

namespace vesk::ui {

class MoneyTableModel;
class ScoreTableModel;
class GridView;
class WindowRegistry;

// The main window "Form1": the money table above the score table, four picture buttons, the
// title banner and the menu bar. It owns no data: the tables are views of the session's
// grids, and every command either runs one session operation or shows another window
// through the registry. Controls keep fixed positions; only the two tables, anchored at
// their top-left corners, grow when the window grows beyond its size (never shrinking
// below their own), so that a maximised window shows more hanchans. The money table is
// always shown whole: when its columns need more than its width it takes the room to its
// right, and beyond that the window widens. The score table keeps the newest hanchan in
// view.
//
// Closing it or choosing "終了" ends the process at once through the quitter (by default
// the session's terminator), so no dialog gets a chance to write anything.
//
// Below the client area a status bar says, without stopping anyone, where the session went
// whenever its files were archived (a new session, a removed hanchan, a restore); after a new
// session it offers to take it back.
class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    using Quitter = std::function<void()>;

    MainWindow(WindowRegistry& windows, Session& session, QWidget* parent = nullptr);

    void setQuitter(Quitter quitter) { quitter_ = std::move(quitter); }

    GridView* scoreView() const { return scoreView_; }
    GridView* moneyView() const { return moneyView_; }
    // The line below the tables that says where an archived session went.
    QLabel* archiveNote() const { return archiveNote_; }
    // "元に戻す" beside the note after "新規開始": brings the night put away back.
    QPushButton* undoNewSessionButton() const { return undoNewSession_; }

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void buildButtons(QWidget* client);
    void buildTables(QWidget* client);
    void buildMenus();
    void layOutTables();
    void fitWindowToMoneyTable();
    void showNewestHanchan();

    void startNewSession();
    void openSettings();
    void openScoreEntry();
    void openSeatDraw();
    void openEditor();
    void openAbout();
    void onScoreTableDoubleClicked();
    void quit();

    void buildStatusBar();
    void undoLastHanchan();
    void undoNewSession();
    void showArchiveNote(const QString& text, const QString& folder);
    void onScoreTableContextMenu(int column, const QPoint& globalPos);
    void openEditorAt(int index);

    WindowRegistry& windows_;
    Session& session_;
    Quitter quitter_;
    ScoreTableModel* scoreModel_ = nullptr;
    MoneyTableModel* moneyModel_ = nullptr;
    GridView* scoreView_ = nullptr;
    GridView* moneyView_ = nullptr;
    QAction* undo_ = nullptr;
    QLabel* archiveNote_ = nullptr;
    QPushButton* undoNewSession_ = nullptr;
    QString putAway_; // the folder "元に戻す" brings back
};

} // namespace vesk::ui

#pragma once

#include "core/hanchan_record.h"

#include <QDialog>
#include <array>
#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;

namespace vesk {
class Session;
}

namespace vesk::ui {

class WindowRegistry;

// The score editor "点数エディタ" (Form6): pages through the recorded hanchans of the
// session's night and corrects the six scores of the one shown. It keeps no copy of the
// records: whenever it is shown, or the night changes while it is, it shows the night as
// it is then. Saving goes through Session::CorrectHanchan, which rereads the file and
// refuses when the hanchan on disk is not the one shown, and then restarts the program.
// The editor computes no money.
//
// Edits live only in the six fields: paging overwrites them from the night. Besides the
// buttons, Home, End, Page Up and Page Down page (ten hanchans a page); in a score field
// Home and End keep moving the text cursor, since paging there would throw away what is
// being typed.
//
// "この半荘を削除" removes the hanchan shown through Session::RemoveHanchan, which archives
// the session first, so a removal can be undone from the archive.
class ScoreEditor : public QDialog {
    Q_OBJECT
public:
    ScoreEditor(Session& session, WindowRegistry& windows);

    // The position in the score file of the record shown (1 = first hanchan); 0 while
    // there is nothing to show.
    int displayedIndex() const { return displayed_; }

    // Shows the hanchan at position `index`, as paging to it would; nothing when there is
    // none. Called by name from the main window's context menu.
    Q_INVOKABLE void showHanchan(int index);

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void reject() override;

private:
    void buildWindow();
    void refresh();
    void showName(int player, const QString& name);
    void showRecord(int index);
    void updateSumLine();
    bool canShow(int index) const;

    void onPreviousClicked();
    void onNextClicked();
    void onChangeClicked();
    void onCancelClicked();
    void onDeleteClicked();

    // The six fields as scores (AbsentScore for an empty one), or nothing after an error
    // box naming the first field that cannot be stored.
    std::optional<Scores> readFields();
    void restart();
    void showError(const QString& first, const QString& second = {});

    Session& session_;
    WindowRegistry& windows_;
    int displayed_ = 0;
    HanchanRecord shown_;                    // the hanchan the fields were filled from
    std::array<QString, PlayerCount> names_; // as read from the settings file

    QLabel* heading_ = nullptr;
    QLabel* indexLabel_ = nullptr;
    std::array<QLabel*, PlayerCount> nameLabels_{};
    std::array<QLineEdit*, PlayerCount> fields_{};
    QLabel* note_ = nullptr;
    QLabel* sumLine_ = nullptr;
    QPushButton* previousButton_ = nullptr;
    QPushButton* nextButton_ = nullptr;
    QPushButton* changeButton_ = nullptr;
    QPushButton* cancelButton_ = nullptr;
    QPushButton* deleteButton_ = nullptr;
};

} // namespace vesk::ui

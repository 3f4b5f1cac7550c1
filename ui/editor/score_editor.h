#pragma once

#include "store/hanchan_record.h"

#include <QDialog>
#include <QList>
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

// The score editor "点数エディタ" (Form6): pages through the hanchans recorded when it was
// created and corrects the six scores of the one shown. It keeps its own copy of the score
// file from its creation, so paging never sees hanchans recorded later; saving goes
// through Session::CorrectHanchan, which rereads the file, and then restarts the program
// so that every balance is rebuilt from the corrected file. The editor computes no money.
//
// Edits live only in the six fields: paging overwrites them from the copy.
class ScoreEditor : public QDialog {
    Q_OBJECT
public:
    ScoreEditor(Session& session, WindowRegistry& windows);

    // The position in the score file of the record shown (1 = first hanchan); 0 while
    // there is nothing to show.
    int displayedIndex() const { return displayed_; }

protected:
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

private:
    void buildWindow();
    void loadRecords();
    void showName(int player, const QString& name);
    void showRecord(int index);
    bool canShow(int index) const;

    void onPreviousClicked();
    void onNextClicked();
    void onChangeClicked();
    void onCancelClicked();

    // The six fields as scores (AbsentScore for an empty one), or nothing after an error
    // box naming the first field that cannot be stored.
    std::optional<Scores> readFields();
    void restart();
    void showError(const QString& first, const QString& second = {});

    Session& session_;
    WindowRegistry& windows_;
    QList<HanchanRecord> records_;
    int displayed_ = 0;
    std::array<QString, PlayerCount> names_; // as read from the settings file

    QLabel* heading_ = nullptr;
    QLabel* indexLabel_ = nullptr;
    std::array<QLabel*, PlayerCount> nameLabels_{};
    std::array<QLineEdit*, PlayerCount> fields_{};
    QLabel* note_ = nullptr;
    QPushButton* previousButton_ = nullptr;
    QPushButton* nextButton_ = nullptr;
    QPushButton* changeButton_ = nullptr;
    QPushButton* cancelButton_ = nullptr;
};

} // namespace vesk::ui

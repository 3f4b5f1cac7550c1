#pragma once

#include "score_keypad.h"

#include <QString>
#include <QWidget>
#include <array>

class QButtonGroup;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace vesk {
class Session;
}

namespace vesk::ui {

class WindowRegistry;

// "点数入力" (Form3): records one finished hanchan. The user composes points on the keypad
// and confirms them into the selected row, or types them into the fields; "OK" checks what
// was typed and hands the six scores to Session::RecordHanchan, the same road the replay
// of the score file takes, so the tables shown afterwards equal a rebuild from the file.
//
// Enter in a field, or on "OK", records as "OK" does; the keypad's "確 定" only fills the
// selected row. A hanchan whose filled fields are not four is asked about first (いいえ
// being the default), naming who would be recorded as absent. Under the six rows a line
// follows the fields as they change: how many are filled in and their sum against the
// target of the check.
//
// Names and the visibility of fields 5 and 6 follow the in-memory settings as they are
// whenever the window is shown (a new session or saved settings may have changed them);
// hiding keeps the typed fields, the keypad value and the selected row, the close box
// discards them.
class ScoreEntryDialog : public QWidget {
    Q_OBJECT
public:
    ScoreEntryDialog(Session& session, WindowRegistry& windows, QWidget* parent = nullptr);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    // The controls, in the order they are made: the instructions, the six rows with the
    // sum under them, "OK", and the keypad with its display and "確 定".
    void buildControls();
    void buildInstructions();
    void buildRows();
    QPushButton* buildOkButton();
    QPushButton* buildKeypad();
    void orderTabs(QPushButton* ok, QPushButton* confirm);
    void loadPlayers();
    void showPlayers();
    void calculate(); // 計算: the display text from the keypad value
    void updateSumLine();
    void onKeypadClicked(int index);
    void onConfirmClicked();
    void onOkClicked();
    int selectedRow() const; // 1 … 6
    void showError(const QString& first, const QString& second = {});

    Session& session_;
    WindowRegistry& windows_;
    ScoreKeypad keypad_;
    QString displayText_;

    std::array<QLabel*, 6> nameLabels_{};
    std::array<QLineEdit*, 6> fields_{};
    std::array<QRadioButton*, 6> rowOptions_{};
    QButtonGroup* rowGroup_ = nullptr;
    QButtonGroup* keypadButtons_ = nullptr;
    QLabel* display_ = nullptr;
    QLabel* sumLine_ = nullptr;
};

} // namespace vesk::ui

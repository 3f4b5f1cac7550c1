#pragma once

#include "core/session_settings.h"

#include <QWidget>
#include <array>
#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;
class QRadioButton;

namespace vesk {
class Session;
}

namespace vesk::ui {

class WindowRegistry;

// Form2, "初期設定": a view onto the session's in-memory settings. Whenever it is shown
// (or while it is hidden and the model changes) its controls are refilled from the model,
// so what it shows is always the session's settings, also after its close box discarded an
// earlier instance. Only "設定" writes back: it checks what was typed, hands one record to
// Session::SaveSettings and restarts the program; the close box only brings the main
// window back. A change of rate, uma or tie rule after hanchans are recorded settles them
// all again, so it is asked about first, with everyone's balance now and after.
class SettingsDialog : public QWidget {
    Q_OBJECT
public:
    SettingsDialog(Session& session, WindowRegistry& windows);

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void buildControls();
    void fillFromModel();
    // The settings file's values that this dialog would refuse, named under its controls.
    void showFlags();
    void onConfirmClicked();
    void showTieRuleHelp();
    // The record "設定" saves, or nothing after an error box explained what is wrong.
    std::optional<SessionSettings> collectSettings();
    void refuse(QWidget* field, const QString& first, const QString& second);
    // True when `record` leaves the money of the recorded hanchans alone, or the user, shown
    // every balance now and after, agrees to the change. Throws as saving would.
    bool acceptRepricing(const SessionSettings& record);

    Session& session_;
    WindowRegistry& windows_;

    std::array<QLineEdit*, 6> names_{};
    QComboBox* rate_ = nullptr;
    QComboBox* startingPoints_ = nullptr;
    QComboBox* umaFirst_ = nullptr;
    QComboBox* umaSecond_ = nullptr;
    QRadioButton* umaOn_ = nullptr;
    QRadioButton* umaOff_ = nullptr;
    QRadioButton* tieRuleZero_ = nullptr;
    QRadioButton* tieRuleOne_ = nullptr;
    QLabel* flagNote_ = nullptr;
};

} // namespace vesk::ui

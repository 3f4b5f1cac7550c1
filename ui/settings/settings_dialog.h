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
// window back.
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

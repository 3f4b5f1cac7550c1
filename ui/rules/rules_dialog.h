#pragma once

#include "core/house_rules.h"

#include <QWidget>

class QComboBox;
class QLabel;
class QLayout;
class QPalette;
class QPushButton;
class QSpinBox;

namespace vesk {
class Session;
}

namespace vesk::ui {

// "ルール詳細": the house rules of veskrule.ini, each with a one-line explanation and a
// worked example that follows the values as they are changed. It opens with the rules the
// session's night was settled under; "保存" hands them to Session::SaveHouseRules, which
// rebuilds the night in place, and closes the dialog; a refusal (the night would not settle)
// is shown in an error box and leaves the dialog open with what was chosen. The chips are
// not here: they are typed in 精算 and kept as they are.
class RulesDialog : public QWidget {
    Q_OBJECT
public:
    explicit RulesDialog(Session& session, QWidget* parent = nullptr);

    // The rules as the controls show them, with the night's chips.
    HouseRules rules() const;
    void setRules(const HouseRules& rules);

private:
    // The dialog's parts, top to bottom: each rule's control and worked example, laid out in
    // a grid with their names and explanations, the basis of the examples, the buttons.
    void buildControls();
    QLayout* buildRuleGrid();
    QLabel* buildBasis();
    QLayout* buildButtons();
    // Explanations in the placeholder's colour, quieter than the rules' names.
    QPalette quietPalette() const;
    void updateExamples();
    void save();

    Session& session_;
    QSpinBox* returnPoints_;
    QComboBox* rounding_;
    QComboBox* settle_;
    QSpinBox* tobi_;
    QSpinBox* chip_;
    QSpinBox* fee_;
    QLabel* returnExample_;
    QLabel* roundingExample_;
    QLabel* settleExample_;
    QLabel* tobiExample_;
    QLabel* chipExample_;
    QLabel* feeExample_;
    QLabel* basis_;
    QPushButton* save_;
};

} // namespace vesk::ui

/*
 * Builds the rules dialog. buildControls creates the spin and choice boxes and wires every change
 * to updateExamples; the grid, basis and button builders lay them out; setRules then loads the
 * night's house rules. Each change re-reads all the controls through rules(), has WorkRuleExamples
 * settle the sample hanchans with them, and refreshes the example lines and the basis line. When
 * the examples cannot be worked out, it hides them and shows the reason instead. Saving hands
 * rules() to the session and closes only when no Error is thrown; the chips are never edited here.
 */
#include "rules_dialog.h"

#include "app/session.h"
#include "rule_examples.h"
#include "ui/common/error_box.h"
#include "ui/common/look.h"
#include "ui/common/unowned_window.h"
#include "ui/common/window_registry.h"
#include "ui/wiring.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace vesk::ui {

namespace {

// A spin box from 0 to `most` with grouped digits and a unit suffix; QSpinBox clamps a value set
// outside that range into it.
QSpinBox* NumberBox(QWidget* parent, const char* name, int most, int step, const QString& unit)
{
    auto* box = new QSpinBox(parent);
    box->setObjectName(QLatin1String(name));
    box->setRange(0, most);
    box->setSingleStep(step);
    box->setGroupSeparatorShown(true);
    box->setSuffix(unit);
    box->setAlignment(Qt::AlignRight);
    box->setMinimumWidth(120);
    return box;
}

QComboBox* ChoiceBox(QWidget* parent, const char* name)
{
    auto* box = new QComboBox(parent);
    box->setObjectName(QLatin1String(name));
    UsePointingHand(box);
    return box;
}

QLabel* ExampleLabel(QWidget* parent, const char* name)
{
    auto* label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

// The index of the item carrying `value`; findData gives -1 when no item does, so an unknown value
// falls back to the first item, which in both choice boxes is 標準.
int IndexOfData(const QComboBox* box, int value)
{
    return std::max(0, box->findData(value));
}

} // namespace

RulesDialog::RulesDialog(Session& session, QWidget* parent) : QWidget(parent), session_(session)
{
    setObjectName(QStringLiteral("RulesDialog"));
    setWindowTitle(tr("ルール詳細"));
    setFont(UiFont(9));
    MakeUnownedDialog(this, DialogKind::Dialog);

    // The controls must exist before the grid and button builders place them and before setRules
    // fills them.
    buildControls();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 14, 16, 12);
    layout->addLayout(buildRuleGrid());
    layout->addSpacing(10);
    layout->addWidget(buildBasis());
    layout->addSpacing(6);
    layout->addLayout(buildButtons());

    // Opens with the rules the night holds; adjustSize then fits the window to the filled-in
    // labels.
    setRules(session_.night().houseRules());
    adjustSize();
}

void RulesDialog::buildControls()
{
    returnPoints_ = NumberBox(this, "return", HouseRules::MaxReturn, 1000, tr("点"));
    rounding_ = ChoiceBox(this, "rounding");
    rounding_->addItem(tr("標準"), int(Rounding::Standard));
    rounding_->addItem(tr("なし（1点単位）"), int(Rounding::None));
    rounding_->addItem(tr("四捨五入"), int(Rounding::HalfUp));
    rounding_->addItem(tr("五捨六入"), int(Rounding::FiveDown));
    rounding_->addItem(tr("切り捨て"), int(Rounding::Down));
    settle_ = ChoiceBox(this, "settle");
    settle_->addItem(tr("標準（初期設定の同点ルール）"), int(SettleMode::Standard));
    settle_->addItem(tr("ゼロサム"), int(SettleMode::ZeroSum));
    tobi_ = NumberBox(this, "tobi", HouseRules::MaxYen, 100, tr("円"));
    chip_ = NumberBox(this, "chip", HouseRules::MaxYen, 10, tr("円"));
    fee_ = NumberBox(this, "fee", HouseRules::MaxYen, 100, tr("円"));
    // Connected before setRules runs, so loading rules already recomputes the examples once per
    // control whose value changes.
    for (QSpinBox* box : {returnPoints_, tobi_, chip_, fee_}) {
        UsePointingHand(box);
        connect(box, &QSpinBox::valueChanged, this, &RulesDialog::updateExamples);
    }
    for (QComboBox* box : {rounding_, settle_})
        connect(box, &QComboBox::currentIndexChanged, this, &RulesDialog::updateExamples);

    returnExample_ = ExampleLabel(this, "returnExample");
    roundingExample_ = ExampleLabel(this, "roundingExample");
    settleExample_ = ExampleLabel(this, "settleExample");
    tobiExample_ = ExampleLabel(this, "tobiExample");
    chipExample_ = ExampleLabel(this, "chipExample");
    feeExample_ = ExampleLabel(this, "feeExample");
}

QPalette RulesDialog::quietPalette() const
{
    QPalette quiet = palette();
    quiet.setColor(QPalette::WindowText, quiet.color(QPalette::PlaceholderText));
    return quiet;
}

QLayout* RulesDialog::buildRuleGrid()
{
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(12);
    grid->setVerticalSpacing(2);
    // Only the explanation column takes the extra width.
    grid->setColumnStretch(2, 1);
    const QFont nameFont = UiFont(9, true);
    const QPalette quiet = quietPalette();
    int row = 0;
    auto addRule = [&](const QString& name, QWidget* control, const QString& explanation,
                       QLabel* example) {
        auto* label = new QLabel(name, this);
        label->setFont(nameFont);
        label->setBuddy(control);
        auto* text = new QLabel(explanation, this);
        text->setPalette(quiet);
        // Every rule but the first is preceded by an 8-pixel spacer row: the first rule uses rows
        // 0 and 1, the second a spacer at 2 and rows 3 and 4.
        if (row > 0)
            grid->setRowMinimumHeight(row++, 8);
        grid->addWidget(label, row, 0);
        grid->addWidget(control, row, 1);
        grid->addWidget(text, row, 2);
        ++row;
        // The example sits under the control and spans the control and explanation columns.
        grid->addWidget(example, row, 1, 1, 2);
        ++row;
    };
    addRule(tr("返し"), returnPoints_,
            tr("点数をお金にする基準点。これより上は受け取り、下は支払いです。"), returnExample_);
    addRule(tr("端数"), rounding_, tr("基準点との差（千点単位）の端数をどう丸めるか。"),
            roundingExample_);
    addRule(tr("精算方式"), settle_,
            tr("ゼロサムでは同点者が順位とウマを分け合い、毎半荘の合計が 0 円になります。"),
            settleExample_);
    addRule(tr("飛び賞"), tobi_, tr("0 点未満で終えた人が 1 位に払う額（半荘ごと）。"),
            tobiExample_);
    addRule(tr("チップ"), chip_, tr("チップ 1 枚の額。枚数は「精算」で入力します。"), chipExample_);
    addRule(tr("場代"), fee_, tr("打った半荘ごとに 1 人が店に払う額。精算では別に示します。"),
            feeExample_);
    return grid;
}

QLabel* RulesDialog::buildBasis()
{
    basis_ = new QLabel(this);
    basis_->setObjectName(QStringLiteral("basis"));
    basis_->setWordWrap(true);
    basis_->setPalette(quietPalette());
    return basis_;
}

QLayout* RulesDialog::buildButtons()
{
    save_ = new QPushButton(tr("保存"), this);
    save_->setObjectName(QStringLiteral("save"));
    save_->setDefault(true);
    UsePointingHand(save_);
    connect(save_, &QPushButton::clicked, this, &RulesDialog::save);
    auto* defaults = new QPushButton(tr("すべて標準に戻す"), this);
    defaults->setObjectName(QStringLiteral("defaults"));
    UsePointingHand(defaults);
    connect(defaults, &QPushButton::clicked, this, [this] {
        // Standard values for every rule except the chips, which keep what the night holds;
        // nothing is saved until 保存 is pressed.
        HouseRules standard;
        standard.chips = rules().chips;
        setRules(standard);
    });
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(defaults);
    buttons->addStretch(1);
    buttons->addWidget(save_);
    return buttons;
}

HouseRules RulesDialog::rules() const
{
    HouseRules rules;
    rules.returnPoints = returnPoints_->value();
    rules.rounding = Rounding(rounding_->currentData().toInt());
    rules.settle = SettleMode(settle_->currentData().toInt());
    rules.tobi = tobi_->value();
    rules.chip = chip_->value();
    rules.fee = fee_->value();
    // The chips have no control here, so they are always taken from the night, and saving leaves
    // them as they are.
    rules.chips = session_.night().houseRules().chips;
    return rules;
}

void RulesDialog::setRules(const HouseRules& rules)
{
    returnPoints_->setValue(rules.returnPoints);
    // A value missing from the list selects the first item, through IndexOfData.
    rounding_->setCurrentIndex(IndexOfData(rounding_, int(rules.rounding)));
    settle_->setCurrentIndex(IndexOfData(settle_, int(rules.settle)));
    tobi_->setValue(rules.tobi);
    chip_->setValue(rules.chip);
    fee_->setValue(rules.fee);
    // setValue and setCurrentIndex emit nothing when the value is unchanged, so this call keeps
    // the examples current even when no control changed.
    updateExamples();
}

void RulesDialog::updateExamples()
{
    const SessionSettings& settings = session_.night().settings();
    // rules() reads every control, so each single change works all the examples out again.
    const RuleExamples examples = WorkRuleExamples(settings, rules());
    const QString example = tr("例: %1");
    returnExample_->setText(example.arg(examples.returnLine));
    roundingExample_->setText(example.arg(examples.rounding));
    settleExample_->setText(example.arg(examples.settle));
    tobiExample_->setText(example.arg(examples.tobi));
    chipExample_->setText(example.arg(examples.chip));
    feeExample_->setText(example.arg(examples.fee));
    // The example lines show only when WorkRuleExamples reported no problem; otherwise they are
    // hidden and the basis line carries the reason.
    for (QLabel* label : {returnExample_, roundingExample_, settleExample_, tobiExample_,
                          chipExample_, feeExample_})
        label->setVisible(examples.problem.isEmpty());

    if (!examples.problem.isEmpty()) {
        basis_->setText(tr("例を計算できません: %1").arg(examples.problem));
        return;
    }
    // Rate and uma come from the session's settings, not from this dialog, so the basis line tells
    // which outside values the examples use.
    const bool umaOff = SettlementRules::FromSettings(settings).umaOff();
    basis_->setText(
        umaOff ? tr("例は「初期設定」のレート %1円／1000点、ウマなしで計算しています。")
                     .arg(settings.rate)
               : tr("例は「初期設定」のレート %1円／1000点、ウマ %2・%3円、%4で計算しています。")
                     .arg(settings.rate, settings.umaFirst, settings.umaSecond,
                          SettlementRules::FromSettings(settings).tieRuleOne()
                              ? tr("同点時は２位同点のみ１・４位にウマ")
                              : tr("同点時はウマなし")));
}

void RulesDialog::save()
{
    try {
        // Only a return without an Error reaches close().
        session_.SaveHouseRules(rules());
    } catch (const Error& error) {
        // Nothing was written; the dialog stays open with what was chosen.
        ShowErrorBox(this, tr("ザ！ネモラ！Vesk！！"), error.message(),
                     tr("ルールは保存されていません。"));
        return;
    }
    close();
}

void RegisterRulesDialog(WindowRegistry& windows, Session& session)
{
    // The factory keeps a reference to the session, so the session must outlive every dialog it
    // creates; each call makes a new dialog.
    windows.registerFactory(WindowId::Rules, [&session] { return new RulesDialog(session); });
}

} // namespace vesk::ui

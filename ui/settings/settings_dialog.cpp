#include "settings_dialog.h"

#include "app/session.h"
#include "core/errors.h"
#include "core/number_text.h"
#include "core/settings_limits.h"
#include "formats/yen_text.h"
#include "ui/common/error_box.h"
#include "ui/common/look.h"
#include "ui/common/unowned_window.h"
#include "ui/common/window_registry.h"
#include "ui/wiring.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QProxyStyle>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <algorithm>
#include <functional>
#include <utility>

namespace vesk::ui {

namespace {

// The fonts of the dialog: the name boxes, the combo boxes and their unit labels are
// larger than everything else.
constexpr double BoxPoints = 11.25;
constexpr double DefaultPoints = 9;

// The digits over the name boxes stand at 300 twips rather than 240: the Linux style draws
// the frame's border under its title, and at 240 it would run through them.
constexpr int DigitTop = 300;

// Limits of the typed numbers (why they are these: SettingsLimits).
constexpr qint64 MaxRate = SettingsLimits::MaxRate;
constexpr qint64 MaxStartingPoints = SettingsLimits::MaxStartingPoints;
constexpr qint64 MaxUma = SettingsLimits::MaxUma;

// The "詳細説明..." label: a label that acts on a click (press and release inside it).
class ClickLabel : public QLabel {
public:
    ClickLabel(const QString& text, QWidget* parent, std::function<void()> onClick)
        : QLabel(text, parent), onClick_(std::move(onClick))
    {
    }

protected:
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
            onClick_();
        QLabel::mouseReleaseEvent(event);
    }

private:
    std::function<void()> onClick_;
};

// Places a control at its twips rectangle, grown to its size hint where the Linux fonts
// need more room than the original layout gave, so that no text is clipped.
void PlaceFitting(QWidget* widget, int left, int top, int width, int height)
{
    const QRect box = TwipsRect(left, top, width, height);
    const QSize hint = widget->sizeHint();
    widget->setGeometry(box.left(), box.top(), std::max(box.width(), hint.width()),
                        std::max(box.height(), hint.height()));
}

// A label "fitted to the text" at a twips position.
QLabel* MakeLabel(QWidget* parent, const QString& objectName, const QString& text, int left,
                  int top)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(objectName);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->move(TwipsPoint(left, top));
    label->resize(label->sizeHint());
    return label;
}

QGroupBox* MakeFrame(QWidget* parent, const char* objectName, const QString& title, int left,
                     int top, int width, int height)
{
    auto* frame = new QGroupBox(title, parent);
    frame->setObjectName(QLatin1String(objectName));
    frame->setGeometry(TwipsRect(left, top, width, height));
    return frame;
}

// The combo boxes keep their original width, but the Linux fonts' digits are wider than the
// originals: with the usual drop-down button "25000" would not fit. A narrower button and
// no inner text margin leave room for five digits.
class CompactComboStyle : public QProxyStyle {
public:
    explicit CompactComboStyle(QObject* parent) : QProxyStyle(QApplication::style()->name())
    {
        setParent(parent);
    }

    QRect subControlRect(ComplexControl control, const QStyleOptionComplex* option, SubControl part,
                         const QWidget* widget) const override
    {
        QRect rect = QProxyStyle::subControlRect(control, option, part, widget);
        if (control != CC_ComboBox)
            return rect;
        const QRect arrow = QProxyStyle::subControlRect(control, option, SC_ComboBoxArrow, widget);
        const int saved = std::max(0, arrow.width() - ArrowWidth);
        if (part == SC_ComboBoxArrow)
            rect.setLeft(rect.left() + saved);
        else if (part == SC_ComboBoxEditField)
            rect.setRight(rect.right() + saved);
        return rect;
    }

private:
    static constexpr int ArrowWidth = 12;
};

QComboBox* MakeCombo(QWidget* parent, QStyle* style, const QString& objectName, int left, int top)
{
    auto* combo = new QComboBox(parent);
    combo->setObjectName(objectName);
    combo->setStyle(style);
    combo->setEditable(true);
    combo->setInsertPolicy(QComboBox::NoInsert); // typing never adds to the list
    combo->setFont(UiFont(BoxPoints));
    combo->setGeometry(TwipsRect(left, top, 975, 345));
    combo->lineEdit()->setTextMargins(-1, 0, -1, 0);
    UsePointingHand(combo);
    return combo;
}

QRadioButton* MakeOption(QWidget* parent, const QString& objectName, const QString& text, int left,
                         int top, int width)
{
    auto* option = new QRadioButton(text, parent);
    option->setObjectName(objectName);
    PlaceFitting(option, left, top, width, 255);
    UsePointingHand(option);
    return option;
}

void ShowInCombo(QComboBox* combo, const QString& text)
{
    combo->setCurrentIndex(combo->findText(text));
    combo->setEditText(text);
    combo->lineEdit()->setCursorPosition(0); // a long text shows its start, as a name does
}

// Characters the settings file cannot carry inside a quoted field: the quote itself and
// anything that would break or hide the line.
bool IsStorableName(const QString& name)
{
    for (const QChar c : name) {
        if (c == u'"')
            return false;
        switch (c.category()) {
        case QChar::Other_Control:
        case QChar::Separator_Line:
        case QChar::Separator_Paragraph:
            return false;
        default:
            break;
        }
    }
    return true;
}

QString FullWidthDigit(int digit)
{
    return QString(QChar(u'０' + digit));
}

} // namespace

SettingsDialog::SettingsDialog(Session& session, WindowRegistry& windows)
    : session_(session), windows_(windows)
{
    MakeUnownedDialog(this, DialogKind::Tool);
    setObjectName(QStringLiteral("Form2"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(tr("初期設定"));
    setFont(UiFont(DefaultPoints));
    buildControls();
    PlaceClientArea(this, 2985, 3165, 6375, 5505);
    setFixedSize(size());
    fillFromModel();

    // A hidden dialog follows the model (LoadSession may fill it after the dialog was
    // created); a visible one keeps what the user is typing.
    connect(&session_.settings(), &InMemorySettings::changed, this, [this] {
        if (!isVisible())
            fillFromModel();
    });
}

void SettingsDialog::buildControls()
{
    auto* comboStyle = new CompactComboStyle(this);

    auto* players = MakeFrame(this, "Frame1", tr("プレーヤー名"), 120, 120, 6135, 975);
    for (int i = 0; i < 6; ++i) {
        MakeLabel(players, ControlName("Label1", i), FullWidthDigit(i + 1), 600 + 960 * i,
                  DigitTop);
        auto* edit = new QLineEdit(players);
        edit->setObjectName(ControlName("Text1", i + 1));
        edit->setFont(UiFont(BoxPoints));
        edit->setGeometry(TwipsRect(240 + 960 * i, 480, 855, 330));
        names_[i] = edit;
    }

    auto* rateFrame = MakeFrame(this, "Frame2", tr("レート"), 120, 1200, 3015, 855);
    rate_ = MakeCombo(rateFrame, comboStyle, QStringLiteral("Combo1"), 360, 360);
    rate_->addItems({QStringLiteral("10"), QStringLiteral("20"), QStringLiteral("30"),
                     QStringLiteral("50"), QStringLiteral("100"), QStringLiteral("200"),
                     QStringLiteral("500"), QStringLiteral("1000")});
    auto* perThousand = MakeLabel(rateFrame, QStringLiteral("Label2"), tr("円／1000点"), 1440, 420);
    perThousand->setFont(UiFont(BoxPoints));
    PlaceFitting(perThousand, 1440, 420, 1455, 255);

    auto* startFrame = MakeFrame(this, "Frame4", tr("持点"), 3240, 1200, 3015, 855);
    startingPoints_ = MakeCombo(startFrame, comboStyle, QStringLiteral("Combo2"), 360, 360);
    auto* pointsUnit = MakeLabel(startFrame, QStringLiteral("Label3"), tr("点"), 1440, 420);
    pointsUnit->setFont(UiFont(BoxPoints));
    pointsUnit->resize(pointsUnit->sizeHint());

    auto* umaFrame = MakeFrame(this, "Frame3", tr("ウマ"), 120, 2160, 6135, 2775);
    umaOn_ = MakeOption(umaFrame, QStringLiteral("Option1(0)"), tr("設定する"), 360, 360, 1215);
    umaOff_ = MakeOption(umaFrame, QStringLiteral("Option1(1)"), tr("設定しない"), 1680, 360, 1215);
    MakeLabel(umaFrame, QStringLiteral("Label4(0)"), tr("１位"), 360, 930);
    umaFirst_ = MakeCombo(umaFrame, comboStyle, QStringLiteral("Combo3(0)"), 840, 840);
    MakeLabel(umaFrame, QStringLiteral("Label5(0)"), tr("円"), 1920, 930);
    MakeLabel(umaFrame, QStringLiteral("Label4(1)"), tr("２位"), 2520, 930);
    umaSecond_ = MakeCombo(umaFrame, comboStyle, QStringLiteral("Combo3(1)"), 3000, 840);
    MakeLabel(umaFrame, QStringLiteral("Label5(1)"), tr("円"), 4080, 930);

    auto* tieFrame =
        MakeFrame(umaFrame, "Frame5", tr("同点者がいる場合のウマ設定"), 240, 1440, 5655, 1215);
    tieRuleZero_ =
        MakeOption(tieFrame, QStringLiteral("Option2(0)"), TieRuleName(false), 360, 360, 1575);
    tieRuleOne_ =
        MakeOption(tieFrame, QStringLiteral("Option2(1)"), TieRuleName(true), 360, 720, 3255);
    // Qt would make the four options one exclusive set, the tie frame lying inside the uma
    // frame; the uma switch and the tie rule are two choices.
    for (auto pair : {std::pair{umaOn_, umaOff_}, std::pair{tieRuleZero_, tieRuleOne_}}) {
        auto* group = new QButtonGroup(this);
        group->addButton(pair.first);
        group->addButton(pair.second);
    }

    auto* help = new ClickLabel(tr("詳細説明..."), tieFrame, [this] { showTieRuleHelp(); });
    help->setObjectName(QStringLiteral("Label6"));
    help->setToolTip(tr(" クリックすると詳細説明を表示します"));
    QPalette bluePalette = help->palette();
    bluePalette.setColor(QPalette::WindowText, Qt::blue);
    help->setPalette(bluePalette);
    help->setAutoFillBackground(false);
    help->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    help->move(TwipsPoint(3600, 760));
    help->resize(help->sizeHint());
    UsePointingHand(help);

    auto* confirm = new QPushButton(tr("設定"), this);
    confirm->setObjectName(QStringLiteral("Command1"));
    confirm->setAutoDefault(false);
    confirm->setGeometry(TwipsRect(4800, 5040, 1095, 375));
    UsePointingHand(confirm);
    connect(confirm, &QPushButton::clicked, this, &SettingsDialog::onConfirmClicked);

    // Below everything the dialog always shows, and only while the file holds a value the
    // dialog would not have written: the dialog then grows by the note.
    flagNote_ = new QLabel(this);
    flagNote_->setObjectName(QStringLiteral("flagNote"));
    flagNote_->setWordWrap(true);
    QPalette redPalette = flagNote_->palette();
    redPalette.setColor(QPalette::WindowText, NegativeYenColour());
    flagNote_->setPalette(redPalette);
    flagNote_->hide();
}

void SettingsDialog::showFlags()
{
    QStringList lines;
    for (const SettingsFlag& flag : FlaggedSettings(session_.night().settings())) {
        lines << (flag.field == SettingsFlag::Field::TieRule
                      ? tr("%1「%2」（0 か 1）").arg(SettingsFieldName(flag.field), flag.value)
                      : tr("%1「%2」（%3～%4 の整数）")
                            .arg(SettingsFieldName(flag.field), flag.value,
                                 QString::number(flag.min), QString::number(flag.max)));
    }
    const QSize usual = TwipsSize(6375, 5505);
    if (lines.isEmpty()) {
        flagNote_->hide();
        setFixedSize(usual);
        return;
    }
    flagNote_->setText(
        tr("設定ファイルに、この画面では入力できない値があります: %1。値を直して「設定」を押して"
           "ください。")
            .arg(lines.join(tr("、"))));
    const int width = Twips(6135);
    const int height = flagNote_->heightForWidth(width);
    flagNote_->setGeometry(Twips(120), usual.height(), width, height);
    flagNote_->show();
    setFixedSize(usual.width(), usual.height() + height + Twips(120));
}

void SettingsDialog::fillFromModel()
{
    const InMemorySettings& settings = session_.settings();
    for (int i = 0; i < 6; ++i) {
        names_[i]->setText(settings.name(i + 1));
        names_[i]->setCursorPosition(0);
    }
    ShowInCombo(rate_, settings.rate());
    ShowInCombo(startingPoints_, settings.startingPoints());
    ShowInCombo(umaFirst_, settings.umaFirst());
    ShowInCombo(umaSecond_, settings.umaSecond());
    (settings.umaOn() ? umaOn_ : umaOff_)->setChecked(true);
    (settings.tieRuleOne() ? tieRuleOne_ : tieRuleZero_)->setChecked(true);
    showFlags();
}

void SettingsDialog::showEvent(QShowEvent* event)
{
    // A window-system show (un-minimising) must not throw away what is being typed.
    if (!event->spontaneous())
        fillFromModel();
    QWidget::showEvent(event);
}

void SettingsDialog::closeEvent(QCloseEvent* event)
{
    // The close box saves nothing; the in-memory settings stay the session's.
    windows_.show(WindowId::Main);
    QWidget::closeEvent(event);
}

void SettingsDialog::refuse(QWidget* field, const QString& first, const QString& second)
{
    ShowErrorBox(this, tr("ザ!ネモラ!VESK!!"), first, second);
    field->setFocus();
    if (auto* edit = qobject_cast<QLineEdit*>(field))
        edit->selectAll();
    else if (auto* combo = qobject_cast<QComboBox*>(field))
        combo->lineEdit()->selectAll();
}

std::optional<SessionSettings> SettingsDialog::collectSettings()
{
    for (int i = 0; i < 4; ++i) {
        if (names_[i]->text().isEmpty()) {
            refuse(names_[i], tr("プレーヤー名は５番目と６番目以外、"),
                   tr("空白を入力できません。"));
            return std::nullopt;
        }
    }
    SessionSettings record;
    for (int i = 0; i < 6; ++i) {
        const QString name = names_[i]->text();
        if (!IsStorableName(name)) {
            refuse(
                names_[i],
                tr("%1番目のプレーヤー名に使えない文字が含まれています。")
                    .arg(FullWidthDigit(i + 1)),
                tr("ダブルクォーテーション（\"）や改行・タブなどの制御文字は名前に使えません。"));
            return std::nullopt;
        }
        record.names[i] = name;
    }

    // Each number is saved in its plain decimal form, whichever digits were typed, so
    // every later reader of the file sees an ordinary integer.
    const auto number = [this](QComboBox* box, const QString& field, qint64 min,
                               qint64 max) -> std::optional<QString> {
        const QString typed = box->currentText();
        const std::optional<qint64> value = ParseWholeNumber(typed);
        if (value && *value >= min && *value <= max)
            return QString::number(*value);
        refuse(
            box, tr("%1は %2 から %3 までの整数で入力してください。").arg(field).arg(min).arg(max),
            typed.isEmpty() ? tr("入力された値：（空欄）") : tr("入力された値：「%1」").arg(typed));
        return std::nullopt;
    };
    const auto rate = number(rate_, tr("レート"), 0, MaxRate);
    if (!rate)
        return std::nullopt;
    const auto startingPoints = number(startingPoints_, tr("持点"), 1, MaxStartingPoints);
    if (!startingPoints)
        return std::nullopt;
    record.rate = *rate;
    record.startingPoints = *startingPoints;

    if (umaOn_->isChecked()) {
        const auto first = number(umaFirst_, tr("１位のウマ"), 0, MaxUma);
        if (!first)
            return std::nullopt;
        const auto second = number(umaSecond_, tr("２位のウマ"), 0, MaxUma);
        if (!second)
            return std::nullopt;
        record.umaFirst = *first;
        record.umaSecond = *second;
    } else {
        // Uma off is stored as both uma "0", whatever the boxes hold.
        record.umaFirst = QStringLiteral("0");
        record.umaSecond = QStringLiteral("0");
    }
    record.tieRule = tieRuleOne_->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
    return record;
}

bool SettingsDialog::acceptRepricing(const SessionSettings& record)
{
    // Settings apply to every hanchan of the night: a new rate, uma or tie rule settles the
    // recorded ones again, which the user sees here before anything is written.
    const Night& now = session_.night();
    const SessionSettings& before = now.settings();
    if (now.hanchanCount() == 0 ||
        (record.rate == before.rate && record.umaFirst == before.umaFirst &&
         record.umaSecond == before.umaSecond && record.tieRule == before.tieRule))
        return true;
    const Night after = session_.PreviewSettings(record); // throws as saving would

    const auto uma = [this](const SessionSettings& s) {
        return s.umaFirst == QStringLiteral("0") && s.umaSecond == QStringLiteral("0")
                   ? tr("なし")
                   : tr("%1円・%2円").arg(s.umaFirst, s.umaSecond);
    };
    const auto tieRule = [](const SessionSettings& s) {
        return TieRuleName(SettlementRules::FromSettings(s).tieRuleOne());
    };
    QStringList changes;
    if (record.rate != before.rate)
        changes << tr("レート：%1 → %2").arg(before.rate, record.rate);
    if (uma(record) != uma(before))
        changes << tr("ウマ：%1 → %2").arg(uma(before), uma(record));
    if (tieRule(record) != tieRule(before))
        changes << tr("同点ルール：%1 → %2").arg(tieRule(before), tieRule(record));
    QStringList balances;
    for (int p = 1; p <= PlayerCount; ++p) {
        const std::optional<qint32> was = now.balance(p);
        if (!was)
            continue;
        balances << tr("%1　%2 → %3")
                        .arg(now.displayName(p), YenGroupedText(*was),
                             YenGroupedText(after.balance(p).value_or(0)));
    }
    const QString question =
        tr("設定は夜の全部の半荘に使われます。記録済みの %1 半荘を新しい設定で計算し直します。")
            .arg(now.hanchanCount()) +
        QStringLiteral("\n\n") + changes.join(u'\n') + QStringLiteral("\n\n") +
        tr("収支（今 → 変更後）：") + u'\n' + balances.join(u'\n') + QStringLiteral("\n\n") +
        tr("この設定にしますか？");
    return AskYesNo(this, tr("ザ!ネモラ!VESK!!"), question, false);
}

void SettingsDialog::onConfirmClicked()
{
    const std::optional<SessionSettings> record = collectSettings();
    if (!record)
        return;
    try {
        if (!acceptRepricing(*record))
            return;
        session_.SaveSettings(*record);
    } catch (const Error& e) {
        // Nothing restarts; the dialog stays open with what was typed.
        ShowErrorBox(this, tr("ザ!ネモラ!VESK!!"), e.message());
        return;
    }
    windows_.show(WindowId::Main);
    hide();
    try {
        session_.RestartProgram();
    } catch (const Error& e) {
        ShowErrorBox(windows_.existing(WindowId::Main), tr("ザ!ネモラ!VESK!!"), e.message());
    }
}

void SettingsDialog::showTieRuleHelp()
{
    // One text with its paragraphs, so that a translation breaks its lines where its own
    // sentences end; the Japanese is eight paragraphs, a blank line between each two.
    const QString text =
        tr("同点者がいる場合、\n\n"
           "１位のウマを４位が、２位のウマを３位が負担するということができません。\n\n"
           "例えば、３位が同点で二人いる場合、4位がいないことになり\n\n"
           "１位のウマを誰が負担するかという問題が発生します。\n\n"
           "「全員ウマなし」は、何位だろうと同点者がいた場合\n\n"
           "無条件にその半荘はウマは「なし」にします。\n\n"
           "「２位が同点時・・・」は、同点者が２位の場合、１位と４位は確定しているので、\n\n"
           "１位と４位のみ「ウマあり」とし、２位（＝３位）は「なし」にします。");
    ShowInformationBox(this, tr("同点者がいる場合のウマの設定について"), text);
}

void RegisterSettingsDialog(WindowRegistry& windows, Session& session)
{
    windows.registerFactory(WindowId::Settings,
                            [&windows, &session] { return new SettingsDialog(session, windows); });
}

} // namespace vesk::ui

/*
 * Builds the score-entry window and carries one hanchan from input to Session::RecordHanchan. The
 * keypad value lives in keypad_ and is mirrored into displayText_ and the display by calculate().
 * "確 定" copies displayText_ into the row that rowGroup_ marks as selected, and focus entering a
 * field moves that mark. Every change to a field's text rebuilds the sum line. "OK" reads all six
 * fields, checks them and their total against the settings' starting points, asks about an unusual
 * filled count, records, then hides the window and hands over to the main window.
 */
#include "score_entry_dialog.h"

#include "app/session.h"
#include "ui/common/error_box.h"
#include "ui/common/look.h"
#include "ui/common/score_fields.h"
#include "ui/common/unowned_window.h"
#include "ui/common/window_registry.h"
#include "ui/wiring.h"

#include <QButtonGroup>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>

namespace vesk::ui {

namespace {

// Client area, in twips, and where it opens: to the right of the main window.
constexpr int WindowLeft = 9300;
constexpr int WindowTop = 2670;
constexpr int WindowWidth = 8640;
constexpr int WindowHeight = 5400;

// Row i's top is 930 + i × 540 twips: the sixth row (i = 5) starts at 3630 and, 420 high, ends at
// 4050, just above the sum line at 4080.
constexpr int RowTop = 930;
constexpr int RowPitch = 540;

// Keypad geometry inside the frame, in twips.
constexpr int KeyLeft[3] = {210, 1380, 2550};
// Key row r starts at 660 + r × 375 twips and is 360 high, leaving 15 between keys. The ninth row
// (r = 8) ends at 4020, before the sign and clear keys at 4110.
constexpr int KeyWidth = 990;
constexpr int KeyTop = 660;
constexpr int KeyPitch = 375;
constexpr int KeyHeight = 360;

// Sets only the WindowText role, so the label's text colour changes while the palette's other
// roles stay as they were.
void setTextColour(QWidget* widget, const QColor& colour)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, colour);
    widget->setPalette(palette);
}

} // namespace

ScoreEntryDialog::ScoreEntryDialog(Session& session, WindowRegistry& windows, QWidget* parent)
    : QWidget(parent), session_(session), windows_(windows)
{
    MakeUnownedDialog(this, DialogKind::Tool);
    setObjectName(QStringLiteral("Form3"));
    // Closing deletes the widget and everything typed into it, whereas hide(), used after
    // recording, keeps the object alive.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(tr("点数入力"));
    setFont(UiFont(9));

    buildControls();
    PlaceClientArea(this, WindowLeft, WindowTop, WindowWidth, WindowHeight);
    setFixedSize(TwipsSize(WindowWidth, WindowHeight));

    // Must follow buildControls: it clears fields, resets the keypad and writes labels through the
    // pointers that buildControls fills in.
    loadPlayers();
    fields_[0]->setFocus(); // taken when the window is first activated
}

void ScoreEntryDialog::buildControls()
{
    buildInstructions();
    buildRows();
    QPushButton* ok = buildOkButton();
    QPushButton* confirm = buildKeypad();
    orderTabs(ok, confirm);
}

void ScoreEntryDialog::buildInstructions()
{
    auto* instruction = new QLabel(tr("点数は、そのまま入力します。 "), this);
    instruction->setObjectName(QStringLiteral("Label2"));
    instruction->setGeometry(TwipsRect(180, 150, 4500, 270));
    setTextColour(instruction, Qt::red);

    auto* example = new QLabel(tr("（例：\"16800点\"の場合 → \"16800\"と入力）"), this);
    example->setObjectName(QStringLiteral("Label3"));
    example->setGeometry(TwipsRect(180, 450, 4560, 270));
    setTextColour(example, Qt::red);
}

void ScoreEntryDialog::buildRows()
{
    // The selected row lives in six invisible option buttons of one group, so exactly one
    // row is selected at any time.
    rowGroup_ = new QButtonGroup(this);
    rowGroup_->setExclusive(true);
    for (int i = 0; i < PlayerCount; ++i) {
        const int top = RowTop + i * RowPitch;

        auto* name = new QLabel(this);
        name->setObjectName(ControlName("Label1", i + 1));
        name->setGeometry(TwipsRect(300, top, 1950, 420));
        name->setFont(UiFont(11.25));
        name->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        nameLabels_[i] = name;

        auto* field = new QLineEdit(this);
        field->setObjectName(ControlName("Text1", i + 1));
        field->setGeometry(TwipsRect(2340, top, 1950, 420));
        field->setFont(UiFont(11.25));
        field->setMaxLength(6);
        field->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        // eventFilter uses this to select the row when the field gains focus and to reset the
        // keypad on a click inside it.
        field->installEventFilter(this);
        // Enter in a field records, as "OK" does.
        connect(field, &QLineEdit::returnPressed, this, &ScoreEntryDialog::onOkClicked);
        fields_[i] = field;

        auto* option = new QRadioButton(this);
        option->setObjectName(ControlName("Option1", i + 1));
        option->setVisible(false);
        UsePointingHand(option);
        // Ids run 1 to 6 so they match selectedRow's numbering. checkedId() gives -1 when no
        // button is checked, which selectedRow maps to row 1.
        rowGroup_->addButton(option, i + 1);
        rowOptions_[i] = option;
    }

    // In the gap between the sixth row and "OK".
    sumLine_ = new QLabel(this);
    sumLine_->setObjectName(QStringLiteral("sumLine"));
    sumLine_->setGeometry(TwipsRect(300, 4080, 4380, 270));
    // clear() and setText() also emit textChanged, so clearing after recording and "確 定" refresh
    // the sum line too.
    for (QLineEdit* field : fields_)
        connect(field, &QLineEdit::textChanged, this, &ScoreEntryDialog::updateSumLine);
}

QPushButton* ScoreEntryDialog::buildOkButton()
{
    auto* ok = new QPushButton(tr("OK"), this);
    ok->setObjectName(QStringLiteral("Command1"));
    ok->setGeometry(TwipsRect(300, 4380, 1800, 720));
    ok->setFont(UiFont(14.25));
    // Enter on "OK" presses it; the keypad's buttons keep Enter to themselves.
    ok->setAutoDefault(true);
    UsePointingHand(ok);
    connect(ok, &QPushButton::clicked, this, &ScoreEntryDialog::onOkClicked);
    return ok;
}

QPushButton* ScoreEntryDialog::buildKeypad()
{
    auto* frame = new QGroupBox(tr("点数キーボード"), this);
    frame->setObjectName(QStringLiteral("Frame1"));
    frame->setGeometry(TwipsRect(4740, 90, 3750, 5190));

    const QString headings[3] = {tr("万"), tr("千"), tr("百")};
    for (int column = 0; column < 3; ++column) {
        auto* heading = new QLabel(headings[column], frame);
        heading->setObjectName(ControlName("Label4", column));
        heading->setGeometry(TwipsRect(KeyLeft[column], 360, KeyWidth, 270));
        heading->setAlignment(Qt::AlignCenter);
    }
    for (int line = 0; line < 2; ++line) {
        auto* rule = new QFrame(frame);
        rule->setObjectName(ControlName("Line1", line));
        // The rules sit at 1290 and 2460 twips, halfway between the columns: column 0 ends at 210
        // + 990 = 1200 and column 1 starts at 1380. The width is one pixel, not one twip.
        rule->setGeometry(Twips(1290 + line * 1170), Twips(360), 1, Twips(3660));
        rule->setAutoFillBackground(true);
        QPalette palette = rule->palette();
        palette.setColor(QPalette::Window, Qt::darkGray);
        rule->setPalette(palette);
    }

    // One group with the button numbers as ids: one slot serves the whole keypad.
    keypadButtons_ = new QButtonGroup(this);
    // Each key's group id is its ScoreKeypad number, so idClicked passes that number straight to
    // press().
    auto addKey = [this, frame](int index, const QRect& geometry) {
        auto* key = new QPushButton(ScoreKeypad::caption(index), frame);
        key->setObjectName(ControlName("Command2", index));
        key->setGeometry(geometry);
        key->setAutoDefault(false);
        UsePointingHand(key);
        keypadButtons_->addButton(key, index);
    };
    for (int column = 0; column < 3; ++column) {
        // Index = column × 10 + row gives 0–8, 10–18 and 20–28. For example, column 1 row 4 is 14,
        // captioned 5000. Indices 9, 19 and 29 are not produced here; 19 and 29 are added below.
        for (int row = 0; row < 9; ++row)
            addKey(column * 10 + row,
                   TwipsRect(KeyLeft[column], KeyTop + row * KeyPitch, KeyWidth, KeyHeight));
    }
    // The sign key sits under the thousands column and clear under the hundreds, leaving the
    // ten-thousands column empty in that line.
    addKey(ScoreKeypad::SignButton, TwipsRect(KeyLeft[1], 4110, KeyWidth, 390));
    addKey(ScoreKeypad::ClearButton, TwipsRect(KeyLeft[2], 4110, KeyWidth, 390));
    connect(keypadButtons_, &QButtonGroup::idClicked, this, &ScoreEntryDialog::onKeypadClicked);

    display_ = new QLabel(frame);
    display_->setObjectName(QStringLiteral("Label5"));
    display_->setGeometry(TwipsRect(KeyLeft[0], 4590, 2160, 480));
    display_->setFont(UiFont(18));
    display_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    display_->setIndent(Twips(90));
    display_->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    display_->setAutoFillBackground(true);
    display_->setBackgroundRole(QPalette::Base);
    // "0" is what a reset keypad's text() reads; loadPlayers sets the same text again through
    // calculate().
    display_->setText(QStringLiteral("0"));

    // Kept outside keypadButtons_, so pressing it never reaches ScoreKeypad::press.
    auto* confirm = new QPushButton(tr("確 定"), frame);
    confirm->setObjectName(QStringLiteral("Command3(0)"));
    confirm->setGeometry(TwipsRect(KeyLeft[2], 4590, KeyWidth, 480));
    confirm->setAutoDefault(false);
    UsePointingHand(confirm);
    connect(confirm, &QPushButton::clicked, this, &ScoreEntryDialog::onConfirmClicked);
    return confirm;
}

void ScoreEntryDialog::orderTabs(QPushButton* ok, QPushButton* confirm)
{
    // Fields and "OK" first, the keypad after them; hidden fields drop out by themselves.
    QWidget* previous = fields_[0];
    for (int i = 1; i < PlayerCount; ++i) {
        setTabOrder(previous, fields_[i]);
        previous = fields_[i];
    }
    setTabOrder(previous, ok);
    previous = ok;
    for (QAbstractButton* key : keypadButtons_->buttons()) {
        setTabOrder(previous, key);
        previous = key;
    }
    setTabOrder(previous, confirm);
}

// Called only from the constructor. It brings every input to its starting state: empty fields, a
// zero keypad value with no sign, and row 1 selected.
void ScoreEntryDialog::loadPlayers()
{
    for (QLineEdit* field : fields_)
        field->clear();
    keypad_.reset();
    calculate();
    showPlayers();
    rowOptions_[0]->setChecked(true);
}

void ScoreEntryDialog::showPlayers()
{
    // Fields 1 to 4 are never hidden here; only 5 and 6 depend on a name.
    const auto& names = session_.settings().names();
    for (int i = 0; i < PlayerCount; ++i)
        nameLabels_[i]->setText(names[i]);
    // Players 5 and 6 exist only when named; their labels stay, empty. A hidden field is
    // always empty, so it counts as a player who sat out.
    for (int i : {4, 5}) {
        fields_[i]->setVisible(!names[i].isEmpty());
        if (names[i].isEmpty())
            fields_[i]->clear();
    }
}

void ScoreEntryDialog::showEvent(QShowEvent* event)
{
    showPlayers();
    // showPlayers may also have cleared fields 5 or 6, and those clears already refreshed the line
    // through textChanged.
    updateSumLine(); // the starting points may have changed while hidden
    QWidget::showEvent(event);
}

void ScoreEntryDialog::updateSumLine()
{
    std::array<QString, PlayerCount> texts;
    for (int i = 0; i < PlayerCount; ++i)
        texts[i] = fields_[i]->text();
    sumLine_->setText(SumLineText(texts, session_.settings().startingPoints()));
}

// displayText_ keeps the exact text shown, and that copy is what "確 定" writes into a field.
void ScoreEntryDialog::calculate()
{
    displayText_ = keypad_.text();
    display_->setText(displayText_);
}

bool ScoreEntryDialog::eventFilter(QObject* watched, QEvent* event)
{
    for (int i = 0; i < PlayerCount; ++i) {
        // Finds which field the event belongs to. The break after a match ends the search, and
        // events from other objects fall straight through.
        if (watched != fields_[i])
            continue;
        if (event->type() == QEvent::FocusIn) {
            rowOptions_[i]->setChecked(true);
        } else if (event->type() == QEvent::MouseButtonRelease) {
            // A click starts a fresh value; moving in with the keyboard keeps the composed one.
            const auto* mouse = static_cast<QMouseEvent*>(event);
            if (mouse->button() == Qt::LeftButton &&
                fields_[i]->rect().contains(mouse->position().toPoint())) {
                keypad_.reset();
                calculate();
            }
        }
        break;
    }
    // The base filter returns false, so the field still receives every event it would without the
    // filter.
    return QWidget::eventFilter(watched, event);
}

void ScoreEntryDialog::onKeypadClicked(int index)
{
    keypad_.press(index);
    calculate();
}

void ScoreEntryDialog::onConfirmClicked()
{
    // No range check is needed: selectedRow() is always 1 to 6, so the index is 0 to 5.
    fields_[selectedRow() - 1]->setText(displayText_);
}

int ScoreEntryDialog::selectedRow() const
{
    const int row = rowGroup_->checkedId();
    return row >= 1 ? row : 1;
}

void ScoreEntryDialog::showError(const QString& first, const QString& second)
{
    ShowErrorBox(this, tr("ネモラＶｅｓｋ！"), first, second);
}

void ScoreEntryDialog::onOkClicked()
{
    // Every field is read before the sum is judged, so a bad field is named even when the
    // sum would fail as well.
    std::array<QString, PlayerCount> texts;
    std::array<QString, PlayerCount> names;
    for (int i = 0; i < PlayerCount; ++i) {
        texts[i] = fields_[i]->text();
        names[i] = nameLabels_[i]->text();
    }
    const ScoreFields read = ReadScoreFields(texts, names);
    // CheckTotal runs only when every field could be read, so a field problem takes precedence
    // over a bad sum.
    FieldProblem problem = read.problem;
    if (!problem)
        problem = CheckTotal(read.sum, session_.settings().startingPoints());
    if (problem) {
        showError(problem.first, problem.second);
        return;
    }
    std::array<bool, PlayerCount> shown{};
    for (int i = 0; i < PlayerCount; ++i)
        shown[i] = !fields_[i]->isHidden();
    if (const QString question = FilledCountQuestion(texts, names, shown);
        !question.isEmpty() && !AskYesNo(this, tr("ネモラＶｅｓｋ！"), question, false))
        return;
    const Scores& scores = read.scores;
    // The raw field texts are passed along beside the parsed scores.
    const QStringList typed(texts.begin(), texts.end());

    try {
        session_.RecordHanchan(scores, typed);
    } catch (const Error& error) {
        showError(error.message());
        return;
    }

    hide();
    // Only the fields are cleared; the keypad value and the selected row survive for the next
    // hanchan.
    for (QLineEdit* field : fields_)
        field->clear();
    windows_.show(WindowId::Main);
}

void RegisterScoreEntryDialog(WindowRegistry& windows, Session& session)
{
    // The factory captures windows and session by reference, so both must outlive every dialog it
    // creates.
    windows.registerFactory(WindowId::ScoreEntry, [&windows, &session] {
        return new ScoreEntryDialog(session, windows);
    });
}

} // namespace vesk::ui

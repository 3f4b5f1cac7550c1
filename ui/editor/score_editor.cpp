#include "score_editor.h"

#include "app/session.h"
#include "core/errors.h"
#include "ui/common/error_box.h"
#include "ui/common/look.h"
#include "ui/common/score_fields.h"
#include "ui/common/unowned_window.h"
#include "ui/common/window_registry.h"
#include "ui/wiring.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>

namespace vesk::ui {

namespace {

// Client area and the screen position, in twips: the editor takes the main window's place
// while that is hidden, so it opens where the main window stands.
constexpr int ClientLeft = 2280;
constexpr int ClientTop = 2670;
constexpr int ClientWidth = 7920;
constexpr int ClientHeight = 2760;

constexpr int ColumnLeft = 240;
constexpr int ColumnWidth = 1140;
constexpr int ColumnStep = 1260;
constexpr int FieldMaxLength = 6;
constexpr int PageStep = 10; // hanchans per Page Up / Page Down

} // namespace

ScoreEditor::ScoreEditor(Session& session, WindowRegistry& windows)
    : session_(session), windows_(windows)
{
    MakeUnownedDialog(this, DialogKind::Tool);
    setObjectName(QStringLiteral("Form6"));
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(false);
    buildWindow();
    connect(&session_, &Session::nightChanged, this, [this] {
        if (isVisible())
            refresh();
    });
    refresh();
}

void ScoreEditor::showEvent(QShowEvent* event)
{
    refresh();
    QDialog::showEvent(event);
}

void ScoreEditor::buildWindow()
{
    setWindowTitle(tr("点数エディタ"));
    setFont(UiFont(9));
    PlaceClientArea(this, ClientLeft, ClientTop, ClientWidth, ClientHeight);
    setFixedSize(TwipsSize(ClientWidth, ClientHeight));

    QPalette blue = palette();
    blue.setColor(QPalette::WindowText, QColor(0, 0, 255));

    heading_ = new QLabel(tr("半荘"), this);
    heading_->setObjectName(QStringLiteral("Label1(0)"));
    heading_->setFont(UiFont(18));
    heading_->setPalette(blue);
    heading_->setGeometry(TwipsRect(ColumnLeft, 120, 780, 480));

    indexLabel_ = new QLabel(this);
    indexLabel_->setObjectName(QStringLiteral("Label2"));
    indexLabel_->setFont(UiFont(18));
    indexLabel_->setPalette(blue);
    indexLabel_->setGeometry(TwipsRect(ColumnLeft + 840, 120, 1800, 480));

    for (int p = 1; p <= PlayerCount; ++p) {
        const int left = ColumnLeft + (p - 1) * ColumnStep;

        auto* name = new QLabel(this);
        name->setObjectName(ControlName("Label1", p));
        name->setFont(UiFont(11.25));
        name->setAlignment(Qt::AlignHCenter | Qt::AlignBottom);
        name->setGeometry(TwipsRect(left, 720, ColumnWidth, 360));
        nameLabels_[p - 1] = name;

        auto* field = new QLineEdit(this);
        field->setObjectName(ControlName("Text1", p));
        field->setFont(UiFont(11.25));
        field->setMaxLength(FieldMaxLength);
        field->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        field->setGeometry(TwipsRect(left, 1140, ColumnWidth, 405));
        fields_[p - 1] = field;
    }

    // Shown only when there is no hanchan to edit, in place of an empty record.
    note_ = new QLabel(this);
    note_->setObjectName(QStringLiteral("noRecordNote"));
    note_->setWordWrap(true);
    note_->setGeometry(TwipsRect(ColumnLeft, 1575, ClientWidth - 2 * ColumnLeft, 450));
    note_->hide();

    // The fields' count and sum against the target of the check, as they are typed.
    sumLine_ = new QLabel(this);
    sumLine_->setObjectName(QStringLiteral("sumLine"));
    sumLine_->setGeometry(TwipsRect(ColumnLeft, 1620, ClientWidth - 2 * ColumnLeft, 300));
    for (QLineEdit* field : fields_)
        connect(field, &QLineEdit::textChanged, this, &ScoreEditor::updateSumLine);

    auto makeButton = [this](const QString& caption, const QString& name, int left) {
        auto* button = new QPushButton(caption, this);
        button->setObjectName(name);
        button->setGeometry(TwipsRect(left, 2040, 1620, 480));
        UsePointingHand(button);
        return button;
    };
    previousButton_ = makeButton(tr("←　前半荘"), QStringLiteral("Command3(0)"), ColumnLeft);
    nextButton_ = makeButton(tr("次半荘　→"), QStringLiteral("Command4"), 2040);
    changeButton_ = makeButton(tr("変　更"), QStringLiteral("Command1"), 4320);
    cancelButton_ = makeButton(tr("キャンセル"), QStringLiteral("Command2"), 6060);
    // Beside the hanchan's number, which it acts on, and clear of the four buttons below.
    deleteButton_ = makeButton(tr("この半荘を削除"), QStringLiteral("deleteHanchan"), 6060);
    deleteButton_->setGeometry(TwipsRect(6060, 120, 1620, 480));

    changeButton_->setDefault(true);
    changeButton_->setFocus();

    connect(previousButton_, &QPushButton::clicked, this, &ScoreEditor::onPreviousClicked);
    connect(nextButton_, &QPushButton::clicked, this, &ScoreEditor::onNextClicked);
    connect(changeButton_, &QPushButton::clicked, this, &ScoreEditor::onChangeClicked);
    connect(cancelButton_, &QPushButton::clicked, this, &ScoreEditor::onCancelClicked);
    connect(deleteButton_, &QPushButton::clicked, this, &ScoreEditor::onDeleteClicked);
}

void ScoreEditor::refresh()
{
    // The night may have changed since the editor was last shown (a hanchan recorded, a
    // new session, a correction): it shows the night as it is now. Fields typed into and
    // not saved stay only while the hanchan they belong to is unchanged.
    const Night& night = session_.night();
    for (int p = 1; p <= PlayerCount; ++p)
        showName(p, night.name(p));
    // The visibility of fields 5 and 6 follows the names the program holds, which differ
    // from the file's after a new session until the settings are saved or a restart.
    fields_[4]->setVisible(!session_.settings().name(5).isEmpty());
    fields_[5]->setVisible(!session_.settings().name(6).isEmpty());

    const int count = night.hanchanCount();
    const bool any = count > 0;
    for (QLineEdit* field : fields_)
        field->setEnabled(any);
    note_->setVisible(!any);
    sumLine_->setVisible(any);
    previousButton_->setEnabled(any);
    nextButton_->setEnabled(any);
    changeButton_->setEnabled(any);
    deleteButton_->setEnabled(any);
    changeButton_->setDefault(any);
    cancelButton_->setDefault(!any);
    if (!any) {
        // Nothing recorded: say so, and leave nothing that could write an empty record.
        displayed_ = 0;
        indexLabel_->clear();
        for (QLineEdit* field : fields_)
            field->clear();
        note_->setText(tr("記録された半荘はまだありません。"));
        return;
    }
    if (displayed_ < 1 || displayed_ > count || night.hanchan(displayed_ - 1) != shown_)
        showRecord(qBound(1, displayed_, count));
    updateSumLine(); // the night's starting points may have changed
}

void ScoreEditor::updateSumLine()
{
    std::array<QString, PlayerCount> texts;
    for (int i = 0; i < PlayerCount; ++i)
        texts[i] = fields_[i]->text();
    // The target of the check: the starting points of the file's settings.
    sumLine_->setText(SumLineText(texts, session_.night().settings().startingPoints));
}

void ScoreEditor::showName(int player, const QString& name)
{
    // A long name would be clipped at both ends of its centred column: cut it at the end
    // instead, and keep the whole name in the tooltip.
    names_[player - 1] = name;
    QLabel* label = nameLabels_[player - 1];
    const QString shown =
        label->fontMetrics().elidedText(name, Qt::ElideRight, label->contentsRect().width());
    label->setText(shown);
    label->setToolTip(shown == name ? QString() : name);
}

void ScoreEditor::showRecord(int index)
{
    displayed_ = index;
    shown_ = session_.night().hanchan(index - 1);
    indexLabel_->setText(QString::number(index));
    for (int p = 0; p < PlayerCount; ++p) {
        const qint32 score = shown_.scores[p];
        fields_[p]->setText(HanchanRecord::isPresent(score) ? QString::number(score) : QString());
    }
}

// Only recorded hanchans are shown: never the sentinel, never past the last one.
bool ScoreEditor::canShow(int index) const
{
    return index >= 1 && index <= session_.night().hanchanCount();
}

void ScoreEditor::onPreviousClicked()
{
    if (canShow(displayed_ - 1))
        showRecord(displayed_ - 1);
}

void ScoreEditor::onNextClicked()
{
    if (displayed_ >= 1 && canShow(displayed_ + 1))
        showRecord(displayed_ + 1);
}

void ScoreEditor::showHanchan(int index)
{
    if (canShow(index))
        showRecord(index);
}

void ScoreEditor::keyPressEvent(QKeyEvent* event)
{
    // A score field takes Home and End itself; Page Up and Page Down it passes on.
    const int count = session_.night().hanchanCount();
    int target = 0;
    switch (event->key()) {
    case Qt::Key_Home:
        target = 1;
        break;
    case Qt::Key_End:
        target = count;
        break;
    case Qt::Key_PageUp:
        target = displayed_ - PageStep;
        break;
    case Qt::Key_PageDown:
        target = displayed_ + PageStep;
        break;
    default:
        QDialog::keyPressEvent(event);
        return;
    }
    event->accept();
    // Like the buttons, a key that leads nowhere new changes nothing, typed fields included.
    if (displayed_ < 1 || count < 1)
        return;
    target = qBound(1, target, count);
    if (target != displayed_)
        showRecord(target);
}

void ScoreEditor::onDeleteClicked()
{
    if (displayed_ < 1)
        return;
    const int index = displayed_;
    const HanchanRecord shown = shown_;
    const Night& night = session_.night();
    QString question = tr("第%1半荘を削除します。").arg(shown.number);
    if (night.hanchan(index - 1) == shown)
        question += QStringLiteral("\n\n") + HanchanScoresText(night, index - 1);
    if (index < night.hanchanCount())
        question += QStringLiteral("\n\n") + tr("後の半荘の番号は一つずつ繰り上がります。");
    question += QStringLiteral("\n\n") +
                tr("削除する前の記録は 集計 › 過去のセッション に保存され、そこから元に戻せます。");
    if (!AskYesNo(this, tr("ネモラＶｅｓｋ！"), question, true))
        return;
    try {
        session_.RemoveHanchan(index, shown);
    } catch (const Error& e) {
        showError(e.message());
        return;
    }
    // The hanchan that moved into this place, or the new last one; what was typed into the
    // fields belonged to the removed hanchan.
    if (const int count = session_.night().hanchanCount(); count > 0)
        showRecord(qBound(1, index, count));
}

void ScoreEditor::onChangeClicked()
{
    if (displayed_ < 1)
        return;
    const std::optional<Scores> scores = readFields();
    if (!scores)
        return;

    try {
        session_.CorrectHanchan(displayed_, shown_, *scores);
    } catch (const Error& e) {
        showError(e.message());
        return;
    }
    restart();
}

void ScoreEditor::onCancelClicked()
{
    hide();
    windows_.show(WindowId::Main);
}

void ScoreEditor::reject()
{
    // Escape leaves the editor the way "キャンセル" does.
    onCancelClicked();
}

void ScoreEditor::closeEvent(QCloseEvent* event)
{
    // Not QDialog's: that would route the close box through reject() and only hide.
    event->accept();
    windows_.show(WindowId::Main);
}

std::optional<Scores> ScoreEditor::readFields()
{
    std::array<QString, PlayerCount> texts;
    for (int i = 0; i < PlayerCount; ++i)
        texts[i] = fields_[i]->text();
    const ScoreFields read = ReadScoreFields(texts, names_);
    FieldProblem problem = read.problem;
    // The target comes from the file's settings, like the names the rows show.
    if (!problem)
        problem = CheckTotal(read.sum, session_.night().settings().startingPoints);
    if (problem) {
        showError(problem.first, problem.second);
        return std::nullopt;
    }
    return read.scores;
}

void ScoreEditor::restart()
{
    hide();
    try {
        session_.RestartProgram();
    } catch (const Error& e) {
        // The file and the night already hold the correction: this process goes on with
        // them, as the new one would have.
        showError(e.message());
        close();
    }
}

void ScoreEditor::showError(const QString& first, const QString& second)
{
    ShowErrorBox(this, tr("ネモラＶｅｓｋ！"), first, second);
}

void RegisterScoreEditor(WindowRegistry& windows, Session& session)
{
    windows.registerFactory(WindowId::Editor, [&windows, &session]() -> QWidget* {
        return new ScoreEditor(session, windows);
    });
}

} // namespace vesk::ui

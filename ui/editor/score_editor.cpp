#include "score_editor.h"

#include "app/session.h"
#include "store/errors.h"
#include "ui/common/error_box.h"
#include "ui/common/score_fields.h"
#include "ui/common/look.h"
#include "ui/common/unowned_window.h"
#include "ui/common/window_registry.h"
#include "ui/wiring.h"

#include <QCloseEvent>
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

QString ObjectName(const char* array, int index)
{
    return QStringLiteral("%1(%2)").arg(QLatin1String(array)).arg(index);
}

} // namespace

ScoreEditor::ScoreEditor(Session& session, WindowRegistry& windows)
    : session_(session), windows_(windows)
{
    MakeUnownedDialog(this, DialogKind::Tool);
    setObjectName(QStringLiteral("Form6"));
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(false);
    buildWindow();
    loadRecords();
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
        name->setObjectName(ObjectName("Label1", p));
        name->setFont(UiFont(11.25));
        name->setAlignment(Qt::AlignHCenter | Qt::AlignBottom);
        name->setGeometry(TwipsRect(left, 720, ColumnWidth, 360));
        nameLabels_[p - 1] = name;

        auto* field = new QLineEdit(this);
        field->setObjectName(ObjectName("Text1", p));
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

    changeButton_->setDefault(true);
    changeButton_->setFocus();

    connect(previousButton_, &QPushButton::clicked, this, &ScoreEditor::onPreviousClicked);
    connect(nextButton_, &QPushButton::clicked, this, &ScoreEditor::onNextClicked);
    connect(changeButton_, &QPushButton::clicked, this, &ScoreEditor::onChangeClicked);
    connect(cancelButton_, &QPushButton::clicked, this, &ScoreEditor::onCancelClicked);
}

void ScoreEditor::loadRecords()
{
    // The name labels show the names of the file; the visibility of fields 5 and 6 follows
    // the names the program holds now, which differ after a new session until a restart.
    QString failure;
    try {
        const SessionSettings settings = session_.store().ReadSettings();
        for (int p = 1; p <= PlayerCount; ++p)
            showName(p, settings.names[p - 1]);
        records_ = session_.store().ReadHanchanRecords();
    } catch (const Error& e) {
        records_.clear();
        failure = e.message();
    }
    fields_[4]->setVisible(!session_.settings().name(5).isEmpty());
    fields_[5]->setVisible(!session_.settings().name(6).isEmpty());

    if (records_.size() > 1) {
        showRecord(1);
        return;
    }

    // Nothing recorded (or nothing readable): say so, and leave nothing that could write
    // an empty record into the file.
    displayed_ = 0;
    indexLabel_->clear();
    for (QLineEdit* field : fields_) {
        field->clear();
        field->setEnabled(false);
    }
    note_->setText(failure.isEmpty() ? tr("記録された半荘はまだありません。") : failure);
    note_->show();
    previousButton_->setEnabled(false);
    nextButton_->setEnabled(false);
    changeButton_->setEnabled(false);
    cancelButton_->setDefault(true);
    cancelButton_->setFocus();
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
    indexLabel_->setText(QString::number(index));
    const HanchanRecord& record = records_.at(index);
    for (int p = 0; p < PlayerCount; ++p) {
        const qint32 score = record.scores[p];
        fields_[p]->setText(HanchanRecord::isPresent(score) ? QString::number(score) : QString());
    }
}

// A record beyond the last recorded hanchan (or one whose number says it belongs before
// the position it stands at) is never shown.
bool ScoreEditor::canShow(int index) const
{
    return index >= 1 && index < records_.size() && index <= records_.at(index).number;
}

void ScoreEditor::onPreviousClicked()
{
    const int k = displayed_ - 1;
    if (k < 1)
        return;
    showRecord(k);
}

void ScoreEditor::onNextClicked()
{
    const int k = displayed_ + 1;
    if (displayed_ < 1 || !canShow(k))
        return;
    showRecord(k);
}

void ScoreEditor::onChangeClicked()
{
    if (displayed_ < 1)
        return;
    const std::optional<Scores> scores = readFields();
    if (!scores)
        return;

    try {
        session_.CorrectHanchan(displayed_, *scores);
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
    if (!problem) {
        // The target comes from the file, like the names the rows show.
        try {
            problem = CheckTotal(read.sum, session_.store().ReadSettings().startingPoints);
        } catch (const Error& e) {
            showError(e.message());
            return std::nullopt;
        }
    }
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
        // The file already holds the correction: rebuild from it in this process, as the
        // new one would have, and discard this editor with its stale copy.
        showError(e.message());
        try {
            session_.LoadSession();
        } catch (const Error& reload) {
            showError(reload.message());
        }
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

#include "error_box.h"

#include <QCoreApplication>
#include <QMessageBox>
#include <QPushButton>

namespace vesk::ui {

namespace {

BoxInterceptor& interceptor()
{
    static BoxInterceptor current;
    return current;
}

QuestionInterceptor& questionInterceptor()
{
    static QuestionInterceptor current;
    return current;
}

void showBox(QWidget* parent, const ShownBox& box)
{
    if (const BoxInterceptor& capture = interceptor()) {
        capture(box);
        return;
    }
    QMessageBox message(box.icon == BoxIcon::Error ? QMessageBox::Critical
                                                   : QMessageBox::Information,
                        box.title, box.text, QMessageBox::Ok, parent);
    message.exec();
}

} // namespace

void ShowErrorBox(QWidget* parent, const QString& title, const QString& first,
                  const QString& second)
{
    // Two line ends between the texts: a blank line on screen.
    const QString text = second.isEmpty() ? first : first + QStringLiteral("\n\n") + second;
    showBox(parent, {BoxIcon::Error, title, text});
}

void ShowInformationBox(QWidget* parent, const QString& title, const QString& text)
{
    showBox(parent, {BoxIcon::Information, title, text});
}

bool AskYesNo(QWidget* parent, const QString& title, const QString& text)
{
    const ShownBox box{BoxIcon::Question, title, text};
    if (const QuestionInterceptor& answer = questionInterceptor())
        return answer(box);
    if (const BoxInterceptor& capture = interceptor()) {
        capture(box);
        return false;
    }
    QMessageBox question(QMessageBox::Question, title, text, QMessageBox::NoButton, parent);
    QPushButton* yes =
        question.addButton(QCoreApplication::translate("vesk::ui", "はい"), QMessageBox::YesRole);
    QPushButton* no =
        question.addButton(QCoreApplication::translate("vesk::ui", "いいえ"), QMessageBox::NoRole);
    question.setDefaultButton(yes);
    question.setEscapeButton(no);
    question.exec();
    return question.clickedButton() == yes;
}

QuestionInterceptor SetQuestionInterceptorForTesting(QuestionInterceptor replacement)
{
    QuestionInterceptor previous = std::move(questionInterceptor());
    questionInterceptor() = std::move(replacement);
    return previous;
}

BoxInterceptor SetBoxInterceptorForTesting(BoxInterceptor replacement)
{
    BoxInterceptor previous = std::move(interceptor());
    interceptor() = std::move(replacement);
    return previous;
}

} // namespace vesk::ui

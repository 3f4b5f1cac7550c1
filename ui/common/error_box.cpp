/*
 * Shows error, information and yes/no boxes through QMessageBox, unless a test has installed a
 * BoxInterceptor. While one is installed, every box is handed to it and nothing is shown. The
 * interceptor is a single function-local static shared by all three entry points.
 */
#include "error_box.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QMessageBox>

namespace vesk::ui {

namespace {

BoxInterceptor& interceptor()
{
    static BoxInterceptor current;
    return current;
}

void showBox(QWidget* parent, const ShownBox& box)
{
    // The interceptor's answer is dropped here; only questions use it.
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

bool AskYesNo(QWidget* parent, const QString& title, const QString& text, bool yesIsDefault)
{
    const ShownBox box{BoxIcon::Question, title, text, yesIsDefault};
    if (const BoxInterceptor& capture = interceptor()) {
        const BoxAnswer answer = capture(box);
        // Default stands for pressing Enter, so it picks whichever button yesIsDefault made the
        // default.
        return answer == BoxAnswer::Default ? yesIsDefault : answer == BoxAnswer::Yes;
    }
    QMessageBox message(QMessageBox::Question, title, text, QMessageBox::Yes | QMessageBox::No,
                        parent);
    // No Qt translation is loaded: the buttons would read "Yes" and "No".
    message.button(QMessageBox::Yes)
        ->setText(QCoreApplication::translate("vesk::ui::ErrorBox", "はい"));
    message.button(QMessageBox::No)
        ->setText(QCoreApplication::translate("vesk::ui::ErrorBox", "いいえ"));
    message.setDefaultButton(yesIsDefault ? QMessageBox::Yes : QMessageBox::No);
    message.setEscapeButton(QMessageBox::No);
    return message.exec() == QMessageBox::Yes;
}

BoxInterceptor SetBoxInterceptorForTesting(BoxInterceptor replacement)
{
    // Moving the current interceptor out before installing the replacement lets a test restore it
    // afterwards. Passing an empty BoxInterceptor turns capture off, since its bool is then false.
    BoxInterceptor previous = std::move(interceptor());
    interceptor() = std::move(replacement);
    return previous;
}

} // namespace vesk::ui

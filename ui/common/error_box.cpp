#include "error_box.h"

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

BoxInterceptor SetBoxInterceptorForTesting(BoxInterceptor replacement)
{
    BoxInterceptor previous = std::move(interceptor());
    interceptor() = std::move(replacement);
    return previous;
}

} // namespace vesk::ui

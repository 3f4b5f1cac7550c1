#pragma once

#include <QString>
#include <functional>

class QWidget;

namespace vesk::ui {

enum class BoxIcon { Error, Information };

struct ShownBox {
    BoxIcon icon;
    QString title;
    QString text;
};

// An error box: error icon, OK only, the two texts separated by a blank line, the given
// title. Blocks until OK (the message box is the only modal thing in the program).
void ShowErrorBox(QWidget* parent, const QString& title, const QString& first,
                  const QString& second = {});
void ShowInformationBox(QWidget* parent, const QString& title, const QString& text);

// Tests capture boxes instead of showing them: while an interceptor is set, a box is
// handed to it and nothing is shown. Returns the previous interceptor.
using BoxInterceptor = std::function<void(const ShownBox&)>;
BoxInterceptor SetBoxInterceptorForTesting(BoxInterceptor interceptor);

} // namespace vesk::ui

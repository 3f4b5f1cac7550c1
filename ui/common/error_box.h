#pragma once

#include <QString>
#include <functional>

class QWidget;

namespace vesk::ui {

enum class BoxIcon { Error, Information, Question };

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

// A question with the question icon and the buttons "はい" and "いいえ" (Esc); true for
// "はい".
bool AskYesNo(QWidget* parent, const QString& title, const QString& text);

// Tests capture boxes instead of showing them: while an interceptor is set, a box is
// handed to it and nothing is shown. Returns the previous interceptor.
using BoxInterceptor = std::function<void(const ShownBox&)>;
BoxInterceptor SetBoxInterceptorForTesting(BoxInterceptor interceptor);

// The same for questions, the interceptor giving the answer. A question met while only a
// box interceptor is set goes to that one and is answered "いいえ".
using QuestionInterceptor = std::function<bool(const ShownBox&)>;
QuestionInterceptor SetQuestionInterceptorForTesting(QuestionInterceptor interceptor);

} // namespace vesk::ui

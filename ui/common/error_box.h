#pragma once

#include <QString>
#include <concepts>
#include <functional>
#include <type_traits>

class QWidget;

namespace vesk::ui {

enum class BoxIcon { Error, Information, Question };

struct ShownBox {
    BoxIcon icon;
    QString title;
    QString text;
    bool yesIsDefault = false; // a question: はい is the button Enter presses
};

// An error box: error icon, OK only, the two texts separated by a blank line, the given
// title. Blocks until OK (the message box is the only modal thing in the program).
void ShowErrorBox(QWidget* parent, const QString& title, const QString& first,
                  const QString& second = {});
void ShowInformationBox(QWidget* parent, const QString& title, const QString& text);

// A question with the buttons "はい" and "いいえ"; Enter presses the default one, Escape
// answers "いいえ". True for "はい".
bool AskYesNo(QWidget* parent, const QString& title, const QString& text, bool yesIsDefault);

// What a test answers a question; Default is what Enter would do.
enum class BoxAnswer { Default, Yes, No };

// Tests capture boxes instead of showing them: while an interceptor is set, a box is
// handed to it and nothing is shown. An interceptor that returns nothing answers every
// question as Enter would; one that returns a BoxAnswer chooses.
class BoxInterceptor {
public:
    BoxInterceptor() = default;
    template <typename F>
    requires std::invocable<F&, const ShownBox&> &&
        (!std::same_as<std::remove_cvref_t<F>, BoxInterceptor>)
            BoxInterceptor(F capture) // implicit, so that a test passes its lambda as it is
    {
        if constexpr (std::is_void_v<std::invoke_result_t<F&, const ShownBox&>>) {
            capture_ = [f = std::move(capture)](const ShownBox& box) mutable {
                f(box);
                return BoxAnswer::Default;
            };
        } else {
            capture_ = std::move(capture);
        }
    }

    explicit operator bool() const { return bool(capture_); }
    BoxAnswer operator()(const ShownBox& box) const { return capture_(box); }

private:
    std::function<BoxAnswer(const ShownBox&)> capture_;
};

// Returns the previous interceptor.
BoxInterceptor SetBoxInterceptorForTesting(BoxInterceptor interceptor);

} // namespace vesk::ui

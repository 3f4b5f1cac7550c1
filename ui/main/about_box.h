#pragma once

#include <QDialog>

namespace vesk::ui {

// The About box "Form5": the program icon, the title banner, the version and three credit
// lines. "O K" (and Esc) only hide it, so it comes back as it was; its close box destroys
// it and the window registry makes a fresh one next time.
class AboutBox : public QDialog {
    Q_OBJECT
public:
    explicit AboutBox(QWidget* parent = nullptr);

    void reject() override;
};

} // namespace vesk::ui

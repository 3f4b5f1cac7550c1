#pragma once

#include <QWidget>

class QCheckBox;
class QLabel;
class QMainWindow;
class QSpinBox;
class QVBoxLayout;

namespace vesk::lanview {
class LanView;
}

namespace vesk::ui {

class WindowRegistry;

// その他 › 「スマホで見る...」: the switch of the LAN view, its port, and while it is on each
// address of the page as text and as a QR code that a phone's camera opens. The view belongs
// to the program, not to the window: closing the window leaves it as it is.
class LanViewWindow : public QWidget {
    Q_OBJECT
public:
    explicit LanViewWindow(lanview::LanView& view, QWidget* parent = nullptr);

private:
    void onSwitchToggled(bool on);
    void showState();
    void showAddresses();

    lanview::LanView& view_;
    QCheckBox* switch_ = nullptr;
    QSpinBox* port_ = nullptr;
    QLabel* state_ = nullptr;
    QVBoxLayout* addresses_ = nullptr;
};

// Registers the window, puts 「スマホで見る...」 at the head of the main window's その他 menu
// and an indicator into its status bar that shows while the view is on, with how many phones
// are watching; clicking the indicator opens the window.
void AddLanView(QMainWindow* main, WindowRegistry& windows, lanview::LanView& view);

} // namespace vesk::ui

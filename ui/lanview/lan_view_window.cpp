/*
 * Gives the LAN view a window with a switch, a port and its addresses, and a menu item and
 * status-bar indicator on the main window. The window drives the view only through
 * onSwitchToggled. Everything shown is redrawn by showState whenever the view reports switched or
 * watcherCountChanged, so the window follows changes made from anywhere. The address rows are
 * rebuilt only when the view's URL list text changes.
 */
#include "lan_view_window.h"

#include "lanview/lan_view.h"
#include "qr_code.h"
#include "ui/common/look.h"
#include "ui/common/unowned_window.h"
#include "ui/common/window_registry.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QSpinBox>
#include <QStatusBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace vesk::ui {

namespace {

// Pixels a module of the QR code: big enough for a phone's camera at arm's length.
constexpr int QrScale = 4;

QString watchingText(int count)
{
    // The explicit context matches the class's tr() context, so this text and the menu and
    // indicator texts in AddLanView share one translation context.
    return QCoreApplication::translate("vesk::ui::LanViewWindow", "%1 台のスマホが見ています。")
        .arg(count);
}

} // namespace

LanViewWindow::LanViewWindow(lanview::LanView& view, QWidget* parent) : QWidget(parent), view_(view)
{
    setObjectName(QStringLiteral("LanViewWindow"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(tr("スマホで見る"));
    setFont(UiFont(9));
    MakeUnownedDialog(this, DialogKind::Dialog);

    auto* layout = new QVBoxLayout(this);
    auto* about =
        new QLabel(tr("オンにすると、同じネットワークにつながったスマホで今夜の成績を見られます。"
                      "見るだけで、スマホから変えることはできません。\n"
                      "QRコードを読み取るか、アドレスをブラウザで開いてください。"),
                   this);
    about->setWordWrap(true);
    layout->addWidget(about);

    auto* controls = new QHBoxLayout;
    switch_ = new QCheckBox(tr("スマホで見られるようにする"), this);
    switch_->setObjectName(QStringLiteral("lanViewSwitch"));
    UsePointingHand(switch_);
    controls->addWidget(switch_);
    controls->addStretch(1);
    auto* portLabel = new QLabel(tr("ポート"), this);
    controls->addWidget(portLabel);
    port_ = new QSpinBox(this);
    port_->setObjectName(QStringLiteral("lanViewPort"));
    port_->setRange(1, 65535);
    // A view port of 0 is replaced by DefaultPort, since the spin box's range of 1 to 65535 cannot
    // show 0.
    port_->setValue(view_.port() == 0 ? lanview::LanView::DefaultPort : view_.port());
    portLabel->setBuddy(port_);
    controls->addWidget(port_);
    layout->addLayout(controls);

    state_ = new QLabel(this);
    state_->setObjectName(QStringLiteral("lanViewState"));
    state_->setWordWrap(true);
    layout->addWidget(state_);

    addresses_ = new QVBoxLayout;
    layout->addLayout(addresses_);

    auto* note = new QLabel(tr("QRコードとアドレスはオンにするたびに新しくなり、"
                               "前のものでは見られなくなります。"),
                            this);
    note->setWordWrap(true);
    layout->addWidget(note);
    layout->addStretch(1);

    connect(switch_, &QCheckBox::toggled, this, &LanViewWindow::onSwitchToggled);
    connect(&view_, &lanview::LanView::switched, this, &LanViewWindow::showState);
    connect(&view_, &lanview::LanView::watcherCountChanged, this, &LanViewWindow::showState);
    setMinimumWidth(460);
    // Called once here so a window opened while the view is already on shows that straight away.
    showState();
}

void LanViewWindow::onSwitchToggled(bool on)
{
    // Guards against toggling the view into the state it is already in.
    if (on == view_.isOn())
        return;
    if (on) {
        // The port is handed over only when switching on, because the spin box is disabled while
        // the view is on.
        view_.setPort(quint16(port_->value()));
        view_.switchOn();
    } else {
        view_.switchOff();
    }
    // showState then sets the box to what the view reports, so if switching on did not take, the
    // box goes back to unchecked.
    showState();
}

void LanViewWindow::showState()
{
    const bool on = view_.isOn();
    {
        // The blocker stops setChecked from calling onSwitchToggled again.
        const QSignalBlocker block(switch_);
        switch_->setChecked(on);
    }
    port_->setEnabled(!on);
    if (on) {
        port_->setValue(view_.port());
        state_->setText(watchingText(view_.watcherCount()));
        state_->setStyleSheet({});
    } else if (!view_.problem().isEmpty()) {
        state_->setText(view_.problem());
        // The problem text reuses the colour used for negative amounts.
        state_->setStyleSheet(QStringLiteral("color: %1").arg(NegativeYenColour().name()));
    } else {
        state_->setText(tr("オフです。"));
        state_->setStyleSheet({});
    }
    showAddresses();
    // Shrinks or grows the window to fit the address rows that were just added or removed.
    adjustSize();
}

void LanViewWindow::showAddresses()
{
    const QList<QUrl> urls = view_.urls();
    // Only when they changed: the watcher count comes often, the addresses rarely.
    const QString shown = property("vesk_urls").toString();
    QStringList texts;
    for (const QUrl& url : urls)
        texts << url.toString();
    // When the joined text matches and the row count agrees, the rows are left alone. On first use
    // both are empty and the count is 0, so nothing is built.
    if (texts.join(u' ') == shown && addresses_->count() == urls.size())
        return;
    setProperty("vesk_urls", texts.join(u' '));
    // Each row widget is deleted together with its layout item before the new rows are made.
    while (QLayoutItem* item = addresses_->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    for (int i = 0; i < urls.size(); ++i) {
        auto* row = new QWidget(this);
        row->setObjectName(QStringLiteral("lanViewAddress(%1)").arg(i));
        auto* line = new QHBoxLayout(row);
        line->setContentsMargins(0, 4, 0, 4);
        auto* code = new QLabel(row);
        code->setObjectName(QStringLiteral("qrCode"));
        // When the URL does not fit a QR code, the image is null and the label stays blank beside
        // the text.
        code->setPixmap(QPixmap::fromImage(QrCodeImage(texts[i], QrScale)));
        line->addWidget(code);
        auto* text = new QLabel(row);
        text->setObjectName(QStringLiteral("url"));
        text->setText(texts[i]);
        text->setTextInteractionFlags(Qt::TextSelectableByMouse);
        text->setWordWrap(true);
        text->setMinimumWidth(200);
        if (urls[i].host() == QLatin1String("127.0.0.1"))
            text->setText(texts[i] + u'\n' + tr("（このパソコンで見るとき）"));
        line->addWidget(text, 1);
        addresses_->addWidget(row);
        // A widget added to a window that is shown would appear only after the resize.
        row->show();
    }
}

void AddLanView(QMainWindow* main, WindowRegistry& windows, lanview::LanView& view)
{
    windows.registerFactory(WindowId::LanView, [&view] { return new LanViewWindow(view); });

    // If there is no その他 menu, only the menu item is skipped; the indicator below is still added.
    if (auto* other = main->menuBar()->findChild<QMenu*>(QStringLiteral("etc"))) {
        QAction* first = other->actions().value(0);
        QAction* item =
            AddMenuItem(other, "lanView",
                        QCoreApplication::translate("vesk::ui::LanViewWindow", "スマホで見る..."));
        other->removeAction(item);
        // The new item is moved in front of the menu's current first action. When the menu was
        // empty, first is null and insertAction appends the item.
        other->insertAction(first, item);
        QObject::connect(item, &QAction::triggered, main,
                         [&windows] { windows.show(WindowId::LanView); });
    }

    auto* indicator = new QToolButton(main->statusBar());
    indicator->setObjectName(QStringLiteral("lanViewIndicator"));
    indicator->setAutoRaise(true);
    indicator->setToolTip(
        QCoreApplication::translate("vesk::ui::LanViewWindow", "スマホで見る..."));
    UsePointingHand(indicator);
    main->statusBar()->addPermanentWidget(indicator);
    const auto show = [indicator, &view] {
        indicator->setText(
            QCoreApplication::translate("vesk::ui::LanViewWindow", "スマホ表示中（%1 台）")
                .arg(view.watcherCount()));
        indicator->setVisible(view.isOn());
    };
    // Connecting with indicator as context means the connections end when the status bar destroys
    // the indicator.
    QObject::connect(&view, &lanview::LanView::switched, indicator, show);
    QObject::connect(&view, &lanview::LanView::watcherCountChanged, indicator, show);
    QObject::connect(indicator, &QToolButton::clicked, main,
                     [&windows] { windows.show(WindowId::LanView); });
    show();
}

} // namespace vesk::ui

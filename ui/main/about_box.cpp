/*
 * Shows the program's version information: its icon and banner pictures, the version in blue,
 * three credit lines and an "O K" button. Every control has a fixed twips position, and the client
 * area is fixed in size and placed at a set spot. Both "O K" and reject() only hide the dialog;
 * WA_DeleteOnClose destroys it when a real close happens.
 */
#include "about_box.h"

#include "pictures.h"
#include "ui/common/look.h"
#include "ui/common/unowned_window.h"

#include <QLabel>
#include <QPushButton>

namespace vesk::ui {

namespace {

// Sizes the label with adjustSize after the font is set, so it fits the text in that font; only
// the top-left corner comes from the caller.
QLabel* CreditLine(QWidget* parent, const char* name, const QString& text, int left, int top)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setFont(UiFont(12, true, true));
    label->move(TwipsPoint(left, top));
    label->adjustSize();
    return label;
}

} // namespace

AboutBox::AboutBox(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Form5"));
    // The close box's close destroys the dialog; hide() alone, used by "O K" and reject(), keeps
    // the object.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(tr("バージョン情報"));
    setWindowIcon(ProgramIcon());
    setFont(UiFont(9));
    MakeUnownedDialog(this, DialogKind::Dialog,
                      Qt::WindowSystemMenuHint | Qt::MSWindowsFixedSizeDialogHint);

    auto* icon = new PictureBox(Picture::ProgramIcon, this);
    icon->setObjectName(QStringLiteral("Image1"));
    icon->setGeometry(TwipsRect(240, 240, 840, 840));

    auto* banner = new PictureBox(Picture::TitleBanner, this);
    banner->setObjectName(QStringLiteral("Image2"));
    banner->setGeometry(TwipsRect(1320, 360, 2535, 615));

    auto* version = new QLabel(tr("Ver1.0.2"), this);
    version->setObjectName(QStringLiteral("Label1"));
    version->setFont(UiFont(14.25, true, true));
    QPalette blue = version->palette();
    blue.setColor(QPalette::WindowText, QColor(0, 0, 0xff));
    version->setPalette(blue);
    version->setGeometry(TwipsRect(3960, 600, 1215, 375));

    // The object names do not follow the top-to-bottom order: Label2(2) is the second line and
    // Label2(1) the third.
    CreditLine(this, "Label2(0)", tr("企画・制作　ネモラ工房"), 360, 1200);
    CreditLine(this, "Label2(2)", tr("絵と文字　卓上堂"), 840, 1560);
    CreditLine(this, "Label2(1)", tr("感謝　金曜の卓の皆さん"), 1200, 1920);

    auto* ok = new QPushButton(tr("O K"), this);
    ok->setObjectName(QStringLiteral("Command1"));
    ok->setGeometry(TwipsRect(2280, 2400, 975, 375));
    ok->setDefault(true);
    ok->setAutoDefault(true);
    UsePointingHand(ok);
    // Hides rather than closes, just as Esc does through reject().
    connect(ok, &QPushButton::clicked, this, &QWidget::hide);

    setFixedSize(TwipsSize(5295, 2955));
    PlaceClientArea(this, 3645, 4170, 5295, 2955);
}

void AboutBox::reject()
{
    // Esc and the close box come here; hiding lets the close box's own close go on to
    // destroy the window.
    hide();
}

} // namespace vesk::ui

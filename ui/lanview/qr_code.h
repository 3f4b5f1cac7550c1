#pragma once

#include <QImage>
#include <QString>

namespace vesk::ui {

// `text` as a QR code (error correction M), black modules on white with the quiet zone the
// standard asks for, `scale` pixels a module. A null image when the text does not fit.
QImage QrCodeImage(const QString& text, int scale);

} // namespace vesk::ui

#pragma once
// A QR code of a text (the phones' address), black on white with the
// quiet zone of four modules the readers need; each module `modulePixels`
// wide. A null image when the text does not fit a QR code.
#include <QImage>
#include <QString>

namespace xl {

QImage QrCodeImage(const QString& text, int modulePixels = 8);

} // namespace xl

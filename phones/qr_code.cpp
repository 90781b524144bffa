/*
 * Turns a text into a QR code with libqrencode and paints each dark module as a filled square on a
 * white image.
 */
#include "phones/qr_code.h"

#include <qrencode.h>

#include <QPainter>

#include <memory>

namespace xl {

QImage QrCodeImage(const QString& text, int modulePixels)
{
    const QByteArray bytes = text.toUtf8();
    std::unique_ptr<QRcode, decltype(&QRcode_free)> code(QRcode_encodeString8bit(bytes.constData(), 0, QR_ECLEVEL_M),
                                                         &QRcode_free);
    if (!code || modulePixels < 1)
        return {};
    constexpr int kQuiet = 4;
    const int width = code->width;
    // Version 4 has 33 modules a side, so 4 pixels a module gives (33 + 8) * 4 = 164.
    const int side = (width + 2 * kQuiet) * modulePixels;
    QImage image(side, side, QImage::Format_Grayscale8);
    image.fill(Qt::white);
    QPainter painter(&image);
    for (int y = 0; y < width; ++y) {
        for (int x = 0; x < width; ++x) {
            // Only the lowest bit says dark or light; libqrencode keeps other facts about the
            // module above it.
            if (code->data[y * width + x] & 1)
                painter.fillRect((x + kQuiet) * modulePixels, (y + kQuiet) * modulePixels, modulePixels, modulePixels,
                                 Qt::black);
        }
    }
    return image;
}

} // namespace xl

/*
 * Turns text into a grid of modules through libqrencode, copying the result before the library's
 * own is freed.
 */
#include "shared/about/qr_code.h"

#include <qrencode.h>

QrCode QrCode::encode(const QString& text) {
    const QByteArray bytes = text.toUtf8();
    // Version 0 lets the library pick the smallest symbol that holds the bytes.
    QRcode* raw =
        QRcode_encodeData(static_cast<int>(bytes.size()),
                          reinterpret_cast<const unsigned char*>(bytes.constData()), 0, QR_ECLEVEL_M);
    QrCode code;
    if (!raw) {
        return code;
    }
    code.size = raw->width;
    code.dark.resize(static_cast<size_t>(raw->width) * static_cast<size_t>(raw->width));
    for (size_t i = 0; i < code.dark.size(); ++i) {
        code.dark[i] = raw->data[i] & 1;  // the low bit is the module's colour
    }
    QRcode_free(raw);
    return code;
}

#pragma once

#include <QString>
#include <vector>

// A QR code's modules, made from a text (byte mode, medium error correction). An empty code (size
// 0) when the text cannot be encoded.
struct QrCode {
    int size = 0;
    std::vector<bool> dark;  // row by row

    bool isDark(int x, int y) const { return dark[static_cast<size_t>(y * size + x)]; }

    static QrCode encode(const QString& text);
};

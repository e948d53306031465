/*
 * Encodes the text once when it changes and paints the stored modules on each repaint, centred on
 * a white ground.
 */
#include "shared/about/qr_code_item.h"

#include <QPainter>

namespace {
constexpr int kQuietZone = 4;
}

QrCodeItem::QrCodeItem(QQuickItem* parent) : QQuickPaintedItem(parent) {
    // The colour property writes its member directly, with no setter to ask for a repaint.
    connect(this, &QrCodeItem::colorChanged, this, [this] { update(); });
}

void QrCodeItem::setText(const QString& text) {
    if (text == text_) {
        return;
    }
    text_ = text;
    // Encoded before the signal, because `modules` is announced by textChanged too.
    code_ = QrCode::encode(text);
    emit textChanged();
    update();
}

void QrCodeItem::paint(QPainter* painter) {
    painter->fillRect(boundingRect(), Qt::white);
    if (code_.size == 0) {
        return;
    }
    // A 21-module code needs 29 with its margins: a side of 116 gives 4 pixels each, and 100 gives
    // 3.
    const int total = code_.size + 2 * kQuietZone;
    const qreal side = std::min(width(), height());
    // Whole device pixels per module keep the edges sharp for a scanner.
    const qreal module = std::max<qreal>(1, std::floor(side / total));
    const qreal offsetX = (width() - module * code_.size) / 2;
    const qreal offsetY = (height() - module * code_.size) / 2;
    painter->setPen(Qt::NoPen);
    painter->setBrush(color_);
    for (int y = 0; y < code_.size; ++y) {
        for (int x = 0; x < code_.size; ++x) {
            if (code_.isDark(x, y)) {
                painter->drawRect(QRectF(offsetX + x * module, offsetY + y * module, module, module));
            }
        }
    }
}

/*
 * Compares the colour each readable text is drawn in with the commonest colour around it in one
 * grab of the window. check() takes the picture and the list of open popups first, then walks the
 * visible items and drops those that are disabled, faded, cut off or covered by a popup. For the
 * rest it samples a ring of pixels around the shown part, blends the text's colour over what it
 * found and sets the ratio against a minimum. Item geometry is in scene units and the picture in
 * device pixels, so the ring is scaled in between.
 */
#include "contrast_probe.h"

#include "core/theme/contrast.h"

#include <QFont>
#include <QHash>
#include <QImage>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtMath>

#include <algorithm>
#include <functional>

namespace {

constexpr double kText = 4.5;
constexpr double kSymbol = 3.0;
// The ring sampled around a text, this far outside the box of its glyphs.
constexpr qreal kRing = 2.0;

// Matched by class name along the inheritance chain, so the controls built on these types, such as
// Label or TextField, count as well.
bool isText(const QQuickItem* item) {
    return item->inherits("QQuickText") || item->inherits("QQuickTextInput") ||
           item->inherits("QQuickTextEdit");
}

// Emoji draw in their own colours, whatever the text's colour says.
bool isEmoji(const QString& text) {
    // Whole code points, because a character above 0xFFFF takes two QChars. One point outside the
    // ranges is enough to have the text measured, as with an emoji followed by a digit. An empty
    // text would pass as emoji; check() rules it out first.
    const QList<uint> points = text.toUcs4();
    return std::all_of(points.begin(), points.end(),
                       [](uint c) { return c >= 0x1F000 || (c >= 0x2600 && c < 0x27C0) || c == 0xFE0F; });
}

qreal effectiveOpacity(const QQuickItem* item) {
    qreal opacity = 1.0;
    // opacity() holds an item's own value only: a text at 0.8 in a parent at 0.5 shows at 0.4.
    for (const QQuickItem* it = item; it; it = it->parentItem()) {
        opacity *= it->opacity();
    }
    return opacity;
}

// What of `item` can show: its glyphs' box in the window, cut by every ancestor that clips.
QRectF shownRect(const QQuickItem* item, const QRectF& window) {
    QRectF rect = item->mapRectToScene(item->boundingRect()) & window;
    for (const QQuickItem* it = item->parentItem(); it; it = it->parentItem()) {
        if (it->clip()) {
            rect &= it->mapRectToScene(it->clipRect());
        }
    }
    return rect;
}

// The colour most of a rectangle's outline shows in the picture: what the text sits on.
QColor surrounding(const QImage& image, const QRect& ring) {
    QHash<QRgb, int> counts;
    const auto count = [&](int x, int y) {
        if (image.rect().contains(x, y)) {
            // Alpha is forced to opaque so that pixels differing only in it count as one colour.
            ++counts[image.pixel(x, y) | 0xFF000000u];
        }
    };
    for (int x = ring.left(); x <= ring.right(); ++x) {
        count(x, ring.top());
        count(x, ring.bottom());
    }
    // The corners were counted with the rows above, so the columns leave them out: a ring 4 wide
    // and 3 high gives 4 + 4 + 2 = 10 pixels.
    for (int y = ring.top() + 1; y < ring.bottom(); ++y) {
        count(ring.left(), y);
        count(ring.right(), y);
    }
    QRgb best = 0;
    int most = -1;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        // On a tie the first colour met stays, and the hash's order is not defined. With no pixel
        // counted the result is black.
        if (it.value() > most) {
            best = it.key();
            most = it.value();
        }
    }
    return QColor::fromRgb(best);
}

// Names the nearest item with an objectName: an unnamed label inside "save" is reported as
// "save/…". Without any, the class name has to do.
QString nameOf(const QQuickItem* item) {
    for (const QQuickItem* it = item; it; it = it->parentItem()) {
        if (!it->objectName().isEmpty()) {
            return it == item ? it->objectName() : it->objectName() + QStringLiteral("/…");
        }
    }
    return QString::fromLatin1(item->metaObject()->className());
}

// The popups (and their dimming) over the window, as the overlay holds them.
QList<QQuickItem*> popupLayers(QQuickWindow* window) {
    QList<QQuickItem*> layers;
    for (QQuickItem* child : window->contentItem()->childItems()) {
        if (child->inherits("QQuickOverlay")) {
            for (QQuickItem* layer : child->childItems()) {
                if (layer->isVisible() && layer->opacity() > 0.0) {
                    layers << layer;
                }
            }
        }
    }
    return layers;
}

QQuickItem* layerOf(const QQuickItem* item, const QList<QQuickItem*>& layers) {
    for (const QQuickItem* it = item; it; it = it->parentItem()) {
        if (layers.contains(it)) {
            return const_cast<QQuickItem*>(it);
        }
    }
    return nullptr;
}

void walk(QQuickItem* item, const std::function<void(QQuickItem*)>& visit) {
    // A hidden item hides its children too, so the whole branch is left out.
    if (!item->isVisible()) {
        return;
    }
    visit(item);
    for (QQuickItem* child : item->childItems()) {
        walk(child, visit);
    }
}

}  // namespace

QVariantMap ContrastProbe::check(QQuickItem* root) const {
    QQuickWindow* window = root ? root->window() : nullptr;
    if (!window) {
        // Reported as a failure, so that a missing window cannot pass for a window without faults.
        return {{QStringLiteral("checked"), 0},
                {QStringLiteral("failures"), QStringList{QStringLiteral("no window")}}};
    }
    const QImage image = window->grabWindow();
    const qreal scale = image.devicePixelRatio();
    const QRectF windowRect(QPointF(0, 0), QSizeF(window->size()));
    const QList<QQuickItem*> layers = popupLayers(window);
    int checked = 0;
    QStringList failures;
    walk(root, [&](QQuickItem* item) {
        if (!isText(item) || !item->isEnabled()) {
            return;
        }
        const QString text = item->property("text").toString().trimmed();
        const qreal opacity = effectiveOpacity(item);
        if (text.isEmpty() || isEmoji(text) || opacity < 0.05) {
            return;
        }
        const QRectF glyphs = item->mapRectToScene(item->boundingRect());
        const QRectF shown = shownRect(item, windowRect);
        // Scrolled away or mostly cut off: not something read here.
        if (shown.isEmpty() || shown.width() * shown.height() < 0.5 * glyphs.width() * glyphs.height()) {
            return;
        }
        // A popup on its way in or out is not read yet; what lies under a popup is not read there.
        if (const QQuickItem* layer = layerOf(item, layers)) {
            if (layer->opacity() < 0.99) {
                return;
            }
        } else if (std::any_of(layers.begin(), layers.end(), [&](const QQuickItem* layer) {
                       return layer->mapRectToScene(layer->boundingRect()).intersects(shown);
                   })) {
            return;
        }
        const QRectF ringF = shown.adjusted(-kRing, -kRing, kRing, kRing) & windowRect;
        // Rounded outwards to whole pixels; the -1 is there because QRect's corners are inclusive.
        // At scale 1.5, a ring from 10 to 31 covers pixel columns 15 to 46.
        const QRect ring(QPoint(qFloor(ringF.left() * scale), qFloor(ringF.top() * scale)),
                         QPoint(qCeil(ringF.right() * scale) - 1, qCeil(ringF.bottom() * scale) - 1));
        const QColor behind = surrounding(image, ring);
        QColor drawn = item->property("color").value<QColor>();
        // The property knows nothing of the fading by the item and its ancestors, so that goes
        // into the alpha before blending: 0.8 at opacity 0.5 becomes 0.4.
        drawn.setAlphaF(float(drawn.alphaF() * opacity));
        const QColor seen = colour::over(drawn, behind);
        const bool symbol =
            item->property("font").value<QFont>().family().contains(QStringLiteral("Material Icons"));
        const double minimum = symbol ? kSymbol : kText;
        const double ratio = colour::contrastRatio(seen, behind);
        ++checked;
        // A ratio equal to the minimum passes. The message rounds, so 4.496 fails although it is
        // printed as 4.50.
        if (ratio < minimum) {
            failures << QStringLiteral("%1 \"%2\": %3 on %4 is %5:1, under %6:1")
                            .arg(nameOf(item), symbol ? QStringLiteral("(symbol)") : text.left(40),
                                 seen.name(), behind.name(), QString::number(ratio, 'f', 2),
                                 QString::number(minimum, 'f', 1));
        }
    });
    return {{QStringLiteral("checked"), checked}, {QStringLiteral("failures"), failures}};
}

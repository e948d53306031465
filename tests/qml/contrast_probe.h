#pragma once

#include <QObject>
#include <QVariantMap>

class QQuickItem;

// Measures, for the QML tests, how well every text and symbol in a window reads: it walks the items
// under a root and, for each visible text (a symbol of the icon font included), compares the colour
// the text is drawn in with the colour that surrounds it in a picture of the window. The colour
// behind is read from the picture, not from the item tree, so that whatever paints it (a card, a
// control's own background, a tooltip, a toolbar of the style) counts as the user sees it.
class ContrastProbe : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    // Texts want 4.5:1 and symbols 3:1; a disabled control's text is not held to it. Returns
    // {checked: number of texts measured, failures: one line per text below its minimum}.
    Q_INVOKABLE QVariantMap check(QQuickItem* root) const;
};

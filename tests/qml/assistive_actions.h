#pragma once

#include <QObject>
#include <QStringList>

class QQuickItem;

// What an assistive technology can do to an item, for the QML tests: its actions as the
// accessibility bridge offers them over AT-SPI, and doing one, through the item's own accessible
// interface as a screen reader or a switch would.
class AssistiveActions : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    Q_INVOKABLE QStringList names(QQuickItem* item) const;
    // Does the item's Press; false when it offers none.
    Q_INVOKABLE bool press(QQuickItem* item) const;
};

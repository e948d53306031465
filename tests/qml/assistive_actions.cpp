/*
 * Looks up an item's actions afresh through Qt's accessibility interfaces on each call, treating
 * an item without them as one that offers none.
 */
#include "assistive_actions.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QQuickItem>

namespace {

// Null when the item, its accessible or its action interface is missing, so callers need one
// check.
QAccessibleActionInterface* actionsOf(QQuickItem* item) {
    QAccessibleInterface* accessible = item ? QAccessible::queryAccessibleInterface(item) : nullptr;
    return accessible ? accessible->actionInterface() : nullptr;
}

}  // namespace

QStringList AssistiveActions::names(QQuickItem* item) const {
    QAccessibleActionInterface* actions = actionsOf(item);
    return actions ? actions->actionNames() : QStringList();
}

bool AssistiveActions::press(QQuickItem* item) const {
    QAccessibleActionInterface* actions = actionsOf(item);
    const QString press = QAccessibleActionInterface::pressAction();
    // doAction() reports nothing back, so true means only that Press was offered and requested.
    if (!actions || !actions->actionNames().contains(press)) {
        return false;
    }
    actions->doAction(press);
    return true;
}

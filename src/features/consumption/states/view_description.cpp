/*
 * Looks up a view's texts at each call, holding no translated copy to refresh.
 */
#include "features/consumption/states/view_description.h"

#include <QCoreApplication>

namespace {
QString translated(const char* text) {
    // Null, as for a view without a card, gives an empty string.
    return text ? QCoreApplication::translate("Views", text) : QString();
}
}  // namespace

QString ViewDescription::translatedTitle() const {
    return translated(title);
}

QString ViewDescription::translatedSidebarLabel() const {
    return translated(sidebarLabel ? sidebarLabel : title);
}

QString ViewDescription::translatedCardSubtitle() const {
    return translated(cardSubtitle);
}

#include "core/platform/flat_popups.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QSGRendererInterface>

FlatPopups::FlatPopups(QQuickWindow* window) : QObject(window), window_(window) {
    // The overlay that holds the window's popups is a child of its content item, made when something
    // first asks for it. Looked at once the child is made whole: an item joins its parent from its
    // base class's constructor.
    connect(window->contentItem(), &QQuickItem::childrenChanged, this, &FlatPopups::findOverlay,
            Qt::QueuedConnection);
    findOverlay();
}

void FlatPopups::findOverlay() {
    if (overlay_) {
        return;
    }
    for (QQuickItem* child : window_->contentItem()->childItems()) {
        if (child->inherits("QQuickOverlay")) {
            overlay_ = child;
            // A popup's item joins the overlay as it opens.
            connect(overlay_, &QQuickItem::childrenChanged, this, &FlatPopups::flatten, Qt::QueuedConnection);
            flatten();
            return;
        }
    }
}

void FlatPopups::flatten() {
    // Known once the window draws, as it does before any popup opens in it.
    const QSGRendererInterface* renderer = window_->rendererInterface();
    if (!overlay_ || !renderer || renderer->graphicsApi() != QSGRendererInterface::Software) {
        return;
    }
    for (QQuickItem* popup : overlay_->childItems()) {
        auto* surface = popup->property("background").value<QQuickItem*>();
        auto* layer = surface ? surface->property("layer").value<QObject*>() : nullptr;
        if (layer && layer->property("enabled").toBool()) {
            layer->setProperty("enabled", false);
        }
    }
}

#pragma once

#include <QObject>

class QQuickItem;
class QQuickWindow;

// Qt's Material popups (its dialogs, drop-down lists and menus) draw their shadow through a shader
// effect on a layer of their surface. The software renderer cannot draw a shader effect: the layer
// hides the surface and nothing takes its place, so the popup's texts float over the window. A
// window's FlatPopups shows its popups' surface flat, without the shadow, while the window is drawn
// in software, those open and those opened later; elsewhere it leaves them alone.
class FlatPopups : public QObject {
    Q_OBJECT

public:
    // A child of `window`, living as long as it.
    explicit FlatPopups(QQuickWindow* window);

private:
    void findOverlay();
    void flatten();

    QQuickWindow* window_;
    QQuickItem* overlay_ = nullptr;
};

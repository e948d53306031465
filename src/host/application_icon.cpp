#include "host/application_icon.h"

#include <QDirIterator>

QIcon applicationIcon() {
    // The sizes are the ones the build drew from the icon's SVG; the platform picks among them.
    QIcon icon;
    QDirIterator sizes(QStringLiteral(":/window-icon"), {QStringLiteral("*.png")}, QDir::Files,
                       QDirIterator::Subdirectories);
    while (sizes.hasNext()) {
        icon.addFile(sizes.next());
    }
    return icon;
}

.pragma library

// The first item named `objectName` at or below `item`: its children, then the content item and
// the header of controls and pages, which are not among their children.
function findByName(item, objectName) {
    if (!item)
        return null;
    if (item.objectName === objectName)
        return item;
    const kids = item.children ? item.children : [];
    for (let i = 0; i < kids.length; ++i) {
        const found = findByName(kids[i], objectName);
        if (found)
            return found;
    }
    for (const part of [item.contentItem, item.header]) {
        if (part && part !== item) {
            const found = findByName(part, objectName);
            if (found)
                return found;
        }
    }
    return null;
}

// Whether two colours are the same to the precision a drawn colour keeps (8 bits a channel).
function sameColor(a, b) {
    const x = Qt.color(a), y = Qt.color(b);
    const near = (p, q) => Math.abs(p - q) <= 1 / 255;
    return near(x.r, y.r) && near(x.g, y.g) && near(x.b, y.b) && near(x.a, y.a);
}

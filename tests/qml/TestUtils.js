.pragma library

// The first item at or below `item` for which `accept` holds: its children, then the content item
// and the header of controls and pages, which are not among their children.
function findFirst(item, accept) {
    if (!item)
        return null;
    if (accept(item))
        return item;
    const kids = item.children ? item.children : [];
    for (let i = 0; i < kids.length; ++i) {
        const found = findFirst(kids[i], accept);
        if (found)
            return found;
    }
    for (const part of [item.contentItem, item.header]) {
        if (part && part !== item) {
            const found = findFirst(part, accept);
            if (found)
                return found;
        }
    }
    return null;
}

// The first item named `objectName` at or below `item`.
function findByName(item, objectName) {
    return findFirst(item, candidate => candidate.objectName === objectName);
}

// Whether two colours are the same to the precision a drawn colour keeps (8 bits a channel).
function sameColor(a, b) {
    const x = Qt.color(a), y = Qt.color(b);
    const near = (p, q) => Math.abs(p - q) <= 1 / 255;
    return near(x.r, y.r) && near(x.g, y.g) && near(x.b, y.b) && near(x.a, y.a);
}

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

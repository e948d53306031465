pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Pellmore

// The month's ingredients by category; a click on a tile selects its ingredient. Sections are
// created as they scroll into view. The field above them filters the tiles by name.
Card {
    id: panel

    property IngredientPanelModel model
    // Whether an ingredient is selected: else the first tile is where Tab stops in the list.
    property bool hasSelection: false

    signal select(string itemName)
    signal filter(string text)

    // The keyboard focus goes to the list's tile that Tab stops at (the selected one), or to the
    // filter field when that tile is not in the list's view.
    function focusList() {
        for (let i = 0; i < sectionList.count; ++i) {
            const section = sectionList.itemAtIndex(i) as CategorySection;
            if (section && section.focusTabStop())
                return;
        }
        filterField.forceActiveFocus(Qt.TabFocusReason);
    }

    // Whether `item` is the list itself, which keeps the focus when the tile that had it is rebuilt.
    function holdsFocusItself(item: Item): bool {
        return item === sectionList;
    }

    function focusFilter() {
        filterField.forceActiveFocus();
        filterField.selectAll();
    }

    objectName: "ingredientPanel"
    padding: 0
    // Sized by the view, not by its content.
    implicitWidth: 0
    implicitHeight: 0

    Label {
        id: title

        x: 16
        y: 16
        text: qsTr("Ingredients")
        font.bold: true
        font.pixelSize: Typography.titleMedium
        color: AppTheme.onSurface
    }
    Rectangle {
        id: divider

        anchors.top: title.bottom
        anchors.topMargin: 12
        width: parent.width
        height: 1
        color: AppTheme.outlineVariant
    }
    TextField {
        id: filterField

        objectName: "filterField"
        anchors.top: divider.bottom
        anchors.topMargin: 8
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.leftMargin: 8
        anchors.rightMargin: 8
        leftPadding: 36
        rightPadding: clearButton.visible ? 40 : 12
        placeholderText: qsTr("Filter ingredients")
        placeholderTextColor: AppTheme.secondaryText
        color: AppTheme.onSurface
        Accessible.name: qsTr("Filter ingredients")
        selectByMouse: true
        // The model keeps the text: it outlives a month change, and the field follows it.
        text: panel.model ? panel.model.filterText : ""
        onTextEdited: panel.filter(text)
        Keys.onEscapePressed: event => {
            event.accepted = text !== "";
            panel.filter("");
        }

        Label {
            anchors.left: parent.left
            anchors.leftMargin: 10
            anchors.verticalCenter: parent.verticalCenter
            font.family: Icons.family
            font.pixelSize: 20
            text: Icons.search
            color: AppTheme.secondaryText
            Accessible.ignored: true
        }
        ToolButton {
            id: clearButton

            objectName: "clearFilterButton"
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            visible: filterField.text !== ""
            font.family: Icons.family
            font.pixelSize: 18
            Material.foreground: AppTheme.onSurfaceVariant
            text: Icons.close
            ToolTip.visible: hovered
            ToolTip.text: qsTr("Clear the filter")
            Accessible.name: qsTr("Clear the filter")
            // Qt 6.4's controls do nothing on an assistive technology's Press: it clicks here.
            Accessible.onPressAction: if (clearButton.enabled) clearButton.clicked()
            onClicked: {
                panel.filter("");
                filterField.forceActiveFocus();
            }
        }
    }
    Label {
        objectName: "noMatchText"
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.top: filterField.bottom
        anchors.topMargin: 32
        visible: panel.model !== null && panel.model.noMatch
        text: qsTr("No ingredient matches")
        color: AppTheme.secondaryText
    }
    ListView {
        id: sectionList

        objectName: "sectionList"
        anchors.top: filterField.bottom
        anchors.topMargin: 4
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        clip: true
        model: panel.model
        reuseItems: true
        // Only the sections in sight: the list's usual margin created every section of a month at
        // once as it arrived, each with all its tiles, and the window stopped answering meanwhile.
        cacheBuffer: 0
        ScrollBar.vertical: ScrollBar {}

        // Keeps a tile that took the focus in sight.
        function reveal(tile: Item) {
            const top = tile.mapToItem(sectionList.contentItem, 0, 0).y;
            if (top < sectionList.contentY)
                sectionList.contentY = top;
            else if (top + tile.height > sectionList.contentY + sectionList.height)
                sectionList.contentY = top + tile.height - sectionList.height;
        }
        // The arrow keys crossed a section's edge: the neighbouring section's nearest tile.
        function crossFrom(index: int, forward: bool) {
            const next = index + (forward ? 1 : -1);
            if (next < 0 || next >= sectionList.count)
                return;
            sectionList.positionViewAtIndex(next, ListView.Contain);
            const section = sectionList.itemAtIndex(next) as CategorySection;
            if (section && !section.focusEdge(forward))
                sectionList.crossFrom(next, forward);
        }

        delegate: CategorySection {
            required property int index

            width: ListView.view.width
            filtered: panel.model !== null && panel.model.filterText !== ""
            firstTabStop: index === 0 && !panel.hasSelection
            onSelect: name => panel.select(name)
            onLeave: forward => sectionList.crossFrom(index, forward)
            onTileFocused: tile => sectionList.reveal(tile)
        }
    }
}

pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Pellmore

// The month's ingredients by category; a click on a tile selects its ingredient. Sections are
// created as they scroll into view.
Card {
    id: panel

    property IngredientPanelModel model

    signal select(string itemName)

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
    ListView {
        objectName: "sectionList"
        anchors.top: divider.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        clip: true
        model: panel.model
        reuseItems: true
        ScrollBar.vertical: ScrollBar {}

        delegate: CategorySection {
            width: ListView.view.width
            onSelect: name => panel.select(name)
        }
    }
}

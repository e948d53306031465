import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Pellmore

// What the analysis views share beyond any month's view: the ingredient panel beside the view's
// detail panel, and where the keyboard focus goes as they change.
MonthView {
    id: view

    required property AnalysisViewState analysis
    // The ingredient to select once the first month shows it, when the view is opened on one.
    property string openItem

    viewState: analysis

    // The keyboard focus is never left nowhere: a month or a filter with fewer sections takes tiles
    // away, a load hides the panel and disables the export buttons, and whatever had the focus in
    // the view goes with them.
    // It then goes to the panel's selected tile, or while the month loads to Refresh and back to the
    // panel after.
    property bool focusInside: false
    property bool focusBackToPanel: false

    function holds(item: Item, ancestor: Item): bool {
        for (let p = item; p !== null; p = p.parent) {
            if (p === ancestor)
                return true;
        }
        return false;
    }
    function followFocus() {
        const window = view.Window.window;
        const item = window ? window.activeFocusItem : null;
        if (item !== null && view.holds(item, view)) {
            view.focusInside = true;
            // A rebuilt tile leaves the focus on the list that held it, where nothing shows it.
            if (ingredientPanel.holdsFocusItself(item))
                ingredientPanel.focusList();
            return;
        }
        // Fallen back to something that holds the view, rather than moved elsewhere by the user.
        const lost = item === null || view.holds(view, item);
        if (!lost || !view.focusInside || !view.visible) {
            view.focusInside = false;
            return;
        }
        if (view.contentState === MonthViewState.Data) {
            ingredientPanel.focusList();
        } else {
            view.focusBackToPanel = true;
            view.focusRefresh();
        }
    }
    // Once the change that moved the focus is over (a rebuild of the tiles happens in steps).
    Timer {
        id: focusCheck

        interval: 0
        onTriggered: view.followFocus()
    }
    Timer {
        id: focusToPanel

        interval: 0
        onTriggered: ingredientPanel.focusList()
    }
    Connections {
        id: windowFocus

        target: view.Window.window

        function onActiveFocusItemChanged() {
            focusCheck.restart();
        }
    }
    // Destroying the view moves the window's focus out of it, after its ids are gone.
    Component.onDestruction: windowFocus.enabled = false
    onContentStateChanged: {
        if (view.contentState === MonthViewState.Data && view.focusBackToPanel && view.refreshHasFocus)
            focusToPanel.restart();
        if (view.contentState === MonthViewState.Data)
            view.focusBackToPanel = false;
    }

    RowLayout {
        objectName: "analysisData"
        anchors.fill: parent
        visible: view.contentState === MonthViewState.Data
        spacing: 16

        IngredientPanel {
            id: ingredientPanel

            Layout.leftMargin: 16
            Layout.bottomMargin: 16
            Layout.fillHeight: true
            Layout.preferredWidth: 2
            Layout.fillWidth: true
            model: view.analysis.panel
            hasSelection: view.analysis.hasSelection
            onSelect: name => view.analysis.select(name)
            onFilter: text => view.analysis.filterText = text
        }
        Card {
            objectName: "detailPanel"
            // Sized by the row, not by its content.
            implicitWidth: 0
            implicitHeight: 0
            Layout.rightMargin: 16
            Layout.bottomMargin: 16
            Layout.fillHeight: true
            Layout.preferredWidth: 3
            Layout.fillWidth: true

            Column {
                objectName: "selectPromptArea"
                anchors.centerIn: parent
                visible: !view.analysis.hasSelection
                spacing: 16

                Label {
                    anchors.horizontalCenter: parent.horizontalCenter
                    font.family: Icons.family
                    font.pixelSize: 48
                    text: Icons.touchApp
                    color: AppTheme.outline
                }
                Label {
                    objectName: "selectPrompt"
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: qsTr("Select an ingredient to view details")
                    color: AppTheme.secondaryText
                }
            }
            // Made a piece between frames once the view has shown its first data, and kept after:
            // made with the view, it made the view slower to open, and made at the first selection,
            // it held the window for up to 50 ms then. Its grid keeps its cells from one month to the
            // next. A selection that comes first makes it, or finishes it, at once. Loaded by name,
            // with the view's state as it is created: the view derives from this file.
            Loader {
                id: detailArea

                function make() {
                    if (detailArea.status === Loader.Null)
                        detailArea.setSource(Qt.resolvedUrl("AnalysisDetail.qml"), { analysis: view.analysis });
                }

                objectName: "detailArea"
                anchors.fill: parent
                visible: view.analysis.hasSelection
                asynchronous: !view.analysis.hasSelection
            }
            Connections {
                target: view.analysis

                function onSelectedItemChanged() {
                    if (view.analysis.hasSelection)
                        detailArea.make();
                }
                function onContentStateChanged() {
                    if (view.analysis.contentState === MonthViewState.Data && detailArea.status === Loader.Null)
                        makeDetail.restart();
                }
            }
            // After the frames that lay out the month's tiles, so as not to add to them.
            Timer {
                id: makeDetail

                interval: 300
                onTriggered: detailArea.make()
            }
        }
    }

    Shortcut {
        sequence: "Ctrl+F"
        enabled: view.contentState === MonthViewState.Data
        onActivated: ingredientPanel.focusFilter()
    }
}

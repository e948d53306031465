import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Pellmore

// One unusual refill: who refilled what, this month's quantity per visit against the usual one, the
// change, the visits, the last seven months as a small line, and its direction as an arrow with its
// word. The direction is drawn in one colour of the theme: the status colours mean a level elsewhere.
ItemDelegate {
    id: row

    required property int index
    required property string operatorName
    required property string itemName
    required property string perVisit
    required property string usualPerVisit
    required property string change
    required property int visits
    required property bool over
    required property string direction
    required property bool comparedWithOthers
    required property var line
    required property string accessibleText

    readonly property color signColor: AppTheme.primary

    objectName: "unusualRow" + index
    padding: 8
    Accessible.name: row.accessibleText
    // Qt 6.4's controls do nothing on an assistive technology's Press: it clicks here.
    Accessible.onPressAction: if (row.enabled) row.clicked()

    // A plain surface rather than the style's ripple: under the software renderer each row's ripple
    // paints a pixmap of the whole row when it first shows, and a list that fills the view at once
    // held the window for some 100 ms.
    background: Rectangle {
        color: row.down ? AppTheme.surfaceContainerHighest
                        : row.hovered ? AppTheme.surfaceContainerHigh : "transparent"
    }

    contentItem: RowLayout {
        spacing: 16

        ColumnLayout {
            objectName: "directionSign"
            Layout.preferredWidth: 72
            spacing: 0

            Label {
                Layout.alignment: Qt.AlignHCenter
                font.family: Icons.family
                font.pixelSize: 24
                text: row.over ? Icons.arrowUpward : Icons.arrowDownward
                color: row.signColor
                Accessible.ignored: true
            }
            Label {
                Layout.alignment: Qt.AlignHCenter
                Layout.maximumWidth: 72
                text: row.direction
                color: row.signColor
                font.pixelSize: Typography.bodySmall
                elide: Text.ElideRight
                Accessible.ignored: true
            }
        }
        ColumnLayout {
            Layout.fillWidth: true
            Layout.preferredWidth: 3
            spacing: 2

            Label {
                Layout.fillWidth: true
                text: row.operatorName
                font.weight: Font.DemiBold
                elide: Text.ElideRight
            }
            Label {
                Layout.fillWidth: true
                text: row.comparedWithOthers ? qsTr("%1 · vs other operators").arg(row.itemName) : row.itemName
                color: AppTheme.secondaryText
                font.pixelSize: Typography.bodySmall
                elide: Text.ElideRight
            }
        }
        ColumnLayout {
            Layout.preferredWidth: 2
            Layout.fillWidth: true
            spacing: 2

            Label {
                Layout.alignment: Qt.AlignRight
                text: qsTr("%1 per visit").arg(row.perVisit)
                font.pixelSize: Typography.figures
            }
            Label {
                Layout.alignment: Qt.AlignRight
                text: qsTr("usually %1").arg(row.usualPerVisit)
                color: AppTheme.secondaryText
                font.pixelSize: Typography.bodySmall
            }
        }
        Label {
            Layout.preferredWidth: 80
            horizontalAlignment: Text.AlignRight
            text: row.change
            color: row.signColor
            font.weight: Font.DemiBold
        }
        Label {
            Layout.preferredWidth: 80
            horizontalAlignment: Text.AlignRight
            text: qsTr("%1 visits").arg(row.visits)
            color: AppTheme.secondaryText
        }
        // The history months and this one: each point at its share of the highest.
        Canvas {
            // Repainted when the row shows another refill.
            readonly property var shownLine: row.line

            Layout.preferredWidth: 110
            Layout.preferredHeight: 28
            Accessible.ignored: true
            onPaint: {
                const ctx = getContext("2d");
                ctx.reset();
                const points = row.line;
                const step = (width - 6) / (points.length - 1);
                const yOf = value => height - 3 - value * (height - 6);
                ctx.strokeStyle = AppTheme.secondaryText;
                ctx.lineWidth = 1.5;
                ctx.beginPath();
                let drawing = false;
                for (let i = 0; i < points.length; ++i) {
                    if (points[i] < 0) {
                        drawing = false;
                        continue;
                    }
                    const x = 3 + i * step;
                    if (drawing)
                        ctx.lineTo(x, yOf(points[i]));
                    else
                        ctx.moveTo(x, yOf(points[i]));
                    drawing = true;
                }
                ctx.stroke();
                const last = points[points.length - 1];
                if (last >= 0) {
                    ctx.fillStyle = row.signColor;
                    ctx.beginPath();
                    ctx.arc(3 + (points.length - 1) * step, yOf(last), 3, 0, 2 * Math.PI);
                    ctx.fill();
                }
            }
            onShownLineChanged: requestPaint()
        }
    }
}

import QtQuick
import QtQuick.Controls
import Pellmore

// This application's about page: the shared about view with Pellmore's own texts, and the months kept
// on this computer.
AboutView {
    id: about

    applicationName: "Pellmore"
    subtitle: qsTr("Refill Accounting")
    description: qsTr("Desktop application for viewing and analyzing ingredient consumption of coffee machines. Track refills by machine, by operator, and export your data to CSV.")
    symbol: Icons.analytics
    emailSubject: "Pellmore"

    Card {
        objectName: "keptMonthsCard"
        width: parent ? parent.width : 0
        padding: 24
        // Months are kept while the page is away: their size is read again whenever it shows.
        onVisibleChanged: if (visible) keptMonths.update()

        KeptMonthsState {
            id: keptMonths
        }

        Column {
            width: about.cardContentWidth
            spacing: 16

            Label {
                text: qsTr("Months kept on this computer")
                font.pixelSize: Typography.titleLarge
                color: AppTheme.onSurface
            }
            Label {
                objectName: "keptMonthsSize"
                width: parent.width
                wrapMode: Text.WordWrap
                text: keptMonths.sizeText
                color: AppTheme.onSurfaceVariant
            }
            RaisedButton {
                objectName: "forgetKeptMonthsButton"
                symbol: Icons.trash
                text: qsTr("Forget kept months")
                enabled: keptMonths.hasKept
                onClicked: about.showMessage(keptMonths.forget() ? qsTr("Kept months forgotten")
                                                                 : qsTr("The kept months could not be forgotten"))
            }
        }
    }
}

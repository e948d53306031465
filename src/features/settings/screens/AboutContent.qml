import QtQuick
import Pellmore

// This application's about page: the shared about view with Pellmore's own texts.
AboutView {
    applicationName: "Pellmore"
    subtitle: qsTr("Refill Accounting")
    description: qsTr("Desktop application for viewing and analyzing ingredient consumption of coffee machines. Track refills by machine, by operator, and export your data to CSV.")
    symbol: Icons.analytics
    emailSubject: "Pellmore"
}

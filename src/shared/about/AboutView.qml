import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Pellmore

// The shared about page: the product, and how to reach its maker.
ContentView {
    id: about

    property string applicationName
    property string subtitle
    property string description
    property string symbol
    property string emailSubject
    // The application's own cards, after the maker's.
    default property alias cards: moreCards.data
    // The width of a card's content, for the application's cards.
    readonly property real cardContentWidth: cards.width - 48

    title: qsTr("About")

    // A short message at the bottom of the page.
    function showMessage(text: string) {
        snackbar.show(text);
    }

    Contact {
        id: contact
    }

    ScrollView {
        id: scroll

        anchors.fill: parent
        contentWidth: availableWidth

        Column {
            id: cards

            objectName: "aboutCards"
            width: Math.min(scroll.availableWidth - 48, 600)
            x: (scroll.availableWidth - width) / 2
            bottomPadding: 24

            Card {
                objectName: "productCard"
                width: parent.width
                padding: 32

                Column {
                    width: cards.width - 64

                    Label {
                        anchors.horizontalCenter: parent.horizontalCenter
                        font.family: Icons.family
                        font.pixelSize: 64
                        text: about.symbol
                        color: AppTheme.primary
                    }
                    Item { width: 1; height: 16 }
                    Label {
                        anchors.horizontalCenter: parent.horizontalCenter
                        text: about.applicationName
                        font.pixelSize: Typography.headlineMedium
                        font.bold: true
                        color: AppTheme.onSurface
                    }
                    Item { width: 1; height: 8 }
                    Label {
                        anchors.horizontalCenter: parent.horizontalCenter
                        text: about.subtitle
                        font.pixelSize: Typography.titleMedium
                        color: AppTheme.secondaryText
                    }
                    Item { width: 1; height: 16 }
                    Label {
                        objectName: "aboutDescription"
                        width: parent.width
                        horizontalAlignment: Text.AlignHCenter
                        wrapMode: Text.WordWrap
                        text: about.description
                        color: AppTheme.onSurfaceVariant
                    }
                }
            }

            Item { width: 1; height: 24 }

            Card {
                objectName: "contactCard"
                width: parent.width
                padding: 24

                Column {
                    width: cards.width - 48

                    Label {
                        text: "Contact"
                        font.pixelSize: Typography.titleLarge
                        color: AppTheme.onSurface
                    }
                    Item { width: 1; height: 16 }
                    RowLayout {
                        width: parent.width
                        spacing: 24

                        Column {
                            Layout.fillWidth: true
                            Layout.alignment: Qt.AlignVCenter
                            spacing: 16

                            Row {
                                spacing: 12

                                Label {
                                    anchors.verticalCenter: parent.verticalCenter
                                    font.family: Icons.family
                                    font.pixelSize: 22
                                    text: Icons.email
                                    color: AppTheme.secondaryText
                                }
                                Label {
                                    objectName: "contactAddress"
                                    anchors.verticalCenter: parent.verticalCenter
                                    text: contact.address
                                    font.pixelSize: 16
                                    color: AppTheme.onSurface
                                }
                            }
                            Flow {
                                width: parent.width
                                spacing: 12

                                RaisedButton {
                                    objectName: "copyButton"
                                    symbol: Icons.contentCopy
                                    text: qsTr("Copy")
                                    onClicked: {
                                        contact.copyAddress();
                                        snackbar.show(qsTr("Email copied"));
                                    }
                                }
                                RaisedButton {
                                    objectName: "sendButton"
                                    symbol: Icons.openInNew
                                    text: qsTr("Send")
                                    onClicked: contact.sendMail(about.emailSubject)
                                }
                            }
                        }
                        QrCodeItem {
                            objectName: "contactQrCode"
                            Layout.preferredWidth: 120
                            Layout.preferredHeight: 120
                            text: contact.address
                        }
                    }
                }
            }

            Column {
                id: moreCards

                width: parent.width
                topPadding: children.length > 0 ? 24 : 0
                spacing: 24
            }
        }
    }

    Snackbar {
        id: snackbar
    }
}

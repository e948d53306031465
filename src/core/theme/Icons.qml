pragma Singleton
import QtQuick

// The symbol font and the code points of the symbols the screens use.
QtObject {
    readonly property FontLoader loader: FontLoader {
        source: "qrc:/fonts/MaterialIcons-Regular.ttf"
    }
    readonly property string family: loader.status === FontLoader.Ready ? loader.name : "Material Icons"

    readonly property string analytics: "\uef3e"
    readonly property string barChart: "\ue26b"
    readonly property string coffeeMaker: "\ueff0"
    readonly property string coffee: "\uefef"
    readonly property string person: "\ue7fd"
    readonly property string queryStats: "\ue4fc"
    readonly property string dashboard: "\ue871"
    readonly property string info: "\ue88e"
    readonly property string logout: "\ue9ba"
    readonly property string menu: "\ue5d2"
    readonly property string menuOpen: "\ue9bd"
    readonly property string chevronLeft: "\ue5cb"
    readonly property string chevronRight: "\ue5cc"
    readonly property string download: "\uf090"
    readonly property string refresh: "\ue5d5"
    readonly property string wifiOff: "\ue648"
    readonly property string cloudOff: "\ue2c1"
    readonly property string inbox: "\ue156"
    readonly property string touchApp: "\ue913"
    readonly property string contentCopy: "\ue14d"
    readonly property string openInNew: "\ue89e"
    readonly property string mail: "\ue158"
    readonly property string checkCircle: "\ue86c"
    readonly property string error: "\ue000"
    readonly property string email: "\ue0be"
    readonly property string search: "\ue8b6"
    readonly property string close: "\ue5cd"
    readonly property string pictureAsPdf: "\ue415"
    readonly property string tableView: "\uf1be"
    readonly property string arrowUpward: "\ue5d8"
    readonly property string arrowDownward: "\ue5db"
    readonly property string trendingFlat: "\ue8e4"
    readonly property string trendingUp: "\ue8e5"
    readonly property string warning: "\ue002"
    readonly property string trash: "\ue872"
}

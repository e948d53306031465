#include "core/platform/quick_save_file_dialog.h"

#include "core/services/export_failure.h"

#include <QCoreApplication>
#include <QCoroSignal>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QStandardPaths>
#include <QUrl>
#include <QWindow>
#include <algorithm>
#include <memory>
#include <stdexcept>

namespace {

// Texts of Qt's own dialog that Qt's catalogues leave untranslated: ours translates them.
[[maybe_unused]] const char* const kUntranslatedByQt[] = {
    QT_TRANSLATE_NOOP("FileDialog", "File name"),
    QT_TRANSLATE_NOOP("FileDialog", "Filter"),
};

// Turns the dialog's two outcomes into one signal that can be awaited.
class DialogOutcome : public QObject {
    Q_OBJECT

public:
    explicit DialogOutcome(QObject* dialog) {
        connect(dialog, SIGNAL(accepted()), this, SLOT(accept()));
        connect(dialog, SIGNAL(rejected()), this, SLOT(reject()));
    }

signals:
    void finished(bool accepted);

private slots:
    void accept() { emit finished(true); }
    void reject() { emit finished(false); }
};

// The file the dialog chose, as an absolute local path. Qt 6.4's own dialog gives a typed name back
// as a URL without a scheme ("/folder/name", or "/folder/na" with "me" as its fragment when the name
// holds a '#'), which is no local file to QUrl.
QString localPath(const QUrl& chosen, const QString& folder) {
    QString path;
    if (chosen.isLocalFile()) {
        path = chosen.toLocalFile();
    } else if (chosen.scheme().isEmpty()) {
        path = chosen.path(QUrl::FullyDecoded);
        if (chosen.hasQuery()) {
            path += u'?' + chosen.query(QUrl::FullyDecoded);
        }
        if (chosen.hasFragment()) {
            path += u'#' + chosen.fragment(QUrl::FullyDecoded);
        }
    } else {
        throw ExportFailure(
            ExportFailure::Reason::other,
            QStringLiteral("the save dialog chose %1, which is no local file").arg(chosen.toString()));
    }
    return QDir::cleanPath(QDir(folder).absoluteFilePath(path));
}

}  // namespace

QString QuickSaveFileDialog::startFolder() const {
    if (!lastFolder_.isEmpty() && QFileInfo(lastFolder_).isDir()) {
        return lastFolder_;
    }
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return !documents.isEmpty() && QFileInfo(documents).isDir() ? documents : QDir::homePath();
}

QStringList QuickSaveFileDialog::nameFilters(const QString& extension) {
    return {extension.toUpper() + QStringLiteral(" (*.") + extension + u')'};
}

QCoro::Task<std::optional<QString>> QuickSaveFileDialog::askForPath(QString title, QString suggestedName,
                                                                    QString extension) {
    if (!engine_) {
        throw ExportFailure(ExportFailure::Reason::dialogUnavailable,
                            QStringLiteral("the save dialog has no engine"));
    }
    QQmlComponent component(engine_);
    component.setData("import QtQuick.Dialogs\nFileDialog { fileMode: FileDialog.SaveFile }", QUrl());
    std::unique_ptr<QObject> dialog(component.create());
    if (!dialog) {
        throw ExportFailure(ExportFailure::Reason::dialogUnavailable, component.errorString());
    }
    dialog->setProperty("title", title);
    // Qt 6.4's own dialog says "Open" whatever its mode.
    dialog->setProperty("acceptLabel", QCoreApplication::translate("SaveFileDialog", "Save"));
    dialog->setProperty("nameFilters", nameFilters(extension));
    // Without a folder of its own the dialog would show the process's working folder, and hand the
    // suggested name back relative to it.
    const QString folder = startFolder();
    dialog->setProperty("currentFolder", QUrl::fromLocalFile(folder));
    dialog->setProperty("selectedFile", QUrl::fromLocalFile(QDir(folder).filePath(suggestedName)));
    // Qt's own dialog is drawn inside its parent window: without one it would never show. The window
    // with the focus, else the first one shown.
    QWindow* parent = QGuiApplication::focusWindow();
    if (!parent) {
        const QWindowList windows = QGuiApplication::topLevelWindows();
        const auto shown =
            std::find_if(windows.begin(), windows.end(), [](QWindow* w) { return w->isVisible(); });
        parent = shown == windows.end() ? nullptr : *shown;
    }
    if (parent) {
        dialog->setProperty("parentWindow", QVariant::fromValue(parent));
    }
    DialogOutcome outcome(dialog.get());
    QMetaObject::invokeMethod(dialog.get(), "open");
    const bool accepted = co_await qCoro(&outcome, &DialogOutcome::finished);
    if (!accepted) {
        co_return std::nullopt;
    }
    const QString shownFolder = dialog->property("currentFolder").toUrl().toLocalFile();
    QString path =
        localPath(dialog->property("selectedFile").toUrl(), shownFolder.isEmpty() ? folder : shownFolder);
    // A name typed without its type gets the one the dialog offers, as desktop save dialogs do.
    if (QFileInfo(path).suffix().isEmpty()) {
        path += u'.' + extension;
    }
    lastFolder_ = QFileInfo(path).absolutePath();
    co_return path;
}

#include "quick_save_file_dialog.moc"

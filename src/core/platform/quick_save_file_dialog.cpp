#include "core/platform/quick_save_file_dialog.h"

#include "core/services/export_failure.h"

#include <QCoreApplication>
#include <QCoroSignal>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QUrl>
#include <QWindow>
#include <algorithm>
#include <memory>
#include <stdexcept>

namespace {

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

}  // namespace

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
    dialog->setProperty("selectedFile", QUrl::fromLocalFile(suggestedName));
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
    co_return dialog->property("selectedFile").toUrl().toLocalFile();
}

#include "quick_save_file_dialog.moc"

#pragma once

#include "core/platform/save_file_dialog.h"

#include <QPointer>
#include <QQmlEngine>

// The save dialog of Qt Quick: the desktop's own dialog where the platform offers one, Qt's
// otherwise.
class QuickSaveFileDialog final : public SaveFileDialog {
public:
    explicit QuickSaveFileDialog(QQmlEngine* engine) : engine_(engine) {}

    QCoro::Task<std::optional<QString>> askForPath(QString title, QString suggestedName,
                                                   QString extension) override;

    // The dialog's file-type choice for files ending in `extension`: "PDF (*.pdf)".
    static QStringList nameFilters(const QString& extension);

private:
    // The folder a save starts in: the one saved to last, else the user's documents, else home.
    QString startFolder() const;

    QPointer<QQmlEngine> engine_;
    QString lastFolder_;
};

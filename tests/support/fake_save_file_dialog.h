#pragma once

#include "core/platform/save_file_dialog.h"
#include "core/services/export_failure.h"

#include <QStringList>

// A save dialog that answers at once with `answer` (none: cancelled), or fails with `failure`, and
// records what it was asked.
class FakeSaveFileDialog final : public SaveFileDialog {
public:
    QCoro::Task<std::optional<QString>> askForPath(QString title, QString suggestedName,
                                                   QString extension) override {
        asked << title + u'|' + suggestedName + u'|' + extension;
        if (failure) {
            throw *failure;
        }
        // A copy: QCoro moves from whatever lvalue co_return is given.
        co_return std::optional<QString>(answer);
    }

    std::optional<QString> answer;
    std::optional<ExportFailure> failure;
    QStringList asked;  // "title|suggested name|extension"
};

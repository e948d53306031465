#pragma once

#include <QCoroTask>
#include <QString>
#include <optional>

// The system's dialog for choosing where to save a file.
class SaveFileDialog {
public:
    virtual ~SaveFileDialog() = default;

    // The absolute path of the file the user chose; none when the dialog was cancelled. `extension`
    // is the only file type offered, without its dot.
    virtual QCoro::Task<std::optional<QString>> askForPath(QString title, QString suggestedName,
                                                           QString extension) = 0;
};

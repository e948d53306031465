#pragma once

#include <QFileDevice>
#include <QString>
#include <stdexcept>

// An export that could not be saved, with the reason a user can act on. `what()` keeps the system's
// own words, for a terminal; a window says the reason in the active language.
class ExportFailure : public std::runtime_error {
public:
    enum class Reason { noPermission, diskFull, folderMissing, dialogUnavailable, other };

    ExportFailure(Reason reason, const QString& detail)
        : std::runtime_error(detail.toStdString()), reason_(reason) {}

    Reason reason() const { return reason_; }

    // Why writing `path` failed, from the file's error and what the path's folder is like now.
    static Reason reasonForWrite(QFileDevice::FileError error, const QString& path);
    // The reason in the active language: "the disk is full".
    static QString reasonText(Reason reason);

private:
    Reason reason_;
};

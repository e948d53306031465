/*
 * Sorts a failed write into a reason the user can act on, then words that reason in the active
 * language. The file error alone is too coarse, so the folder and file are inspected as well.
 */
#include "core/services/export_failure.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

ExportFailure::Reason ExportFailure::reasonForWrite(QFileDevice::FileError error, const QString& path) {
    // Qt reports a full disk (ENOSPC) as a resource error.
    if (error == QFileDevice::ResourceError) {
        return Reason::diskFull;
    }
    const QFileInfo file(path);
    const QFileInfo folder(file.absolutePath());
    // Tested before permissions, because a missing folder is not writable either and would be
    // reported as noPermission.
    if (!folder.isDir()) {
        return Reason::folderMissing;
    }
    // An existing read-only file counts as noPermission even when its folder takes new files.
    if (error == QFileDevice::PermissionsError || !folder.isWritable() ||
        (file.exists() && !file.isWritable())) {
        return Reason::noPermission;
    }
    return Reason::other;
}

QString ExportFailure::reasonText(Reason reason) {
    switch (reason) {
        case Reason::noPermission:
            return QCoreApplication::translate("ExportFailure", "you are not allowed to write there");
        case Reason::diskFull:
            return QCoreApplication::translate("ExportFailure", "the disk is full");
        case Reason::folderMissing:
            return QCoreApplication::translate("ExportFailure", "the folder does not exist");
        case Reason::dialogUnavailable:
            return QCoreApplication::translate("ExportFailure", "the save dialog is not available");
        // Leaves the switch for the general text below; without a default label, compilers can
        // warn about an unhandled new Reason.
        case Reason::other:
            break;
    }
    return QCoreApplication::translate("ExportFailure", "the file could not be written");
}

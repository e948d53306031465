/*
 * Reports how much space the kept months take and deletes them on request. update and forget both
 * go through store(), which picks the session's store or opens the folder itself. The size is
 * cached in bytes_, so the properties read no disk, and a change on disk shows only after the next
 * update.
 */
#include "features/settings/states/kept_months_state.h"

#include "core/services/service_registry.h"
#include "l10n/language_manager.h"
#include "services/month_source.h"
#include "services/store/month_store.h"

#include <QCoreApplication>
#include <QDir>
#include <QLocale>

KeptMonthsState::KeptMonthsState(QObject* parent)
    : KeptMonthsState(ServiceRegistry::instance().find<MonthSource>(), parent) {}

KeptMonthsState::KeptMonthsState(MonthSource& source, QObject* parent) : QObject(parent), source_(&source) {
    // sizeText is translated when read, so a new language changes the text even though the size is
    // the same.
    connect(&LanguageManager::instance(), &LanguageManager::languageChanged, this, &KeptMonthsState::changed);
    update();
}

// Defined here because the header only declares MonthStore, and the unique_ptr needs the complete
// type to delete it.
KeptMonthsState::~KeptMonthsState() = default;

MonthStore* KeptMonthsState::store() {
    if (MonthStore* session = source_->store()) {
        return session;
    }
    // Logged out, the folder may still hold another account's months. It is not made to look.
    const QString folder = MonthSource::keptMonthsFolder();
    // Opened at most once and then reused. A missing folder leaves the pointer null, and the next
    // call looks again.
    if (!folderStore_ && !folder.isEmpty() && QDir(folder).exists()) {
        folderStore_ = std::make_unique<MonthStore>(folder, QString(), QString());
    }
    return folderStore_.get();
}

QString KeptMonthsState::sizeText() const {
    if (bytes_ <= 0) {
        return QCoreApplication::translate("About", "No months are kept on this computer.");
    }
    const QLocale locale(LanguageManager::instance().language());
    return QCoreApplication::translate(
               "About", "%1 of figures kept, to open months at once and to show them through an outage.")
        .arg(locale.formattedDataSize(bytes_, 1, QLocale::DataSizeTraditionalFormat));
}

void KeptMonthsState::update() {
    MonthStore* kept = store();
    const qint64 bytes = kept ? kept->totalBytes() : 0;
    if (bytes != bytes_) {
        bytes_ = bytes;
        emit changed();
    }
}

bool KeptMonthsState::forget() {
    MonthStore* kept = store();
    // With no store there is nothing to delete, which counts as success.
    const bool forgotten = !kept || kept->forgetAll();
    // Runs after a failure too, so the size shown is what is really left.
    update();
    return forgotten;
}

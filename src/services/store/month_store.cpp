/*
 * Moves month documents between callers, compressed body files and the index. Keeping runs from
 * writer to append to commit: the body is finished outside the mutex, its entry is recorded under
 * it, and the bodies that record displaces are unlinked last. Reading goes from the entry to the
 * file it names, and a body that fails its check loses its entry. A generation counter, noted when
 * a writer is made and compared at commit, lets a forget cancel writers under way.
 */
#include "services/store/month_store.h"

#include "services/store/body_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <utility>

namespace {

// A body renamed into place by another process whose entry is not written yet looks like one whose
// entry was never written; it is left alone for this long.
constexpr qint64 kUnnamedBodyGraceSeconds = 10 * 60;
// A temporary file this old belongs to a writer that is gone.
constexpr qint64 kTemporaryGraceSeconds = 60 * 60;

// A body missing when looked for may have just been replaced by another process: its entry is asked
// once more, and then names the new body.
constexpr int kFindAttempts = 2;

}  // namespace

MonthStore::Writer::Writer(MonthStore* store, MonthIndex::Key key, QDateTime fetchedAt)
    : store_(store),
      key_(std::move(key)),
      fetchedAt_(std::move(fetchedAt)),
      generation_(store->generation_.load()) {
    // With an index that cannot be written body_ stays null, and append() and commit() then give
    // false without touching the disk.
    if (store_->index_.writable()) {
        body_ = std::make_unique<BodyFileWriter>(store_->folder_, store_->budget());
        if (body_->failed()) {
            store_->abandon(*this);
        }
    }
}

// Defaulted here, not in the header, because unique_ptr needs the complete BodyFileWriter to
// destroy it. A moved-from writer has a null body_, so it can no longer append or commit.
MonthStore::Writer::~Writer() = default;
MonthStore::Writer::Writer(Writer&&) noexcept = default;
MonthStore::Writer& MonthStore::Writer::operator=(Writer&&) noexcept = default;

bool MonthStore::Writer::append(QByteArrayView piece) {
    if (!body_) {
        return false;
    }
    if (!body_->append(piece)) {
        store_->abandon(*this);
        return false;
    }
    return true;
}

bool MonthStore::Writer::commit() {
    return body_ && store_->commit(*this);
}

MonthStore::MonthStore(const QString& folder, const QString& baseUrl, const QString& apiKey, qint64 budget)
    : folder_(QDir::cleanPath(folder)), account_(accountId(baseUrl, apiKey)), budget_(budget) {
    // The mask only takes permissions away: 0755 becomes 0700, and 0555 becomes 0500 without
    // gaining the write bit.
    struct stat status {};
    if (::stat(QFile::encodeName(folder_).constData(), &status) == 0) {
        // Nobody else's to read; but an owner who took the write permission away meant it.
        ::chmod(QFile::encodeName(folder_).constData(), status.st_mode & 0700);
    } else if (QDir().mkpath(folder_)) {
        // Set rather than left to mkpath, which the umask takes from.
        ::chmod(QFile::encodeName(folder_).constData(), 0700);
    }
    const std::lock_guard lock(mutex_);
    if (index_.open(folder_) && index_.writable()) {
        sweep();
    }
}

MonthStore::~MonthStore() = default;

bool MonthStore::usable() const {
    return index_.isOpen();
}

QString MonthStore::accountId(const QString& baseUrl, const QString& apiKey) {
    // Trailing slashes go so that a base URL written with or without them names one account. The
    // result is part of the index key: changing its form leaves months already kept unfound.
    QString url = baseUrl;
    while (url.endsWith(u'/')) {
        url.chop(1);
    }
    return url + u' ' +
           QString::fromLatin1(QCryptographicHash::hash(apiKey.toUtf8(), QCryptographicHash::Sha256).toHex());
}

QString MonthStore::kindName(Kind kind) {
    switch (kind) {
        case Kind::monthly:
            return QStringLiteral("monthly");
        case Kind::machineType:
            return QStringLiteral("machine-type");
        case Kind::operators:
            return QStringLiteral("operator");
        case Kind::categories:
            return QStringLiteral("categories");
        case Kind::items:
            return QStringLiteral("items");
    }
    return {};
}

MonthIndex::Key MonthStore::key(Kind kind, int year, int month) const {
    return {account_, kindName(kind), year, month};
}

QString MonthStore::path(const QString& file) const {
    return folder_ + u'/' + file;
}

MonthStore::Writer MonthStore::writer(Kind kind, int year, int month, const QDateTime& fetchedAt) {
    return Writer(this, key(kind, year, month), fetchedAt);
}

bool MonthStore::put(Kind kind, int year, int month, const QByteArray& body, const QDateTime& fetchedAt) {
    Writer writing = writer(kind, year, month, fetchedAt);
    // The result can be ignored: a failed append() has reset the body, and commit() then gives
    // false.
    writing.append(body);
    return writing.commit();
}

// Resetting the body is what turns later append() and commit() calls into plain refusals.
void MonthStore::abandon(Writer& writer) {
    if (writer.body_ && writer.body_->failed()) {
        qWarning("Kept months: %s %d-%02d is not kept: %s", qPrintable(writer.key_.kind), writer.key_.year,
                 writer.key_.month, qPrintable(writer.body_->error()));
    }
    writer.body_.reset();
}

bool MonthStore::commit(Writer& writer) {
    BodyFileWriter& body = *writer.body_;
    // A cancelled writer stops before finish() gives the body its final name, and the size is
    // compared only once the body is complete. A body larger than the whole budget could not fit
    // even with every other month evicted.
    if (writer.generation_ != generation_.load() || !body.finish() || body.storedBytes() > budget()) {
        abandon(writer);
        return false;
    }
    const MonthIndex::Entry entry{writer.fetchedAt_.toUTC(), body.rawBytes(), body.storedBytes(),
                                  body.name()};
    writer.body_.reset();
    std::optional<QStringList> unused;
    {
        const std::lock_guard lock(mutex_);
        // Asked again under the lock: a forget that came first has already run.
        if (writer.generation_ == generation_.load()) {
            unused = index_.record(writer.key_, entry, budget());
        }
    }
    if (!unused) {
        removeBodies({entry.file});
        return false;
    }
    removeBodies(*unused);
    return true;
}

std::optional<MonthStore::Kept> MonthStore::find(Kind kind, int year, int month) {
    const MonthIndex::Key wanted = key(kind, year, month);
    // A body missing on attempt 1 is looked up again without dropping anything; still missing on
    // attempt 2, its entry is dropped. A damaged body is dropped at once, and a remaining attempt
    // asks the index again, where another process may have recorded a new one.
    for (int attempt = 1; attempt <= kFindAttempts; ++attempt) {
        std::optional<MonthIndex::Entry> entry;
        {
            const std::lock_guard lock(mutex_);
            entry = index_.find(wanted);
        }
        if (!entry) {
            return std::nullopt;
        }
        const BodyFileReader::Result checked =
            BodyFileReader::check(path(entry->file), {entry->rawBytes, entry->storedBytes});
        if (checked.outcome == BodyFileReader::Outcome::whole) {
            return Kept{entry->fetchedAt, entry->rawBytes, entry->storedBytes};
        }
        // Missing: another process may have just replaced the body, and its entry names the new one.
        if (checked.outcome == BodyFileReader::Outcome::damaged || attempt == kFindAttempts) {
            damaged(wanted, entry->file, checked.reason);
        }
    }
    return std::nullopt;
}

bool MonthStore::read(Kind kind, int year, int month, const std::function<void(QByteArrayView)>& chunk) {
    const MonthIndex::Key wanted = key(kind, year, month);
    for (int attempt = 1; attempt <= kFindAttempts; ++attempt) {
        std::optional<MonthIndex::Entry> entry;
        {
            const std::lock_guard lock(mutex_);
            entry = index_.find(wanted);
        }
        if (!entry) {
            return false;
        }
        const BodyFileReader::Result result =
            BodyFileReader::read(path(entry->file), {entry->rawBytes, entry->storedBytes}, chunk);
        if (result.outcome == BodyFileReader::Outcome::whole) {
            // Only a whole read counts as a use for eviction; find() leaves the time alone.
            const std::lock_guard lock(mutex_);
            index_.touch(wanted, entry->file);
            return true;
        }
        // A missing body is found so before any piece is handed over: the next attempt starts afresh.
        if (result.outcome == BodyFileReader::Outcome::damaged || attempt == kFindAttempts) {
            damaged(wanted, entry->file, result.reason);
            return false;
        }
    }
    return false;
}

std::optional<QByteArray> MonthStore::readAll(Kind kind, int year, int month) {
    QByteArray document;
    if (!read(kind, year, month, [&document](QByteArrayView piece) { document.append(piece); })) {
        return std::nullopt;
    }
    return document;
}

// The early return keeps an entry that could not be dropped, and so is met on each read, from
// being logged again. The lock ends before the logging and the unlink, which need no index query.
void MonthStore::damaged(const MonthIndex::Key& key, const QString& file, const char* reason) {
    {
        const std::lock_guard lock(mutex_);
        index_.drop(key, file);
        if (warned_.contains(file)) {
            return;
        }
        warned_.insert(file);
    }
    qWarning("Kept months: %s %d-%02d is dropped: %s", qPrintable(key.kind), key.year, key.month, reason);
    // Its name is its own: once off the index, nobody else reads this file.
    if (index_.writable()) {
        removeBodies({file});
    }
}

bool MonthStore::forget(Kind kind, int year, int month) {
    const MonthIndex::Key wanted = key(kind, year, month);
    std::optional<MonthIndex::Entry> entry;
    {
        // Lookup and drop share one lock, so no other thread of this store can replace the entry
        // in between, and the file unlinked below is the one looked up.
        const std::lock_guard lock(mutex_);
        entry = index_.find(wanted);
        if (!entry || !index_.writable()) {
            return false;
        }
        index_.drop(wanted, entry->file);
    }
    removeBodies({entry->file});
    return true;
}

qint64 MonthStore::totalBytes() {
    const std::lock_guard lock(mutex_);
    return index_.totalBytes();
}

void MonthStore::setBudget(qint64 bytes) {
    // Stored before the lock is taken: a commit that records later reads the new budget, and one
    // that recorded earlier is trimmed by evict().
    budget_ = bytes;
    QStringList evicted;
    {
        const std::lock_guard lock(mutex_);
        evicted = index_.evict(bytes);
    }
    removeBodies(evicted);
}

bool MonthStore::forgetAccount() {
    // Bumped before the lock: a commit already holding it records an entry that the forget then
    // removes, and one that gets it afterwards sees the changed generation and keeps nothing.
    ++generation_;
    std::optional<QStringList> forgotten;
    {
        const std::lock_guard lock(mutex_);
        forgotten = index_.forgetAccount(account_);
    }
    if (!forgotten) {
        return false;
    }
    removeBodies(*forgotten);
    return true;
}

bool MonthStore::forgetAll() {
    ++generation_;
    const std::lock_guard lock(mutex_);
    const std::optional<QStringList> forgotten = index_.forgetAll();
    if (!forgotten) {
        return false;
    }
    removeBodies(*forgotten);
    // Bodies of entries never written (a process that stopped between the rename and the index) are
    // somebody's months too.
    const QStringList strays = QDir(folder_).entryList({QStringLiteral("*") + BodyFileWriter::kBodySuffix},
                                                       QDir::Files | QDir::Hidden);
    removeBodies(strays);
    return true;
}

// Entries leave the index before their bodies come here, so a file that cannot be unlinked is
// merely unnamed and left for a later sweep().
void MonthStore::removeBodies(const QStringList& files) const {
    for (const QString& file : files) {
        ::unlink(QFile::encodeName(path(file)).constData());
    }
}

// Runs from the constructor with the mutex already held, so it must not lock again.
void MonthStore::sweep() {
    const QStringList named = index_.files();
    const QSet<QString> kept(named.begin(), named.end());
    const QDateTime now = QDateTime::currentDateTimeUtc();
    const QFileInfoList files = QDir(folder_).entryInfoList(QDir::Files | QDir::Hidden);
    for (const QFileInfo& file : files) {
        const QString name = file.fileName();
        const qint64 age = file.lastModified().secsTo(now);
        // An unnamed body 601 seconds old goes and one 600 seconds old stays, unless the index is
        // fresh, when age is not asked. A modification time in the future gives a negative age,
        // which passes neither limit.
        const bool stray =
            (name.endsWith(QLatin1String(BodyFileWriter::kBodySuffix)) && !kept.contains(name) &&
             (index_.fresh() || age > kUnnamedBodyGraceSeconds)) ||
            (name.endsWith(QLatin1String(BodyFileWriter::kTemporarySuffix)) && age > kTemporaryGraceSeconds);
        if (stray) {
            removeBodies({name});
        }
    }
}

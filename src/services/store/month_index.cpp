#include "services/store/month_index.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QThread>
#include <QUrl>
#include <algorithm>
#include <cerrno>
#include <utility>

namespace {

// A second process writing its month holds the index for a few milliseconds; a long wait means it is
// stuck, and the month is then not kept rather than the window frozen.
constexpr int kBusyTimeoutMs = 5000;

// The primary key gives one row for each month of an account and kind, so INSERT OR REPLACE swaps
// in a newer body. The unique file name lets evictLocked() delete by file alone, and the index on
// last_used serves its oldest-first scan.
const char* const kCreate = R"(
    CREATE TABLE months (
        account TEXT NOT NULL,
        kind TEXT NOT NULL,
        year INTEGER NOT NULL,
        month INTEGER NOT NULL,
        fetched_at INTEGER NOT NULL,
        raw_size INTEGER NOT NULL,
        stored_size INTEGER NOT NULL,
        last_used INTEGER NOT NULL,
        file TEXT NOT NULL UNIQUE,
        PRIMARY KEY (account, kind, year, month)
    );
    CREATE INDEX months_by_use ON months (last_used);
)";

// One prepared statement, finalized when it goes out of scope.
class Statement {
public:
    // A failed prepare leaves the statement null: SQLite refuses the binds, step() gives no row
    // and run() is false, so a caller can chain the calls and test once at the end.
    Statement(sqlite3* db, const char* sql) {
        rc_ = sqlite3_prepare_v2(db, sql, -1, &statement_, nullptr);
        prepared_ = rc_ == SQLITE_OK;
    }
    ~Statement() { sqlite3_finalize(statement_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    bool prepared() const { return prepared_; }

    Statement& bind(int index, const QString& text) {
        const QByteArray utf8 = text.toUtf8();
        // SQLITE_TRANSIENT makes SQLite take its own copy, since utf8 is gone when this returns.
        // Parameters count from 1, columns from 0.
        sqlite3_bind_text(statement_, index, utf8.constData(), static_cast<int>(utf8.size()),
                          SQLITE_TRANSIENT);
        return *this;
    }
    Statement& bind(int index, qint64 value) {
        sqlite3_bind_int64(statement_, index, value);
        return *this;
    }
    // Fills ?1 to ?4, so SQL used with it keeps these for the key and numbers its own parameters
    // from 5.
    Statement& bindKey(const MonthIndex::Key& key) {
        return bind(1, key.account).bind(2, key.kind).bind(3, qint64{key.year}).bind(4, qint64{key.month});
    }

    // True while there is a row; a failure ends the rows and is kept in error().
    bool step() {
        if (!prepared()) {
            return false;
        }
        rc_ = sqlite3_step(statement_);
        return rc_ == SQLITE_ROW;
    }
    // Runs a statement that gives no rows.
    bool run() {
        step();
        return rc_ == SQLITE_DONE;
    }

    // Ends a read early, so that its table can be written.
    void finish() { sqlite3_reset(statement_); }

    qint64 integer(int column) const { return sqlite3_column_int64(statement_, column); }
    QString text(int column) const {
        return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(statement_, column)),
                                 sqlite3_column_bytes(statement_, column));
    }

private:
    sqlite3_stmt* statement_ = nullptr;
    bool prepared_ = false;
    int rc_ = SQLITE_OK;
};

bool notAnIndex(int rc) {
    // setUp() switches extended codes on, and their low byte holds the primary code:
    // SQLITE_READONLY_DIRECTORY is 1544, and 1544 & 0xff is 8, SQLITE_READONLY.
    const int primary = rc & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

bool cannotWrite(int rc) {
    const int primary = rc & 0xff;
    return primary == SQLITE_READONLY || primary == SQLITE_CANTOPEN || primary == SQLITE_PERM;
}

// The index is its account holders' alone: SQLite gives its -wal and -shm files the index's own mode.
void restrictModes(const QString& path) {
    for (const char* suffix : {"", "-wal", "-shm"}) {
        ::chmod(QFile::encodeName(path + QLatin1String(suffix)).constData(), 0600);
    }
}

// The next use in the order of uses: the clock's time, unless an entry was used at the same
// millisecond or the clock went back, so that the least recently used entry is always the first.
constexpr const char* kNextUse = "max(?, coalesce((SELECT max(last_used) FROM months), 0) + 1)";

}  // namespace

MonthIndex::~MonthIndex() {
    close();
}

void MonthIndex::close() {
    sqlite3_close(db_);
    db_ = nullptr;
    writable_ = false;
}

bool MonthIndex::exec(const char* sql) {
    return sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

// The second attempt is for an index that was unreadable and has just been removed; if the new one
// is unreadable too, the open fails. Any other outcome is settled in the round where it appears.
bool MonthIndex::open(const QString& folder) {
    close();
    fresh_ = false;
    const QString path = QDir(folder).filePath(QLatin1String(kFileName));
    for (int attempt = 0; attempt < 2; ++attempt) {
        switch (setUp(path)) {
            case Setup::ready:
                return true;
            case Setup::failed:
                // Busy past the timeout, or out of memory: nothing is kept this time, and nothing is
                // wiped for it.
                qWarning("Kept months: the index could not be opened: %s", sqlite3_errmsg(db_));
                close();
                return false;
            case Setup::readOnly:
                close();
                return openReadOnly(path);
            case Setup::unreadable:
                close();
                qWarning("Kept months: the index could not be read and is remade");
                for (const char* suffix : {"", "-wal", "-shm"}) {
                    QFile::remove(path + QLatin1String(suffix));
                }
                break;
        }
    }
    close();
    return false;
}

bool MonthIndex::enterWal() {
    // Turning a new index to WAL takes it whole. Two processes doing so at once would each wait for
    // the other to let go of its read, so SQLite fails one of them at once rather than calling the busy
    // handler; that one tries again until the other is done, and then finds the index in WAL already.
    const QDeadlineTimer deadline(kBusyTimeoutMs);
    for (unsigned long pauseMs = 1;; pauseMs = std::min(pauseMs * 2, 50UL)) {
        if (exec("PRAGMA journal_mode = WAL")) {
            return true;
        }
        if ((sqlite3_errcode(db_) & 0xff) != SQLITE_BUSY || deadline.hasExpired()) {
            return false;
        }
        QThread::msleep(pauseMs);
    }
}

MonthIndex::Setup MonthIndex::setUp(const QString& path) {
    // Created here rather than by SQLite, which would give it the umask's mode.
    const int fd =
        ::open(QFile::encodeName(path).constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) {
        return errno == EACCES || errno == EROFS || errno == EPERM ? Setup::readOnly : Setup::failed;
    }
    ::close(fd);
    restrictModes(path);
    if (sqlite3_open_v2(QFile::encodeName(path).constData(), &db_,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr) != SQLITE_OK) {
        return Setup::failed;
    }
    sqlite3_extended_result_codes(db_, 1);
    sqlite3_busy_timeout(db_, kBusyTimeoutMs);
    const auto failed = [this] {
        const int rc = sqlite3_errcode(db_);
        return notAnIndex(rc) ? Setup::unreadable : cannotWrite(rc) ? Setup::readOnly : Setup::failed;
    };
    // Deleted rows are overwritten, so that a forgotten account's months leave nothing in the file.
    if (!enterWal() || !exec("PRAGMA synchronous = NORMAL") || !exec("PRAGMA secure_delete = ON")) {
        return failed();
    }
    restrictModes(path);
    if (!exec("BEGIN IMMEDIATE")) {
        return failed();
    }
    Statement version(db_, "PRAGMA user_version");
    const int found = version.step() ? static_cast<int>(version.integer(0)) : -1;
    Statement table(db_, "SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = 'months'");
    const bool hasTable = table.step() && table.integer(0) == 1;
    version.finish();
    table.finish();
    if (!version.prepared() || !table.prepared()) {
        const Setup outcome = failed();
        exec("ROLLBACK");
        return outcome;
    }
    if (found != kSchemaVersion || !hasTable) {
        QStringList tables;
        Statement names(db_,
                        "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%'");
        while (names.step()) {
            tables << names.text(0);
        }
        if (!tables.isEmpty()) {
            qWarning("Kept months: the index is of another version (%d) and is remade", found);
        }
        bool made = true;
        for (const QString& name : std::as_const(tables)) {
            const QByteArray drop = "DROP TABLE \"" + name.toUtf8().replace('"', "\"\"") + '"';
            made = made && exec(drop.constData());
        }
        made = made && exec(kCreate) &&
               exec(QByteArray("PRAGMA user_version = " + QByteArray::number(kSchemaVersion)).constData());
        if (!made) {
            const Setup outcome = failed();
            exec("ROLLBACK");
            return outcome;
        }
        fresh_ = true;
    }
    if (!exec("COMMIT")) {
        const Setup outcome = failed();
        exec("ROLLBACK");
        return outcome;
    }
    writable_ = true;
    return Setup::ready;
}

bool MonthIndex::openReadOnly(const QString& path) {
    // Immutable: in a folder that cannot be written there is no lock to take nor writer to wait for,
    // and SQLite could not create the shared-memory file it otherwise needs for a WAL index.
    const QByteArray uri = QUrl::fromLocalFile(path).toEncoded() + "?immutable=1";
    // SQLITE_OPEN_URI is needed for the immutable parameter to be read, rather than taken as part
    // of a file name.
    if (sqlite3_open_v2(uri.constData(), &db_, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX,
                        nullptr) != SQLITE_OK) {
        close();
        return false;
    }
    Statement version(db_, "PRAGMA user_version");
    Statement table(db_, "SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = 'months'");
    if (!version.step() || version.integer(0) != kSchemaVersion || !table.step() || table.integer(0) != 1) {
        close();
        return false;
    }
    writable_ = false;
    return true;
}

std::optional<MonthIndex::Entry> MonthIndex::find(const Key& key) {
    if (db_ == nullptr) {
        return std::nullopt;
    }
    Statement select(db_,
                     "SELECT fetched_at, raw_size, stored_size, file FROM months "
                     "WHERE account = ?1 AND kind = ?2 AND year = ?3 AND month = ?4");
    if (!select.bindKey(key).step()) {
        return std::nullopt;
    }
    return Entry{QDateTime::fromMSecsSinceEpoch(select.integer(0), Qt::UTC), select.integer(1),
                 select.integer(2), select.text(3)};
}

// Writes the month, then brings the total under the budget, in one transaction. The result names
// the files that lost their rows, the replaced body's and the evicted ones'. An empty list is
// success with nothing to remove; nullopt means that nothing was recorded.
std::optional<QStringList> MonthIndex::record(const Key& key, const Entry& entry, qint64 budget) {
    if (!writable_ || !exec("BEGIN IMMEDIATE")) {
        return std::nullopt;
    }
    QStringList unused;
    Statement previous(
        db_, "SELECT file FROM months WHERE account = ?1 AND kind = ?2 AND year = ?3 AND month = ?4");
    if (previous.bindKey(key).step()) {
        unused << previous.text(0);
    }
    previous.finish();
    // A use is stamped later than all the others. With the clock at 1000 and the highest last_used
    // at 1000 it gets 1001; if the clock then goes back to 990, the next use gets 1002; an empty
    // table gives the clock's 1000.
    Statement insert(db_,
                     (QByteArray("INSERT OR REPLACE INTO months (account, kind, year, month, fetched_at, "
                                 "raw_size, stored_size, last_used, file) "
                                 "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ") +
                      QByteArray(kNextUse).replace("?", "?8") + ", ?9)")
                         .constData());
    insert.bindKey(key)
        .bind(5, entry.fetchedAt.toMSecsSinceEpoch())
        .bind(6, entry.rawBytes)
        .bind(7, entry.storedBytes)
        .bind(8, QDateTime::currentMSecsSinceEpoch())
        .bind(9, entry.file);
    if (!previous.prepared() || !insert.run()) {
        exec("ROLLBACK");
        return std::nullopt;
    }
    // The key exempts the month just written, which would otherwise go at once if it alone
    // exceeded the budget.
    unused << evictLocked(budget, &key);
    if (!exec("COMMIT")) {
        exec("ROLLBACK");
        return std::nullopt;
    }
    return unused;
}

QStringList MonthIndex::evict(qint64 budget) {
    if (!writable_ || !exec("BEGIN IMMEDIATE")) {
        return {};
    }
    const QStringList evicted = evictLocked(budget, nullptr);
    // Files are named only after the commit: after a rollback their rows still point at them.
    if (!exec("COMMIT")) {
        exec("ROLLBACK");
        return {};
    }
    return evicted;
}

// Needs the caller's write transaction. Takes rows from the least recently used on until the total
// fits: with a budget of 100 and months of 60, 30 and 50, oldest first, the total of 140 loses the
// 60 and stops at 80.
QStringList MonthIndex::evictLocked(qint64 budget, const Key* keep) {
    Statement sum(db_, "SELECT coalesce(sum(stored_size), 0) FROM months");
    qint64 total = sum.step() ? sum.integer(0) : 0;
    QStringList evicted;
    if (total <= budget) {
        return evicted;
    }
    Statement oldest(db_,
                     "SELECT file, stored_size, account, kind, year, month FROM months ORDER BY last_used");
    while (total > budget && oldest.step()) {
        if (keep != nullptr && oldest.text(2) == keep->account && oldest.text(3) == keep->kind &&
            oldest.integer(4) == keep->year && oldest.integer(5) == keep->month) {
            // Skipped but still counted in the total, so a kept month of 120 against a budget of
            // 100 pushes out all the others and stays.
            continue;
        }
        evicted << oldest.text(0);
        total -= oldest.integer(1);
    }
    oldest.finish();
    // Deleted after the scan is reset, so that no row is removed under a cursor still walking the
    // table.
    for (const QString& file : std::as_const(evicted)) {
        Statement(db_, "DELETE FROM months WHERE file = ?1").bind(1, file).run();
    }
    return evicted;
}

void MonthIndex::touch(const Key& key, const QString& file) {
    if (!writable_) {
        return;
    }
    // The parameters are numbered, so ?6 can stand first in the text and still be bound last. The
    // file must match too: a month recorded anew since the caller looked it up is not marked by a
    // use of its old body.
    Statement update(db_,
                     (QByteArray("UPDATE months SET last_used = ") + QByteArray(kNextUse).replace("?", "?6") +
                      " WHERE account = ?1 AND kind = ?2 AND year = ?3 AND month = ?4 AND file = ?5")
                         .constData());
    update.bindKey(key).bind(5, file).bind(6, QDateTime::currentMSecsSinceEpoch()).run();
}

void MonthIndex::drop(const Key& key, const QString& file) {
    if (!writable_) {
        return;
    }
    // Matching the file as well spares a newer body recorded for the same month in the meantime.
    Statement remove(
        db_,
        "DELETE FROM months WHERE account = ?1 AND kind = ?2 AND year = ?3 AND month = ?4 AND file = ?5");
    remove.bindKey(key).bind(5, file).run();
}

// The condition is pasted into the SQL, so it must be fixed text, as the two callers below pass;
// the account itself is bound. One transaction around the select and the delete keeps another
// process from adding a row between them, whose file would be missing from the list.
std::optional<QStringList> MonthIndex::forget(const char* where, const QString* account) {
    if (!writable_ || !exec("BEGIN IMMEDIATE")) {
        return std::nullopt;
    }
    QStringList files;
    Statement select(db_, (QByteArray("SELECT file FROM months") + where).constData());
    Statement remove(db_, (QByteArray("DELETE FROM months") + where).constData());
    if (account != nullptr) {
        select.bind(1, *account);
        remove.bind(1, *account);
    }
    while (select.step()) {
        files << select.text(0);
    }
    if (!select.prepared() || !remove.run() || !exec("COMMIT")) {
        exec("ROLLBACK");
        return std::nullopt;
    }
    // The WAL still holds the pages as they were: put them back into the index, overwritten, and
    // empty it. Best effort: a reader of another process may hold it for now.
    sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
    return files;
}

std::optional<QStringList> MonthIndex::forgetAccount(const QString& account) {
    return forget(" WHERE account = ?1", &account);
}

std::optional<QStringList> MonthIndex::forgetAll() {
    return forget("", nullptr);
}

QStringList MonthIndex::files() {
    QStringList files;
    if (db_ != nullptr) {
        Statement select(db_, "SELECT file FROM months");
        while (select.step()) {
            files << select.text(0);
        }
    }
    return files;
}

qint64 MonthIndex::totalBytes() {
    if (db_ == nullptr) {
        return 0;
    }
    // sum() over no rows is NULL, which coalesce turns into 0.
    Statement sum(db_, "SELECT coalesce(sum(stored_size), 0) FROM months");
    return sum.step() ? sum.integer(0) : 0;
}

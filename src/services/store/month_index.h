#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <optional>

struct sqlite3;

// The index of the kept months: one SQLite file per folder, shared by every account whose months are
// kept there and by every process that keeps them (two windows, an export from the terminal). It is
// in WAL mode, so a reader never waits for a writer, and writers wait their turn (busy timeout) rather
// than fail.
//
// An index that cannot be read as one, or was written by another version of its table, is remade
// empty: `fresh()` says so, and the bodies it named are then nobody's.
//
// Not thread-safe: its owner serialises the calls.
class MonthIndex {
public:
    // Bumped whenever the table or the bodies' layout changes; an index of another version is remade,
    // and the bodies it named go with it.
    // 2: the bodies carry their own checksum (the index's column is gone).
    // 3: a body is a run of frames of known sizes, which decompress at once on several threads.
    static constexpr int kSchemaVersion = 3;
    static constexpr const char* kFileName = "index.sqlite3";

    struct Key {
        QString account;
        QString kind;
        int year = 0;
        int month = 0;
    };

    struct Entry {
        QDateTime fetchedAt;
        qint64 rawBytes = 0;
        qint64 storedBytes = 0;
        QString file;
    };

    MonthIndex() = default;
    ~MonthIndex();
    MonthIndex(const MonthIndex&) = delete;
    MonthIndex& operator=(const MonthIndex&) = delete;

    // Opens (or creates, or remakes) the index in `folder`. A folder that cannot be written gets a
    // read-only index when there is one to read. False when there is nothing to use at all.
    bool open(const QString& folder);
    bool isOpen() const { return db_ != nullptr; }
    bool writable() const { return writable_; }
    // Whether the index was created, or remade, by this open.
    bool fresh() const { return fresh_; }

    std::optional<Entry> find(const Key& key);
    // Records `entry` for `key`, then takes the least recently used entries off until the total fits
    // `budget`, in one transaction. Gives the body files that are nobody's any more (the body it
    // replaced, those taken off), or nothing when the index could not be written.
    std::optional<QStringList> record(const Key& key, const Entry& entry, qint64 budget);
    // Takes the least recently used entries off until the total fits `budget`; their body files.
    QStringList evict(qint64 budget);
    // The entry was used now. Best effort: a busy or read-only index keeps the old time.
    void touch(const Key& key, const QString& file);
    // Drops the entry if it still names `file` (another process may have replaced it meanwhile).
    void drop(const Key& key, const QString& file);
    // Drops every entry of `account`, or of every account; their body files, or nothing when the index
    // could not be written.
    std::optional<QStringList> forgetAccount(const QString& account);
    std::optional<QStringList> forgetAll();
    // Every body file named.
    QStringList files();
    qint64 totalBytes();

private:
    enum class Setup { ready, unreadable, readOnly, failed };
    Setup setUp(const QString& path);
    bool openReadOnly(const QString& path);
    bool enterWal();
    void close();
    bool exec(const char* sql);
    QStringList evictLocked(qint64 budget, const Key* keep);
    std::optional<QStringList> forget(const char* where, const QString* account);

    sqlite3* db_ = nullptr;
    bool writable_ = false;
    bool fresh_ = false;
};

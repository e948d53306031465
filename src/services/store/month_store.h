#pragma once

#include "services/store/month_index.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QDateTime>
#include <QSet>
#include <QString>
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

class BodyFileWriter;

// The back office's month documents kept on disk, so that a month seen before opens without the
// network. One folder holds the months of every account (a back office's base URL and API key) in one
// SQLite index, each document's body compressed (zstd) in a file of its own beside it.
//
// What is kept is a document read whole and well: a body is written as it arrives and only recorded
// once complete, and is checked (size, checksum) every time it is read back. Whatever goes wrong on
// disk — a damaged body, a missing file, an index that does not read, a full disk, a folder that cannot
// be written — ends as "not kept" and the caller fetches the month from the network; no method throws.
// A damaged entry is dropped and logged once, with its reason and never the key.
//
// The API key is never written: an account is known on disk by its base URL and the key's SHA-256. The
// folder is 0700 and every file in it 0600.
//
// Several processes may share the folder (two windows, an export from the terminal): the index is in
// WAL mode, a body is renamed into place before its entry is written, and an entry whose body was
// replaced or removed meanwhile is read as not kept.
//
// Thread-safe: one store may be used from several threads at once (a worker thread reading a large
// document while the GUI thread asks `find`). The index is behind a mutex, held only for its queries;
// a body is read and written without it. A Writer is used by one thread at a time, and the store must
// outlive its writers.
class MonthStore {
public:
    static constexpr qint64 kDefaultBudget = qint64{1} << 30;

    // The month documents, and the back office's lists that group a month's ingredients (kept as the
    // month 0 of the year 0: they have no month).
    enum class Kind { monthly, machineType, operators, categories, items };

    struct Kept {
        QDateTime fetchedAt;  // UTC
        qint64 rawBytes = 0;
        qint64 storedBytes = 0;
    };

    // Keeps a month as it arrives: its pieces are compressed into a temporary file as they come, and
    // the month is kept only by commit(). A writer destroyed before committing leaves nothing behind.
    class Writer {
    public:
        ~Writer();
        Writer(Writer&&) noexcept;
        Writer& operator=(Writer&&) noexcept;

        // Adds the next piece. False once the month can no longer be kept (a write failed, the body
        // outgrew the budget); the pieces after it are ignored, so a caller may just go on.
        bool append(QByteArrayView piece);
        // Writes the body through to the disk, renames it into place and records it, evicting the
        // least recently used months until the budget holds. True when the month is kept. Once only.
        bool commit();

    private:
        friend class MonthStore;
        Writer(MonthStore* store, MonthIndex::Key key, QDateTime fetchedAt);

        MonthStore* store_;
        MonthIndex::Key key_;
        QDateTime fetchedAt_;
        quint64 generation_;
        std::unique_ptr<BodyFileWriter> body_;
    };

    // `folder` is created (0700) when missing. `apiKey` only serves to tell accounts apart.
    MonthStore(const QString& folder, const QString& baseUrl, const QString& apiKey,
               qint64 budget = kDefaultBudget);
    ~MonthStore();
    MonthStore(const MonthStore&) = delete;
    MonthStore& operator=(const MonthStore&) = delete;

    // Whether months can be read (an index was found or made). A store that is not usable keeps nothing
    // and finds nothing.
    bool usable() const;

    Writer writer(Kind kind, int year, int month, const QDateTime& fetchedAt);
    // Keeps a document that is whole in memory. True when kept.
    bool put(Kind kind, int year, int month, const QByteArray& body, const QDateTime& fetchedAt);

    std::optional<Kept> find(Kind kind, int year, int month);
    // Hands the month's document to `chunk` in pieces (256 KiB at most) as it is decompressed, so that
    // a large one is never whole in memory. True when the whole document was handed over and checked.
    // False when the month is not kept — or turned out damaged after some pieces were handed over:
    // the caller then discards what it was given and fetches the month.
    bool read(Kind kind, int year, int month, const std::function<void(QByteArrayView)>& chunk);
    // The month's document in one piece, for the small ones.
    std::optional<QByteArray> readAll(Kind kind, int year, int month);

    // Forgets one month of this account (the back office no longer serves it). False when it was not
    // kept or the index could not be written.
    bool forget(Kind kind, int year, int month);

    // The compressed size of every month kept in the folder, of every account.
    qint64 totalBytes();
    qint64 budget() const { return budget_.load(); }
    // Takes effect at once: the least recently used months go until the rest fits.
    void setBudget(qint64 bytes);

    // Forgets this account's months (logout); a writer of it under way keeps nothing. False when the
    // index could not be written (a folder that cannot be written): the months are still there.
    bool forgetAccount();
    // Forgets the months of every account in the folder, the same way.
    bool forgetAll();

    // The account's name on disk: the base URL and the key's SHA-256.
    static QString accountId(const QString& baseUrl, const QString& apiKey);
    // The kind's name on disk.
    static QString kindName(Kind kind);

private:
    MonthIndex::Key key(Kind kind, int year, int month) const;
    QString path(const QString& file) const;
    bool commit(Writer& writer);
    // Ends a writer that can no longer keep its month, saying why.
    void abandon(Writer& writer);
    // Drops a damaged entry and its body, and logs why (once per body).
    void damaged(const MonthIndex::Key& key, const QString& file, const char* reason);
    void removeBodies(const QStringList& files) const;
    // Removes what no entry names: temporary files a crashed writer left, bodies whose entry was never
    // written — or every body, when the index was just made.
    void sweep();

    QString folder_;
    QString account_;
    std::atomic<qint64> budget_;
    // Bumped by forgetAccount() and forgetAll(): a writer started before keeps nothing.
    std::atomic<quint64> generation_{0};
    std::mutex mutex_;
    MonthIndex index_;      // guarded by mutex_
    QSet<QString> warned_;  // guarded by mutex_
};

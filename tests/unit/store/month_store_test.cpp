/*
 * Drives a MonthStore over a real folder and checks what it gives back after plain writes, damage
 * to its files, a full or read-only disk, eviction, account removal and concurrent writers. The
 * fixture gives each test a fresh temporary directory, and calling its open() again on the same
 * folder shows what a later store finds there. Bodies are built from a seed, so an expected body
 * is rebuilt for comparison instead of being kept, even in another process. For the two-process
 * test, this executable is started again with two environment variables set, and an initializer
 * does the writing and exits before the test runner starts. The last test stands apart and checks
 * isSettled on its own.
 */
#include "services/store/month_store.h"

#include "services/store/body_file.h"
#include "services/store/settled_month.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zstd.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTimeZone>
#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <mutex>
#include <random>
#include <thread>

namespace {

using Kind = MonthStore::Kind;

const QString kBaseUrl = QStringLiteral("https://back-office.example/api");
const QString kKey = QStringLiteral("pk_live_7Qe9Zt3WvLx2RcA8");
const QString kOtherKey = QStringLiteral("pk_live_Hn4Ds6YbKm1PjE0u");
// In UTC, so that it can be compared directly with what the store returns. Tests that need another
// time derive it from this one: a day later, or the same instant in another zone.
const QDateTime kFetchedAt(QDate(2025, 4, 20), QTime(8, 30), Qt::UTC);

// Text shaped like a back-office document: the same names and numbers over and over, as they are.
QByteArray jsonDocument(int seed, qsizetype bytes) {
    QByteArray text = "{\"seed\": " + QByteArray::number(seed) + ", \"rows\": [";
    // The size is tested before a row is added, so the text ends somewhat above the asked size and
    // never below it. Tests that need the exact length take it from the result.
    for (int row = 0; text.size() < bytes; ++row) {
        text += "{\"operator\": \"Operator " + QByteArray::number(row % 97) + "\", \"item_name\": \"Lait " +
                QByteArray::number(seed) +
                "\", \"quantity\": " + QByteArray::number((row * 37 + seed) % 1000) + ", \"unit\": \"kg\"},";
    }
    // Each row ends in a comma, so an empty object closes the array and the text stays valid JSON.
    return text + "{}]}";
}

// Bytes that do not compress: their stored size is their size, which budgets are counted in.
QByteArray noise(int seed, qsizetype bytes) {
    // The standard fixes the sequence of mt19937, so one seed gives the same bytes on each call,
    // and tests can call noise() again to get the expected body. One draw is spent per byte, of
    // which the low eight bits are kept.
    std::mt19937 generator(static_cast<unsigned>(seed));
    QByteArray data(bytes, Qt::Uninitialized);
    for (char& byte : data) {
        byte = static_cast<char>(generator());
    }
    return data;
}

// Hidden files are listed too, so a dot file left behind would be noticed. Sorting by name lets
// two listings be compared directly, and a folder that does not exist gives an empty list.
QStringList filesIn(const QString& folder, const QString& pattern = QStringLiteral("*")) {
    return QDir(folder).entryList({pattern}, QDir::Files | QDir::Hidden, QDir::Name);
}

// File names are joined to the contents, so a search for a text covers both, and it takes in the
// files SQLite puts beside the index. A file that cannot be opened adds nothing, which is why
// callers first check that something expected is there.
QByteArray everyByteIn(const QString& folder) {
    QByteArray all;
    for (const QString& name : filesIn(folder)) {
        QFile file(QDir(folder).filePath(name));
        if (file.open(QIODevice::ReadOnly)) {
            all += name.toUtf8() + '\n' + file.readAll();
        }
    }
    return all;
}

// The warnings logged while it lives.
class WarningLog {
public:
    // The kept lines are shared by the whole class, because a Qt message handler is a plain
    // function with no object to write to. They are emptied here so that a new log does not start
    // with leftovers; two logs alive at once would share one list.
    WarningLog() {
        const std::lock_guard lock(mutex());
        lines().clear();
        // Until the destructor puts the previous handler back, messages of other types are dropped
        // rather than passed on to it.
        previous_ = qInstallMessageHandler(&WarningLog::handle);
    }
    ~WarningLog() { qInstallMessageHandler(previous_); }
    QStringList take() {
        const std::lock_guard lock(mutex());
        // Taking also empties the list, so a second call returns just what was logged since the
        // first.
        return std::exchange(lines(), {});
    }

private:
    static void handle(QtMsgType type, const QMessageLogContext&, const QString& message) {
        if (type == QtWarningMsg) {
            // Qt calls the handler on whichever thread logs, so the list is guarded here as well
            // as in take().
            const std::lock_guard lock(mutex());
            lines() << message;
        }
    }
    static QStringList& lines() {
        static QStringList kept;
        return kept;
    }
    static std::mutex& mutex() {
        static std::mutex guard;
        return guard;
    }
    QtMessageHandler previous_;
};

class MonthStoreTest : public ::testing::Test {
protected:
    // A fatal failure in SetUp keeps the test body from running, so no test works on a directory
    // that could not be made.
    void SetUp() override { ASSERT_TRUE(root.isValid()); }

    // Each call makes another store on the same folder. Letting one go and opening the next shows
    // what survives in the files alone; keeping several open shows how they share the folder.
    std::unique_ptr<MonthStore> open(const QString& key = kKey, qint64 budget = MonthStore::kDefaultBudget) {
        return std::make_unique<MonthStore>(folder, kBaseUrl, key, budget);
    }
    QStringList bodies() const { return filesIn(folder, QStringLiteral("*.zst")); }
    // Empty when there is no body or more than one. Opening an empty path fails, so a test that
    // damages "the" body then fails visibly instead of damaging another month's.
    QString onlyBody() const {
        const QStringList names = bodies();
        return names.size() == 1 ? QDir(folder).filePath(names.front()) : QString();
    }
    QString index() const { return QDir(folder).filePath(QLatin1String(MonthIndex::kFileName)); }

    QTemporaryDir root;
    // Must stay declared after root, whose path it is built from. The subfolder does not exist
    // yet: tests that need it before a store opens create it themselves.
    QString folder = root.filePath(QStringLiteral("months"));
};

TEST_F(MonthStoreTest, RoundTripGivesBackTheSameBytes) {
    struct Case {
        const char* name;
        QByteArray body;
    };
    const Case cases[] = {
        {"empty", QByteArray()},
        {"small", R"({"year": 2025, "month": 3, "totals": []})"},
        {"incompressible, several chunks", noise(1, 700 * 1024)},
        {"large document", jsonDocument(2, 3 * 1024 * 1024 + 17)},
    };
    auto store = open();
    int month = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Case n is stored as month n, so the large document is month 4, which the compression
        // check after the loop relies on.
        ++month;
        // Given in another zone: the instant is kept, told in UTC.
        const QDateTime fetchedAt = kFetchedAt.toTimeZone(QTimeZone(2 * 3600));
        ASSERT_TRUE(store->put(Kind::operators, 2025, month, c.body, fetchedAt));

        const std::optional<MonthStore::Kept> kept = store->find(Kind::operators, 2025, month);
        ASSERT_TRUE(kept.has_value());
        EXPECT_EQ(kept->fetchedAt, kFetchedAt);
        EXPECT_EQ(kept->fetchedAt.timeSpec(), Qt::UTC);
        EXPECT_EQ(kept->rawBytes, c.body.size());
        // This holds for the empty body too: something is stored even when the document has no
        // bytes.
        EXPECT_GT(kept->storedBytes, 0);

        EXPECT_EQ(store->readAll(Kind::operators, 2025, month), c.body);
        QByteArray reassembled;
        qsizetype largest = 0;
        // The same body is read again in pieces. They must join up to the whole in order, and none
        // may exceed 256 KiB, so a caller can count on a bounded piece whatever the document's
        // size.
        ASSERT_TRUE(store->read(Kind::operators, 2025, month, [&](QByteArrayView piece) {
            largest = std::max(largest, piece.size());
            reassembled.append(piece);
        }));
        EXPECT_EQ(reassembled, c.body);
        EXPECT_LE(largest, 256 * 1024);
    }
    // A document compresses: the large one takes a fraction of its size.
    EXPECT_LT(store->find(Kind::operators, 2025, 4)->storedBytes, (3 * 1024 * 1024) / 5);
    EXPECT_EQ(bodies().size(), std::size(cases));
}

// A body is the plain format: frames of kFrameBytes of the document (the last one less), each saying
// its size, that any zstd decoder reads back as the document.
TEST_F(MonthStoreTest, ABodyIsZstdFramesThatSayTheirSize) {
    // jsonDocument overshoots, so the last frame holds at least 1000 bytes; its expected size is
    // taken from body.size() below.
    const QByteArray body = jsonDocument(4, 2 * BodyFileWriter::kFrameBytes + 1000);
    // The store is a temporary and is gone at the end of this statement, so the file is examined
    // with no store open on it.
    ASSERT_TRUE(open()->put(Kind::operators, 2025, 3, body, kFetchedAt));
    QFile file(onlyBody());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray stored = file.readAll();

    std::vector<unsigned long long> sizes;
    for (qsizetype at = 0; at < stored.size();) {
        // Frames lie end to end with no table of offsets, so each one's compressed length gives
        // the start of the next. Bytes that are not a whole frame give an error here and end the
        // test.
        const size_t frame = ZSTD_findFrameCompressedSize(stored.constData() + at, stored.size() - at);
        ASSERT_FALSE(ZSTD_isError(frame));
        // A frame that does not state its size yields a special, very large value here, which
        // fails the comparison with the expected sizes.
        sizes.push_back(ZSTD_getFrameContentSize(stored.constData() + at, frame));
        at += static_cast<qsizetype>(frame);
    }
    const auto frame = static_cast<unsigned long long>(BodyFileWriter::kFrameBytes);
    // Guards the unsigned subtraction in the next check, which would wrap round if the body were
    // shorter than two frames.
    ASSERT_GT(static_cast<unsigned long long>(body.size()), 2 * frame);
    EXPECT_EQ(sizes, (std::vector<unsigned long long>{frame, frame, body.size() - 2 * frame}));

    QByteArray decompressed(body.size(), Qt::Uninitialized);
    // One call decodes all the frames in a row. On failure it returns an error code instead of a
    // length, and that cannot equal the body's size.
    EXPECT_EQ(ZSTD_decompress(decompressed.data(), decompressed.size(), stored.constData(), stored.size()),
              static_cast<size_t>(body.size()));
    EXPECT_EQ(decompressed, body);
}

TEST_F(MonthStoreTest, StreamedWriteKeepsThePiecesInOrder) {
    const QByteArray body = jsonDocument(3, 2 * 1024 * 1024);
    auto store = open();
    MonthStore::Writer writer = store->writer(Kind::operators, 2025, 3, kFetchedAt);
    // Pieces of 16,387 bytes do not line up with round buffer or frame sizes, so frame ends fall
    // inside pieces. The last piece is cut to what is left, since sliced() needs its range to lie
    // inside the view.
    for (qsizetype at = 0; at < body.size(); at += 16 * 1024 + 3) {
        ASSERT_TRUE(writer.append(
            QByteArrayView(body).sliced(at, std::min<qsizetype>(16 * 1024 + 3, body.size() - at))));
    }
    EXPECT_FALSE(store->find(Kind::operators, 2025, 3)) << "not kept before commit";
    ASSERT_TRUE(writer.commit());
    EXPECT_FALSE(writer.commit()) << "a month is committed once";
    EXPECT_EQ(store->readAll(Kind::operators, 2025, 3), body);
}

TEST_F(MonthStoreTest, KindsAndMonthsAreKeptApartAndAPutReplaces) {
    auto store = open();
    ASSERT_TRUE(store->put(Kind::monthly, 2025, 3, "monthly march", kFetchedAt));
    ASSERT_TRUE(store->put(Kind::machineType, 2025, 3, "machine march", kFetchedAt));
    ASSERT_TRUE(store->put(Kind::monthly, 2024, 3, "monthly march 2024", kFetchedAt));
    // Same kind, year and month as the first put, so four puts leave three bodies. The later fetch
    // time shows that the time is replaced along with the bytes.
    ASSERT_TRUE(store->put(Kind::monthly, 2025, 3, "monthly march again", kFetchedAt.addDays(1)));

    EXPECT_EQ(store->readAll(Kind::monthly, 2025, 3), "monthly march again");
    EXPECT_EQ(store->find(Kind::monthly, 2025, 3)->fetchedAt, kFetchedAt.addDays(1));
    EXPECT_EQ(store->readAll(Kind::machineType, 2025, 3), "machine march");
    EXPECT_EQ(store->readAll(Kind::monthly, 2024, 3), "monthly march 2024");
    EXPECT_FALSE(store->find(Kind::operators, 2025, 3));
    EXPECT_FALSE(store->readAll(Kind::monthly, 2025, 4));
    EXPECT_EQ(bodies().size(), 3u) << "the replaced body is removed";
}

TEST_F(MonthStoreTest, UncommittedWriterLeavesNoFile) {
    auto store = open();
    // Listed once the store is open, so the files it makes on opening are part of the baseline.
    const QStringList before = filesIn(folder);
    {
        MonthStore::Writer writer = store->writer(Kind::operators, 2025, 3, kFetchedAt);
        ASSERT_TRUE(writer.append(jsonDocument(4, 512 * 1024)));
        EXPECT_EQ(filesIn(folder, QStringLiteral("*.part")).size(), 1u);
        // The move hands over the file under way, and the next append goes on with it. Both
        // objects are destroyed at the end of the block, and between them they must leave the
        // folder as it was.
        MonthStore::Writer moved = std::move(writer);
        ASSERT_TRUE(moved.append("more"));
    }
    EXPECT_EQ(filesIn(folder), before);
    EXPECT_FALSE(store->find(Kind::operators, 2025, 3));
}

// Each case damages the folder of a store that kept two months, then a new store opens it: the damaged
// month is not kept (nor, when the index itself is damaged, any), said once, and the store goes on.
TEST_F(MonthStoreTest, DamagedStoreReadsAsNotKept) {
    // A negative position counts back from the end of the file. The file is opened for reading and
    // writing because write-only mode would truncate it.
    const auto overwrite = [](const QString& path, qint64 at, const QByteArray& bytes) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        file.seek(at < 0 ? file.size() + at : at);
        file.write(bytes);
    };
    const auto flip = [](const QString& path, qint64 at) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        const qint64 where = at < 0 ? file.size() + at : at;
        file.seek(where);
        char byte = 0;
        file.getChar(&byte);
        // getChar moved the position one byte on, so it is set back before writing. The XOR with a
        // non-zero mask is sure to change the byte while the file keeps its length.
        file.seek(where);
        file.putChar(static_cast<char>(byte ^ 0x20));
    };
    // Goes through SQLite instead of editing bytes, so the index stays a well-formed database and
    // just its version or tables differ.
    const auto withIndex = [](const QString& path, const char* sql) {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(QFile::encodeName(path).constData(), &db), SQLITE_OK);
        EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(db);
    };
    struct Case {
        const char* name;
        std::function<void()> damage;
        bool wholeIndex;       // every month goes, not just March's
        bool foundBeforeRead;  // the damage only shows once the body is read
        const char* warning;   // what the log says, "" for nothing
    };
    // The damage is kept as functions because no body exists yet when the table is built:
    // onlyBody() is evaluated when a case runs, after March has been written.
    const Case cases[] = {
        // The body does not compress, so its blocks are stored as they are: it still decompresses,
        // to other bytes.
        {"a flipped byte in the body", [&] { flip(onlyBody(), 40); }, false, true, "checksum mismatch"},
        {"a flipped byte in its last frame, after the first was handed over", [&] { flip(onlyBody(), -40); },
         false, true, "checksum mismatch"},
        {"a body cut short",
         [&] { ASSERT_TRUE(QFile::resize(onlyBody(), QFileInfo(onlyBody()).size() / 2)); }, false, false,
         "wrong size"},
        {"bytes after the body",
         [&] {
             QFile file(onlyBody());
             ASSERT_TRUE(file.open(QIODevice::Append));
             file.write("xx");
         },
         false, false, "wrong size"},
        {"a body that does not decompress", [&] { overwrite(onlyBody(), 0, "NOPE"); }, false, true,
         "does not decompress"},
        {"a body deleted", [&] { ASSERT_TRUE(QFile::remove(onlyBody())); }, false, false,
         "body file missing"},
        {"the index deleted", [&] { ASSERT_TRUE(QFile::remove(index())); }, true, false, ""},
        {"an index of an older version", [&] { withIndex(index(), "PRAGMA user_version = 0"); }, true, false,
         "another version"},
        {"an index of a newer version with another table",
         [&] { withIndex(index(), "DROP TABLE months; CREATE TABLE kept (x); PRAGMA user_version = 99"); },
         true, false, "another version"},
        {"garbage for an index",
         [&] {
             QFile file(index());
             ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
             file.write(QByteArray(8192, 'g'));
         },
         true, false, "could not be read"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QDir(folder).removeRecursively();
        // Two frames: the damage can be in either.
        const QByteArray march = noise(5, BodyFileWriter::kFrameBytes + 300 * 1024);
        {
            // This store is destroyed before the damage, so the one opened later has nothing but
            // the files to go by.
            auto store = open();
            ASSERT_TRUE(store->put(Kind::operators, 2025, 3, march, kFetchedAt));
        }
        c.damage();
        // The other month's body is written after the damage, so that onlyBody() named March's.
        if (!c.wholeIndex) {
            // Left out when the index itself is damaged: a store opened here would meet that
            // damage before the log is installed, and the expected warning would be missed.
            ASSERT_TRUE(open()->put(Kind::monthly, 2025, 2, "february", kFetchedAt));
        }

        // Installed before the store opens, because damage to the index can be reported during
        // opening.
        WarningLog log;
        auto store = open();
        ASSERT_TRUE(store->usable());
        // A wrong size or a missing file already shows in find(). A flipped or overwritten byte
        // leaves the length as it was, so find() still reports the month and it takes a read to
        // notice.
        EXPECT_EQ(store->find(Kind::operators, 2025, 3).has_value(), c.foundBeforeRead);
        QByteArray handedOver;
        // Pieces may already have been handed over when a later frame fails. The return value
        // decides: on false, a caller must discard what it received.
        EXPECT_FALSE(
            store->read(Kind::operators, 2025, 3, [&](QByteArrayView piece) { handedOver += piece; }));
        EXPECT_FALSE(store->readAll(Kind::operators, 2025, 3)) << "dropped, and asked again: not kept";
        EXPECT_FALSE(store->find(Kind::operators, 2025, 3));
        EXPECT_NE(handedOver, march);

        const QStringList warnings = log.take();
        if (*c.warning == '\0') {
            EXPECT_TRUE(warnings.isEmpty()) << warnings.join(u'\n').toStdString();
        } else {
            // The month is asked for four times above, yet one warning is expected: the first call
            // that notices the damage drops the month, and the later ones find nothing to complain
            // about.
            ASSERT_EQ(warnings.size(), 1) << warnings.join(u'\n').toStdString();
            EXPECT_TRUE(warnings.front().contains(QLatin1String(c.warning)))
                << warnings.front().toStdString();
            EXPECT_FALSE(warnings.front().contains(kKey));
        }
        if (!c.wholeIndex) {
            EXPECT_EQ(store->readAll(Kind::monthly, 2025, 2), "february") << "the other month is kept";
        }
        // When the index is lost, March's intact body goes as well, since no entry names it any
        // more. Otherwise the one body left is February's.
        EXPECT_EQ(bodies().size(), c.wholeIndex ? 0u : 1u) << "the damaged body is removed";

        ASSERT_TRUE(store->put(Kind::operators, 2025, 3, march, kFetchedAt)) << "and kept again";
        EXPECT_EQ(store->readAll(Kind::operators, 2025, 3), march);
    }
}

// A tmpfs of a few pages, when this process may mount one; otherwise a file size limit, which fails
// writes the same way (EFBIG rather than ENOSPC).
class FullDisk {
public:
    explicit FullDisk(const QString& folder) : folder_(folder) {
        // The mount point has to exist before mount() is called. Mounting takes privileges, so a
        // failure is expected in an ordinary run and selects the file size limit instead.
        QDir().mkpath(folder);
        mounted_ =
            ::mount("tmpfs", QFile::encodeName(folder).constData(), "tmpfs", 0, "size=128k,mode=0700") == 0;
    }
    ~FullDisk() {
        // Covers a test that ended early on a fatal assertion: the limit applies to the whole
        // process and would otherwise affect the tests after it.
        lift();
        // The unmount is a lazy one, which succeeds even while a file in the folder is still open.
        // It has to come before the temporary directory is deleted.
        if (mounted_) {
            ::umount2(QFile::encodeName(folder_).constData(), MNT_DETACH);
        }
    }
    bool mounted() const { return mounted_; }
    // Without a tmpfs: from now on, no file grows past 192 KiB.
    void limit() {
        // With a tmpfs, its 128 KiB size is the limit from construction on, so there is nothing to
        // switch on.
        if (mounted_) {
            return;
        }
        ::getrlimit(RLIMIT_FSIZE, &saved_);
        rlimit small = saved_;
        // Just the soft limit is lowered. The hard one keeps its value, so lift() can raise the
        // soft limit again without privileges.
        small.rlim_cur = 192 * 1024;
        ::signal(SIGXFSZ, SIG_IGN);
        // SIGXFSZ is ignored before the limit takes hold, because its default action ends the
        // process. Once ignored, a write past the limit returns EFBIG.
        limited_ = ::setrlimit(RLIMIT_FSIZE, &small) == 0;
    }
    void lift() {
        // Makes a second call harmless: the test lifts the limit itself and the destructor calls
        // this again. It also means saved_ is restored just when it was filled in.
        if (limited_) {
            ::setrlimit(RLIMIT_FSIZE, &saved_);
            limited_ = false;
        }
    }

private:
    QString folder_;
    bool mounted_ = false;
    bool limited_ = false;
    rlimit saved_{};
};

TEST_F(MonthStoreTest, FullDiskKeepsNothingNewAndReadsWhatIsKept) {
    // Declared first so that it is destroyed last, after the writer and the store have closed
    // their files in the folder.
    FullDisk disk(folder);
    WarningLog log;
    auto store = open();
    ASSERT_TRUE(store->usable());
    ASSERT_TRUE(store->put(Kind::monthly, 2025, 3, "march", kFetchedAt));
    // Comes after the store is open and March is kept, so the index and one month exist before
    // space runs out.
    disk.limit();

    EXPECT_FALSE(store->put(Kind::operators, 2025, 3, noise(6, 1024 * 1024), kFetchedAt));
    MonthStore::Writer writer = store->writer(Kind::operators, 2025, 4, kFetchedAt);
    bool refused = false;
    // Up to 64 pieces of 32 KiB make 2 MiB, far above either limit. A refusal need not come at the
    // exact piece that crosses it, so the loop waits for one but cannot run forever.
    for (int piece = 0; piece < 64 && !refused; ++piece) {
        refused = !writer.append(noise(7 + piece, 32 * 1024));
    }
    EXPECT_TRUE(refused) << "a streamed write stops once the disk is full";
    EXPECT_FALSE(writer.commit());

    // Checked while the writer is still alive: a failed write has to remove its file by itself,
    // without waiting for the destructor.
    EXPECT_TRUE(filesIn(folder, QStringLiteral("*.part")).isEmpty());
    EXPECT_EQ(store->readAll(Kind::monthly, 2025, 3), "march");
    EXPECT_FALSE(store->find(Kind::operators, 2025, 3));
    const QStringList warnings = log.take();
    ASSERT_FALSE(warnings.isEmpty());
    // The wording follows the error behind it: ENOSPC on the tmpfs, EFBIG under the file size
    // limit. Both failed writes may have logged, so just the first warning is looked at.
    EXPECT_TRUE(
        warnings.front().contains(disk.mounted() ? QLatin1String("disk full") : QLatin1String("too large")))
        << warnings.front().toStdString();

    disk.lift();
    // On a tmpfs, lift() changes nothing, so this put fits just because the failed writes gave
    // their space back.
    EXPECT_TRUE(store->put(Kind::monthly, 2025, 4, "april", kFetchedAt)) << "the space was given back";
    EXPECT_EQ(store->readAll(Kind::monthly, 2025, 4), "april");
}

TEST_F(MonthStoreTest, ReadOnlyFolderReadsButKeepsNothing) {
    QDir().mkpath(folder);
    // Hides the fixture's directory of the same name in this test. The superuser is not stopped by
    // permission bits, so a read-only mount is needed in that case.
    const bool root = ::geteuid() == 0;
    bool mounted = false;
    if (root) {
        mounted =
            ::mount("tmpfs", QFile::encodeName(folder).constData(), "tmpfs", 0, "size=4m,mode=0700") == 0;
        if (!mounted) {
            GTEST_SKIP() << "root ignores modes and no tmpfs could be mounted to make read-only";
        }
    }
    // Declared before the stores, so it runs after they are closed, including when an assertion
    // ends the test early.
    const auto unmount = qScopeGuard([&] {
        if (mounted) {
            ::umount2(QFile::encodeName(folder).constData(), MNT_DETACH);
        }
    });
    const QByteArray march = jsonDocument(8, 400 * 1024);
    {
        // The store is closed again before the folder turns read-only: the kernel refuses such a
        // remount while a file on it is open for writing.
        auto store = open();
        ASSERT_TRUE(store->put(Kind::operators, 2025, 3, march, kFetchedAt));
        ASSERT_TRUE(store->put(Kind::monthly, 2025, 3, "march", kFetchedAt));
    }
    if (mounted) {
        ASSERT_EQ(
            ::mount(nullptr, QFile::encodeName(folder).constData(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr),
            0);
    } else {
        // Mode 0500 still lets the owner list and enter the folder, but not create, rename or
        // remove files in it.
        ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), 0500), 0);
    }
    const QStringList before = filesIn(folder);

    auto store = open();
    ASSERT_TRUE(store->usable());
    EXPECT_EQ(store->find(Kind::operators, 2025, 3)->rawBytes, march.size());
    EXPECT_EQ(store->readAll(Kind::operators, 2025, 3), march);
    EXPECT_EQ(store->readAll(Kind::monthly, 2025, 3), "march");
    EXPECT_FALSE(store->put(Kind::monthly, 2025, 4, "april", kFetchedAt));
    MonthStore::Writer writer = store->writer(Kind::monthly, 2025, 5, kFetchedAt);
    // writer() itself reports no failure; it shows in what append() and commit() return.
    EXPECT_FALSE(writer.append("may"));
    EXPECT_FALSE(writer.commit());
    EXPECT_FALSE(store->find(Kind::monthly, 2025, 4));
    // The whole listing is compared, so neither a temporary file nor a side file of the index may
    // have appeared.
    EXPECT_EQ(filesIn(folder), before);
    // Write permission is given back so that the temporary directory can delete the files inside.
    if (!mounted) {
        ::chmod(QFile::encodeName(folder).constData(), 0700);
    }
}

TEST_F(MonthStoreTest, BudgetEvictsTheLeastRecentlyUsedFirst) {
    // Noise of one length is stored at one length whatever its seed, so the budgets and totals
    // below can be counted in multiples of the first month's stored size.
    constexpr qsizetype kBody = 40 * 1024;
    auto store = open();
    ASSERT_TRUE(store->put(Kind::operators, 2025, 1, noise(1, kBody), kFetchedAt));
    const qint64 stored = store->find(Kind::operators, 2025, 1)->storedBytes;
    // Three months fit, not four.
    store->setBudget(3 * stored + stored / 2);
    ASSERT_TRUE(store->put(Kind::operators, 2025, 2, noise(2, kBody), kFetchedAt));
    ASSERT_TRUE(store->put(Kind::operators, 2025, 3, noise(3, kBody), kFetchedAt));
    // January is read: February is now the least recently used.
    ASSERT_TRUE(store->readAll(Kind::operators, 2025, 1));

    ASSERT_TRUE(store->put(Kind::operators, 2025, 4, noise(4, kBody), kFetchedAt));
    // Uses so far, oldest first: February put, March put, January read, April put. Four months
    // exceed the budget of three and a half, so one goes, and February is at the front.
    EXPECT_FALSE(store->find(Kind::operators, 2025, 2));
    EXPECT_TRUE(store->find(Kind::operators, 2025, 1));
    EXPECT_TRUE(store->find(Kind::operators, 2025, 3));
    EXPECT_TRUE(store->find(Kind::operators, 2025, 4));
    EXPECT_EQ(store->totalBytes(), 3 * stored);
    EXPECT_EQ(bodies().size(), 3u);

    // A smaller budget takes effect at once, in the same order: March, then January.
    store->setBudget(stored);
    // Three months against a budget of one: two have to go. April remains with a total exactly
    // equal to the budget, so reaching the budget is still within it.
    EXPECT_FALSE(store->find(Kind::operators, 2025, 3));
    EXPECT_FALSE(store->find(Kind::operators, 2025, 1));
    EXPECT_EQ(store->readAll(Kind::operators, 2025, 4), noise(4, kBody));
    EXPECT_EQ(bodies().size(), 1u);
}

TEST_F(MonthStoreTest, MonthLargerThanTheBudgetIsNotKeptAndEvictsNothing) {
    auto store = open(kKey, 100 * 1024);
    ASSERT_TRUE(store->put(Kind::monthly, 2025, 1, noise(1, 30 * 1024), kFetchedAt));
    ASSERT_TRUE(store->put(Kind::monthly, 2025, 2, noise(2, 30 * 1024), kFetchedAt));

    // About 60 KiB of the 100 KiB are in use. Evicting both months would still not make room for
    // 150 KiB, so the put is refused before anything is removed for its sake.
    EXPECT_FALSE(store->put(Kind::operators, 2025, 2, noise(3, 150 * 1024), kFetchedAt));
    EXPECT_FALSE(store->find(Kind::operators, 2025, 2));
    EXPECT_TRUE(store->find(Kind::monthly, 2025, 1));
    EXPECT_TRUE(store->find(Kind::monthly, 2025, 2));
    EXPECT_EQ(bodies().size(), 2u);
    EXPECT_TRUE(filesIn(folder, QStringLiteral("*.part")).isEmpty());
}

TEST_F(MonthStoreTest, AccountsAreKeptApart) {
    struct Case {
        const char* name;
        QString baseUrl;
        QString key;
    };
    const Case others[] = {
        {"same back office, another key", kBaseUrl, kOtherKey},
        {"another back office, same key", QStringLiteral("https://other.example/api"), kKey},
    };
    // Stays open while the others come and go, so several stores work on the same folder at once.
    auto mine = open();
    ASSERT_TRUE(mine->put(Kind::monthly, 2025, 3, "mine", kFetchedAt));
    for (const Case& c : others) {
        SCOPED_TRACE(c.name);
        MonthStore other(folder, c.baseUrl, c.key);
        EXPECT_FALSE(other.find(Kind::monthly, 2025, 3));
        EXPECT_FALSE(other.readAll(Kind::monthly, 2025, 3));
        ASSERT_TRUE(other.put(Kind::monthly, 2025, 3, c.name, kFetchedAt));
        EXPECT_EQ(other.readAll(Kind::monthly, 2025, 3), c.name);
    }
    // Each of the other stores has put the same kind and month, so this shows that their writes
    // did not replace this account's.
    EXPECT_EQ(mine->readAll(Kind::monthly, 2025, 3), "mine");
    // A trailing slash is the same back office.
    EXPECT_EQ(MonthStore(folder, kBaseUrl + u'/', kKey).readAll(Kind::monthly, 2025, 3), "mine");
}

TEST_F(MonthStoreTest, ForgetAccountLeavesNothingOfItsMonths) {
    auto mine = open();
    auto other = open(kOtherKey);
    for (int month = 1; month <= 3; ++month) {
        ASSERT_TRUE(mine->put(Kind::operators, 2025, month, jsonDocument(month, 64 * 1024), kFetchedAt));
        ASSERT_TRUE(other->put(Kind::monthly, 2025, month, jsonDocument(10 + month, 1024), kFetchedAt));
    }
    ASSERT_TRUE(mine->readAll(Kind::operators, 2025, 2));
    // Left unfinished on purpose: forgetting has to reach a month that is still being written as
    // well as those already kept.
    MonthStore::Writer underWay = mine->writer(Kind::operators, 2025, 4, kFetchedAt);
    ASSERT_TRUE(underWay.append(jsonDocument(4, 1024)));
    // The text searched for is what follows the first space in the account id. Finding it in the
    // files first gives the later check its meaning: its absence would prove nothing had it never
    // been written.
    const QByteArray myAccount = MonthStore::accountId(kBaseUrl, kKey).section(u' ', 1).toUtf8();
    ASSERT_TRUE(everyByteIn(folder).contains(myAccount));

    ASSERT_TRUE(mine->forgetAccount());
    EXPECT_FALSE(underWay.commit()) << "a month of a forgotten account is not kept";
    for (int month = 1; month <= 4; ++month) {
        EXPECT_FALSE(mine->find(Kind::operators, 2025, month)) << month;
    }
    for (int month = 1; month <= 3; ++month) {
        EXPECT_EQ(other->readAll(Kind::monthly, 2025, month), jsonDocument(10 + month, 1024)) << month;
    }
    EXPECT_EQ(bodies().size(), 3u);
    // totalBytes() counts the whole folder, not one account. After the forgetting, both stores
    // report the size of the other account's months.
    EXPECT_EQ(mine->totalBytes(), other->totalBytes());
    // SQLite may leave deleted rows readable in pages it has freed, so removing the entries is not
    // enough to pass this.
    EXPECT_FALSE(everyByteIn(folder).contains(myAccount)) << "not even in the index's free pages";

    // Called through one account's store, yet it empties the folder for the other account too,
    // whose store is still open.
    ASSERT_TRUE(mine->forgetAll());
    EXPECT_TRUE(bodies().isEmpty());
    EXPECT_TRUE(filesIn(folder, QStringLiteral("*.part")).isEmpty());
    EXPECT_FALSE(other->find(Kind::monthly, 2025, 1));
    EXPECT_EQ(other->totalBytes(), 0);
    EXPECT_FALSE(
        everyByteIn(folder).contains(MonthStore::accountId(kBaseUrl, kOtherKey).section(u' ', 1).toUtf8()));
}

TEST_F(MonthStoreTest, KeyIsNeverWritten) {
    {
        WarningLog log;
        auto store = open();
        ASSERT_TRUE(store->put(Kind::operators, 2025, 3, jsonDocument(1, 100 * 1024), kFetchedAt));
        // Left uncommitted, so a temporary file is among those scanned.
        MonthStore::Writer writer = store->writer(Kind::monthly, 2025, 3, kFetchedAt);
        ASSERT_TRUE(writer.append("partial"));
        const QByteArray everything = everyByteIn(folder);
        // Without this, a scan that read nothing would let the check for the key pass.
        ASSERT_TRUE(everything.contains("2025") || everything.contains("operator")) << "the index was read";
        EXPECT_FALSE(everything.contains(kKey.toUtf8()));
        // Cut to ten bytes to provoke a warning, so that the messages are checked for the key as
        // well as the files.
        ASSERT_TRUE(QFile::resize(QDir(folder).filePath(bodies().front()), 10));
        EXPECT_FALSE(store->find(Kind::operators, 2025, 3));
        for (const QString& warning : log.take()) {
            EXPECT_FALSE(warning.contains(kKey)) << warning.toStdString();
        }
    }
    // Scanned again once the writer and the store are closed, because closing can still write to
    // the index.
    EXPECT_FALSE(everyByteIn(folder).contains(kKey.toUtf8()));
}

TEST_F(MonthStoreTest, FilesAreTheOwnersAlone) {
    // The widest umask, and one that would leave the owner unable to write: every mode below is the
    // store's doing.
    for (const mode_t mask : {mode_t{0}, mode_t{0277}}) {
        SCOPED_TRACE(mask);
        // Named after the mask in octal, umask-0 and umask-277, so each round has its own folder.
        const QString here = root.filePath(QStringLiteral("umask-%1").arg(mask, 0, 8));
        QDir().mkpath(here);
        ::chmod(QFile::encodeName(here).constData(), 0755);
        // The umask belongs to the whole process. With 0277, a file created with mode 0600 would
        // end up as 0400; with 0, nothing is taken away from the mode asked for.
        const mode_t saved = ::umask(mask);
        {
            // Comes before the store, so it runs after the store and the writer are destroyed, and
            // their closing still happens under the mask being tested.
            const auto restore = qScopeGuard([saved] { ::umask(saved); });
            MonthStore store(here, kBaseUrl, kKey);
            ASSERT_TRUE(store.put(Kind::operators, 2025, 3, jsonDocument(1, 100 * 1024), kFetchedAt));
            // The writer and the store stay open during the checks, so the temporary file and
            // SQLite's side files exist and have modes to look at.
            MonthStore::Writer writer = store.writer(Kind::monthly, 2025, 3, kFetchedAt);
            ASSERT_TRUE(writer.append("partial"));
            ASSERT_TRUE(store.readAll(Kind::operators, 2025, 3));

            struct stat status {};
            ASSERT_EQ(::stat(QFile::encodeName(here).constData(), &status), 0);
            // The folder was made with mode 0755, so the store has to tighten one it finds and not
            // just one it creates.
            EXPECT_EQ(status.st_mode & 07777, 0700u);
            const QStringList files = filesIn(here);
            for (const char* expected : {"index.sqlite3", "index.sqlite3-wal", "index.sqlite3-shm"}) {
                EXPECT_TRUE(files.contains(QLatin1String(expected))) << expected;
            }
            EXPECT_EQ(filesIn(here, QStringLiteral("*.part")).size(), 1u);
            EXPECT_EQ(filesIn(here, QStringLiteral("*.zst")).size(), 1u);
            for (const QString& name : files) {
                ASSERT_EQ(::stat(QFile::encodeName(QDir(here).filePath(name)).constData(), &status), 0);
                EXPECT_EQ(status.st_mode & 07777, 0600u) << name.toStdString();
            }
        }
    }
}

// Two processes writing at once: this test program started again with the variables below writes the
// months of the year 2024, every one of them also written by the other, with a budget that makes each
// evict while the other writes.
constexpr const char* kWriterFolder = "PELLMORE_MONTH_STORE_WRITER_FOLDER";
constexpr const char* kWriterSeed = "PELLMORE_MONTH_STORE_WRITER_SEED";
constexpr int kWriterMonths = 12;
constexpr qint64 kWriterBudget = 6 * 48 * 1024;

QByteArray writerDocument(int seed, Kind kind, int month) {
    // Months go up to 12 and kinds are 20 apart, so one writer's documents differ from each other,
    // and the two writers' numbers are 100 apart. Writer 2, month 7 and a kind of value 1 give 200
    // + 20 + 7 = 227.
    return jsonDocument(seed * 100 + static_cast<int>(kind) * 20 + month, 48 * 1024);
}

// Runs before main() in the started copy, and ends it.
const bool writerRan = [] {
    const char* folder = std::getenv(kWriterFolder);
    // An ordinary test run leaves here, and the value false is what the two-process test checks
    // first.
    if (folder == nullptr) {
        return false;
    }
    const int seed = std::atoi(std::getenv(kWriterSeed));
    int failures = 0;
    {
        // The constants passed here, and the fetch time below, are defined earlier in this file
        // and therefore already initialized, although main() has not begun. The block closes the
        // store before the process ends, since _Exit runs no destructors.
        MonthStore store(QString::fromLocal8Bit(folder), kBaseUrl, kKey, kWriterBudget);
        for (int round = 0; round < 3; ++round) {
            for (int month = 1; month <= kWriterMonths; ++month) {
                for (Kind kind : {Kind::monthly, Kind::operators}) {
                    if (!store.put(kind, 2024, month, writerDocument(seed, kind, month), kFetchedAt)) {
                        std::fprintf(stderr, "writer %d: 2024-%02d not kept\n", seed, month);
                        ++failures;
                    }
                    // What is found is whole, whoever wrote it.
                    const int other = (month * 7) % kWriterMonths + 1;
                    // A month that is not found is no failure: it may be unwritten so far, or
                    // evicted. The multiplier 7 shares no factor with 12, so each round asks for
                    // every month once in another order: month 1 asks for 8, month 2 for 3, month
                    // 5 for 12.
                    if (const auto read = store.readAll(kind, 2024, other);
                        read && *read != writerDocument(1, kind, other) &&
                        *read != writerDocument(2, kind, other)) {
                        std::fprintf(stderr, "writer %d: 2024-%02d read wrong\n", seed, other);
                        ++failures;
                    }
                }
            }
        }
    }
    std::fflush(stderr);
    // Skips static destructors and exit handlers, because static initialization is not finished at
    // this point. The exit code is what the parent reads.
    std::_Exit(failures == 0 ? 0 : 1);
}();

TEST_F(MonthStoreTest, TwoProcessesWriteAtOnce) {
    ASSERT_FALSE(writerRan);
    QDir().mkpath(folder);
    QProcess writers[2];
    for (int seed = 1; seed <= 2; ++seed) {
        QProcess& writer = writers[seed - 1];
        // Starts from the parent's environment, so the copy still finds its libraries, and adds
        // the two variables that turn it into a writer.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QLatin1String(kWriterFolder), folder);
        environment.insert(QLatin1String(kWriterSeed), QString::number(seed));
        writer.setProcessEnvironment(environment);
        // What a writer prints to stderr appears in this test's own output, which shows the month
        // that failed.
        writer.setProcessChannelMode(QProcess::ForwardedChannels);
        writer.start(QCoreApplication::applicationFilePath(), {});
    }
    // Both writers are started before either is waited for, so their work can overlap.
    for (QProcess& writer : writers) {
        ASSERT_TRUE(writer.waitForFinished(120000));
        EXPECT_EQ(writer.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(writer.exitCode(), 0) << "every month written was kept, every month read was whole";
    }

    auto store = open(kKey, kWriterBudget);
    int kept = 0;
    for (int month = 1; month <= kWriterMonths; ++month) {
        for (Kind kind : {Kind::monthly, Kind::operators}) {
            const std::optional<QByteArray> read = store->readAll(kind, 2024, month);
            if (read) {
                ++kept;
                // Which of the two wrote a month last depends on timing, so either document is
                // accepted, but not a mix of them.
                EXPECT_TRUE(*read == writerDocument(1, kind, month) ||
                            *read == writerDocument(2, kind, month))
                    << month;
            }
        }
    }
    EXPECT_GT(kept, 0);
    EXPECT_LE(store->totalBytes(), kWriterBudget);
    // A surplus file would be a body left behind by a replacement or an eviction in one process
    // while the other was writing.
    EXPECT_EQ(bodies().size(), static_cast<qsizetype>(kept)) << "every body is named by the index";
    EXPECT_TRUE(filesIn(folder, QStringLiteral("*.part")).isEmpty());
}

// Two stores of one process (the GUI thread and the reading thread each with its own, or one shared):
// a large month is read while the other thread writes and asks.
TEST_F(MonthStoreTest, ReadingWhileAnotherThreadWrites) {
    const QByteArray large = jsonDocument(9, 4 * 1024 * 1024);
    // Both threads use this one store object.
    auto store = open();
    ASSERT_TRUE(store->put(Kind::operators, 2025, 3, large, kFetchedAt));
    std::atomic<bool> reading{true};
    std::thread other([&] {
        // Months run from 1 to 12 and start over. They are of another kind than the large month,
        // so the writes do not replace what is being read.
        for (int month = 1; reading.load(); month = month % 12 + 1) {
            EXPECT_TRUE(store->put(Kind::monthly, 2025, month, jsonDocument(month, 4096), kFetchedAt));
            EXPECT_TRUE(store->find(Kind::operators, 2025, 3));
        }
    });
    for (int round = 0; round < 3; ++round) {
        // Deliberately not a fatal check: returning before join() would destroy a running thread
        // object and end the program.
        EXPECT_EQ(store->readAll(Kind::operators, 2025, 3), large);
    }
    // Has to come before join(), since the other thread loops until it sees this.
    reading = false;
    other.join();
}

TEST(IsSettledTest, TenDaysAfterTheMonthsEndInUtc) {
    struct Case {
        const char* name;
        int year;
        int month;
        QDateTime fetchedAt;
        bool settled;
    };
    // March ends at 1 April 00:00 UTC, and ten days later is 11 April 00:00. That instant itself
    // already counts as settled.
    const QDateTime aprilEleventh(QDate(2025, 4, 11), QTime(0, 0), Qt::UTC);
    // The zoned cases turn on the UTC instant: 01:00 on the 11th at +2 h is 23:00 on the 10th, too
    // early, while 23:30 on the 10th at -1 h is 00:30 on the 11th. Taking February 2024 as 28 days
    // would settle it from 10 March, which the case at 23:59 that day would expose.
    const Case cases[] = {
        {"exactly ten days after", 2025, 3, aprilEleventh, true},
        {"a millisecond short", 2025, 3, aprilEleventh.addMSecs(-1), false},
        {"during the month", 2025, 3, QDateTime(QDate(2025, 3, 20), QTime(12, 0), Qt::UTC), false},
        {"long after", 2025, 3, QDateTime(QDate(2026, 1, 1), QTime(0, 0), Qt::UTC), true},
        {"the eleventh in Paris is still the tenth in UTC", 2025, 3,
         QDateTime(QDate(2025, 4, 11), QTime(1, 0), QTimeZone(2 * 3600)), false},
        {"the tenth west of Greenwich is already the eleventh in UTC", 2025, 3,
         QDateTime(QDate(2025, 4, 10), QTime(23, 30), QTimeZone(-3600)), true},
        {"December ends with the year", 2024, 12, QDateTime(QDate(2025, 1, 11), QTime(0, 0), Qt::UTC), true},
        {"December, a day short", 2024, 12, QDateTime(QDate(2025, 1, 10), QTime(23, 59), Qt::UTC), false},
        {"a leap February", 2024, 2, QDateTime(QDate(2024, 3, 11), QTime(0, 0), Qt::UTC), true},
        {"a leap February, a minute short", 2024, 2, QDateTime(QDate(2024, 3, 10), QTime(23, 59), Qt::UTC),
         false},
        {"no fetch time", 2025, 3, QDateTime(), false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(isSettled(c.year, c.month, c.fetchedAt), c.settled) << c.name;
    }
}

}  // namespace

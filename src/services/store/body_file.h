#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <functional>

struct ZSTD_CCtx_s;

// A kept month's body on disk: the document's bytes as a run of zstd frames, each of kFrameBytes of
// the document (the last one less) and saying its size, in a file of its own beside the index: the
// plain zstd format, which `zstd -d` reads, cut so that a large month decompresses on several threads
// at once rather than one after the other. The file is written under a temporary name and renamed
// once whole, so a body file is never seen half written; its name is unique, so a rename never
// replaces another writer's body.
//
// Each frame carries zstd's checksum of its bytes (XXH64), checked as it decompresses: it costs little
// beside the decompression, where a cryptographic hash of a large month cost more than reading it.
// Neither class knows the index: the sizes they measure are recorded there by the store, and given
// back to the reader to check against.

// Writes one body, compressing as the pieces come. A failure (a full disk, a folder that cannot be
// written, a body over `limit`) is kept in `error()` and the later pieces are ignored. Destroyed
// before `finish()` succeeds, it removes its temporary file.
class BodyFileWriter {
public:
    // Temporary names end with this, body names with kBodySuffix.
    static constexpr const char* kTemporarySuffix = ".part";
    static constexpr const char* kBodySuffix = ".zst";
    // Large enough that a frame compresses as well as the whole, small enough that a month of a large
    // company is a few dozen of them.
    static constexpr qsizetype kFrameBytes = 2 * 1024 * 1024;

    // Creates the temporary file in `folder` (mode 0600 whatever the umask). `limit` is the largest
    // compressed size allowed.
    BodyFileWriter(const QString& folder, qint64 limit);
    ~BodyFileWriter();
    BodyFileWriter(const BodyFileWriter&) = delete;
    BodyFileWriter& operator=(const BodyFileWriter&) = delete;

    bool append(QByteArrayView piece);
    // Ends the last frame, writes it through to the disk and renames the file to a new unique body name in
    // the folder. False, with `error()` set, if the body could not be kept.
    bool finish();

    bool failed() const { return !error_.isEmpty(); }
    // A short reason, for the log.
    const QString& error() const { return error_; }
    // Set once finished: the body's file name (without its folder).
    const QString& name() const { return name_; }
    qint64 rawBytes() const { return rawBytes_; }
    qint64 storedBytes() const { return storedBytes_; }

private:
    // Compresses the frame gathered so far, as one frame that says its size, and writes it.
    bool compressFrame();
    bool writeOut(const char* data, qsizetype size);
    void fail(const QString& reason);
    void discard();

    QString folder_;
    qint64 limit_;
    int fd_ = -1;
    QString temporaryPath_;
    ZSTD_CCtx_s* context_ = nullptr;
    QByteArray frame_;
    QByteArray out_;
    qint64 rawBytes_ = 0;
    qint64 storedBytes_ = 0;
    QString error_;
    QString name_;
};

// Reads one body back, checking it against what the index recorded.
class BodyFileReader {
public:
    static constexpr qsizetype kChunkBytes = 256 * 1024;

    enum class Outcome {
        // Every byte was handed over and they are the bytes that were written.
        whole,
        // There is no such file (removed, or replaced by a newer body of the same month).
        missing,
        // The file is there but is not the body that was recorded; what was handed over is wrong.
        damaged,
    };
    struct Result {
        Outcome outcome = Outcome::damaged;
        const char* reason = "";
    };

    struct Expected {
        qint64 rawBytes = 0;
        qint64 storedBytes = 0;
    };

    // Hands the decompressed bytes to `chunk`, in order, in pieces of at most kChunkBytes, while the
    // next frames decompress on the reading helpers. A frame's checksum is known once it has
    // decompressed, the sizes once all have: a caller must discard what it was given unless the
    // outcome is `whole`.
    static Result read(const QString& path, const Expected& expected,
                       const std::function<void(QByteArrayView)>& chunk);
    // Whether the file is there with the recorded compressed size (a cheap check, before a read).
    static Result check(const QString& path, const Expected& expected);
};

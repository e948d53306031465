/*
 * Writes a document to disk as one zstd frame and reads it back against its recorded sizes. Pieces
 * pass through the compressor into a fixed buffer and on to a temporary file; ending the frame,
 * syncing and renaming must follow in that order. An error or a final name, once set, stops
 * further writing, and without a final name the file is removed on destruction. Reading goes block
 * by block and gives its verdict only after the last byte, when chunks have already been
 * delivered.
 */
#include "services/store/body_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zstd.h>
#include <zstd_errors.h>

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <cerrno>
#include <cstring>
#include <vector>

namespace {

// Level 3: a 30 MB operator document compresses about as fast as the network brings it, to a tenth.
constexpr int kCompressionLevel = 3;

// Sixteen random bytes give 32 hex digits, so a body name is 36 characters long with its suffix.
// Writers need no shared counter to keep their names apart.
QString uniqueName(const char* suffix) {
    quint64 bits[2];
    QRandomGenerator::system()->fillRange(bits);
    return QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(bits), sizeof bits).toHex()) +
           QLatin1String(suffix);
}

QString reasonFor(int error) {
    switch (error) {
        case ENOSPC:
        case EDQUOT:
            return QStringLiteral("disk full");
        case EFBIG:
            return QStringLiteral("file too large");
        case EACCES:
        case EPERM:
        case EROFS:
            return QStringLiteral("folder not writable");
        default:
            return QString::fromLocal8Bit(std::strerror(error));
    }
}

// Makes a rename in `folder` last through a power cut.
void syncFolder(const QString& folder) {
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

// Why a body did not decompress, for the log.
const char* decompressionFailure(size_t code) {
    return ZSTD_getErrorCode(code) == ZSTD_error_checksum_wrong ? "checksum mismatch"
                                                                : "body does not decompress";
}

}  // namespace

BodyFileWriter::BodyFileWriter(const QString& folder, qint64 limit) : folder_(folder), limit_(limit) {
    temporaryPath_ = QDir(folder).filePath(uniqueName(kTemporarySuffix));
    // O_EXCL turns a name already taken into a failure, rather than writing into another writer's
    // file.
    fd_ = ::open(QFile::encodeName(temporaryPath_).constData(),
                 O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd_ < 0) {
        fail(reasonFor(errno));
        return;
    }
    // The umask may have taken bits off at creation; the body of a month is its account's alone.
    ::fchmod(fd_, 0600);
    context_ = ZSTD_createCCtx();
    if (context_ == nullptr ||
        ZSTD_isError(ZSTD_CCtx_setParameter(context_, ZSTD_c_compressionLevel, kCompressionLevel)) ||
        ZSTD_isError(ZSTD_CCtx_setParameter(context_, ZSTD_c_checksumFlag, 1))) {
        fail(QStringLiteral("no compressor"));
        return;
    }
    out_.resize(static_cast<qsizetype>(ZSTD_CStreamOutSize()));
}

BodyFileWriter::~BodyFileWriter() {
    // Without a name finish() did not succeed, so the temporary file goes; with one, the file has
    // been renamed and is left alone.
    if (name_.isEmpty()) {
        discard();
    }
    ZSTD_freeCCtx(context_);
}

bool BodyFileWriter::append(QByteArrayView piece) {
    if (failed() || !name_.isEmpty()) {
        return false;
    }
    rawBytes_ += piece.size();
    return compress(piece, ZSTD_e_continue);
}

bool BodyFileWriter::finish() {
    if (failed() || !name_.isEmpty()) {
        return false;
    }
    // Even with no piece appended this writes a valid empty frame, which reads back as zero bytes.
    if (!compress({}, ZSTD_e_end)) {
        return false;
    }
    // The data must reach the disk before the rename: the other way round, a power cut could leave
    // a final name on a file missing its content.
    if (::fsync(fd_) != 0) {
        fail(reasonFor(errno));
        return false;
    }
    ::close(fd_);
    // Cleared so that discard(), if the rename fails, does not close the same number again: by
    // then it may belong to another open file.
    fd_ = -1;
    const QString name = uniqueName(kBodySuffix);
    if (::rename(QFile::encodeName(temporaryPath_).constData(),
                 QFile::encodeName(QDir(folder_).filePath(name)).constData()) != 0) {
        fail(reasonFor(errno));
        return false;
    }
    syncFolder(folder_);
    name_ = name;
    return true;
}

// Runs the compressor until it has taken the input, emptying the output buffer into the file each
// round. zstd may hold bytes back between pieces, so a round can produce nothing.
bool BodyFileWriter::compress(QByteArrayView input, int mode) {
    ZSTD_inBuffer in{input.data(), static_cast<size_t>(input.size()), 0};
    const auto directive = static_cast<ZSTD_EndDirective>(mode);
    for (;;) {
        ZSTD_outBuffer out{out_.data(), static_cast<size_t>(out_.size()), 0};
        const size_t left = ZSTD_compressStream2(context_, &out, &in, directive);
        if (ZSTD_isError(left)) {
            fail(QStringLiteral("compression failed: %1").arg(QLatin1String(ZSTD_getErrorName(left))));
            return false;
        }
        if (!writeOut(out_.constData(), static_cast<qsizetype>(out.pos))) {
            return false;
        }
        // While continuing, a piece is done once it is consumed. At the end the input is empty
        // from the start, so only a count of zero bytes left to flush tells that the frame is
        // complete.
        const bool done = directive == ZSTD_e_end ? left == 0 : in.pos == in.size;
        if (done) {
            return true;
        }
    }
}

bool BodyFileWriter::writeOut(const char* data, qsizetype size) {
    // Checked before writing, and the limit itself is allowed: with a limit of 100 and 60 stored,
    // 40 more bytes pass and 41 are refused with none of them written.
    if (storedBytes_ + size > limit_) {
        fail(QStringLiteral("larger than the budget"));
        return false;
    }
    while (size > 0) {
        const ssize_t written = ::write(fd_, data, static_cast<size_t>(size));
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            fail(reasonFor(errno));
            return false;
        }
        // A write may take only a part: of 40 bytes, 25 taken leave 15 for the next round, and
        // storedBytes_ counts just what was taken.
        data += written;
        size -= written;
        storedBytes_ += written;
    }
    return true;
}

void BodyFileWriter::fail(const QString& reason) {
    if (error_.isEmpty()) {
        error_ = reason;
    }
    // The space is given back at once: on a full disk the index still needs a little.
    discard();
}

// Can run twice, from fail() and again from the destructor: each part is cleared once released.
void BodyFileWriter::discard() {
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
    if (!temporaryPath_.isEmpty()) {
        ::unlink(QFile::encodeName(temporaryPath_).constData());
        temporaryPath_.clear();
    }
}

BodyFileReader::Result BodyFileReader::check(const QString& path, const Expected& expected) {
    struct stat status {};
    if (::stat(QFile::encodeName(path).constData(), &status) != 0) {
        return errno == ENOENT ? Result{Outcome::missing, "body file missing"}
                               : Result{Outcome::damaged, "body file unreadable"};
    }
    if (status.st_size != expected.storedBytes) {
        return {Outcome::damaged, "body file has the wrong size"};
    }
    return {Outcome::whole, ""};
}

BodyFileReader::Result BodyFileReader::read(const QString& path, const Expected& expected,
                                            const std::function<void(QByteArrayView)>& chunk) {
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return errno == ENOENT ? Result{Outcome::missing, "body file missing"}
                               : Result{Outcome::damaged, "body file unreadable"};
    }
    // Frees the decoder and closes the file on every return below, and also if the chunk callback
    // throws.
    struct Closer {
        int fd;
        ZSTD_DCtx* context = ZSTD_createDCtx();
        ~Closer() {
            ZSTD_freeDCtx(context);
            ::close(fd);
        }
    } held{fd};
    // The size is checked on the open file: a body replaced after the open is not the one read.
    struct stat status {};
    if (::fstat(fd, &status) != 0 || status.st_size != expected.storedBytes) {
        return {Outcome::damaged, "body file has the wrong size"};
    }
    if (held.context == nullptr) {
        return {Outcome::damaged, "no decompressor"};
    }
    ::posix_fadvise(fd, 0, 0, POSIX_FADV_SEQUENTIAL);

    std::vector<char> input(ZSTD_DStreamInSize());
    QByteArray output(kChunkBytes, Qt::Uninitialized);
    qint64 raw = 0;
    size_t frameLeft = 1;  // nonzero until a frame has ended
    bool ended = false;
    for (;;) {
        const ssize_t got = ::read(fd, input.data(), input.size());
        if (got < 0) {
            if (errno == EINTR) {
                continue;
            }
            return {Outcome::damaged, "body file unreadable"};
        }
        if (got == 0) {
            break;
        }
        if (ended) {
            return {Outcome::damaged, "bytes after the end of the body"};
        }
        ZSTD_inBuffer in{input.data(), static_cast<size_t>(got), 0};
        // One block of input can expand to many output buffers, so the same input is offered until
        // it is used up, each time with an empty buffer.
        while (in.pos < in.size) {
            ZSTD_outBuffer out{output.data(), static_cast<size_t>(output.size()), 0};
            frameLeft = ZSTD_decompressStream(held.context, &out, &in);
            if (ZSTD_isError(frameLeft)) {
                return {Outcome::damaged, decompressionFailure(frameLeft)};
            }
            if (out.pos > 0) {
                // Counted before the chunk is handed over, so the caller never gets more than
                // rawBytes bytes, however far a damaged file would expand.
                raw += static_cast<qint64>(out.pos);
                if (raw > expected.rawBytes) {
                    return {Outcome::damaged, "body longer than recorded"};
                }
                chunk(QByteArrayView(output.constData(), static_cast<qsizetype>(out.pos)));
            }
            if (frameLeft == 0) {
                ended = true;
                // A body is exactly one frame. This catches extra bytes in the same block; the
                // test after the read catches those in a later one.
                if (in.pos < in.size) {
                    return {Outcome::damaged, "bytes after the end of the body"};
                }
            }
        }
    }
    // The decoder may still hold output once the input is all read.
    while (!ended) {
        // Empty input only drains the decoder. No output while the frame is still open means that
        // input is missing.
        ZSTD_inBuffer in{nullptr, 0, 0};
        ZSTD_outBuffer out{output.data(), static_cast<size_t>(output.size()), 0};
        frameLeft = ZSTD_decompressStream(held.context, &out, &in);
        if (ZSTD_isError(frameLeft)) {
            return {Outcome::damaged, decompressionFailure(frameLeft)};
        }
        if (out.pos == 0) {
            break;
        }
        raw += static_cast<qint64>(out.pos);
        if (raw > expected.rawBytes) {
            return {Outcome::damaged, "body longer than recorded"};
        }
        chunk(QByteArrayView(output.constData(), static_cast<qsizetype>(out.pos)));
        ended = frameLeft == 0;
    }
    if (!ended) {
        return {Outcome::damaged, "body cut short"};
    }
    if (raw != expected.rawBytes) {
        return {Outcome::damaged, "body shorter than recorded"};
    }
    return {Outcome::whole, ""};
}

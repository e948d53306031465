#include "services/store/body_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zstd.h>
#include <zstd_errors.h>

#include "core/async/reading_helpers.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <deque>
#include <future>
#include <memory>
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
    frame_.reserve(kFrameBytes);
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
    while (!piece.isEmpty()) {
        const qsizetype taken = std::min(kFrameBytes - frame_.size(), piece.size());
        frame_.append(piece.first(taken));
        piece = piece.sliced(taken);
        if (frame_.size() == kFrameBytes && !compressFrame()) {
            return false;
        }
    }
    return true;
}

bool BodyFileWriter::finish() {
    if (failed() || !name_.isEmpty()) {
        return false;
    }
    // An empty document is one empty frame: a body always has one.
    if ((!frame_.isEmpty() || storedBytes_ == 0) && !compressFrame()) {
        return false;
    }
    if (::fsync(fd_) != 0) {
        fail(reasonFor(errno));
        return false;
    }
    ::close(fd_);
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

bool BodyFileWriter::compressFrame() {
    out_.resize(static_cast<qsizetype>(ZSTD_compressBound(static_cast<size_t>(frame_.size()))));
    // Given whole, the frame's size is written in its header.
    const size_t size = ZSTD_compress2(context_, out_.data(), static_cast<size_t>(out_.size()),
                                       frame_.constData(), static_cast<size_t>(frame_.size()));
    if (ZSTD_isError(size)) {
        fail(QStringLiteral("compression failed: %1").arg(QLatin1String(ZSTD_getErrorName(size))));
        return false;
    }
    frame_.resize(0);
    return writeOut(out_.constData(), static_cast<qsizetype>(size));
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

namespace {

// One frame of a body: where it lies in the file, and how many bytes of the document it holds.
struct Frame {
    qsizetype at = 0;
    qsizetype size = 0;
    qsizetype raw = 0;
};

struct Decompressed {
    QByteArray bytes;
    size_t error = 0;  // zstd's, when it did not decompress
};

Decompressed decompress(const QByteArray& stored, const Frame& frame) {
    Decompressed out;
    out.bytes.resize(frame.raw);
    const size_t size = ZSTD_decompress(out.bytes.data(), static_cast<size_t>(frame.raw),
                                        stored.constData() + frame.at, static_cast<size_t>(frame.size));
    if (ZSTD_isError(size)) {
        out.error = size;
    } else if (size != static_cast<size_t>(frame.raw)) {
        out.error = static_cast<size_t>(-ZSTD_error_corruption_detected);
    }
    return out;
}

}  // namespace

BodyFileReader::Result BodyFileReader::read(const QString& path, const Expected& expected,
                                            const std::function<void(QByteArrayView)>& chunk) {
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return errno == ENOENT ? Result{Outcome::missing, "body file missing"}
                               : Result{Outcome::damaged, "body file unreadable"};
    }
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } held{fd};
    // The size is checked on the open file: a body replaced after the open is not the one read.
    struct stat status {};
    if (::fstat(fd, &status) != 0 || status.st_size != expected.storedBytes) {
        return {Outcome::damaged, "body file has the wrong size"};
    }
    // A tenth or less of the document: read whole, it is shared by the frames' decompressions.
    auto stored =
        std::make_shared<QByteArray>(static_cast<qsizetype>(expected.storedBytes), Qt::Uninitialized);
    for (qsizetype at = 0; at < stored->size();) {
        const ssize_t got = ::read(fd, stored->data() + at, static_cast<size_t>(stored->size() - at));
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got <= 0) {
            return {Outcome::damaged, "body file unreadable"};
        }
        at += got;
    }

    std::vector<Frame> frames;
    qint64 raw = 0;
    for (qsizetype at = 0; at < stored->size();) {
        const char* data = stored->constData() + at;
        const auto left = static_cast<size_t>(stored->size() - at);
        const size_t size = ZSTD_findFrameCompressedSize(data, left);
        if (ZSTD_isError(size)) {
            return {Outcome::damaged, decompressionFailure(size)};
        }
        const unsigned long long content = ZSTD_getFrameContentSize(data, size);
        if (content == ZSTD_CONTENTSIZE_ERROR || content == ZSTD_CONTENTSIZE_UNKNOWN) {
            return {Outcome::damaged, "body does not decompress"};
        }
        raw += static_cast<qint64>(content);
        if (raw > expected.rawBytes) {
            return {Outcome::damaged, "body longer than recorded"};
        }
        frames.push_back({at, static_cast<qsizetype>(size), static_cast<qsizetype>(content)});
        at += static_cast<qsizetype>(size);
    }
    if (frames.empty()) {
        return {Outcome::damaged, "body cut short"};
    }
    if (raw != expected.rawBytes) {
        return {Outcome::damaged, "body shorter than recorded"};
    }

    // A few frames decompress ahead of the one handed over: a frame decompresses faster than it is
    // cut, so three keep the reading busy, and the document is never whole in memory.
    constexpr std::size_t ahead = 3;
    std::deque<std::future<Decompressed>> coming;
    std::size_t next = 0;
    const auto startNext = [&] {
        coming.push_back(
            ReadingHelpers::run([stored, frame = frames[next]] { return decompress(*stored, frame); }));
        ++next;
    };
    while (next < frames.size() && coming.size() < ahead) {
        startNext();
    }
    while (!coming.empty()) {
        const Decompressed frame = coming.front().get();
        coming.pop_front();
        if (next < frames.size()) {
            startNext();
        }
        if (frame.error != 0) {
            // The frames still decompressing own what they read: they are left to end by themselves.
            return {Outcome::damaged, decompressionFailure(frame.error)};
        }
        for (qsizetype at = 0; at < frame.bytes.size(); at += kChunkBytes) {
            chunk(QByteArrayView(frame.bytes).sliced(at, std::min(kChunkBytes, frame.bytes.size() - at)));
        }
    }
    return {Outcome::whole, ""};
}

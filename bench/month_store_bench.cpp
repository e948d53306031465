// Kept months: a 30 MB operator-like document written to the store as it would arrive (64 KiB pieces),
// then read back in one piece and streaming. Prints the times, the compression ratio and the peak
// resident size while streaming, beside the document's size. Build with RelWithDebInfo or Release.

#include "services/store/month_store.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>

namespace {

// Text shaped like an operator document: names and numbers repeated, as they are.
QByteArray operatorDocument(qsizetype bytes) {
    QByteArray text = "{\"year\": 2025, \"month\": 3, \"operators\": [";
    text.reserve(bytes + 256);
    for (int row = 0; text.size() < bytes; ++row) {
        text += "{\"operator_name\": \"Operator " + QByteArray::number(row % 800) + "\", \"machine\": \"M-" +
                QByteArray::number((row * 13) % 5000) + "\", \"item_name\": \"Item " +
                QByteArray::number(row % 22) + "\", \"quantity\": " + QByteArray::number((row * 37) % 10000) +
                ".5, \"visit_count\": " + QByteArray::number(row % 31) + "},";
    }
    return text + "{}]}";
}

// The process's resident size, and its peak so far, in KiB (from /proc/self/status).
qint64 statusKiB(const char* field) {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) {
        return -1;
    }
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith(field)) {
            return line.mid(qstrlen(field)).trimmed().split(' ').front().toLongLong();
        }
    }
    return -1;
}

double mib(qint64 bytes) {
    return static_cast<double>(bytes) / (1024.0 * 1024.0);
}

}  // namespace

int main() {
    QTemporaryDir folder;
    constexpr qsizetype kBytes = 30 * 1000 * 1000;
    constexpr qsizetype kPiece = 64 * 1024;
    const QDateTime fetchedAt = QDateTime::currentDateTimeUtc();

    for (const qsizetype size : {kBytes / 10, kBytes}) {
        MonthStore store(folder.path(), QStringLiteral("https://back-office.example/api"),
                         QStringLiteral("bench"));
        QByteArray document = operatorDocument(size);
        std::printf("document: %.1f MiB\n", mib(document.size()));

        QElapsedTimer timer;
        timer.start();
        MonthStore::Writer writer = store.writer(MonthStore::Kind::operators, 2025, 3, fetchedAt);
        for (qsizetype at = 0; at < document.size(); at += kPiece) {
            writer.append(QByteArrayView(document).sliced(at, std::min(kPiece, document.size() - at)));
        }
        if (!writer.commit()) {
            std::printf("  not kept\n");
            return 1;
        }
        const qint64 writeMs = timer.elapsed();
        const MonthStore::Kept kept = *store.find(MonthStore::Kind::operators, 2025, 3);
        std::printf("  write (64 KiB pieces, compress, fsync, index): %lld ms, %.0f MiB/s\n",
                    static_cast<long long>(writeMs), mib(kept.rawBytes) / (writeMs / 1000.0));
        std::printf("  stored: %.2f MiB, ratio %.1f : 1\n", mib(kept.storedBytes),
                    static_cast<double>(kept.rawBytes) / static_cast<double>(kept.storedBytes));

        timer.restart();
        std::optional<QByteArray> whole = store.readAll(MonthStore::Kind::operators, 2025, 3);
        const qint64 readAllMs = timer.elapsed();
        std::printf("  readAll: %lld ms, %s\n", static_cast<long long>(readAllMs),
                    whole == document ? "same bytes" : "DIFFERENT BYTES");

        // The peak is reset (written to clear_refs) so that it measures the streaming read alone; the
        // document and its copy are given back first.
        document = QByteArray();
        whole.reset();
        const qint64 rawBytes = kept.rawBytes;
        QFile clear(QStringLiteral("/proc/self/clear_refs"));
        const bool reset = clear.open(QIODevice::WriteOnly) && clear.write("5") == 1;
        clear.close();
        const qint64 before = statusKiB("VmRSS:");
        qint64 streamed = 0;
        timer.restart();
        const bool read = store.read(MonthStore::Kind::operators, 2025, 3,
                                     [&streamed](QByteArrayView piece) { streamed += piece.size(); });
        const qint64 streamMs = timer.elapsed();
        const qint64 peak = statusKiB("VmHWM:");
        std::printf("  streaming read (256 KiB pieces, checksum): %lld ms, %.0f MiB/s, %s\n",
                    static_cast<long long>(streamMs), mib(streamed) / (streamMs / 1000.0),
                    read && streamed == rawBytes ? "whole" : "NOT WHOLE");
        std::printf("  resident before the streaming read: %.1f MiB, peak during it: %.1f MiB%s\n",
                    before / 1024.0, peak / 1024.0, reset ? "" : " (peak since start: clear_refs refused)");
        store.forgetAll();
    }
    return 0;
}

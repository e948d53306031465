/*
 * Sends each line to the installed sink or, without one, to standard output.
 */
#include "core/utils/diagnostics.h"

#include <cstdio>

namespace diagnostics {
namespace {
Sink& currentSink() {
    static Sink sink;
    return sink;
}
}  // namespace

void write(const QString& line) {
    if (const Sink& sink = currentSink()) {
        sink(line);
        return;
    }
    const QByteArray bytes = line.toUtf8();
    std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), stdout);
    std::fputc('\n', stdout);
    // Flushed per line, so output appears at once even when stdout is a buffered pipe.
    std::fflush(stdout);
}

Sink setSink(Sink sink) {
    Sink previous = std::move(currentSink());
    currentSink() = std::move(sink);
    return previous;
}

}  // namespace diagnostics

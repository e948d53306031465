/*
 * Parses arbitrary bytes as env text and aborts, which the fuzzer reports as a crash, when a
 * returned key breaks the rules below.
 */
#include <QString>
#include <cstddef>
#include <cstdint>

#include "core/config/env_parser.h"
#include "fuzz_checks.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Malformed UTF-8 becomes replacement characters, so parsing still runs.
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const QHash<QString, QString> values = parseEnv(text);
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        // Keys are trimmed and never contain the separator that ended them.
        FUZZ_CHECK(it.key() == it.key().trimmed());
        FUZZ_CHECK(!it.key().contains(QLatin1Char('=')));
    }
    return 0;
}

/*
 * Swaps the diagnostics sink for one appending to `lines`, and puts the previous one back on
 * destruction.
 */
#pragma once

#include "core/utils/diagnostics.h"

#include <QStringList>

// Collects the diagnostic lines written while it lives.
class DiagnosticsCapture {
public:
    // `lines` is declared before `previous_`, so it exists before the sink is installed.
    DiagnosticsCapture() : previous_(diagnostics::setSink([this](const QString& line) { lines << line; })) {}
    ~DiagnosticsCapture() { diagnostics::setSink(std::move(previous_)); }
    DiagnosticsCapture(const DiagnosticsCapture&) = delete;
    DiagnosticsCapture& operator=(const DiagnosticsCapture&) = delete;

    QStringList lines;

private:
    diagnostics::Sink previous_;
};

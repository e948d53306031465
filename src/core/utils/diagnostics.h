#pragma once

#include <QString>
#include <functional>

// The diagnostic console: one line per event, each beginning with its tag ("[Env] ", ...).
// Lines go to standard output; tests install a sink to read them.
namespace diagnostics {

using Sink = std::function<void(const QString& line)>;

void write(const QString& line);
// Replaces where lines go; an empty sink restores standard output. Returns the previous sink.
Sink setSink(Sink sink);

}  // namespace diagnostics

#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "back_office_data.h"
#include "civil_date.h"
#include "demo_server.h"

namespace demo {

enum class Command { serve, approve, reject, dump, help };

struct CommandLine {
    Command command = Command::serve;
    ServerConfig server;
    // Where issued keys go: --in-memory, --state-file PATH, or the default path when neither.
    bool inMemory = false;
    std::optional<std::filesystem::path> stateFile;
    // Pins "today" (the end of the history) for reproducible demos.
    std::optional<Date> today;
    // approve / reject
    std::string code;
    // dump
    Breakdown dumpKind = Breakdown::consumption;
    int dumpYear = 0;
    int dumpMonth = 0;
};

struct ParsedCommandLine {
    std::optional<CommandLine> commandLine;
    std::string error;
};

// args: the arguments after the program name.
ParsedCommandLine parseCommandLine(const std::vector<std::string>& args);
std::string usageText();

}  // namespace demo

/*
 * Passes argument lists to parseCommandLine() and checks the settings it returns, without starting
 * a server. A result holds either a command line or an error text, so the tests of good input
 * assert the first before they read any field, and print the error if it is missing. The test of
 * bad input expects the reverse for each of its lists.
 */
#include <gtest/gtest.h>

#include "command_line.h"

namespace demo {
namespace {

// Taking a vector lets the tests write the arguments as a braced list. The program's name is not
// part of it: the first element is already an option or a subcommand.
ParsedCommandLine parse(std::vector<std::string> args) {
    return parseCommandLine(args);
}

TEST(CommandLineTest, DefaultsMatchTheApplication) {
    const auto parsed = parse({});
    ASSERT_TRUE(parsed.commandLine) << parsed.error;
    const CommandLine& cl = *parsed.commandLine;
    // With no subcommand given, the program serves.
    EXPECT_EQ(cl.command, Command::serve);
    EXPECT_EQ(cl.server.apiPort, 7005);
    EXPECT_EQ(cl.server.pairingPort, 7001);
    EXPECT_TRUE(cl.server.bind.empty());
    EXPECT_EQ(cl.server.scale, Scale::small);
    EXPECT_FALSE(cl.server.autoApprove);
    EXPECT_FALSE(cl.inMemory);
    EXPECT_FALSE(cl.server.faults.any());
}

TEST(CommandLineTest, ServeOptions) {
    // The list mixes "--option value" with "--option=value", and gives "--fail" twice because it
    // adds up instead of replacing. "--in-memory" takes no value, so the "--latency" after it must
    // be read as the next option.
    const auto parsed = parse({"--api-port",
                               "8005",
                               "--pairing-port=8001",
                               "--bind",
                               "::1",
                               "--seed",
                               "42",
                               "--scale",
                               "large",
                               "--auto-approve",
                               "2.5",
                               "--in-memory",
                               "--latency",
                               "150",
                               "--bandwidth",
                               "1000",
                               "--fail",
                               "/results/monthly-breakdown=503",
                               "--fail",
                               "/api/v1/pairing/sessions/*/status=500",
                               "--malformed",
                               "/enums/items",
                               "--cut",
                               "/results/monthly-breakdown-by-operator",
                               "--today",
                               "2026-03-10"});
    ASSERT_TRUE(parsed.commandLine) << parsed.error;
    const CommandLine& cl = *parsed.commandLine;
    EXPECT_EQ(cl.server.apiPort, 8005);
    EXPECT_EQ(cl.server.pairingPort, 8001);
    EXPECT_EQ(cl.server.bind, "::1");
    EXPECT_EQ(cl.server.seed, 42u);
    EXPECT_EQ(cl.server.scale, Scale::large);
    // The option is given in seconds and may have a fraction: 2.5 becomes 2500 ms.
    EXPECT_EQ(cl.server.autoApprove, std::chrono::milliseconds(2500));
    EXPECT_TRUE(cl.inMemory);
    EXPECT_EQ(cl.server.faults.latency, std::chrono::milliseconds(150));
    EXPECT_EQ(cl.server.faults.bandwidthMbit, 1000);
    // The size is asserted because the lines below index the list; the entries keep the order of
    // the command line.
    ASSERT_EQ(cl.server.faults.fail.size(), 2u);
    EXPECT_EQ(cl.server.faults.fail[0].path, "/results/monthly-breakdown");
    EXPECT_EQ(cl.server.faults.fail[0].status, 503);
    EXPECT_EQ(cl.server.faults.fail[1].path, "/api/v1/pairing/sessions/*/status");
    EXPECT_EQ(cl.server.faults.malformed, std::vector<std::string>{"/enums/items"});
    EXPECT_EQ(cl.server.faults.cut, std::vector<std::string>{"/results/monthly-breakdown-by-operator"});
    // The extra parentheses keep the macro from splitting the braced date at its commas.
    EXPECT_EQ(cl.today, (Date{2026, 3, 10}));
}

TEST(CommandLineTest, Subcommands) {
    auto approve = parse({"approve", "abc-123", "--pairing-port", "9001"});
    ASSERT_TRUE(approve.commandLine) << approve.error;
    EXPECT_EQ(approve.commandLine->command, Command::approve);
    // The code comes back as typed, with its lower case and hyphen.
    EXPECT_EQ(approve.commandLine->code, "abc-123");
    EXPECT_EQ(approve.commandLine->server.pairingPort, 9001);

    auto reject = parse({"reject", "XYZ789"});
    ASSERT_TRUE(reject.commandLine);
    EXPECT_EQ(reject.commandLine->command, Command::reject);

    auto dump =
        parse({"dump", "machine-type", "--year", "2026", "--month", "2", "--seed", "3", "--scale", "huge"});
    ASSERT_TRUE(dump.commandLine) << dump.error;
    EXPECT_EQ(dump.commandLine->command, Command::dump);
    EXPECT_EQ(dump.commandLine->dumpKind, Breakdown::machineType);
    EXPECT_EQ(dump.commandLine->dumpYear, 2026);
    EXPECT_EQ(dump.commandLine->dumpMonth, 2);
    EXPECT_EQ(dump.commandLine->server.scale, Scale::huge);
}

TEST(CommandLineTest, RefusesBadInput) {
    // Besides unknown words and missing values, these cover limits and combinations: port 70000 is
    // above 65535, 99 is not a three-digit status, fault paths need a leading slash, and a state
    // file contradicts "--in-memory". An option can also be wrong for its subcommand: "--seed" is
    // accepted by dump but refused by approve.
    const std::vector<std::vector<std::string>> bad = {
        {"--api-port", "70000"},
        {"--api-port"},
        {"--scale", "medium"},
        {"--seed", "-1"},
        {"--auto-approve", "soon"},
        {"--fail", "/enums/items"},
        {"--fail", "/enums/items=99"},
        {"--fail", "enums/items=500"},
        {"--cut", "enums"},
        {"--bandwidth", "0"},
        {"--bandwidth", "fast"},
        {"--state-file", "/tmp/x.json", "--in-memory"},
        {"--in-memory=yes"},
        {"--unknown"},
        {"stray"},
        {"approve"},
        {"approve", "A", "B"},
        {"approve", "ABC123", "--seed", "3"},
        {"dump", "consumption", "--year", "2026"},
        {"dump", "everything", "--year", "2026", "--month", "1"},
        {"dump", "operator", "--year", "2026", "--month", "13"},
    };
    for (const auto& args : bad) {
        const auto parsed = parse(args);
        std::string joined;
        for (const auto& a : args) {
            joined += a + " ";
        }
        // Both halves matter: a refusal without a text would leave the user with no reason. The
        // joined arguments show which list failed.
        EXPECT_FALSE(parsed.commandLine) << joined;
        EXPECT_FALSE(parsed.error.empty()) << joined;
    }
}

}  // namespace
}  // namespace demo

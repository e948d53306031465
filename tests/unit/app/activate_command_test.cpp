// `pellmore activate` against a loopback pairing server: the code on standard error, the key kept in
// the keychain (or printed alone on standard output with --print-key), and every way a pairing ends in
// words with its exit code.

#include "app/terminal_commands.h"
#include "support/fake_preferences_store.h"
#include "support/fake_secure_store.h"
#include "support/pairing_test_server.h"
#include "support/run_task.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>

namespace {

using namespace std::chrono_literals;

// Runs the command inside the test process, with a fake keychain and fake preferences in place of
// the real ones. GoogleTest builds a new fixture for each test, but several activate() calls
// within one test share the server, the keychain and the preferences, so whatever one call leaves
// there is seen by the next.
class ActivateCommandTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        configPath = dir.filePath(QStringLiteral(".env.prod"));
        QFile config(configPath);
        ASSERT_TRUE(config.open(QIODevice::WriteOnly));
        // Pairing goes to the test server, while the API address points at a port other than the
        // test server's. The text reaches the disk when `config` is destroyed at the end of SetUp,
        // before any test body reads the file.
        config.write("PELLMORE_API_URL=http://127.0.0.1:1/api\nVORN_BASE_URL=" + server.baseUrl().toUtf8() +
                     "\n");
    }

    struct Outcome {
        int exitCode;
        QByteArray standardOutput;
        QString standardError;
    };
    // Runs `pellmore activate` with the given arguments to its end and returns the exit code with
    // both outputs kept apart, so that a test can tell on which one something was written.
    // `terminal` says whether standard error is to be treated as a terminal.
    Outcome activate(QStringList arguments, bool terminal = false) {
        QBuffer out;
        out.open(QIODevice::WriteOnly);
        QString err;
        QTextStream errStream(&err);
        // Prepended in reverse: {"--print-key"} becomes {"pellmore", "activate", "--print-key"}.
        // The list is a copy, so the caller's stays as it was.
        arguments.prepend(QStringLiteral("activate"));
        arguments.prepend(QStringLiteral("pellmore"));
        CommandContext context{configPath,
                               std::nullopt,
                               keychain,
                               preferences,
                               out,
                               errStream,
                               dir.filePath(QStringLiteral("pellmore.env"))};
        context.standardErrorIsTerminal = terminal;
        // Short, so that a pairing that needs several polls still ends quickly.
        context.pairing.pollPeriod = 20ms;
        const int code = runTask(terminal_commands::run(arguments, context));
        return {code, out.data(), err};
    }

    PairingTestServer server;
    QTemporaryDir dir;
    QString configPath;
    FakeSecureStore keychain;
    FakePreferencesStore preferences;
};

TEST_F(ActivateCommandTest, ApprovedKeepsTheKeyInTheKeychainAsTheWindowDoes) {
    server.setCodes({"K7Q2ZD"});
    // One pending answer comes before the approval, so the command has to poll again rather than
    // succeed on its first question.
    server.queueStatus({200, PairingTestServer::statusBody("PENDING")});
    server.setDefaultStatus({200, PairingTestServer::statusBody("APPROVED")});
    const Outcome outcome = activate({});
    ASSERT_EQ(outcome.exitCode, 0) << outcome.standardError.toStdString();
    EXPECT_EQ(keychain.entries.value(QStringLiteral("api_key")), QStringLiteral("key-1"));
    EXPECT_EQ(preferences.getString(QStringLiteral("employee_name")), QStringLiteral("Ada Lovelace"));
    EXPECT_TRUE(outcome.standardOutput.isEmpty()) << "the key is never shown";
    const QString err = outcome.standardError;
    // The six characters are shown in two groups of three, indented and set between blank lines.
    EXPECT_TRUE(
        err.contains(QStringLiteral("Give this code to your administrator to activate this computer:\n\n"
                                    "    K7Q 2ZD\n\n")))
        << err.toStdString();
    EXPECT_TRUE(err.contains(QStringLiteral("The code expires at "))) << "a log gets the time once";
    EXPECT_FALSE(err.contains(u'\r')) << "no countdown rewritten in place off a terminal";
    EXPECT_TRUE(
        err.endsWith(QStringLiteral("Activated for Ada Lovelace: the key is kept in the keychain.\n")))
        << err.toStdString();
    // Standard output was found empty above, so with this check the key appears on neither stream.
    EXPECT_FALSE(err.contains(QStringLiteral("key-1")));
}

TEST_F(ActivateCommandTest, PrintKeyWritesTheKeyAloneAndKeepsNothing) {
    server.decide("APPROVED");
    const Outcome outcome = activate({QStringLiteral("--print-key")});
    ASSERT_EQ(outcome.exitCode, 0) << outcome.standardError.toStdString();
    // Compared whole: the key and one line break, with no other text, so that a script can capture
    // it directly.
    EXPECT_EQ(outcome.standardOutput, "key-1\n");
    EXPECT_TRUE(keychain.entries.isEmpty());
    // Stronger than finding no entries, since a mere read would leave the entries empty too.
    EXPECT_TRUE(keychain.calls.isEmpty()) << "the keychain is not even asked";
    EXPECT_FALSE(preferences.getString(QStringLiteral("employee_name")).has_value());
    EXPECT_FALSE(outcome.standardError.contains(QStringLiteral("key-1")));
}

TEST_F(ActivateCommandTest, OnATerminalTheCountdownCountsInPlace) {
    // Far enough ahead that the clock cannot end the pairing before the approval arrives.
    server.setExpiresAt("2099-01-01T00:00:00Z");
    // Pending for a little over a second, polled every 20 ms: the countdown shows twice at least.
    for (int i = 0; i < 60; ++i) {
        server.queueStatus({200, PairingTestServer::statusBody("PENDING")});
    }
    server.decide("APPROVED");
    const Outcome outcome = activate({}, true);
    ASSERT_EQ(outcome.exitCode, 0) << outcome.standardError.toStdString();
    // Each redraw starts with a carriage return, which takes the cursor back to the start of the
    // line; counting that prefix counts the redraws.
    EXPECT_GE(
        outcome.standardError.count(QStringLiteral("\rWaiting for the approval... the code expires in ")), 2)
        << outcome.standardError.toStdString();
    // The expected text begins with the tail of the countdown's line, two spaces and the line
    // break, so the next message must start on a line of its own.
    EXPECT_TRUE(outcome.standardError.contains(QStringLiteral("  \nApproved. Retrieving credentials...\n")))
        << "the countdown's line is ended before the next step";
}

TEST_F(ActivateCommandTest, EveryOtherEndingSaysWhyAndKeepsNothing) {
    // One way for a pairing to fail: `arrange` prepares the server or the keychain, and `says` is
    // text that standard error must contain, among whatever else was written there.
    struct Case {
        const char* name;
        std::function<void()> arrange;
        QStringList arguments;
        int exitCode;
        QString says;
    };
    const std::vector<Case> cases = {
        {"rejected",
         [&] { server.decide("REJECTED"); },
         {},
         1,
         QStringLiteral("pellmore activate: Activation rejected by administrator.\n")},
        {"expired by the server",
         [&] { server.decide("EXPIRED"); },
         {},
         1,
         QStringLiteral("pellmore activate: Activation code expired: run `pellmore activate` again.\n")},
        {"expired by the clock",
         [&] { server.setExpiresAt("2000-01-01T00:00:00Z"); },
         {},
         1,
         QStringLiteral("pellmore activate: Activation code expired: run `pellmore activate` again.\n")},
        {"a claim refused",
         [&] {
             // The approval is needed for the command to get as far as the claim, which is then
             // refused; the status and body, "410 gone", must show up in the message.
             server.decide("APPROVED");
             server.setClaimAnswer(PairingTestServer::Answer{410, "gone"});
         },
         {},
         1,
         QStringLiteral("pellmore activate: The activation failed at the pairing server %1\n"
                        "  Failed to claim credentials: 410 gone\n")
             .arg(server.baseUrl())},
        {"no pairing server",
         [] {},
         {QStringLiteral("--pairing-url=http://127.0.0.1:1")},
         1,
         QStringLiteral("pellmore activate: Cannot reach the pairing server at http://127.0.0.1:1\n")},
        {"a keychain that cannot be reached",
         [&] { keychain.failRead = true; },
         {},
         1,
         QStringLiteral(
             "pellmore activate: The keychain cannot be reached, so the key could not be kept: run "
             "`pellmore activate --print-key` and keep the key yourself\n")},
        {"an unknown option",
         [] {},
         {QStringLiteral("--print")},
         2,
         QStringLiteral("pellmore: Unknown option 'print'.\nTry 'pellmore --help'.\n")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one fixture, so everything an earlier one may have changed is put back
        // first. Without this, the expiry in 2000 would also end the cases after it. `arrange` has
        // to come after these lines, or its settings would be undone.
        server.setExpiresAt(std::nullopt);
        server.setClaimAnswer(std::nullopt);
        server.setDefaultStatus({200, PairingTestServer::statusBody("PENDING")});
        keychain.failRead = false;
        c.arrange();
        // The server's count keeps growing from case to case, so the check below compares with the
        // value before this run, not with zero.
        const int started = server.count("/start");
        const Outcome outcome = activate(c.arguments);
        EXPECT_EQ(outcome.exitCode, c.exitCode);
        EXPECT_TRUE(outcome.standardError.contains(c.says)) << outcome.standardError.toStdString();
        EXPECT_TRUE(outcome.standardOutput.isEmpty());
        EXPECT_TRUE(keychain.entries.isEmpty());
        // Wrong usage and an unreachable keychain must both be noticed before a code is requested,
        // so no administrator is asked to approve a key that could not be kept. `failRead` still
        // holds what this case's `arrange` set.
        if (c.exitCode == 2 || keychain.failRead) {
            EXPECT_EQ(server.count("/start"), started) << "nothing asked of the pairing server";
        }
    }
}

}  // namespace

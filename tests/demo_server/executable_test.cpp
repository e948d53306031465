/*
 * Runs the built server program as a child process and checks it from outside, through its first
 * output line, its HTTP ports, its signals and its exit status. Child spawns the process with
 * standard output on a pipe; firstLine reads that pipe and waitForExit collects the process. A
 * test that talks to a server reads the ready line first, since it carries the ports, and connects
 * after that. The approve and dump subcommands run as children too, judged by their line and exit
 * status.
 */
#include <gtest/gtest.h>

#include <httplib.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "test_server.h"

extern char** environ;

namespace demo {
namespace {

// The program as scripts and end-to-end tests run it: a child process on ephemeral ports.
class Child {
public:
    explicit Child(std::vector<std::string> args) {
        // The strings are complete before pointers are taken: argv points into their buffers,
        // which an insertion could move, and they must last until the spawn call returns.
        args.insert(args.begin(), DEMO_SERVER_EXECUTABLE);
        std::vector<char*> argv;
        for (std::string& a : args) {
            argv.push_back(a.data());
        }
        argv.push_back(nullptr);
        int out[2];
        if (::pipe(out) != 0) {
            ADD_FAILURE() << "pipe";
            return;
        }
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&actions, out[0]);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
        if (posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ) != 0) {
            ADD_FAILURE() << "cannot run " << argv[0];
            pid_ = -1;
        }
        // The parent then closes its own write end: while that stayed open, read would not report
        // end of file after the child exits.
        posix_spawn_file_actions_destroy(&actions);
        ::close(out[1]);
        stdout_ = out[0];
    }

    ~Child() {
        // A child already collected must not be signalled, because the system may have given its
        // pid to another process.
        if (pid_ > 0 && !reaped_) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
        if (stdout_ >= 0) {
            ::close(stdout_);
        }
    }

    // The first line on stdout, or empty after the time limit.
    std::string firstLine(std::chrono::seconds limit = std::chrono::seconds(20)) {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        while (std::chrono::steady_clock::now() < deadline) {
            // The line stays in buffer_, so a second call returns the same one.
            if (const size_t end = buffer_.find('\n'); end != std::string::npos) {
                return buffer_.substr(0, end);
            }
            pollfd p{stdout_, POLLIN, 0};
            // Waiting in slices of 100 ms lets the loop look at the deadline even when the child
            // prints nothing.
            if (::poll(&p, 1, 100) <= 0) {
                continue;
            }
            char chunk[65536];
            const ssize_t n = ::read(stdout_, chunk, sizeof chunk);
            // End of file or an error ends the wait early, and a last line without a newline
            // counts as no line.
            if (n <= 0) {
                break;
            }
            buffer_.append(chunk, static_cast<size_t>(n));
        }
        return {};
    }

    // Exit status, or -1 when the process did not end normally within the limit.
    int waitForExit(std::chrono::seconds limit = std::chrono::seconds(10)) {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        while (std::chrono::steady_clock::now() < deadline) {
            int status = 0;
            if (::waitpid(pid_, &status, WNOHANG) == pid_) {
                reaped_ = true;
                // A process ended by a signal gives -1, so an exit status of 0 after SIGTERM or
                // SIGINT shows that the program handled the signal and left by itself.
                return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        // The child is still uncollected here, so the destructor kills it.
        return -1;
    }

    pid_t pid() const { return pid_; }

private:
    pid_t pid_ = -1;
    int stdout_ = -1;
    bool reaped_ = false;
    std::string buffer_;
};

TEST(ExecutableTest, PrintsOneReadyLineAndStopsCleanlyOnSignals) {
    for (const int signal : {SIGTERM, SIGINT}) {
        // Port 0 lets the system pick a free port; the real numbers are taken from the ready line
        // below.
        Child child({"--api-port", "0", "--pairing-port", "0", "--in-memory", "--auto-approve", "0"});
        const std::string ready = child.firstLine();
        std::smatch m;
        ASSERT_TRUE(std::regex_search(ready, m,
                                      std::regex(R"(http://localhost:(\d+)/api.*http://127\.0\.0\.1:(\d+))")))
            << "ready line: " << ready;
        const int apiPort = std::stoi(m[1]);
        const int pairingPort = std::stoi(m[2]);

        // Pair through the auto-approval and read a document with the key.
        httplib::Client pairing("127.0.0.1", pairingPort);
        auto start =
            pairing.Post("/api/v1/pairing/sessions/start", R"({"app_slug":"pellmore"})", "application/json");
        ASSERT_TRUE(start);
        const auto s = test::parse(start->body);
        auto claim =
            pairing.Post("/api/v1/pairing/sessions/" + s["session_id"].get<std::string>() + "/claim",
                         nlohmann::json{{"claim_token", s["claim_token"]}}.dump(), "application/json");
        ASSERT_TRUE(claim);
        ASSERT_EQ(claim->status, 200);
        httplib::Client api("127.0.0.1", apiPort);
        auto items =
            api.Get("/api/enums/items",
                    {{"Authorization", "Bearer " + test::parse(claim->body)["api_key"].get<std::string>()}});
        ASSERT_TRUE(items);
        EXPECT_EQ(items->status, 200);

        ASSERT_EQ(::kill(child.pid(), signal), 0);
        EXPECT_EQ(child.waitForExit(), 0) << "signal " << signal;
    }
}

TEST(ExecutableTest, ApproveSubcommandReachesTheRunningServer) {
    Child server({"--api-port", "0", "--pairing-port", "0", "--in-memory", "--bind", "127.0.0.1"});
    std::smatch m;
    const std::string ready = server.firstLine();
    ASSERT_TRUE(std::regex_search(ready, m, std::regex(R"(pairing http://127\.0\.0\.1:(\d+))"))) << ready;
    const std::string port = m[1];
    httplib::Client pairing("127.0.0.1", std::stoi(port));
    auto start =
        pairing.Post("/api/v1/pairing/sessions/start", R"({"app_slug":"pellmore"})", "application/json");
    ASSERT_TRUE(start);
    const auto s = test::parse(start->body);

    // A code no session has must exit 1, so the 0 further down does mean an approval.
    Child unknown({"approve", "ZZZZZZ", "--pairing-port", port});
    EXPECT_EQ(unknown.waitForExit(), 1);
    Child approve({"approve", s["pairing_code"].get<std::string>(), "--pairing-port", port});
    EXPECT_EQ(approve.firstLine(), s["pairing_code"].get<std::string>() + " APPROVED");
    EXPECT_EQ(approve.waitForExit(), 0);
    auto status = pairing.Get("/api/v1/pairing/sessions/" + s["session_id"].get<std::string>() + "/status");
    ASSERT_TRUE(status);
    EXPECT_EQ(test::parse(status->body)["status"], "APPROVED");
}

TEST(ExecutableTest, DumpPrintsOneDocument) {
    Child dump(
        {"dump", "operator", "--year", "2025", "--month", "6", "--seed", "3", "--today", "2026-03-10"});
    const std::string line = dump.firstLine();
    // With exceptions off, malformed text gives a discarded value, which fails is_object() and
    // prints the line.
    const auto doc = nlohmann::json::parse(line, nullptr, false);
    ASSERT_TRUE(doc.is_object()) << line.substr(0, 200);
    EXPECT_EQ(doc["year"], 2025);
    EXPECT_EQ(doc["month"], 6);
    EXPECT_EQ(dump.waitForExit(), 0);

    // Counted from the fixed --today, June 2020 lies outside the months the program offers.
    Child outside({"dump", "operator", "--year", "2020", "--month", "6", "--today", "2026-03-10"});
    EXPECT_EQ(outside.waitForExit(), 1);
}

}  // namespace
}  // namespace demo

/*
 * Checks what the server keeps on disk and what it keeps out of its log. Tests pair a device with
 * a server whose state file lies in a temporary directory, then read that file or start a second
 * server on it to see whether the key still works. Others cover the atomic file writer, the
 * refusal to start on a damaged file, and the default path taken from the environment. The fixture
 * removes its directory before and after each test.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "state_file.h"
#include "test_server.h"

namespace demo {
namespace {

namespace fs = std::filesystem;
using test::TestServer;

class StateFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Process id and test name keep parallel runs apart. The directory is only named here and
        // not created, which the tests below depend on.
        dir_ = fs::temp_directory_path() / ("demo-server-state-" + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    ServerConfig withStateFile() const {
        ServerConfig c = TestServer::defaultConfig();
        // Neither directory level exists yet, so saving the state has to create both.
        c.stateFile = dir_ / "nested" / "state.json";
        return c;
    }

    // A file that cannot be opened reads as an empty string, so a missing file shows up as a
    // failed comparison.
    static std::string read(const fs::path& p) {
        std::ifstream in(p);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    fs::path dir_;
};

TEST_F(StateFileTest, IssuedKeysSurviveARestart) {
    std::string key;
    {
        // The inner scope destroys this server before the next one starts, so the key can only
        // come back from disk.
        TestServer server(withStateFile());
        key = server.pairedKey();
        ASSERT_FALSE(key.empty());
    }
    const fs::path file = dir_ / "nested" / "state.json";
    struct stat st {};
    ASSERT_EQ(::stat(file.c_str(), &st), 0);
    // The mask drops the file type bits. Access is for the owner alone because the file holds keys
    // in plain text, as the search below confirms.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    ASSERT_EQ(::stat(file.parent_path().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    EXPECT_NE(read(file).find(key), std::string::npos);
    // Only the state file: no temporary file left behind.
    EXPECT_EQ(std::distance(fs::directory_iterator(file.parent_path()), fs::directory_iterator()), 1);

    TestServer restarted(withStateFile());
    auto res = restarted.getApi("/api/enums/items", key);
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 200);
    // A second pairing keeps the first key.
    const std::string second = restarted.pairedKey();
    // One key loaded from the file and one just issued.
    EXPECT_EQ(restarted.server().keys().size(), 2u);
    EXPECT_NE(read(file).find(key), std::string::npos);
}

TEST_F(StateFileTest, InMemoryKeysDieWithTheServer) {
    std::string key;
    {
        TestServer server;
        key = server.pairedKey();
        auto res = server.getApi("/api/enums/items", key);
        ASSERT_TRUE(res);
        EXPECT_EQ(res->status, 200);
    }
    TestServer restarted;
    auto res = restarted.getApi("/api/enums/items", key);
    ASSERT_TRUE(res);
    // The first server accepted this key, so the 401 means the new one does not know it.
    EXPECT_EQ(res->status, 401);
    // Without a configured state file nothing may be written to the fixture's directory.
    EXPECT_FALSE(fs::exists(dir_));
}

// Starting empty over a damaged file would overwrite it at the next claim and unpair everyone.
TEST_F(StateFileTest, ADamagedStateFileStopsTheStartAndStaysAsItWas) {
    const fs::path file = dir_ / "nested" / "state.json";
    // Broken JSON, a key entry with only an employee id, and a "keys" value that is not a list.
    for (const char* content : {"{not json", R"({"keys": [{"employee_id": "x"}]})", R"({"keys": 3})"}) {
        std::string error;
        ASSERT_TRUE(writeFileAtomically(file, content, error)) << error;
        ManualClock clock(test::testNow(), test::testToday());
        DemoServer server(withStateFile(), clock, [](const std::string&) {});
        EXPECT_FALSE(server.start(error)) << content;
        // The message has to name the file so that the administrator can find it.
        EXPECT_NE(error.find(file.string()), std::string::npos) << error;
        EXPECT_EQ(read(file), content);
    }
}

TEST_F(StateFileTest, AtomicWriteReplacesTheWholeFile) {
    const fs::path file = dir_ / "f.json";
    std::string error;
    ASSERT_TRUE(writeFileAtomically(file, std::string(100000, 'a'), error)) << error;
    // Long content first, then short: overwriting in place without truncating would leave 99,995
    // letters behind "short".
    ASSERT_TRUE(writeFileAtomically(file, "short", error)) << error;
    EXPECT_EQ(read(file), "short");
    // An unwritable place fails with a message instead of pretending.
    EXPECT_FALSE(writeFileAtomically("/proc/no-such-dir/state.json", "x", error));
    EXPECT_FALSE(error.empty());
}

TEST_F(StateFileTest, DefaultPathFollowsXdgStateHome) {
    const char* saved = std::getenv("XDG_STATE_HOME");
    // Copied at once, because setenv may invalidate the pointer that getenv returned.
    const std::string restore = saved ? saved : "";
    ::setenv("XDG_STATE_HOME", "/tmp/xdg-state", 1);
    EXPECT_EQ(defaultStateFile(), fs::path("/tmp/xdg-state/pellmore-demo-server/state.json"));
    ::setenv("XDG_STATE_HOME", "relative/path", 1);  // not absolute: ignored, as the XDG rules say
    const auto fallback = defaultStateFile();
    ASSERT_TRUE(fallback);
    EXPECT_EQ(fallback->filename(), "state.json");
    EXPECT_NE(fallback->string().find(".local/state/pellmore-demo-server"), std::string::npos);
    // A null pointer means the variable was not set, so it is removed again and not left as an
    // empty string.
    saved ? ::setenv("XDG_STATE_HOME", restore.c_str(), 1) : ::unsetenv("XDG_STATE_HOME");
}

TEST_F(StateFileTest, TheLogNeverShowsKeysOrClaimTokens) {
    TestServer server(withStateFile());
    auto client = server.pairing();
    auto start =
        client.Post("/api/v1/pairing/sessions/start", R"({"app_slug":"pellmore"})", "application/json");
    ASSERT_TRUE(start);
    const auto s = test::parse(start->body);
    client.Post("/admin/api/approve", test::adminHeaders(),
                nlohmann::json{{"code", s["pairing_code"]}}.dump(), "application/json");
    auto claim = client.Post("/api/v1/pairing/sessions/" + s["session_id"].get<std::string>() + "/claim",
                             nlohmann::json{{"claim_token", s["claim_token"]}}.dump(), "application/json");
    ASSERT_TRUE(claim);
    const std::string key = test::parse(claim->body)["api_key"];
    // Uses the key in a data request too, since request logging is another place where it could
    // appear.
    server.getApi("/api/results/monthly-breakdown?year=2026&month=2", key);

    const auto lines = server.logLines();
    // With no lines the loop below would pass without checking anything.
    ASSERT_FALSE(lines.empty());
    bool codeLogged = false;
    for (const std::string& line : lines) {
        EXPECT_EQ(line.find(key), std::string::npos) << line;
        EXPECT_EQ(line.find(s["claim_token"].get<std::string>()), std::string::npos) << line;
        // The session id is part of the claim URL, so logging raw request paths would fail here.
        EXPECT_EQ(line.find(s["session_id"].get<std::string>()), std::string::npos) << line;
        // One line with the code is enough, so the matches are accumulated.
        codeLogged |= line.find(s["pairing_code"].get<std::string>()) != std::string::npos;
    }
    EXPECT_TRUE(codeLogged) << "the administrator needs the code in the log";
}

}  // namespace
}  // namespace demo

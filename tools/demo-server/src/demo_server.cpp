/*
 * Runs a demo back office and a pairing server over HTTP in one process, with faults injected on
 * request. start() loads the stored keys, binds a server for each role and address, then gives
 * each its own thread; stop() ends and joins them. A back office request passes withFaults, then
 * withApiKey, then a handler that reads data_, while a pairing request passes withFaults and goes
 * to pairing_. Both roles share keys_: pairing_ is built on it and withApiKey looks keys up in it.
 * Handlers run on httplib's worker threads, several at once, and use the DemoServer through this.
 * runAdminCommand is the client side of the admin endpoints.
 */
#include "demo_server.h"

#include <httplib.h>
#include <sys/socket.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <thread>

#include "admin_page.h"
#include "civil_date.h"

namespace demo {

using nlohmann::json;

namespace {

// Sends the body no faster than a line of `mbit` megabits a second carries it, in pieces of 64 KiB,
// each once the line would have carried it from the answer's start.
void paceBody(httplib::Response& res, int64_t mbit) {
    constexpr size_t kPiece = 64 * 1024;
    // httplib calls the content provider after the handler has returned, so the text moves into
    // shared ownership that the provider's copies keep alive.
    auto body = std::make_shared<std::string>(std::move(res.body));
    res.body.clear();
    const std::string type = res.get_header_value("Content-Type");
    // set_content_provider adds a Content-Type of its own to a header multimap; without the erase
    // the header would be sent twice.
    res.headers.erase("Content-Type");
    // Empty until the first piece is asked for, so the time counts from the start of sending and
    // not from the handler's run. It is shared so that copies of the provider see the same start.
    auto started = std::make_shared<std::optional<std::chrono::steady_clock::time_point>>();
    res.set_content_provider(body->size(), type,
                             [body, started, mbit](size_t offset, size_t length, httplib::DataSink& sink) {
                                 if (!*started) {
                                     *started = std::chrono::steady_clock::now();
                                 }
                                 // Asked for all that remains of 150000 bytes, the provider sends
                                 // 65536, 65536 and then 18928. The deadline below is measured
                                 // from the common start and not from the previous piece, so small
                                 // delays do not add up.
                                 const size_t piece = std::min({length, kPiece, body->size() - offset});
                                 std::this_thread::sleep_until(**started + lineTime(offset + piece, mbit));
                                 sink.write(body->data() + offset, piece);
                                 return true;
                             });
}

constexpr const char* kJson = "application/json";
constexpr const char* kAppSlug = "pellmore";
// The check in makePairingServer and runAdminCommand both use this name with the value "1"; the
// admin page's script has to send the same.
constexpr const char* kAdminHeader = "X-Pellmore-Admin";
// What --malformed answers: JSON that ends in the middle of a member.
constexpr const char* kMalformedBody =
    R"({"year": 2025, "month": 3, "totals": [{"item_name": "Café en grains", "quantity": )";

void sendJson(httplib::Response& res, int status, const json& body) {
    res.status = status;
    res.set_content(body.dump(), kJson);
}

void sendError(httplib::Response& res, int status, const std::string& message) {
    sendJson(res, status, json{{"error", message}});
}

// Accepts a text that is an integer from end to end. "3x", " 3", "+3" and values too large for int
// give nullopt, as does the empty text httplib returns for an absent query parameter; "03" is 3.
std::optional<int> strictInteger(const std::string& text) {
    int value = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (text.empty() || ec != std::errc{} || ptr != end) {
        return std::nullopt;
    }
    return value;
}

std::string monthText(int year, int month) {
    // The year may be any int from the query. The longest text is eleven characters of year, a
    // dash and two of month, 14 in all, which fits with the terminator.
    char buf[16];
    std::snprintf(buf, sizeof buf, "%04d-%02d", year, month);
    return buf;
}

// Only SO_REUSEADDR: httplib's default adds SO_REUSEPORT, with which a second server on the same
// port would silently share the traffic instead of failing to start.
void socketOptions(socket_t sock) {
    // Lets a restarted server bind again while connections of the previous run still linger in
    // TIME_WAIT.
    int yes = 1;
    setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
}

std::optional<json> jsonObjectBody(const httplib::Request& req) {
    // With exceptions switched off, bad JSON comes back as a discarded value. Arrays and bare
    // values are refused too, because the callers index the result by name, which throws on
    // anything but an object.
    json body = json::parse(req.body, nullptr, false);
    if (body.is_discarded() || !body.is_object()) {
        return std::nullopt;
    }
    return body;
}

// httplib closes a bound socket only in stop(), which acts only on a running server: run it
// briefly to let go of the port.
void releaseBound(httplib::Server& server) {
    std::thread t([&] { server.listen_after_bind(); });
    // Without this wait stop() could come before the server runs, do nothing, and leave join()
    // waiting. The server passed in must therefore already be bound.
    while (!server.is_running()) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    server.stop();
    t.join();
}

// Tells a machine without IPv6 loopback from one where just the wanted port is taken: it tries ::1
// with a port of the system's choice and lets go of it again.
bool ipv6LoopbackAvailable() {
    httplib::Server probe;
    probe.set_socket_options(socketOptions);
    if (probe.bind_to_any_port("::1") <= 0) {
        return false;
    }
    releaseBound(probe);
    return true;
}

std::string urlHost(const std::string& host) {
    return host.find(':') != std::string::npos ? "[" + host + "]" : host;
}

}  // namespace

// The last form is an IPv4 loopback address as an IPv6 socket reports it. substr from 0 merely
// shortens on a short or empty text, so such input gives false without throwing.
bool isLoopbackPeer(std::string_view remoteAddress) {
    return remoteAddress.substr(0, 4) == "127." || remoteAddress == "::1" ||
           remoteAddress.substr(0, 11) == "::ffff:127.";
}

// Strips the port and brackets before comparing: "localhost:7001" gives "localhost" and
// "[::1]:7001" gives "::1". An opening bracket without a closing one is refused, and so is an
// empty header. An IPv6 address without brackets is cut at its first colon and does not match.
bool isLoopbackHost(std::string_view hostHeader) {
    std::string_view host = hostHeader;
    if (!host.empty() && host.front() == '[') {
        const size_t close = host.find(']');
        if (close == std::string_view::npos) {
            return false;
        }
        host = host.substr(1, close - 1);
    } else if (const size_t colon = host.find(':'); colon != std::string_view::npos) {
        host = host.substr(0, colon);
    }
    return host == "localhost" || host == "::1" || host.substr(0, 4) == "127.";
}

// The later initializers read config_ and not the moved-from parameter, so config_ has to be
// declared ahead of them in the class. The clock is held by reference and must outlive the server.
// No port is opened before start().
DemoServer::DemoServer(ServerConfig config, const Clock& clock, Logger log)
    : config_(std::move(config)),
      clock_(clock),
      log_(std::move(log)),
      faults_(config_.faults),
      keys_(config_.stateFile),
      data_(config_.seed, config_.scale, clock),
      pairing_({config_.pairingTtl, config_.autoApprove, "pellmore-demo"}, clock, keys_, log_) {}

// The listener threads use the members, so they must be joined before those are destroyed.
DemoServer::~DemoServer() {
    stop();
}

// Wraps a route so that the configured faults act around it. The delay comes first; a forced
// status or malformed body then answers without calling the route, and a forced status wins if
// both match. Pacing and cutting work on the body the route produced, error answers included. The
// result holds this, so the DemoServer must outlive it.
DemoServer::Route DemoServer::withFaults(Route route, int successStatus) const {
    return
        [this, route = std::move(route), successStatus](const httplib::Request& req, httplib::Response& res) {
            if (faults_.latency().count() > 0) {
                // Occupies the httplib worker thread for the whole delay, so many slow requests at
                // once can hold up others.
                std::this_thread::sleep_for(faults_.latency());
            }
            if (const auto status = faults_.forcedStatus(req.path)) {
                sendError(res, *status, "Injected failure");
                return;
            }
            if (faults_.malformed(req.path)) {
                // The bad body goes out under the route's usual success status, 201 for a session
                // start, so the client meets the fault in its JSON parser and not in its status
                // check.
                res.status = successStatus;
                res.set_content(kMalformedBody, kJson);
                return;
            }
            route(req, res);
            // A path to be cut is left out of pacing: paceBody moves the text out of res.body, and
            // the cut below would then find nothing to halve.
            if (const int64_t mbit = faults_.bandwidthMbit();
                mbit > 0 && !faults_.cut(req.path) && !res.body.empty()) {
                paceBody(res, mbit);
            }
            // A body of one byte has a half of 0, so bodies shorter than two bytes go out whole.
            if (faults_.cut(req.path) && res.body.size() > 1) {
                // Announce the whole body, send half of it, then drop the connection.
                auto body = std::make_shared<std::string>(std::move(res.body));
                res.body.clear();
                const std::string type = res.get_header_value("Content-Type");
                res.headers.erase("Content-Type");
                // For a body of 101 bytes the answer announces 101 and half is 50. The provider
                // delivers bytes 0 to 49; asked again at offset 50 it returns false, which makes
                // httplib abandon the answer.
                const size_t half = body->size() / 2;
                res.set_content_provider(
                    body->size(), type, [body, half](size_t offset, size_t length, httplib::DataSink& sink) {
                        if (offset >= half) {
                            return false;
                        }
                        sink.write(body->data() + offset, std::min(length, half - offset));
                        return true;
                    });
            }
        };
}

// Calls the route if the Authorization header carries a key that keys_ holds, and answers 401
// otherwise. The set is asked on each request, so a change in it takes effect without rebuilding
// the routes.
DemoServer::Route DemoServer::withApiKey(Route route) const {
    return [this, route = std::move(route)](const httplib::Request& req, httplib::Response& res) {
        static constexpr std::string_view kBearer = "Bearer ";
        const std::string header = req.get_header_value("Authorization");
        // The length must exceed the prefix, so "Bearer " with nothing after it is refused before
        // keys_ is asked. The scheme is compared case-sensitively: "bearer" does not match.
        const bool known = header.size() > kBearer.size() &&
                           std::string_view(header).substr(0, kBearer.size()) == kBearer &&
                           keys_.contains(std::string_view(header).substr(kBearer.size()));
        if (!known) {
            res.set_header("WWW-Authenticate", "Bearer");
            sendError(res, 401, header.empty() ? "Missing API key" : "Invalid API key");
            return;
        }
        route(req, res);
    };
}

// Shared by the three breakdown routes, which differ in kind alone. A missing or unreadable
// parameter gives 400, and a readable month outside the history gives 404 with the covered range.
void DemoServer::monthlyBreakdown(Breakdown kind, const httplib::Request& req, httplib::Response& res) {
    const auto year = strictInteger(req.get_param_value("year"));
    const auto month = strictInteger(req.get_param_value("month"));
    if (!year || !month || *month < 1 || *month > 12) {
        sendError(res, 400, "Query parameters year and month (1 to 12) are required");
        return;
    }
    // The shared pointer keeps the document alive while it is copied into the answer, even if
    // another request pushes it out of the cache.
    const auto doc = data_.document(kind, *year, *month);
    if (!doc) {
        const Date today = clock_.today();
        int firstYear = today.year;
        // Steps back 23 months, as the current one counts as the 24th. For March 2026 this gives 3
        // - 23 = -20, then -8 in 2025 and 4 in 2024, so the history starts at 2024-04.
        int firstMonth = today.month - (BackOfficeData::kHistoryMonths - 1);
        while (firstMonth < 1) {
            firstMonth += 12;
            --firstYear;
        }
        sendError(res, 404,
                  "No data for " + monthText(*year, *month) + ": the history covers " +
                      monthText(firstYear, firstMonth) + " to " + monthText(today.year, today.month));
        return;
    }
    res.status = 200;
    res.set_content(*doc, kJson);
}

// Builds the routes without binding. bindRole calls this once for each address, and the resulting
// servers share this object's data and keys.
std::unique_ptr<httplib::Server> DemoServer::makeApiServer() {
    auto server = std::make_unique<httplib::Server>();
    server->set_socket_options(socketOptions);
    auto get = [&](const std::string& path, Route route) {
        // Faults lie outside the key check, so an injected failure is sent even to a request
        // without a valid key.
        auto handler = withFaults(withApiKey(std::move(route)), 200);
        server->Get(path,
                    [handler](const httplib::Request& req, httplib::Response& res) { handler(req, res); });
    };
    get("/api/enums/categories",
        [this](const auto&, auto& res) { res.set_content(data_.categories(), kJson); });
    get("/api/enums/items", [this](const auto&, auto& res) { res.set_content(data_.items(), kJson); });
    get("/api/results/monthly-breakdown",
        [this](const auto& req, auto& res) { monthlyBreakdown(Breakdown::consumption, req, res); });
    get("/api/results/monthly-breakdown-by-machine-type",
        [this](const auto& req, auto& res) { monthlyBreakdown(Breakdown::machineType, req, res); });
    get("/api/results/monthly-breakdown-by-operator",
        [this](const auto& req, auto& res) { monthlyBreakdown(Breakdown::byOperator, req, res); });
    // httplib calls this for any error status, including those the routes set themselves. The test
    // for an empty body keeps their messages and fills in only the bare errors of httplib.
    server->set_error_handler([](const httplib::Request&, httplib::Response& res) {
        if (res.body.empty()) {
            sendError(res, res.status, res.status == 404 ? "Not found" : "Request refused");
        }
    });
    server->set_logger([this](const httplib::Request& req, const httplib::Response& res) {
        // The target carries no secret (the key travels in a header, which is never logged).
        log_("[api] " + req.method + " " + req.target + " " + std::to_string(res.status));
    });
    return server;
}

// Device endpoints are registered through add and pass withFaults; the admin endpoints are
// registered directly, so injected faults leave the administrator's page and commands working.
std::unique_ptr<httplib::Server> DemoServer::makePairingServer() {
    auto server = std::make_unique<httplib::Server>();
    server->set_socket_options(socketOptions);
    // successStatus serves the malformed answer alone; each route sets its own status in its
    // normal answers.
    auto add = [&](bool post, const std::string& path, int successStatus, Route route) {
        auto handler = withFaults(std::move(route), successStatus);
        auto call = [handler](const httplib::Request& req, httplib::Response& res) { handler(req, res); };
        post ? server->Post(path, call) : server->Get(path, call);
    };

    add(true, "/api/v1/pairing/sessions/start", 201,
        [this](const httplib::Request& req, httplib::Response& res) {
            const auto body = jsonObjectBody(req);
            // The order matters: the type is tested before get<std::string>(), which throws on a
            // value that is not a string.
            if (!body || !body->contains("app_slug") || !(*body)["app_slug"].is_string()) {
                sendError(res, 400, "The body must be a JSON object with an app_slug");
                return;
            }
            if ((*body)["app_slug"].get<std::string>() != kAppSlug) {
                sendError(res, 400, "Unknown app_slug");
                return;
            }
            const PairingStart s = pairing_.start();
            // The parts go separate ways: the administrator decides by pairing_code, while the
            // device polls by session_id and collects the credentials with claim_token.
            sendJson(res, 201,
                     json{{"session_id", s.sessionId},
                          {"pairing_code", s.pairingCode},
                          {"claim_token", s.claimToken},
                          {"expires_at", formatUtc(s.expiresAt)}});
        });

    // The group takes one path segment without a slash, and the handler reads it as matches[1],
    // the session id.
    add(false, R"(/api/v1/pairing/sessions/([^/]+)/status)", 200,
        [this](const httplib::Request& req, httplib::Response& res) {
            const auto status = pairing_.status(req.matches[1]);
            if (!status) {
                sendError(res, 404, "Unknown pairing session");
                return;
            }
            sendJson(res, 200, json{{"status", statusText(*status)}});
        });

    add(true, R"(/api/v1/pairing/sessions/([^/]+)/claim)", 200,
        [this](const httplib::Request& req, httplib::Response& res) {
            const auto body = jsonObjectBody(req);
            if (!body || !body->contains("claim_token") || !(*body)["claim_token"].is_string()) {
                sendError(res, 400, "The body must be a JSON object with a claim_token");
                return;
            }
            // Sent on in the claimed case alone; the other results answer with an error message
            // and leave it unused.
            PairingCredentials c;
            switch (pairing_.claim(req.matches[1], (*body)["claim_token"].get<std::string>(), c)) {
                case PairingRegistry::ClaimResult::claimed:
                    sendJson(res, 200,
                             json{{"employee_id", c.employeeId},
                                  {"employee_name", c.employeeName},
                                  {"api_key", c.apiKey},
                                  {"app_slug", c.appSlug},
                                  {"company_id", c.companyId}});
                    return;
                case PairingRegistry::ClaimResult::unknownSession:
                    sendError(res, 404, "Unknown pairing session");
                    return;
                case PairingRegistry::ClaimResult::wrongToken:
                    sendError(res, 403, "Invalid claim token");
                    return;
                case PairingRegistry::ClaimResult::notApproved: {
                    // This is a second lookup after claim() has returned, so the session may have
                    // changed or gone in between. A session that is no longer found is reported as
                    // expired.
                    const auto status = pairing_.status(req.matches[1]);
                    sendError(res, 409,
                              std::string("The session is not approved (") +
                                  statusText(status.value_or(PairingStatus::expired)) + ")");
                    return;
                }
                case PairingRegistry::ClaimResult::alreadyClaimed:
                    sendError(res, 409, "The credentials were already claimed");
                    return;
                case PairingRegistry::ClaimResult::storeFailed:
                    sendError(res, 500, "The server could not store the credentials");
                    return;
            }
        });

    // Admin endpoints: loopback peers naming a loopback host only; the JSON ones also need the admin
    // header, and a foreign Origin is refused, so a web page cannot approve a device behind the
    // administrator's back.
    server->set_pre_routing_handler([](const httplib::Request& req, httplib::Response& res) {
        // "/admin" matches exactly or as a directory, so "/administrator" is not covered. The
        // check runs before routing, so a new route under /admin/ gets it without further work.
        // Unhandled lets routing go on; Handled sends the answer as it stands.
        const bool admin = req.path == "/" || req.path == "/admin" || req.path.rfind("/admin/", 0) == 0;
        if (!admin) {
            return httplib::Server::HandlerResponse::Unhandled;
        }
        const std::string host = req.get_header_value("Host");
        if (!isLoopbackPeer(req.remote_addr) || !isLoopbackHost(host)) {
            sendError(res, 403, "The admin endpoints answer on this machine only");
            return httplib::Server::HandlerResponse::Handled;
        }
        if (req.path.rfind("/admin/api/", 0) == 0) {
            const std::string origin = req.get_header_value("Origin");
            if (req.get_header_value(kAdminHeader) != "1" ||
                (!origin.empty() && origin != "http://" + host)) {
                sendError(res, 403, "Admin requests need the admin header and this page's origin");
                return httplib::Server::HandlerResponse::Handled;
            }
        }
        return httplib::Server::HandlerResponse::Unhandled;
    });
    server->Get("/", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/admin"); });
    server->Get("/admin", [](const httplib::Request&, httplib::Response& res) {
        // Inline script and style are allowed, but script files are not, not even from this
        // server: moving the page's script into a file would need a change here. The framing rules
        // keep another site from showing the page inside its own and drawing clicks onto the
        // buttons.
        res.set_header("Content-Security-Policy",
                       "default-src 'self'; script-src 'unsafe-inline'; style-src 'unsafe-inline'; "
                       "frame-ancestors 'none'");
        res.set_header("X-Frame-Options", "DENY");
        res.set_header("Cache-Control", "no-store");
        res.set_content(adminPageHtml(), "text/html; charset=utf-8");
    });
    server->Get("/admin/api/sessions", [this](const httplib::Request&, httplib::Response& res) {
        // Starts as an array so that no pending sessions gives [] and not null.
        json list = json::array();
        const auto now = clock_.now();
        for (const PendingSession& s : pairing_.pending()) {
            // The cast drops fractions, so 59.9 seconds left reads 59, and a session just past its
            // end shows 0 instead of a negative number.
            const auto left = std::chrono::duration_cast<std::chrono::seconds>(s.expiresAt - now).count();
            list.push_back({{"code", s.code},
                            {"expires_at", formatUtc(s.expiresAt)},
                            {"expires_in_seconds", std::max<int64_t>(0, left)}});
        }
        res.set_header("Cache-Control", "no-store");
        sendJson(res, 200, list);
    });
    // action is a string of its own that the handler captures by value, because the handler
    // outlives the loop.
    for (const std::string action : {"approve", "reject"}) {
        server->Post(
            "/admin/api/" + action, [this, action](const httplib::Request& req, httplib::Response& res) {
                const auto body = jsonObjectBody(req);
                if (!body || !body->contains("code") || !(*body)["code"].is_string()) {
                    sendError(res, 400, "The body must be a JSON object with a code");
                    return;
                }
                const std::string code = (*body)["code"].get<std::string>();
                const auto outcome = action == "approve" ? pairing_.approve(code) : pairing_.reject(code);
                switch (outcome) {
                    case PairingRegistry::Decision::done:
                        // Returns the code in its normalized form, which may differ from what the
                        // administrator typed.
                        sendJson(res, 200,
                                 json{{"code", PairingRegistry::normalizeCode(code)},
                                      {"status", action == "approve" ? "APPROVED" : "REJECTED"}});
                        return;
                    case PairingRegistry::Decision::unknownCode:
                        sendError(res, 404, "No pairing session has this code");
                        return;
                    case PairingRegistry::Decision::notPending:
                        sendError(res, 409, "This code is no longer waiting for a decision");
                        return;
                }
            });
    }
    server->set_error_handler([](const httplib::Request&, httplib::Response& res) {
        if (res.body.empty()) {
            sendError(res, res.status, res.status == 404 ? "Not found" : "Request refused");
        }
    });
    return server;
}

// Binds one server per host, all on the same port, and starts no thread. listeners_ grows only
// once the attempt has gone through for the whole list, so a failure leaves nothing of this role
// behind. hosts must not be empty.
bool DemoServer::bindRole(bool api, const std::vector<std::string>& hosts, int wantedPort, int& actualPort,
                          std::string& error) {
    // With an ephemeral port, the second address may find the first one's port taken: try again.
    const int attempts = wantedPort == 0 ? 8 : 1;
    for (int attempt = 0; attempt < attempts; ++attempt) {
        std::vector<Listener> bound;
        bool ok = true;
        int port = wantedPort;
        for (size_t i = 0; i < hosts.size(); ++i) {
            Listener l;
            l.server = api ? makeApiServer() : makePairingServer();
            l.host = hosts[i];
            // With port 0 the first host gets a free port from the system, and the later hosts
            // must then take that same number, so that one port serves both loopback addresses.
            if (i == 0 && port == 0) {
                port = l.server->bind_to_any_port(l.host);
                ok = port > 0;
            } else {
                ok = l.server->bind_to_port(l.host, port);
            }
            if (!ok) {
                // Applies to ::1 as a later address, and only where IPv6 loopback itself is
                // missing. If ::1 works but its port is taken, the attempt fails; so does "--bind
                // ::1" without IPv6, as there is no other address to serve.
                if (i > 0 && hosts[i] == "::1" && !ipv6LoopbackAvailable()) {
                    // IPv6 may be switched off on this machine; IPv4 loopback still serves.
                    log_("[server] warning: cannot listen on [::1]:" + std::to_string(port) +
                         "; \"localhost\" works only where it resolves to 127.0.0.1");
                    ok = true;
                    continue;
                }
                break;
            }
            l.port = port;
            bound.push_back(std::move(l));
        }
        if (!ok) {
            // Lets go of the addresses already bound before the next attempt or the error, since
            // their ports would otherwise stay taken.
            for (Listener& l : bound) {
                releaseBound(*l.server);
            }
            continue;
        }
        actualPort = port;
        for (Listener& l : bound) {
            listeners_.push_back(std::move(l));
        }
        return true;
    }
    error = std::string("cannot listen for the ") + (api ? "back office" : "pairing server") + " on " +
            hosts.front() + " port " + std::to_string(wantedPort) +
            " (in use, or not an address of this machine)";
    return false;
}

// Returns once the listeners run, or false with error set. Calling it again while running changes
// nothing and returns true.
bool DemoServer::start(std::string& error) {
    if (running_) {
        return true;
    }
    if (!keys_.load(error)) {
        return false;
    }
    // Without --bind both loopback addresses are served, because "localhost" may resolve to
    // either.
    apiHosts_ = config_.bind.empty() ? std::vector<std::string>{"127.0.0.1", "::1"}
                                     : std::vector<std::string>{config_.bind};
    pairingHosts_ = apiHosts_;
    if (!bindRole(true, apiHosts_, config_.apiPort, apiPort_, error) ||
        !bindRole(false, pairingHosts_, config_.pairingPort, pairingPort_, error)) {
        // If the second role fails, the first one's servers are bound but have no thread yet.
        // stop() would not free their ports, as httplib ignores it on a server that is not
        // running.
        for (Listener& l : listeners_) {
            releaseBound(*l.server);
        }
        listeners_.clear();
        return false;
    }
    for (Listener& l : listeners_) {
        // The thread gets the server's own address and not the Listener, so moving the Listener
        // does not affect it. The server must live until the thread is joined, which is why stop()
        // joins before it clears the list.
        httplib::Server* server = l.server.get();
        l.thread = std::thread([server] { server->listen_after_bind(); });
    }
    // stop() is a no-op until a listener runs, so wait for all of them before reporting ready.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    for (Listener& l : listeners_) {
        while (!l.server->is_running() && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    running_ = true;
    for (Listener& l : listeners_) {
        if (!l.server->is_running()) {
            error = "a listener did not start";
            stop();
            return false;
        }
    }
    return true;
}

// Tells every listener to stop before waiting for the first, so that they wind down side by side.
// With no listeners it just resets running_, so the destructor may follow an explicit stop().
void DemoServer::stop() {
    for (Listener& l : listeners_) {
        // A listener that never got to run would make stop() a no-op and join() hang.
        while (l.thread.joinable() && !l.server->is_running()) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        l.server->stop();
    }
    // listen_after_bind returns after its workers have finished, so a request still held by an
    // injected delay holds up the join.
    for (Listener& l : listeners_) {
        if (l.thread.joinable()) {
            l.thread.join();
        }
    }
    listeners_.clear();
    running_ = false;
}

// Uses the ports actually bound, which differ from the configured ones when those are 0, so it
// makes sense only after start() has succeeded.
std::string DemoServer::readyLine() const {
    const std::string apiHost = config_.bind.empty() ? "localhost" : urlHost(config_.bind);
    const std::string pairingHost = config_.bind.empty() ? "127.0.0.1" : urlHost(config_.bind);
    std::string line = "pellmore-demo-server ready: back office http://" + apiHost + ":" +
                       std::to_string(apiPort_) + "/api, pairing http://" + pairingHost + ":" +
                       std::to_string(pairingPort_) +
                       ", admin page http://127.0.0.1:" + std::to_string(pairingPort_) + "/admin";
    return line;
}

int runAdminCommand(const std::string& action, const std::string& code, int pairingPort,
                    std::string& output) {
    httplib::Client client("127.0.0.1", pairingPort);
    client.set_connection_timeout(std::chrono::seconds(5));
    // Bounds the wait for a server that accepts the connection but does not answer.
    client.set_read_timeout(std::chrono::seconds(10));
    const httplib::Headers headers{{kAdminHeader, "1"}};
    auto res = client.Post("/admin/api/" + action, headers, json{{"code", code}}.dump(), kJson);
    if (!res) {
        output = "no demo server answers on 127.0.0.1:" + std::to_string(pairingPort) + " (" +
                 httplib::to_string(res.error()) + ")";
        return 1;
    }
    const json body = json::parse(res->body, nullptr, false);
    if (res->status == 200) {
        output = body.value("code", code) + " " + body.value("status", "");
        return 0;
    }
    // Prefers the server's own message. A body that is not JSON is not an object either, so it
    // falls back to the bare status, as in "CODE: status 502".
    output = code + ": " +
             (body.is_object() && body.contains("error") && body["error"].is_string()
                  ? body["error"].get<std::string>()
                  : "status " + std::to_string(res->status));
    return 1;
}

}  // namespace demo

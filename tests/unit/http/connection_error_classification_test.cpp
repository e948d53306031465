/*
 * Checks how a failure is sorted for the user: whether it counts as a connection error, and
 * whether its type is a missing network or an unavailable server. Each case builds an exception,
 * wraps it in an exception_ptr and passes it to both functions. The cases go from transport
 * failures, made from Qt's codes, through answers of the back office and plain texts, to errors in
 * reading a body. A last test fixes the wording of a transport error, which the text rules depend
 * on.
 */
#include "core/errors/connection_error_classification.h"
#include "core/http/body_decode_error.h"
#include "core/http/transport_error.h"
#include "core/json/json_read_error.h"
#include "services/api_exception.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>

namespace {

using E = QNetworkReply::NetworkError;
using Type = ConnectionErrorType;

// The two answers are separate: a failure can have the type NoNetwork without counting as a
// connection error. The exception is given as a function, so it is made only when its test runs.
struct ClassificationCase {
    const char* name;
    std::function<std::exception_ptr()> error;
    bool connectionError;
    Type type;
};

// The arguments are captured by value and the exception is built anew at each call. Text literals
// are captured as pointers, which is sound because literals last as long as the program.
template <typename Error, typename... Args>
std::function<std::exception_ptr()> make(Args... args) {
    return [=] { return std::make_exception_ptr(Error(args...)); };
}

// Builds the error through fromReply, so these cases also cover the step from Qt's code to the
// kind of transport error.
std::function<std::exception_ptr()> fromQt(E code, const char* qtText) {
    return
        [=] { return std::make_exception_ptr(TransportError::fromReply(code, QString::fromUtf8(qtText))); };
}

class ConnectionErrorClassificationTest : public ::testing::TestWithParam<ClassificationCase> {};

TEST_P(ConnectionErrorClassificationTest, ClassifiesTheFailure) {
    const ClassificationCase& c = GetParam();
    const std::exception_ptr error = c.error();
    // The first question matches texts in their exact case, the second in any case. "FAILED HOST
    // LOOKUP" therefore gives false here, yet NoNetwork below.
    EXPECT_EQ(isConnectionError(error), c.connectionError);
    EXPECT_EQ(detectErrorType(error), c.type);
}

// UnknownNetworkError is listed with several texts because the code alone does not settle the
// type: "Network unreachable" gives NoNetwork, "Unknown error" gives ServerUnavailable. The two
// ends of the table matter as well: a null exception_ptr must never be rethrown, and a thrown int
// has no what() to read. Both must still get the default answer, false and ServerUnavailable.
const ClassificationCase kCases[] = {
    {"absent_error", [] { return std::exception_ptr(); }, false, Type::ServerUnavailable},

    // What the HTTP client raises, from Qt's codes and texts as Qt reports them on this platform.
    {"refused", fromQt(E::ConnectionRefusedError, "Connection refused"), true, Type::ServerUnavailable},
    {"host_not_found", fromQt(E::HostNotFoundError, "Host nonexistent.invalid not found"), true,
     Type::NoNetwork},
    {"network_unreachable", fromQt(E::UnknownNetworkError, "Network unreachable"), true, Type::NoNetwork},
    {"host_unreachable", fromQt(E::UnknownNetworkError, "Host unreachable"), true, Type::NoNetwork},
    {"network_session_lost", fromQt(E::TemporaryNetworkFailureError, "Temporary network failure."), true,
     Type::NoNetwork},
    {"socket_timeout", fromQt(E::TimeoutError, "Socket operation timed out"), true, Type::ServerUnavailable},
    {"closed_mid_answer", fromQt(E::RemoteHostClosedError, "Connection closed"), true,
     Type::ServerUnavailable},
    {"other_socket_failure", fromQt(E::UnknownNetworkError, "Unknown error"), true, Type::ServerUnavailable},
    {"http_protocol_failure", fromQt(E::ProtocolFailure, "Error parsing headers"), true,
     Type::ServerUnavailable},
    {"too_many_redirects", fromQt(E::TooManyRedirectsError, "Too many redirects"), true,
     Type::ServerUnavailable},
    {"tls_refused_is_not_a_connection_failure", fromQt(E::SslHandshakeFailedError, "SSL handshake failed"),
     false, Type::ServerUnavailable},
    {"unsupported_scheme", fromQt(E::ProtocolUnknownError, "Protocol \"localhost\" is unknown"), false,
     Type::ServerUnavailable},
    // Ours are classified by their kind, whatever words Qt's text adds.
    {"refused_whatever_qt_says", fromQt(E::ConnectionRefusedError, "Network is unreachable"), true,
     Type::ServerUnavailable},
    {"tls_whatever_qt_says", fromQt(E::SslHandshakeFailedError, "Connection refused: timed out"), false,
     Type::ServerUnavailable},

    // Answers of the back office are server trouble, whatever the status, unless their text says otherwise.
    {"api_401", make<ApiException>(401, QStringLiteral("Unauthorized")), false, Type::ServerUnavailable},
    {"api_404", make<ApiException>(404, QStringLiteral("Not found")), false, Type::ServerUnavailable},
    {"api_message_with_phrase", make<ApiException>(502, QStringLiteral("upstream: Connection refused")), true,
     Type::ServerUnavailable},
    {"api_message_lower_case_lookup", make<ApiException>(503, QStringLiteral("failed host lookup: db")),
     false, Type::NoNetwork},

    // Texts: exact case for the first test, any case for the second.
    {"failed_host_lookup", make<std::runtime_error>("Failed host lookup: 'api.example'"), true,
     Type::NoNetwork},
    {"failed_host_lookup_capitals", make<std::runtime_error>("FAILED HOST LOOKUP"), false, Type::NoNetwork},
    {"connection_refused_text", make<std::runtime_error>("Connection refused (errno = 111)"), true,
     Type::ServerUnavailable},
    {"socket_exception_text", make<std::runtime_error>("SocketException: OS Error"), true,
     Type::ServerUnavailable},
    {"operation_timed_out", make<std::runtime_error>("Operation timed out"), true, Type::ServerUnavailable},
    {"timed_out_capitals", make<std::runtime_error>("Timed Out"), false, Type::ServerUnavailable},
    {"no_route_to_host", make<std::runtime_error>("No route to host"), true, Type::NoNetwork},
    {"network_is_unreachable_lower", make<std::runtime_error>("network is unreachable"), false,
     Type::NoNetwork},
    {"no_address_associated", make<std::runtime_error>("No address associated with hostname"), false,
     Type::NoNetwork},
    {"getaddrinfo_failed", make<std::runtime_error>("GetAddrInfo failed"), false, Type::NoNetwork},

    // Failures of reading what did arrive.
    {"json_read_error", make<JsonReadError>("items[0].week", "expected an integer, got 2.0"), false,
     Type::ServerUnavailable},
    {"body_decode_error", make<BodyDecodeError>("Response body is not valid UTF-8"), false,
     Type::ServerUnavailable},
    {"not_a_std_exception", [] { return std::make_exception_ptr(42); }, false, Type::ServerUnavailable},
};

// The case name becomes the last part of the test name, as in ClassifiesTheFailure/refused, so one
// case can be run by itself with a filter.
INSTANTIATE_TEST_SUITE_P(Failures, ConnectionErrorClassificationTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The causes must lead the text form: that is where the classifier and a reader look first.
TEST(TransportErrorText, NamesTheCauseThenQtsText) {
    const TransportError error =
        TransportError::fromReply(E::HostNotFoundError, QStringLiteral("Host x not found"));
    // The phrase before the colon has the same spelling and case as in the "failed_host_lookup"
    // text case, so changing it here would also affect code that searches the text. what() returns
    // a char pointer, hence a comparison of characters and not of addresses.
    EXPECT_STREQ(error.what(), "Failed host lookup: Host x not found");
    // The kind is kept beside the text, so a transport error can be sorted without reading its
    // words.
    EXPECT_EQ(error.kind(), TransportError::Kind::hostNotFound);
}

}  // namespace

#pragma once

// Which of the two connection-failure pages a failure calls for.
enum class ConnectionErrorType {
    noNetwork,
    serverUnavailable,
};

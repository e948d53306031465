#pragma once

#include "core/errors/connection_error_type.h"

#include <exception>

// Whether a failure means the server could not be reached at all: a socket or HTTP-exchange failure, or
// an error whose text form carries one of the usual socket-failure phrases (exact case). False for no
// error.
bool isConnectionError(const std::exception_ptr& error);
bool isConnectionError(const std::exception& error);

// NoNetwork when the text form says (in any case) that the name did not resolve or the network is not
// reachable; ServerUnavailable for anything else, a refused connection and a time-out included.
ConnectionErrorType detectErrorType(const std::exception_ptr& error);
ConnectionErrorType detectErrorType(const std::exception& error);

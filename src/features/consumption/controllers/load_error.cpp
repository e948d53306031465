/*
 * Turns a caught exception into a LoadError: a rethrow finds its text and status code, and a
 * second step picks the kind.
 */
#include "features/consumption/controllers/load_error.h"

#include "core/widgets/connection_error_classification.h"
#include "services/api_exception.h"

LoadError LoadError::from(const std::exception_ptr& error) {
    LoadError result;
    if (!error) {
        // Rethrowing a null pointer is undefined, so no error returns the defaults.
        return result;
    }
    try {
        std::rethrow_exception(error);
    } catch (const ApiException& api) {
        result.statusCode = api.statusCode();
        result.text = api.toString();
    } catch (const std::exception& other) {
        result.text = QString::fromUtf8(other.what());
    } catch (...) {
        result.text = QStringLiteral("Unknown error");
    }
    // Tested first, so a 404 is never classed as a connection failure.
    if (result.statusCode == 404) {
        result.kind = Kind::notFound;
    } else if (isConnectionError(error)) {
        result.kind = Kind::connection;
        result.connectionType = detectErrorType(error);
    } else {
        result.kind = Kind::other;
    }
    return result;
}

/*
 * Turns the exception that ended a load into a plain value, then puts that value into words. The
 * exception is rethrown to read its status and text by type, and classified again as a whole to
 * pick the page and the finer cause. The words are looked up only when asked for, so they follow
 * the language active at that moment.
 */
#include "features/consumption/states/load_error.h"

#include "core/errors/connection_error_classification.h"
#include "core/http/body_decode_error.h"
#include "core/json/json_read_error.h"
#include "services/api_exception.h"

#include <QCoreApplication>

QString LoadError::description() const {
    switch (cause) {
        case Cause::None:
            return {};
        case Cause::NoData:
            return QCoreApplication::translate("LoadError", "No data for this month");
        case Cause::NoNetwork:
            return QCoreApplication::translate("LoadError", "No network: the back office cannot be reached");
        case Cause::Unreachable:
            return QCoreApplication::translate("LoadError", "The back office cannot be reached");
        case Cause::RefusedKey:
            return QCoreApplication::translate("LoadError", "The back office refused this computer's key");
        case Cause::ServerError:
            return QCoreApplication::translate("LoadError", "The back office answered with an error (%1)")
                .arg(statusCode);
        case Cause::MalformedAnswer:
            return QCoreApplication::translate("LoadError", "The back office's answer could not be read");
        // Leaves the switch for the general sentence below it.
        case Cause::Other:
            break;
    }
    return QCoreApplication::translate("LoadError", "The month could not be loaded");
}

// A null pointer gives the default value: both kind and cause None, and so an empty description.
LoadError LoadError::from(const std::exception_ptr& error) {
    LoadError result;
    if (!error) {
        return result;
    }
    // The first handler that fits wins, so the particular types must stand before std::exception.
    try {
        std::rethrow_exception(error);
    } catch (const ApiException& api) {
        result.statusCode = api.statusCode();
        result.text = api.toString();
        if (api.meansNoData()) {
            result.cause = Cause::NoData;
        }
    } catch (const JsonReadError& malformed) {
        result.cause = Cause::MalformedAnswer;
        result.text = QString::fromUtf8(malformed.what());
    } catch (const BodyDecodeError& malformed) {
        result.cause = Cause::MalformedAnswer;
        result.text = QString::fromUtf8(malformed.what());
    } catch (const std::exception& other) {
        result.text = QString::fromUtf8(other.what());
    } catch (...) {
        result.text = QStringLiteral("Unknown error");
    }
    // Tested before the connection check, so that an answer without data stays NotFound whatever
    // isConnectionError says of it.
    if (result.cause == Cause::NoData) {
        result.kind = Kind::NotFound;
    } else if (isConnectionError(error)) {
        result.kind = Kind::Connection;
        result.cause =
            detectErrorType(error) == ConnectionErrorType::NoNetwork ? Cause::NoNetwork : Cause::Unreachable;
    } else {
        result.kind = Kind::Other;
        // A status outweighs the cause set above: 403 gives RefusedKey, 500 gives ServerError. A
        // JsonReadError has status 0 and keeps MalformedAnswer; a plain std::runtime_error ends as
        // Other.
        if (result.statusCode == 401 || result.statusCode == 403) {
            result.cause = Cause::RefusedKey;
        } else if (result.statusCode != 0) {
            result.cause = Cause::ServerError;
        } else if (result.cause == Cause::None) {
            result.cause = Cause::Other;
        }
    }
    // Every failure has a page type: views without an error card show any failure on the
    // connection page, and an answer whose text says the name did not resolve means no network.
    result.connectionType = detectErrorType(error);
    return result;
}

#pragma once

#include "app/command_context.h"

#include <QCoreApplication>
#include <QString>
#include <exception>
#include <stdexcept>

class ConfigStore;
class ExportFailure;
struct LoadError;

// The command line's texts, in one translation context: written as CommandWords::tr("…") calls, which
// lupdate reads.
struct CommandWords {
    Q_DECLARE_TR_FUNCTIONS(CommandLine)
};

// A command's arguments that make no sense: said before anything is asked of a server (exit 2).
class UsageError : public std::runtime_error {
public:
    explicit UsageError(const QString& message)
        : std::runtime_error(message.toStdString()), message_(message) {}
    const QString& message() const { return message_; }

private:
    QString message_;
};

// A command that failed (exit 1): what a person can act on, in the active language, and the raw text
// of the failure for whoever digs further.
class CommandFailure : public std::runtime_error {
public:
    explicit CommandFailure(const QString& message, const QString& detail = {})
        : std::runtime_error(message.toStdString()), message_(message), detail_(detail) {}
    const QString& message() const { return message_; }
    const QString& detail() const { return detail_; }

private:
    QString message_;
    QString detail_;
};

namespace command_messages {

// "March 2027", "mars 2027": a month as a sentence names it.
QString monthInSentence(int year, int month);

// A month's read that failed, in words: no data, a refused key, a back office that cannot be reached
// or answers with an error, an answer that cannot be read.
CommandFailure monthFailure(const LoadError& error, const QString& backOfficeUrl, int year, int month);
// The file that could not be written, and why.
CommandFailure writeFailure(const ExportFailure& error, const QString& path);
// No key stored and none in the environment; `detail` says why the keychain gave none, if it failed.
CommandFailure notActivated(const QString& detail = {});

// "pellmore export: No data for March 2027", then the detail indented on a line of its own.
void report(QTextStream& err, const QString& command, const CommandFailure& failure);
// "pellmore: …", then where the usage is explained.
void report(QTextStream& err, const UsageError& error);

// How a command ended: nothing said and 0 when `failure` is null, else the failure reported as above
// (any other exception by its text) and 1.
int ending(QTextStream& err, const QString& command, const std::exception_ptr& failure);

// The packaged configuration with the deployment's file over it; CommandFailure naming a file that
// cannot be read.
ConfigStore configuration(const CommandContext& context);

}  // namespace command_messages

#pragma once

#include <QHash>
#include <QString>
#include <QStringView>

// Reads the text of a ".env" style configuration file.
//
// One `key = value` pair per line, split at the first "="; blank lines and lines without "=" are
// ignored; "#" outside a quoted value starts a comment; a leading "export " is dropped; key and value
// are trimmed; single quotes keep the value literally; double quotes honour \n and \" and expand
// variables; $NAME and ${NAME} in unquoted and double-quoted values take the value of a key defined
// earlier in the text (empty when there is none), "\$" is a literal dollar sign. The first definition
// of a key wins. The process environment is never consulted.
QHash<QString, QString> parseEnv(QStringView text);

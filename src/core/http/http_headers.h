#pragma once

#include <QMap>
#include <QString>

// Request headers by name; a map, so that each header goes out exactly once.
using HttpHeaders = QMap<QString, QString>;

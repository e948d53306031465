#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <variant>
#include <vector>

// A table as a CSV file holds it: its first row is the header.
using CsvCell = std::variant<QString, std::int64_t, double>;
using CsvRow = std::vector<CsvCell>;
using CsvTable = std::vector<CsvRow>;

// The table as UTF-8 CSV: cells separated by commas, rows by CR LF with none after the last, no
// byte-order mark. A text holding a comma, a double quote, a CR or a LF is quoted, its quotes doubled.
QByteArray csvText(const CsvTable& table);

// A real in the shortest decimal form that reads back as the same value, always with a decimal point
// and a digit after it: 12 → "12.0", 0.1 → "0.1", 1e21 → "1000000000000000000000.0".
QString csvReal(double value);

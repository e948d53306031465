#pragma once

#include "features/consumption/report/month_report.h"

#include <QByteArray>

// A month report as an A4 portrait PDF, through Qt's own PDF writer: the title and date on the first
// page, then each ingredient's heading and table. A table row is never split across pages; a table
// that continues on a new page repeats its header row, and an ingredient's heading never stays alone
// at the bottom of a page. Every page ends with "Page n / m".
struct PdfReport {
    QByteArray bytes;
    int pageCount = 0;
};

PdfReport renderPdf(const MonthReport& report);

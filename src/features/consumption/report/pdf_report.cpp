/*
 * Turns a finished month report into the bytes of a PDF in two passes. The first walks the
 * sections and records on which page and at what height each title, heading and table row goes;
 * the second draws those records page by page. Both passes take heights from the same function, so
 * what is drawn fills the space that was reserved. All positions are in dots at one fixed
 * resolution, measured from the paper's edge.
 */
#include "features/consumption/report/pdf_report.h"

#include "features/consumption/grids/status_presentation.h"

#include <QBuffer>
#include <QFontMetricsF>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <algorithm>
#include <unordered_map>

namespace {

constexpr int kDpi = 300;

// Dots for a length on paper, at 25.4 mm to the inch: mm(15) is 15 * 300 / 25.4, about 177 dots.
qreal mm(qreal millimetres) {
    return millimetres * kDpi / 25.4;
}

const qreal kMargin = mm(15);
const qreal kFooterSpace = mm(12);
const qreal kCellPadding = mm(1.2);
const qreal kSectionGap = mm(7);

QFont font(qreal points, int weight = QFont::Normal) {
    QFont f;
    f.setPointSizeF(points);
    f.setWeight(static_cast<QFont::Weight>(weight));
    return f;
}

struct Fonts {
    QFont title = font(16, QFont::Bold);
    QFont printedOn = font(9);
    QFont heading = font(12, QFont::Bold);
    QFont details = font(9);
    QFont cell = font(8);
    QFont footer = font(8);
};

// One thing drawn on a page, at its top edge.
struct Placed {
    enum class Kind { title, printedOn, heading, details, noTable, row };
    Kind kind;
    // Points into the report, which owns it; stays null for the title and the date, which belong
    // to no section.
    const ReportSection* section = nullptr;
    std::size_t row = 0;
    qreal y = 0;
};

// No dots is normal, one is elevated, two or more are critical.
StatusLevel levelOf(const StatusDots& marker) {
    return marker.count >= 2   ? StatusLevel::critical
           : marker.count == 1 ? StatusLevel::elevated
                               : StatusLevel::normal;
}

QColor textColor(GridStyle::FigureColor role) {
    switch (role) {
        case GridStyle::FigureColor::Elevated:
            return statusLevelColor(StatusLevel::elevated).value_or(Qt::black);
        case GridStyle::FigureColor::Critical:
            return statusLevelColor(StatusLevel::critical).value_or(Qt::black);
        case GridStyle::FigureColor::Primary:
        case GridStyle::FigureColor::DefaultText:
            break;
    }
    return Qt::black;
}

// Used both to measure the label column and to draw it, so a bold label gets the width it really
// takes.
QFont cellFont(const Fonts& fonts, const GridCell& cell) {
    QFont f = fonts.cell;
    f.setWeight(static_cast<QFont::Weight>(cell.fontWeight));
    return f;
}

// A label with its marker as text signs: "OP-7 ●●".
QString labelText(const GridCell& cell) {
    const QString signs = statusLevelSigns(levelOf(cell.marker));
    return signs.isEmpty() ? cell.text : cell.text + u' ' + signs;
}

class Renderer {
public:
    // The writer's own margins are zero, so its width and height are the whole sheet and the
    // margins are taken off here. `bottom_` is where the content must end, above the space kept
    // for the footer. The row height is measured with `fonts_`, which must stay declared before
    // `rowHeight_` to be ready by then.
    Renderer(QPdfWriter& writer, const MonthReport& report)
        : writer_(writer),
          report_(report),
          width_(writer.width() - 2 * kMargin),
          bottom_(writer.height() - kMargin - kFooterSpace),
          rowHeight_(QFontMetricsF(fonts_.cell, &writer).height() + 2 * kCellPadding) {}

    // Places everything on pages, then draws the pages.
    int render() {
        // All pages are laid out before the first is drawn, because each footer shows the total
        // number of pages.
        layOut();
        QPainter painter(&writer_);
        for (std::size_t page = 0; page < pages_.size(); ++page) {
            // The writer already stands on its first page when painting begins; asking for one
            // there would leave a blank sheet in front.
            if (page > 0) {
                writer_.newPage();
            }
            for (const Placed& placed : pages_[page]) {
                draw(painter, placed);
            }
            drawFooter(painter, static_cast<int>(page) + 1);
        }
        return static_cast<int>(pages_.size());
    }

private:
    qreal lineHeight(const QFont& f, qreal factor = 1.25) const {
        return QFontMetricsF(f, &writer_).height() * factor;
    }
    qreal rowHeight() const { return rowHeight_; }
    // The height a thing takes on the page, any space below it included. Layout moves down by it
    // and draw() uses it for the box, so a change here moves both together.
    qreal heightOf(Placed::Kind kind) const {
        switch (kind) {
            case Placed::Kind::title:
                return lineHeight(fonts_.title, 1.4);
            case Placed::Kind::printedOn:
                return lineHeight(fonts_.printedOn) + mm(6);
            case Placed::Kind::heading:
                return lineHeight(fonts_.heading, 1.3);
            case Placed::Kind::details:
                return lineHeight(fonts_.details) + mm(2);
            case Placed::Kind::noTable:
                return lineHeight(fonts_.details);
            case Placed::Kind::row:
                return rowHeight();
        }
        return 0;
    }

    void newPage() {
        pages_.emplace_back();
        y_ = kMargin;
    }
    // Records the thing at the current height and moves below it. Nothing is checked here: callers
    // ask fits() first where a page may end.
    void place(Placed::Kind kind, const ReportSection* section = nullptr, std::size_t row = 0) {
        pages_.back().push_back({kind, section, row, y_});
        y_ += heightOf(kind);
    }
    bool fits(qreal height) const { return y_ + height <= bottom_; }

    void layOut() {
        newPage();
        place(Placed::Kind::title);
        place(Placed::Kind::printedOn);
        for (const ReportSection& section : report_.sections) {
            // Row 0 of a table is its header, so a table with anything to show has at least two
            // rows.
            const bool hasTable = !section.table.rows.empty();
            // The heading keeps its figures and the start of its table with it.
            const qreal opening = heightOf(Placed::Kind::heading) + heightOf(Placed::Kind::details) +
                                  (hasTable ? 2 * rowHeight() : heightOf(Placed::Kind::noTable));
            // The space asked for is heading, figures, header and first data row, or the line that
            // replaces the table. A new page is taken only when the current one holds something,
            // so a blank page is never left behind.
            if (!fits(opening) && !pages_.back().empty() && y_ > kMargin) {
                newPage();
            }
            place(Placed::Kind::heading, &section);
            place(Placed::Kind::details, &section);
            if (!hasTable) {
                place(Placed::Kind::noTable, &section);
            } else {
                place(Placed::Kind::row, &section, 0);
                for (std::size_t row = 1; row < section.table.rows.size(); ++row) {
                    // Each row is checked by itself, so a long table runs over as many pages as it
                    // needs. newPage() puts the position back at the top margin, and the repeated
                    // header then moves the row below it.
                    if (!fits(rowHeight())) {
                        newPage();
                        place(Placed::Kind::row, &section, 0);  // the header again
                    }
                    place(Placed::Kind::row, &section, row);
                }
            }
            // The gap may carry the position past the bottom; the next section then fails its
            // check and opens a new page. After the last section it adds no page.
            y_ += kSectionGap;
        }
    }

    void drawText(QPainter& painter, const QFont& f, const QRectF& box, int flags, const QString& text,
                  const QColor& color = Qt::black) {
        painter.setFont(f);
        painter.setPen(color);
        // Measured against the writer, not the screen, so the width is in the same dots as the
        // box. Text too long for its box ends in an ellipsis instead of running into the next
        // column.
        const QString shown = QFontMetricsF(f, &writer_).elidedText(text, Qt::ElideRight, box.width());
        painter.drawText(box, flags | Qt::TextSingleLine, shown);
    }

    void draw(QPainter& painter, const Placed& placed) {
        const QRectF line(kMargin, placed.y, width_, heightOf(placed.kind));
        switch (placed.kind) {
            case Placed::Kind::title:
                drawText(painter, fonts_.title, line, Qt::AlignLeft | Qt::AlignTop, report_.title);
                break;
            case Placed::Kind::printedOn:
                drawText(painter, fonts_.printedOn, line, Qt::AlignLeft | Qt::AlignTop, report_.printedOn,
                         QColor(0x75, 0x75, 0x75));
                break;
            case Placed::Kind::heading: {
                drawText(painter, fonts_.heading, line, Qt::AlignLeft | Qt::AlignTop,
                         placed.section->itemName);
                drawText(painter, fonts_.heading, line, Qt::AlignRight | Qt::AlignTop,
                         placed.section->quantity);
                break;
            }
            case Placed::Kind::details:
                drawText(painter, fonts_.details, line, Qt::AlignLeft | Qt::AlignTop, placed.section->details,
                         QColor(0x61, 0x61, 0x61));
                break;
            case Placed::Kind::noTable:
                drawText(painter, fonts_.details, line, Qt::AlignLeft | Qt::AlignTop, report_.noTableText,
                         QColor(0x75, 0x75, 0x75));
                break;
            case Placed::Kind::row:
                drawRow(painter, *placed.section, placed.row, placed.y);
                break;
        }
    }

    // The label column is as wide as its widest text, up to two fifths of the page; the figures share
    // the rest equally.
    std::vector<qreal> columnEdges(const GridTable& table) const {
        qreal label = mm(20);
        for (const GridRow& row : table.rows) {
            // Every row must have at least one cell, its label.
            const GridCell& cell = row.cells.front();
            label = std::max(
                label, QFontMetricsF(cellFont(fonts_, cell), &writer_).horizontalAdvance(labelText(cell)) +
                           2 * kCellPadding);
        }
        label = std::min(label, width_ * 0.4);
        // At least one figure column is assumed, so a table with labels only does not divide by
        // zero below.
        const int figures = std::max(1, table.columnCount() - 1);
        // The edges are one more than the columns: column n lies between edges n and n + 1. On A4
        // the usable width is 180 mm, so a label is at most 72 mm wide. With a 20 mm label and
        // four figures each figure gets 40 mm, and the edges fall at 15, 35, 75, 115, 155 and 195
        // mm.
        std::vector<qreal> edges{kMargin, kMargin + label};
        for (int column = 1; column <= figures; ++column) {
            edges.push_back(kMargin + label + (width_ - label) * column / figures);
        }
        return edges;
    }

    void drawRow(QPainter& painter, const ReportSection& section, std::size_t index, qreal y) {
        const GridTable& table = section.table;
        const GridRow& row = table.rows[index];
        // Measured once per table: every row of a table of hundreds of operators asks.
        auto found = edges_.find(&section);
        if (found == edges_.end()) {
            found = edges_.emplace(&section, columnEdges(table)).first;
        }
        const std::vector<qreal>& edges = found->second;
        const qreal height = rowHeight();
        // The shade goes down first, then the line under the row, then the texts; in another order
        // the shade would cover them.
        if (row.shade != GridStyle::RowShade::None) {
            painter.fillRect(QRectF(kMargin, y, width_, height), row.shade == GridStyle::RowShade::Header
                                                                     ? QColor(0xF0, 0xEB, 0xEA)
                                                                     : QColor(0xF6, 0xF6, 0xF6));
        }
        painter.setPen(QPen(QColor(0xEE, 0xEE, 0xEE), mm(0.2)));
        painter.drawLine(QPointF(kMargin, y + height), QPointF(kMargin + width_, y + height));
        // A row with fewer cells than the table has columns leaves the rest blank, and cells
        // beyond the last edge are not drawn.
        for (std::size_t column = 0; column < row.cells.size() && column + 1 < edges.size(); ++column) {
            const GridCell& cell = row.cells[column];
            const QRectF box(edges[column] + kCellPadding, y,
                             edges[column + 1] - edges[column] - 2 * kCellPadding, height);
            if (column == 0) {
                // The label takes its colour from its marker, while the figures take theirs from
                // the cell's colour role.
                const QColor markerColor = statusLevelColor(levelOf(cell.marker)).value_or(QColor(Qt::black));
                drawText(painter, cellFont(fonts_, cell), box, Qt::AlignLeft | Qt::AlignVCenter,
                         labelText(cell), cell.marker.count > 0 ? markerColor : QColor(Qt::black));
            } else {
                drawText(painter, cellFont(fonts_, cell), box,
                         (cell.alignRight ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter, cell.text,
                         textColor(cell.colorRole));
            }
        }
    }

    void drawFooter(QPainter& painter, int page) {
        // The box ends at the bottom margin and is one line high, inside the strip that `bottom_`
        // keeps free of content.
        const QRectF box(kMargin, writer_.height() - kMargin - lineHeight(fonts_.footer), width_,
                         lineHeight(fonts_.footer));
        // The first arg() fills %1 with this page and the second fills %2 with the total: page 2
        // of 5 reads "Page 2 / 5".
        drawText(painter, fonts_.footer, box, Qt::AlignHCenter | Qt::AlignBottom,
                 report_.pageLabel.arg(page).arg(pages_.size()), QColor(0x61, 0x61, 0x61));
    }

    QPdfWriter& writer_;
    const MonthReport& report_;
    Fonts fonts_;
    qreal width_;
    qreal bottom_;
    qreal rowHeight_;
    qreal y_ = 0;
    std::vector<std::vector<Placed>> pages_;
    // Keyed by the section's address, which holds because the report is only read and outlives the
    // renderer.
    std::unordered_map<const ReportSection*, std::vector<qreal>> edges_;
};

}  // namespace

PdfReport renderPdf(const MonthReport& report) {
    QByteArray bytes;
    int pages = 0;
    {
        // The writer and then the buffer are gone before the bytes are returned, so nothing still
        // refers to them.
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter writer(&buffer);
        writer.setPageSize(QPageSize(QPageSize::A4));
        writer.setPageOrientation(QPageLayout::Portrait);
        // Page size, margins and resolution must be set before the renderer is made, since its
        // constructor measures the page. The resolution must be the one mm() counts with, or every
        // length would come out at the wrong scale.
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        writer.setResolution(kDpi);
        writer.setTitle(report.title);
        writer.setCreator(QStringLiteral("Pellmore"));
        pages = Renderer(writer, report).render();
    }
    return {bytes, pages};
}

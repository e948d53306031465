#include "features/consumption/grids/grid_model.h"

#include <gtest/gtest.h>
#include <QFontMetricsF>

namespace {

// One column of texts, each with the marker of the same index (0, 1 or 2 dots).
GridTable column(const std::vector<QString>& texts) {
    GridTable t;
    int index = 0;
    for (const QString& text : texts) {
        GridCell cell = labelCell(text);
        cell.marker.count = index++ % 3;
        t.rows.push_back({{cell}, GridStyle::RowShade::None, false, {}});
    }
    return t;
}

qreal widestShaped(const GridTable& t, const QFont& font) {
    const QFontMetricsF metrics(font);
    qreal widest = 0;
    for (const GridRow& row : t.rows) {
        const GridCell& cell = row.cells.front();
        widest = std::max(widest, metrics.horizontalAdvance(cell.text) +
                                      (cell.marker.count > 0 ? cell.marker.count * 7 + 4 : 0));
    }
    return widest;
}

TEST(GridWidestCells, EqualsTheWidestShapedTextWithItsMarker) {
    QFont font;
    font.setPixelSize(13);
    font.setWeight(QFont::Bold);
    const std::vector<std::vector<QString>> columns = {
        // Names with accents and kerning pairs ("AV", "Te", "Yo"), the widest not the longest.
        {QStringLiteral("Amélie Da Silva"), QStringLiteral("AVAVAVAVAV Yo Te"),
         QStringLiteral("iiiiiiiiiiiiiiiiii"), QStringLiteral("WWWWWWWWWW"), QStringLiteral("Zoé Lefèvre")},
        // Figures with units, close in width, the widest at the end.
        {QStringLiteral("27.8 kg"), QStringLiteral("111.1 kg"), QStringLiteral("1 000 g"),
         QStringLiteral("999.9 kg")},
        // Characters outside the Latin alphabets: a combining accent, Greek, CJK, a character outside the
        // basic plane.
        {QStringLiteral("Ame\u0301lie"), QStringLiteral("Ελένη"), QStringLiteral("王小明王小明王小明"),
         QStringLiteral("OP-\U0001F600\U0001F600\U0001F600\U0001F600")},
        {QString(), QStringLiteral(" ")},
    };
    for (const std::vector<QString>& texts : columns) {
        SCOPED_TRACE(texts.front().toStdString());
        GridModel model;
        const GridTable t = column(texts);
        model.setTable(t);
        const QList<qreal> widest = model.widestCells(font);
        ASSERT_EQ(widest.size(), 1);
        EXPECT_DOUBLE_EQ(widest.front(), widestShaped(t, font));
    }
}

// Kerning narrows a text below the sum of its characters' advances: a text that sums to less can
// still be the wider one.
TEST(GridWidestCells, AKernedTextDoesNotHideAWiderOneThatSumsToLess) {
    QFont font;
    font.setPixelSize(13);
    font.setWeight(QFont::Bold);
    const QFontMetricsF metrics(font);
    const auto summed = [&](const QString& text) {
        qreal sum = 0;
        for (const QChar c : text) {
            sum += metrics.horizontalAdvance(c);
        }
        return sum;
    };
    const QString kerned = QStringLiteral("AVAVAVAV");
    if (metrics.horizontalAdvance(kerned) >= summed(kerned) - 1) {
        GTEST_SKIP() << "the font does not kern AV";
    }
    QString wider;
    for (int h = 0; h < 20 && wider.isEmpty(); ++h) {
        for (int i = 0; i < 20 && wider.isEmpty(); ++i) {
            const QString text = QString(h, u'H') + QString(i, u'i');
            if (summed(text) < summed(kerned) &&
                metrics.horizontalAdvance(text) > metrics.horizontalAdvance(kerned)) {
                wider = text;
            }
        }
    }
    ASSERT_FALSE(wider.isEmpty());
    GridModel model;
    GridTable t;
    for (const QString& text : {kerned, wider}) {
        t.rows.push_back({{labelCell(text)}, GridStyle::RowShade::None, false, {}});
    }
    model.setTable(t);
    EXPECT_DOUBLE_EQ(model.widestCells(font).front(), metrics.horizontalAdvance(wider));
}

}  // namespace

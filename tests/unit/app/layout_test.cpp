// Each folder of src/ includes from its own floor and those below it: a newcomer's include that runs up
// a floor (a service that reads a screen's state, a feature that drives the application) is caught
// here, naming the file and the line.

#include <gtest/gtest.h>

#include <QDirIterator>
#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QSet>

namespace {

// What each folder may include, as the README's layout table says.
const QHash<QString, QSet<QString>>& allowed() {
    static const QHash<QString, QSet<QString>> floors{
        {QStringLiteral("app"), {"app", "features", "services", "shared", "l10n", "core"}},
        {QStringLiteral("features"), {"features", "services", "shared", "l10n", "core"}},
        {QStringLiteral("services"), {"services", "core"}},
        {QStringLiteral("shared"), {"shared", "core"}},
        {QStringLiteral("l10n"), {"l10n"}},
        {QStringLiteral("core"), {"core"}},
    };
    return floors;
}

TEST(LayoutTest, NoIncludeRunsUpAFloor) {
    const QString source = QStringLiteral(PELLMORE_SOURCE_DIR "/src/");
    static const QRegularExpression include(QStringLiteral(R"(^#include "([a-z0-9_]+)/)"),
                                            QRegularExpression::MultilineOption);
    int files = 0;
    QStringList upward;
    for (QDirIterator it(source, {QStringLiteral("*.h"), QStringLiteral("*.cpp")}, QDir::Files,
                         QDirIterator::Subdirectories);
         it.hasNext();) {
        const QString path = it.next();
        const QString relative = path.mid(source.size());
        const QString floor = relative.section(u'/', 0, 0);
        if (!allowed().contains(floor)) {
            continue;
        }
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
        ++files;
        const QString text = QString::fromUtf8(file.readAll());
        for (auto match = include.globalMatch(text); match.hasNext();) {
            const QRegularExpressionMatch found = match.next();
            if (!allowed()[floor].contains(found.captured(1))) {
                const int line = static_cast<int>(text.left(found.capturedStart()).count(u'\n')) + 1;
                upward << QStringLiteral("%1:%2 includes %3/").arg(relative).arg(line).arg(found.captured(1));
            }
        }
    }
    EXPECT_GT(files, 100) << "the sources were found";
    EXPECT_TRUE(upward.isEmpty()) << upward.join(u'\n').toStdString();
}

}  // namespace

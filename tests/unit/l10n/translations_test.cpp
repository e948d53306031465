// Every text of the French catalogues is translated, and the packaged catalogues hold them all.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTranslator>
#include <QXmlStreamReader>

namespace {

struct Message {
    QString context;
    QString source;
    QString translation;
    bool finished = true;
};

QList<Message> readCatalogue(const QString& path) {
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    QXmlStreamReader xml(&file);
    QList<Message> messages;
    QString context;
    Message current;
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement()) {
            continue;
        }
        if (xml.name() == u"name") {
            context = xml.readElementText();
        } else if (xml.name() == u"message") {
            current = Message{context, {}, {}, true};
        } else if (xml.name() == u"source") {
            current.source = xml.readElementText();
        } else if (xml.name() == u"translation") {
            const QString type = xml.attributes().value(QStringLiteral("type")).toString();
            current.finished = type.isEmpty();
            current.translation = xml.readElementText();
            if (type != u"obsolete" && type != u"vanished") {
                messages << current;
            }
        }
    }
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    return messages;
}

TEST(TranslationsTest, EveryFrenchTextIsTranslatedAndPackaged) {
    const QDir sources(QStringLiteral(PELLMORE_SOURCE_DIR "/i18n/fr"));
    const QStringList catalogues = sources.entryList({QStringLiteral("*.ts")}, QDir::Files);
    ASSERT_FALSE(catalogues.isEmpty());
    for (const QString& catalogue : catalogues) {
        SCOPED_TRACE(catalogue.toStdString());
        const QList<Message> messages = readCatalogue(sources.filePath(catalogue));
        EXPECT_FALSE(messages.isEmpty());
        QTranslator packaged;
        ASSERT_TRUE(packaged.load(QStringLiteral(":/i18n/fr/") + QFileInfo(catalogue).completeBaseName() +
                                  QStringLiteral(".qm")));
        for (const Message& m : messages) {
            SCOPED_TRACE((m.context + QStringLiteral(" / ") + m.source).toStdString());
            EXPECT_TRUE(m.finished) << "marked unfinished";
            EXPECT_FALSE(m.translation.trimmed().isEmpty());
            EXPECT_EQ(packaged.translate(m.context.toUtf8().constData(), m.source.toUtf8().constData()),
                      m.translation);
            // French puts a blank before "!" and "?" (a no-break space is fine too).
            for (const QChar mark : {QChar(u'!'), QChar(u'?')}) {
                const qsizetype at = m.translation.indexOf(mark);
                if (at > 0) {
                    EXPECT_TRUE(m.translation[at - 1].isSpace()) << "no blank before " << mark.toLatin1();
                }
            }
        }
    }
}

}  // namespace

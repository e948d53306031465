// Every text the application shows has a finished French translation, and the packaged catalogues
// hold them all. The texts shown are what lupdate finds in the sources, so that a moved or renamed
// file (a new translation context) cannot silently leave its texts in English.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QKeySequence>
#include <QProcess>
#include <QTemporaryDir>
#include <QTranslator>
#include <QXmlStreamReader>

#include "l10n/language_manager.h"

#include <map>
#include <tuple>

namespace {

struct Message {
    enum class State { Finished, Unfinished, Gone };

    QString context;
    QString source;
    QString comment;  // the disambiguation, part of the text's identity
    QString translation;
    State state = State::Finished;
    QString catalogue;
};

using Key = std::tuple<QString, QString, QString>;

Key keyOf(const Message& m) {
    return {m.context, m.source, m.comment};
}

QString describe(const Message& m) {
    return m.context + QStringLiteral(" / \"") + m.source + u'"' +
           (m.comment.isEmpty() ? QString() : QStringLiteral(" (") + m.comment + u')');
}

// Every message of a catalogue, those lupdate marked obsolete or vanished included (as Gone).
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
            current = Message{context, {}, {}, {}, Message::State::Finished, QFileInfo(path).fileName()};
        } else if (xml.name() == u"source") {
            current.source = xml.readElementText();
        } else if (xml.name() == u"comment") {
            current.comment = xml.readElementText();
        } else if (xml.name() == u"translation") {
            const QString type = xml.attributes().value(QStringLiteral("type")).toString();
            current.state = type.isEmpty()                               ? Message::State::Finished
                            : type == u"obsolete" || type == u"vanished" ? Message::State::Gone
                                                                         : Message::State::Unfinished;
            current.translation = xml.readElementText();
            messages << current;
        }
    }
    EXPECT_FALSE(xml.hasError()) << path.toStdString() << ": " << xml.errorString().toStdString();
    return messages;
}

QDir frenchCatalogues() {
    return QDir(QStringLiteral(PELLMORE_SOURCE_DIR "/i18n/fr"));
}

QList<Message> committedMessages() {
    QList<Message> messages;
    const QDir dir = frenchCatalogues();
    for (const QString& name : dir.entryList({QStringLiteral("*.ts")}, QDir::Files)) {
        messages << readCatalogue(dir.filePath(name));
    }
    return messages;
}

// The texts the sources show, as lupdate finds them: every tr, qsTr, qsTranslate and translate call
// and every QT_TRANSLATE_NOOP mark under src/, written into a catalogue of their own.
QList<Message> textsInSources() {
    QTemporaryDir dir;
    EXPECT_TRUE(dir.isValid());
    const QString catalogue = dir.filePath(QStringLiteral("sources.ts"));
    QProcess lupdate;
    lupdate.setProcessChannelMode(QProcess::MergedChannels);
    lupdate.start(QStringLiteral(PELLMORE_LUPDATE),
                  {QStringLiteral("-silent"), QStringLiteral("-locations"), QStringLiteral("none"),
                   QStringLiteral("-extensions"), QStringLiteral("cpp,h,qml,js"), QStringLiteral("-I"),
                   QStringLiteral(PELLMORE_SOURCE_DIR "/src"), QStringLiteral(PELLMORE_SOURCE_DIR "/src"),
                   QStringLiteral("-ts"), catalogue});
    EXPECT_TRUE(lupdate.waitForFinished(60000)) << "lupdate did not finish";
    const QString output = QString::fromLocal8Bit(lupdate.readAll());
    EXPECT_EQ(lupdate.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(lupdate.exitCode(), 0) << output.toStdString();
    return QFileInfo::exists(catalogue) ? readCatalogue(catalogue) : QList<Message>{};
}

QString listed(const QStringList& problems) {
    return QStringLiteral("\n  ") + problems.join(QStringLiteral("\n  ")) +
           QStringLiteral(
               "\n(scripts/fill_translations.py --update brings the catalogues up to date with "
               "the sources and fills what its glossary knows)");
}

TEST(TranslationsTest, EveryTextOfTheSourcesHasAFinishedFrenchTranslation) {
    const QList<Message> shown = textsInSources();
    ASSERT_GT(shown.size(), 50) << "lupdate found too few texts: is it reading the sources?";
    std::multimap<Key, Message> committed;
    for (const Message& m : committedMessages()) {
        committed.emplace(keyOf(m), m);
    }
    QStringList problems;
    for (const Message& text : shown) {
        const auto [first, last] = committed.equal_range(keyOf(text));
        if (first == last) {
            problems << describe(text) + QStringLiteral(": in no catalogue");
            continue;
        }
        bool finished = false;
        bool present = false;
        for (auto it = first; it != last; ++it) {
            const Message& entry = it->second;
            finished |= entry.state == Message::State::Finished && !entry.translation.trimmed().isEmpty();
            present |= entry.state != Message::State::Gone;
        }
        if (!finished) {
            problems << describe(text) + (present ? QStringLiteral(": not translated yet")
                                                  : QStringLiteral(": only as an obsolete entry"));
        }
    }
    EXPECT_TRUE(problems.isEmpty()) << "texts shown in English in French:" << listed(problems).toStdString();
}

// A text no source shows any more is a translation lost to a move or a rename, or one the sources
// reach in a way lupdate cannot see (a helper given a plain literal); either way the check above
// would miss the next change of it.
TEST(TranslationsTest, EveryTextOfTheCataloguesIsShownAndWrittenOnce) {
    std::map<Key, int> shown;
    for (const Message& text : textsInSources()) {
        ++shown[keyOf(text)];
    }
    std::map<Key, QString> seen;
    QStringList problems;
    for (const Message& m : committedMessages()) {
        if (m.state == Message::State::Gone) {
            problems << m.catalogue + QStringLiteral(": ") + describe(m) +
                            QStringLiteral(": obsolete entry left");
            continue;
        }
        if (!shown.contains(keyOf(m))) {
            problems << m.catalogue + QStringLiteral(": ") + describe(m) +
                            QStringLiteral(": no source shows it");
        }
        const auto [at, added] = seen.emplace(keyOf(m), m.catalogue);
        if (!added) {
            problems << m.catalogue + QStringLiteral(": ") + describe(m) + QStringLiteral(": also in ") +
                            at->second;
        }
    }
    EXPECT_TRUE(problems.isEmpty()) << "catalogue entries out of step with the sources:"
                                    << listed(problems).toStdString();
}

// French puts a blank (a no-break space is fine too) before "!" and "?", and before ":" and ";"
// where they punctuate (followed by a blank or the end, unlike "10:30").
bool blankBeforeDoublePunctuation(const QString& text, QChar* missing) {
    for (qsizetype at = 1; at < text.size(); ++at) {
        const QChar mark = text[at];
        const bool always = mark == u'!' || mark == u'?';
        const bool punctuating =
            (mark == u':' || mark == u';') && (at + 1 == text.size() || text[at + 1].isSpace());
        if ((always || punctuating) && !text[at - 1].isSpace()) {
            *missing = mark;
            return false;
        }
    }
    return true;
}

TEST(TranslationsTest, EveryFrenchTextIsTranslatedAndPackaged) {
    const QDir sources = frenchCatalogues();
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
            if (m.state == Message::State::Gone) {
                continue;
            }
            SCOPED_TRACE(describe(m).toStdString());
            EXPECT_EQ(m.state, Message::State::Finished) << "marked unfinished";
            EXPECT_FALSE(m.translation.trimmed().isEmpty());
            EXPECT_EQ(packaged.translate(m.context.toUtf8().constData(), m.source.toUtf8().constData(),
                                         m.comment.isEmpty() ? nullptr : m.comment.toUtf8().constData()),
                      m.translation);
            QChar mark;
            EXPECT_TRUE(blankBeforeDoublePunctuation(m.translation, &mark))
                << "no blank before " << mark.toLatin1() << " in \"" << m.translation.toStdString() << '"';
        }
    }
}

// Qt's own texts (its dialogs' buttons, the names of keys in the shortcuts the tooltips show) follow
// the application's language, from Qt's catalogues, with the few texts of its dialogs they lack
// from ours.
TEST(TranslationsTest, QtsOwnTextsFollowTheLanguage) {
    struct Case {
        const char* language;
        const char* cancel;
        const char* shortcut;
        const char* fileName;
    };
    const Case cases[] = {
        {"fr-FR", "Annuler", "Ctrl+Maj+Gauche", "Nom du fichier"},
        {"en-US", "Cancel", "Ctrl+Shift+Left", "File name"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        LanguageManager::instance().setPreferredLanguages({QString::fromUtf8(c.language)});
        EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), QString::fromUtf8(c.cancel));
        EXPECT_EQ(QKeySequence(QStringLiteral("Ctrl+Shift+Left")).toString(QKeySequence::NativeText),
                  QString::fromUtf8(c.shortcut));
        EXPECT_EQ(QCoreApplication::translate("FileDialog", "File name"), QString::fromUtf8(c.fileName));
    }
}

}  // namespace

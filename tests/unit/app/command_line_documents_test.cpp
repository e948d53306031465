// The views and formats that the help, the manual page and the bash completion name are those the
// command line accepts: a view or a format added to the command reaches every document, and none
// names one the command refuses.

#include "app/export_command.h"
#include "app/terminal_commands.h"
#include "support/fake_preferences_store.h"
#include "support/fake_secure_store.h"
#include "support/run_task.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QFile>
#include <QRegularExpression>

namespace {

QString sourceFile(const char* path) {
    QFile file(QStringLiteral(PELLMORE_SOURCE_DIR "/") + QString::fromUtf8(path));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path;
    return QString::fromUtf8(file.readAll());
}

// The text after the first `start` up to the next `end` (both left out); empty when either is absent.
QString between(const QString& text, const QString& start, const QString& end) {
    const qsizetype from = text.indexOf(start);
    if (from < 0) {
        return {};
    }
    const qsizetype begin = from + start.size();
    const qsizetype to = text.indexOf(end, begin);
    return to < 0 ? QString() : text.mid(begin, to - begin);
}

// The words in order, as one readable text, so that a failure shows what each side names.
std::string sorted(QStringList words) {
    words.sort();
    return words.join(QStringLiteral(", ")).toStdString();
}

QString helpText() {
    FakeSecureStore keychain;
    FakePreferencesStore preferences;
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    QString err;
    QTextStream errStream(&err);
    const int code = runTask(terminal_commands::run(
        {QStringLiteral("pellmore"), QStringLiteral("--help")},
        {QStringLiteral(":/.env.prod"), std::nullopt, keychain, preferences, out, errStream, QString()}));
    EXPECT_EQ(code, command_line::success) << err.toStdString();
    return QString::fromUtf8(out.data());
}

// The first word of each line of a list such as the help's views, "  consumption  the …".
QStringList firstWords(const QString& lines) {
    QStringList words;
    for (const QString& line : lines.split(u'\n', Qt::SkipEmptyParts)) {
        words << line.simplified().section(u' ', 0, 0);
    }
    return words;
}

// The words a completion offers in the branch that starts at `branch`: its `compgen -W '…'` list.
QStringList completionWords(const QString& script, const QString& branch) {
    return between(script.mid(script.indexOf(branch)), QStringLiteral("compgen -W '"), QStringLiteral("'"))
        .split(u' ', Qt::SkipEmptyParts);
}

// The bold words of roff lines (".B word", ".BR word ."), hyphens unescaped.
QStringList boldWords(const QString& roff) {
    static const QRegularExpression bold(QStringLiteral(R"(^\.BR? (\S+))"),
                                         QRegularExpression::MultilineOption);
    QStringList words;
    for (auto it = bold.globalMatch(roff); it.hasNext();) {
        words << it.next().captured(1).replace(QStringLiteral("\\-"), QStringLiteral("-"));
    }
    return words;
}

TEST(CommandLineDocumentsTest, NameTheViewsTheCommandAccepts) {
    const std::string accepted = sorted(export_command::viewNames());
    ASSERT_FALSE(accepted.empty());

    EXPECT_EQ(sorted(firstWords(between(helpText(), QStringLiteral("Views:\n"), QStringLiteral("\n\n")))),
              accepted)
        << "--help";
    EXPECT_EQ(sorted(boldWords(between(sourceFile("packaging/pellmore.1"), QStringLiteral("is one of:\n"),
                                       QStringLiteral(".RE")))),
              accepted)
        << "manual page";
    QStringList completed = completionWords(sourceFile("packaging/pellmore.bash-completion"),
                                            QStringLiteral("if ((cword == 2))"));
    completed.removeAll(QStringLiteral("--help"));
    EXPECT_EQ(sorted(completed), accepted) << "bash completion";
}

TEST(CommandLineDocumentsTest, NameTheFormatsTheCommandAccepts) {
    const std::string accepted = sorted(export_command::formatNames());
    ASSERT_FALSE(accepted.empty());

    const QString help = helpText();
    EXPECT_EQ(sorted(between(help, QStringLiteral("[--format "), QStringLiteral("]")).split(u'|')), accepted)
        << "--help's usage";
    const QString helpOption = between(help, QStringLiteral("--format FORMAT"), QStringLiteral("\n"));
    for (const QString& format : export_command::formatNames()) {
        EXPECT_TRUE(helpOption.contains(format)) << "--help's --format: " << format.toStdString();
    }

    const QString manual = sourceFile("packaging/pellmore.1");
    EXPECT_EQ(sorted(between(manual, QStringLiteral(".RB [ \\-\\-format\n.BR "), QStringLiteral(" ]"))
                         .split(QStringLiteral(" | "))),
              accepted)
        << "manual page's synopsis";
    EXPECT_EQ(sorted(boldWords(
                  between(manual, QStringLiteral(".BI \\-\\-format \" FORMAT\"\n"), QStringLiteral(".TP")))),
              accepted)
        << "manual page's --format";

    const QString completion = sourceFile("packaging/pellmore.bash-completion");
    EXPECT_EQ(sorted(completionWords(completion, QStringLiteral("--format)"))), accepted)
        << "bash completion of --format";
    EXPECT_EQ(sorted(between(completion, QStringLiteral("_filedir '@("), QStringLiteral(")'")).split(u'|')),
              accepted)
        << "bash completion of --output";
}

// The commands in the manual page's COMMANDS section, outside its nested lists (the views).
QStringList manualCommands(const QString& roff) {
    QString section = between(roff, QStringLiteral(".SH COMMANDS\n"), QStringLiteral(".SH "));
    static const QRegularExpression nested(QStringLiteral(R"(\.RS\n.*?\.RE\n)"),
                                           QRegularExpression::DotMatchesEverythingOption);
    section.remove(nested);
    static const QRegularExpression entry(QStringLiteral(R"(^\.TP\n\.BI? "?([a-z-]+))"),
                                          QRegularExpression::MultilineOption);
    QStringList words;
    for (auto it = entry.globalMatch(section); it.hasNext();) {
        words << it.next().captured(1);
    }
    return words;
}

TEST(CommandLineDocumentsTest, NameTheCommandsTheProgramAccepts) {
    const std::string accepted = sorted(terminal_commands::commandNames());
    ASSERT_FALSE(accepted.empty());

    const QString help = helpText();
    for (const QString& command : terminal_commands::commandNames()) {
        EXPECT_TRUE(help.contains(QStringLiteral("pellmore ") + command) ||
                    help.contains(QStringLiteral("[") + command))
            << "--help's usage: " << command.toStdString();
    }
    EXPECT_EQ(sorted(manualCommands(sourceFile("packaging/pellmore.1"))), accepted) << "manual page";
    QStringList completed = completionWords(sourceFile("packaging/pellmore.bash-completion"),
                                            QStringLiteral("if ((cword == 1))"));
    completed.removeAll(QStringLiteral("--help"));
    completed.removeAll(QStringLiteral("--version"));
    EXPECT_EQ(sorted(completed), accepted) << "bash completion";
}

}  // namespace

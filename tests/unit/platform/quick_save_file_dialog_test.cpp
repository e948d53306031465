/*
 * Runs the save dialog and checks which path it hands back, mostly by working Qt's own dialog in a
 * real window. A windowed test starts the request first, then clicks and types while its task is
 * pending, and only then waits for the task and compares the path. The fixture points HOME at a
 * temporary folder for each test, so expected paths are built from that folder. The items to click
 * are found by searching the window's item tree until they show up.
 */
#include "core/platform/quick_save_file_dialog.h"
#include "core/services/export_failure.h"
#include "l10n/language_manager.h"

#include "support/run_task.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>
#include <functional>

namespace {

TEST(QuickSaveFileDialog, OffersTheTypeOfTheFileItSaves) {
    EXPECT_EQ(QuickSaveFileDialog::nameFilters(QStringLiteral("csv")),
              QStringList{QStringLiteral("CSV (*.csv)")});
    EXPECT_EQ(QuickSaveFileDialog::nameFilters(QStringLiteral("pdf")),
              QStringList{QStringLiteral("PDF (*.pdf)")});
}

TEST(QuickSaveFileDialog, WithoutItsEngineTheDialogIsUnavailable) {
    QuickSaveFileDialog dialog(nullptr);
    try {
        // Both the call and the run of its task sit inside the try, so the failure is caught
        // whether it is thrown at once or carried by the task. An exception of another type is not
        // caught here and fails the test.
        runTask(dialog.askForPath(QStringLiteral("Save"), QStringLiteral("a.csv"), QStringLiteral("csv")));
        ADD_FAILURE() << "no failure";
    } catch (const ExportFailure& failure) {
        EXPECT_EQ(failure.reason(), ExportFailure::Reason::dialogUnavailable);
    }
}

// Depth first, the root before its children, so the first match in tree order wins; null when
// nothing matches.
QQuickItem* findItem(QQuickItem* root, const std::function<bool(QQuickItem*)>& matches) {
    if (matches(root)) {
        return root;
    }
    for (QQuickItem* child : root->childItems()) {
        if (QQuickItem* found = findItem(child, matches)) {
            return found;
        }
    }
    return nullptr;
}

// The path the dialog gave, in words a failure can print.
std::optional<std::string> pathChosen(QCoro::Task<std::optional<QString>>&& asked) {
    const std::optional<QString> path = runTask(std::move(asked));
    // The comparison keeps "no file chosen" (nullopt) apart from an empty path.
    return path ? std::optional(path->toStdString()) : std::nullopt;
}

// Qt's own dialog, opened in a window of ours and used with the mouse and the keyboard as a person
// would, in a home folder of the test's own.
class QuickSaveFileDialogInWindow : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(home_.isValid());
        // Has to come before a test asks for a path, since the folder the dialog starts in depends
        // on it.
        qputenv("HOME", QFile::encodeName(home_.path()));
        window_.resize(1000, 700);
        window_.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window_));
    }

    void TearDown() override { qputenv("HOME", savedHome_); }

    QString homePath() const { return home_.path(); }
    std::string inHome(const QString& relative) const { return home_.filePath(relative).toStdString(); }

    // A QCoro task starts running when called, so the dialog is on its way before the caller waits
    // for the result. The caller must keep the task and pass it to pathChosen once the clicks are
    // done.
    QCoro::Task<std::optional<QString>> open(const QString& suggestedName) {
        return dialog_.askForPath(QStringLiteral("Exporter en CSV"), suggestedName, QStringLiteral("csv"));
    }

    // The shown item the dialog names `objectName`, or the shown button that says `text`.
    QQuickItem* waitForItem(const QString& objectName, const QString& text = {}) {
        QQuickItem* found = nullptr;
        const auto shown = [&](QQuickItem* item) {
            // A width above zero leaves out items not laid out yet, which have no centre to click.
            // When `text` is given, `objectName` is ignored, and only buttons count, so a label
            // with the same words is not taken for one.
            return item->isVisible() && item->width() > 0 &&
                   (text.isEmpty() ? item->objectName() == objectName
                                   : item->inherits("QQuickAbstractButton") &&
                                         item->property("text").toString() == text);
        };
        // Waits before each look so that events are handled: 250 turns of 20 ms give the item
        // about 5 seconds, after which the result is null.
        for (int i = 0; i < 250 && !found; ++i) {
            QTest::qWait(20);
            found = findItem(window_.contentItem(), shown);
        }
        return found;
    }

    void click(QQuickItem* item) {
        // Mouse events take window coordinates: an item 100 by 40 whose corner is at (200, 300) is
        // clicked at (250, 320).
        const QPoint centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
        QTest::mouseClick(&window_, Qt::LeftButton, Qt::NoModifier, centre);
        QTest::qWait(20);
    }

    // Clicks the file-name field, replaces its text with `name` and clicks Save.
    void typeNameAndSave(const QString& name) {
        QQuickItem* field = waitForItem(QStringLiteral("fileNameTextField"));
        // A failed ASSERT leaves this helper only; the test that called it goes on.
        ASSERT_NE(field, nullptr) << "no file-name field";
        click(field);
        // Selects the suggested name, so the first character typed replaces it.
        QTest::keyClick(&window_, Qt::Key_A, Qt::ControlModifier);
        for (const QChar c : name) {  // Qt 6.4 types whole texts into widgets only
            // Names are limited to Latin-1, as toLatin1 gives 0 for other characters.
            QTest::keyClick(&window_, c.toLatin1());
        }
        save();
    }

    void save() { clickButton(QStringLiteral("Save")); }

    void clickButton(const QString& text) {
        QQuickItem* button = waitForItem({}, text);
        ASSERT_NE(button, nullptr) << "no button " << text.toStdString();
        click(button);
    }

    QTemporaryDir home_;
    // Read while the fixture is constructed, before SetUp changes HOME.
    QByteArray savedHome_ = qgetenv("HOME");
    QQmlEngine engine_;
    QQuickWindow window_;
    // Declared after the engine it points to, and so destroyed before it.
    QuickSaveFileDialog dialog_{&engine_};
};

TEST_F(QuickSaveFileDialogInWindow, TheSuggestedNameIsSavedInTheDocumentsFolder) {
    ASSERT_TRUE(QDir(homePath()).mkdir(QStringLiteral("Documents")));
    auto asked = open(QStringLiteral("by_operator_2025-03.csv"));
    save();
    EXPECT_EQ(pathChosen(std::move(asked)), inHome(QStringLiteral("Documents/by_operator_2025-03.csv")));
}

TEST_F(QuickSaveFileDialogInWindow, WithoutADocumentsFolderTheSaveStartsAtHome) {
    auto asked = open(QStringLiteral("by_operator_2025-03.csv"));
    save();
    EXPECT_EQ(pathChosen(std::move(asked)), inHome(QStringLiteral("by_operator_2025-03.csv")));
}

TEST_F(QuickSaveFileDialogInWindow, ATypedNameIsSavedInTheFolderShown) {
    struct Case {
        const char* typed;
        const char* saved;
    };
    // In a URL, # starts the fragment and ? the query, so the third name would come back cut short
    // if it were pasted into one unescaped. The fourth goes into a subfolder, made below.
    const Case cases[] = {
        {"mars.csv", "Documents/mars.csv"},
        {"mars", "Documents/mars.csv"},  // the type the dialog offers
        {"mars #2 ?.csv", "Documents/mars #2 ?.csv"},
        {"archive/mars.csv", "Documents/archive/mars.csv"},
    };
    ASSERT_TRUE(QDir(homePath()).mkpath(QStringLiteral("Documents/archive")));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        // Each save in a dialog of its own: the next one would start in the folder saved to.
        QuickSaveFileDialog dialog(&engine_);
        auto asked = dialog.askForPath(QStringLiteral("Exporter en CSV"),
                                       QStringLiteral("by_operator_2025-03.csv"), QStringLiteral("csv"));
        typeNameAndSave(QString::fromUtf8(c.typed));
        EXPECT_EQ(pathChosen(std::move(asked)), inHome(QString::fromUtf8(c.saved)));
    }
}

TEST_F(QuickSaveFileDialogInWindow, TheNextSaveStartsInTheFolderLastSavedTo) {
    ASSERT_TRUE(QDir(homePath()).mkpath(QStringLiteral("Documents/archive")));
    auto first = open(QStringLiteral("by_operator_2025-03.csv"));
    typeNameAndSave(QStringLiteral("archive/mars.csv"));
    // An ASSERT, because the second save means nothing unless the first ended in the archive
    // folder.
    ASSERT_EQ(pathChosen(std::move(first)), inHome(QStringLiteral("Documents/archive/mars.csv")));

    auto second = open(QStringLiteral("by_operator_2025-04.csv"));
    // Nothing is typed, so the folder in the result comes from the dialog alone.
    save();
    EXPECT_EQ(pathChosen(std::move(second)),
              inHome(QStringLiteral("Documents/archive/by_operator_2025-04.csv")));
}

// Qt's dialog, its texts and its buttons' included, speaks the application's language.
TEST_F(QuickSaveFileDialogInWindow, InFrenchItsLabelsAndButtonsAreFrench) {
    LanguageManager::instance().setPreferredLanguages({QStringLiteral("fr-FR")});
    QTest::qWait(20);  // the language chosen at start-up, before any dialog
    auto asked = open(QStringLiteral("by_operator_2025-03.csv"));
    for (const char* text : {"Nom du fichier", "Filtre", "Annuler", "Enregistrer"}) {
        // Not limited to buttons, unlike waitForItem, because some of these texts are labels. An
        // item without a text property gives an empty string and never matches.
        const auto says = [text](QQuickItem* item) {
            return item->isVisible() && item->property("text").toString() == QString::fromUtf8(text);
        };
        QQuickItem* found = nullptr;
        for (int i = 0; i < 250 && !found; ++i) {
            QTest::qWait(20);
            found = findItem(window_.contentItem(), says);
        }
        EXPECT_NE(found, nullptr) << "nothing in the dialog says " << text;
    }
    clickButton(QStringLiteral("Annuler"));
    EXPECT_EQ(pathChosen(std::move(asked)), std::nullopt);
    // The manager is shared by the whole process; left in French, it would keep later tests from
    // finding "Save" and "Cancel".
    LanguageManager::instance().setPreferredLanguages({QStringLiteral("en")});
}

TEST_F(QuickSaveFileDialogInWindow, CancellingChoosesNoFile) {
    auto asked = open(QStringLiteral("by_operator_2025-03.csv"));
    clickButton(QStringLiteral("Cancel"));
    EXPECT_EQ(pathChosen(std::move(asked)), std::nullopt);
}

}  // namespace

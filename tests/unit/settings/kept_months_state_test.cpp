/*
 * Checks what the settings page says about the months kept on this computer, and its way of
 * forgetting them, against a real store in a temporary folder. The fixture starts an ApiService on
 * fake stores, then opens the month store through MonthSource; keepMonths() fills that folder
 * under two accounts. Each test builds a KeptMonthsState over the same MonthSource, and reads its
 * answers before and after the store or the language changes.
 */
#include "features/settings/states/kept_months_state.h"

#include "core/config/config_store.h"
#include "l10n/language_manager.h"
#include "services/api_service.h"
#include "services/month_source.h"
#include "support/fake_preferences_store.h"
#include "support/fake_secure_store.h"
#include "support/run_task.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QSignalSpy>
#include <QTemporaryDir>

namespace {

const QByteArray kMarch = R"({"year": 2025, "month": 3, "totals": [], "weeks": []})";

class KeptMonthsStateTest : public ::testing::Test {
protected:
    // The address and the key are in place before init() runs, and the store is opened last, on an
    // api that is ready.
    void SetUp() override {
        config.loadFromText(QStringLiteral("PELLMORE_API_URL=http://127.0.0.1:1/api"));
        secure.entries.insert(QStringLiteral("api_key"), QStringLiteral("k"));
        runTask(api.init());
        months.openStore(folder.path(), MonthStore::kDefaultBudget);
    }
    // LanguageManager is one instance for the whole process, so the French chosen by one test
    // would otherwise still be active in the next.
    void TearDown() override { LanguageManager::instance().setPreferredLanguages({QStringLiteral("en-US")}); }

    // Months of this account and of another that used the computer before.
    void keepMonths() {
        ASSERT_TRUE(months.store()->put(MonthStore::Kind::monthly, 2025, 3, kMarch.repeated(200),
                                        QDateTime::currentDateTimeUtc()));
        // A second store on the same folder, under another address and key, so its month belongs
        // to a different account. It closes when this method returns; its month stays in the
        // folder.
        MonthStore other(folder.path(), QStringLiteral("http://elsewhere/api"), QStringLiteral("other key"));
        ASSERT_TRUE(other.put(MonthStore::Kind::monthly, 2025, 4, kMarch, QDateTime::currentDateTimeUtc()));
    }

    // Members are destroyed in reverse order: months goes before the api it was built from, and
    // the folder is deleted last.
    QTemporaryDir folder;
    ConfigStore config;
    FakePreferencesStore preferences;
    FakeSecureStore secure;
    ApiService api{config, preferences, secure};
    MonthSource months{api};
};

TEST_F(KeptMonthsStateTest, SaysHowMuchIsKeptInTheActiveLanguage) {
    KeptMonthsState empty(months);
    EXPECT_FALSE(empty.hasKept());
    EXPECT_EQ(empty.sizeText(), QStringLiteral("No months are kept on this computer."));

    keepMonths();
    KeptMonthsState state(months);
    EXPECT_TRUE(state.hasKept());
    EXPECT_EQ(state.bytes(), months.store()->totalBytes()) << "every account's months in the folder";
    EXPECT_TRUE(state.sizeText().endsWith(
        QStringLiteral(" of figures kept, to open months at once and to show them through an outage.")))
        << state.sizeText().toStdString();

    QSignalSpy changed(&state, &KeptMonthsState::changed);
    LanguageManager::instance().setPreferredLanguages({QStringLiteral("fr-FR")});
    // At least one signal, not exactly one: what matters here is that the text is announced as
    // changed.
    EXPECT_GE(changed.count(), 1);
    EXPECT_TRUE(state.sizeText().contains(QStringLiteral(" de chiffres conservés, pour ouvrir les mois")))
        << state.sizeText().toStdString();
}

TEST_F(KeptMonthsStateTest, ForgettingDeletesEveryAccountsMonthsAndTheirFiles) {
    keepMonths();
    KeptMonthsState state(months);
    ASSERT_TRUE(state.hasKept());
    QSignalSpy changed(&state, &KeptMonthsState::changed);
    EXPECT_TRUE(state.forget());
    EXPECT_FALSE(state.hasKept());
    EXPECT_EQ(changed.count(), 1);
    EXPECT_FALSE(months.store()->find(MonthStore::Kind::monthly, 2025, 3).has_value());
    // Looks at the disk itself, since an emptied index alone would also make find() answer no.
    const QStringList left = QDir(folder.path()).entryList({QStringLiteral("*.zst")}, QDir::Files);
    EXPECT_TRUE(left.isEmpty()) << left.join(u' ').toStdString();
}

TEST_F(KeptMonthsStateTest, UpdateReadsTheSizeAgain) {
    KeptMonthsState state(months);
    ASSERT_FALSE(state.hasKept());
    keepMonths();
    state.update();
    EXPECT_TRUE(state.hasKept());
}

}  // namespace

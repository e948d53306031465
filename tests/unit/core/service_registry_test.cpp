/*
 * Checks a registry that hands out services by their class. A permanent service is given ready
 * made and outlasts route changes, while a lazy one belongs to a route's scope, is made at its
 * first lookup and is dropped when that scope closes. The sample services and their hooks write to
 * a shared Journal, so the tests can compare the exact order of creation, start, close and
 * destruction. The services hold the journal by reference, so each test declares it before the
 * registry and it is destroyed after it.
 */
#include "core/services/service_registry.h"

#include <gtest/gtest.h>

#include <QStringList>

namespace {

struct Journal {
    QStringList events;
};

struct Api {
    explicit Api(Journal& j) : journal(j) { journal.events << "api created"; }
    Journal& journal;
};

struct Controller {
    explicit Controller(Journal& j) : journal(j) { journal.events << "controller created"; }
    // Logged so that a test can see when the last owner lets go of the object.
    ~Controller() { journal.events << "controller destroyed"; }
    Journal& journal;
};

TEST(ServiceRegistryTest, UnregisteredLookupNamesTheClass) {
    ServiceRegistry registry;
    try {
        registry.find<Api>();
        // Reached when the lookup does not throw.
        FAIL() << "lookup of an unregistered class succeeded";
    } catch (const ServiceNotRegistered& error) {
        EXPECT_NE(std::string(error.what()).find("Api"), std::string::npos) << error.what();
    }
}

TEST(ServiceRegistryTest, PermanentStartHookRunsAtRegistration) {
    Journal journal;
    ServiceRegistry registry;
    // The object exists before it is registered, so "api created" comes first and the hook runs
    // within this call, without any lookup.
    registry.putPermanent<Api>(std::make_shared<Api>(journal),
                               [](Api& api) { api.journal.events << "start"; });
    EXPECT_EQ(journal.events, (QStringList{"api created", "start"}));
    EXPECT_EQ(&registry.find<Api>(), &registry.find<Api>());
    registry.closeScope(QStringLiteral("/pairing"));
    EXPECT_TRUE(registry.isRegistered<Api>()) << "permanent services survive any route change";
}

TEST(ServiceRegistryTest, LazyServiceLivesFromFirstLookupUntilItsScopeCloses) {
    Journal journal;
    ServiceRegistry registry;
    // The arguments are the scope, the factory, the start hook and the close hook.
    registry.putLazy<Controller>(
        QStringLiteral("/pairing"), [&journal] { return std::make_shared<Controller>(journal); },
        [](Controller& c) { c.journal.events << "start"; },
        [](Controller& c) { c.journal.events << "close"; });
    EXPECT_TRUE(journal.events.isEmpty()) << "nothing is created before the first lookup";

    Controller* first = &registry.find<Controller>();
    EXPECT_EQ(first, &registry.find<Controller>());
    // Two lookups leave one creation and one start: the second returns the object already made.
    EXPECT_EQ(journal.events, (QStringList{"controller created", "start"}));

    registry.closeScope(QStringLiteral("/dashboard"));
    EXPECT_TRUE(registry.isRegistered<Controller>()) << "another route's scope is not this one";

    registry.closeScope(QStringLiteral("/pairing"));
    // The close hook runs on a live object, before it is destroyed. The destruction shows that the
    // registry held the last reference, so the pointer above dangles from here on.
    EXPECT_EQ(journal.events, (QStringList{"controller created", "start", "close", "controller destroyed"}));
    EXPECT_FALSE(registry.isRegistered<Controller>());
    // Closing the scope removes the registration too, so a later lookup throws and does not call
    // the factory again.
    EXPECT_THROW(registry.find<Controller>(), ServiceNotRegistered);
}

TEST(ServiceRegistryTest, ClosingAScopeNeverLookedUpRunsNoHook) {
    Journal journal;
    ServiceRegistry registry;
    // The start hook is left empty here, and the close hook would write to the journal if it ran.
    registry.putLazy<Controller>(
        QStringLiteral("/pairing"), [&journal] { return std::make_shared<Controller>(journal); }, {},
        [](Controller& c) { c.journal.events << "close"; });
    registry.closeScope(QStringLiteral("/pairing"));
    EXPECT_TRUE(journal.events.isEmpty());
}

}  // namespace

/*
 * Builds the demo company from a seed, a scale and the fixed tables below. generateCompany fills
 * the lists in order of dependency: items first, then machine types and operators, which refer to
 * items by index, then machines, which refer to types and operators by index. One random generator
 * is drawn from throughout, so adding, removing or moving a draw changes the values drawn after it
 * for the same seed. Names in the tables are matched by exact text, so renaming an item means
 * changing its mentions too.
 */
#include "company.h"

#include <algorithm>
#include <cstdio>

#include "random.h"

namespace demo {

std::optional<Scale> parseScale(std::string_view text) {
    if (text == "small") {
        return Scale::small;
    }
    if (text == "large") {
        return Scale::large;
    }
    if (text == "huge") {
        return Scale::huge;
    }
    return std::nullopt;
}

const char* scaleName(Scale scale) {
    switch (scale) {
        case Scale::small:
            return "small";
        case Scale::large:
            return "large";
        case Scale::huge:
            return "huge";
    }
    // Reached only for a value outside the enumerators; without it, control would run off the end
    // of the function.
    return "small";
}

namespace {

// The mean and the step are in the item's own unit, kg or g, and become thousandths of it in
// generateCompany.
struct ItemSeed {
    const char* name;
    const char* category;  // nullptr: the item has no category
    const char* unit;
    double meanPerVisit;
    double step;
    double probability;
};

// The last category deliberately has no icon; "cat-seasonal" is deliberately missing from the list.
const Category kCategories[] = {
    {"cat-coffee", "Café", "☕"},
    {"cat-milk", "Lait & crèmes", "🥛"},
    {"cat-chocolate", "Chocolat", "🍫"},
    {"cat-tea", "Thés & infusions", "🍵"},
    {"cat-sugar", "Sucres", "🍬"},
    {"cat-consumables", "Consommables", "🥤"},
    {"cat-cleaning", "Entretien", std::nullopt},
};

// The position of a row determines the item's id, its index in the machine types and its bit in
// heavyItems. Adding rows at the end leaves the existing ids as they are; inserting one renumbers
// those after it.
const ItemSeed kItems[] = {
    {"Café en grains", "cat-coffee", "kg", 1.2, 0.1, 0.92},
    {"Café moulu décaféiné", "cat-coffee", "kg", 0.4, 0.05, 0.6},
    {"Espresso Roast", "cat-coffee", "kg", 1.0, 0.1, 0.85},
    {"Café soluble", "cat-coffee", "g", 350, 10, 0.8},
    {"Lait en poudre", "cat-milk", "g", 600, 10, 0.85},
    {"Oat Milk Powder", "cat-milk", "g", 400, 10, 0.55},
    {"Crème fouettée", "cat-milk", "g", 250, 5, 0.6},
    {"Chocolat", "cat-chocolate", "g", 700, 10, 0.8},
    {"Cacao amer", "cat-chocolate", "g", 200, 5, 0.5},
    {"Thé vert", "cat-tea", "g", 120, 5, 0.7},
    {"Thé noir Earl Grey", "cat-tea", "g", 100, 5, 0.65},
    {"Chai Latte Mix", "cat-tea", "g", 300, 10, 0.5},
    {"Infusion verveine-menthe", "cat-tea", "g", 80, 2, 0.45},
    {"Sucre", "cat-sugar", "kg", 0.8, 0.05, 0.9},
    {"Sucre de canne", "cat-sugar", "kg", 0.5, 0.05, 0.6},
    {"Édulcorant", "cat-sugar", "g", 60, 2, 0.5},
    {"Gobelets", "cat-consumables", "kg", 1.5, 0.1, 0.9},
    {"Couvercles", "cat-consumables", "g", 400, 10, 0.6},
    {"Wooden Stirrers", "cat-consumables", "g", 150, 5, 0.7},
    {"Détartrant", "cat-cleaning", "g", 90, 2, 0.3},
    {"Soupe à l'oignon", nullptr, "g", 250, 10, 0.55},
    {"Citron givré", "cat-seasonal", "g", 180, 5, 0.5},
};

struct TypeSeed {
    const char* name;
    std::vector<const char*> items;
};

// Rows are read by index up to ScaleSize::machineTypes, so sizeFor must not ask for more than the
// six here. Each item name must match a name in kItems exactly.
const TypeSeed kTypes[] = {
    {"Espresso Pro 500",
     {"Café en grains", "Espresso Roast", "Lait en poudre", "Crème fouettée", "Sucre", "Gobelets",
      "Wooden Stirrers", "Détartrant"}},
    {"Bean-to-Cup Compact",
     {"Café en grains", "Café moulu décaféiné", "Lait en poudre", "Oat Milk Powder", "Sucre",
      "Sucre de canne", "Gobelets", "Couvercles", "Détartrant"}},
    {"Distributeur Boissons Chaudes",
     {"Café soluble", "Chocolat", "Cacao amer", "Lait en poudre", "Thé noir Earl Grey", "Soupe à l'oignon",
      "Sucre", "Gobelets", "Wooden Stirrers"}},
    {"Tea & Chocolate Station",
     {"Thé vert", "Thé noir Earl Grey", "Chai Latte Mix", "Infusion verveine-menthe", "Chocolat",
      "Édulcorant", "Citron givré", "Couvercles", "Gobelets"}},
    {"Barista Duo",
     {"Café en grains", "Espresso Roast", "Oat Milk Powder", "Crème fouettée", "Cacao amer", "Sucre de canne",
      "Édulcorant", "Citron givré"}},
    {"Kiosque Gare Express",
     {"Café soluble", "Chocolat", "Soupe à l'oignon", "Citron givré", "Sucre", "Gobelets", "Couvercles",
      "Détartrant"}},
};

const char* const kOperatorNames[] = {
    "Zoé Lefèvre", "Mathéo Garnier", "Inès Benali",   "Noël Dupré",       "Chloé Marchand", "Jérôme Fournier",
    "Amélie Roux", "Lucas Petit",    "Océane Girard", "Bastien Lemaître", "Léa Morel",      "François Côté",
};

const char* const kFirstNames[] = {"Zoé",    "Mathéo", "Inès",    "Noël",  "Chloé",    "Jérôme", "Amélie",
                                   "Lucas",  "Océane", "Bastien", "Léa",   "François", "Hélène", "Raphaël",
                                   "Maëlle", "Anaïs",  "Gaël",    "Sofía", "Björn",    "Liam"};
const char* const kLastNames[] = {"Lefèvre", "Garnier",   "Benali",  "Dupré",    "Marchand", "Fournier",
                                  "Roux",    "Petit",     "Girard",  "Lemaître", "Morel",    "Côté",
                                  "Nguyen",  "Müller",    "O'Brien", "Da Silva", "Kowalski", "Moreau",
                                  "Faure",   "Chevalier", "Lambert"};

struct ClientSeed {
    const char* name;
    std::vector<const char*> locations;
};

// A few names carry commas, quotes and accents: they travel into CSV files on the app's side.
const ClientSeed kClients[] = {
    {"Hôtel Bellevue", {"Réception", "Salle du petit-déjeuner"}},
    {"Boulangerie \"Chez Léa\"", {"Boutique"}},
    {"Dupont, Fils & Cie", {"Atelier 2, zone B", "Bureaux"}},
    {"Clinique Saint-Étienne", {"Hall d'accueil", "Urgences – salle d'attente"}},
    {"Lycée Jean-Jaurès", {"Foyer des élèves", "Salle des professeurs"}},
    {"Mairie de Sèvres", {"Accueil"}},
    {"Northwind Logistics", {"Warehouse \"North\"", "Dock 4"}},
    {"Café de l'Étoile", {"Comptoir"}},
    {"Université Paris-Cité", {"Bibliothèque, niveau -1", "Cafétéria"}},
    {"Garage Müller & Söhne", {"Showroom"}},
    {"Piscine municipale", {"Entrée"}},
    {"Studio \"Lumière\"", {"Plateau A"}},
    {"Banque Crédit Rhône", {"Open space, 3e étage"}},
    {"Gare de Lyon-Perrache", {"Quai A", "Salle d'attente"}},
    {"Acme Corp", {"Lobby", "Floor 12 kitchen"}},
    {"EHPAD Les Tilleuls", {"Salon", "Réfectoire"}},
};

const char* const kCities[] = {"Besançon", "Nîmes",  "Orléans", "Saint-Étienne", "Angoulême",
                               "Montréal", "Genève", "Liège",   "Brest",         "Annecy"};
const char* const kSites[] = {"Accueil",        "Cafétéria", "Hall, rez-de-chaussée",
                              "Salle de pause", "Atelier",   "Quai \"Est\"",
                              "Réfectoire",     "Open space"};

struct ScaleSize {
    int machineTypes;
    int operators;
    int machines;
};

ScaleSize sizeFor(Scale scale, Rng& rng) {
    switch (scale) {
        case Scale::large:
            return {6, 200, 5000};
        case Scale::huge:
            return {6, 800, 20000};
        case Scale::small:
            break;
    }
    // Only the small scale draws its sizes; the larger ones return before using the generator. The
    // order of these three draws is part of what a seed produces.
    const int types = rng.between(4, 6);
    const int operators = rng.between(6, 12);
    const int machines = rng.between(40, 80);
    return {types, operators, machines};
}

int itemIndex(const std::vector<Item>& items, std::string_view name) {
    for (size_t i = 0; i < items.size(); ++i) {
        if (items[i].name == name) {
            return static_cast<int>(i);
        }
    }
    // No caller tests for -1. It would be stored as an item index or used as a shift count, so the
    // names passed in have to exist in the list.
    return -1;
}

// Adding one half before the cast rounds to the nearest thousandth, where the cast alone would cut
// off a product that lands just below a whole number. 1.2 gives 1200. This holds for values from
// zero up; negative ones would round wrongly.
int64_t toMilli(double value) {
    return static_cast<int64_t>(value * 1000.0 + 0.5);
}

std::string serialFor(const std::string& typeName, int number) {
    // Initials of the type's words: "Espresso Pro 500" gives "EP5".
    std::string prefix;
    bool wordStart = true;
    for (const char c : typeName) {
        if (c == ' ' || c == '-' || c == '&') {
            wordStart = true;
        } else if (wordStart) {
            // Words starting with a lowercase or accented letter add nothing: "Bean-to-Cup
            // Compact" gives "BCC". An ampersand only separates, so "Tea & Chocolate Station"
            // gives "TCS".
            if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) {
                prefix.push_back(c);
            }
            wordStart = false;
        }
    }
    char buf[32];
    std::snprintf(buf, sizeof buf, "-%06d", number);
    return prefix + buf;
}

}  // namespace

Company generateCompany(uint64_t seed, Scale scale) {
    Company c;
    c.seed = seed;
    c.scale = scale;
    Rng rng(hashOf({seed, 0xC0FFEE}));
    const ScaleSize size = sizeFor(scale, rng);

    c.categories.assign(std::begin(kCategories), std::end(kCategories));
    for (size_t i = 0; i < std::size(kItems); ++i) {
        const ItemSeed& s = kItems[i];
        Item item;
        char id[16];
        // Ids count from 1, so the first row is "item-001".
        std::snprintf(id, sizeof id, "item-%03zu", i + 1);
        item.id = id;
        item.name = s.name;
        // An item without a category keeps the default categoryId; the test also keeps a null
        // pointer from being assigned as text.
        if (s.category) {
            item.categoryId = s.category;
        }
        item.unit = s.unit;
        item.meanPerVisitMilli = toMilli(s.meanPerVisit);
        item.stepMilli = toMilli(s.step);
        item.refillProbability = s.probability;
        c.items.push_back(std::move(item));
    }

    for (int t = 0; t < size.machineTypes; ++t) {
        MachineType type;
        type.name = kTypes[t].name;
        for (const char* name : kTypes[t].items) {
            type.items.push_back(itemIndex(c.items, name));
        }
        c.machineTypes.push_back(std::move(type));
    }

    for (int o = 0; o < size.operators; ++o) {
        Operator op;
        // Every seventh operator (and the second) carries a numeric id, as older records do.
        op.numericId = o == 1 || o % 7 == 4;
        char id[16];
        if (op.numericId) {
            // Operator 1 gets "20" and operator 4 gets "29", while operator 0 gets "OP-101" from
            // the other branch. Both sequences rise with o, so no two operators share an id.
            std::snprintf(id, sizeof id, "%d", 17 + o * 3);
        } else {
            std::snprintf(id, sizeof id, "OP-%03d", 101 + o);
        }
        op.id = id;
        // One operator was registered without a name.
        if (o != 3) {
            if (scale == Scale::small) {
                op.name = kOperatorNames[o % std::size(kOperatorNames)];
            } else {
                // The last name moves on by seven per operator and by one more after each round of
                // the 20 first names, so a repeated first name meets another last name: operator 0
                // is Zoé Lefèvre, operator 20 is Zoé Da Silva, from (140 + 1) % 21 = 15.
                op.name = std::string(kFirstNames[o % std::size(kFirstNames)]) + " " +
                          kLastNames[(o * 7 + o / std::size(kFirstNames)) % std::size(kLastNames)];
            }
        }
        // Picks operator 2 in a small company, and 2, 42, 82, 122 and 162 in a large one.
        if (o % 40 == 2) {
            op.hand = 1.3;
            for (const char* name : {"Chocolat", "Sucre", "Sucre de canne", "Édulcorant"}) {
                // One bit per item index, so "Chocolat" at index 7 sets bit 7. The shift is done
                // on an unsigned int, so items named here must stay within its bits, the first 32
                // rows where it has 32.
                op.heavyItems |= 1u << itemIndex(c.items, name);
            }
        }
        c.operators.push_back(std::move(op));
    }

    c.machines.reserve(size.machines);
    for (int m = 0; m < size.machines; ++m) {
        Machine machine;
        // The first machines take the types in turn, and the next line does the same for
        // operators, so each type and each operator has at least one machine. This needs at least
        // as many machines as operators, which the sizes in sizeFor provide. No number is drawn
        // for these first machines.
        machine.type = m < size.machineTypes ? m : rng.below(size.machineTypes);
        machine.operatorIndex = m < size.operators ? m : rng.below(size.operators);
        const double r = rng.real();
        // With r spread evenly from 0 to 1, a tenth of the machines get 2, four tenths 3, three
        // tenths 4 and the rest 6.
        machine.interval = r < 0.1 ? 2 : r < 0.5 ? 3 : r < 0.8 ? 4 : 6;
        // Each machine has its own window of seven numbers, 1014 to 1020 for machine 2, so serial
        // numbers stay distinct even within one type. The highest at the huge scale is 140999,
        // which still fits the six digits.
        machine.serialNumber = serialFor(c.machineTypes[machine.type].name, 1000 + m * 7 + rng.below(7));
        // The small scale draws from the 16 named clients, the others from 640 numbers, of which
        // 16 and up get a made-up name.
        const int client =
            rng.below(static_cast<int>(std::size(kClients)) * (scale == Scale::small ? 1 : 40));
        machine.client = client;
        if (client < static_cast<int>(std::size(kClients))) {
            const ClientSeed& cs = kClients[client];
            machine.clientName = cs.name;
            machine.locationName = cs.locations[rng.below(static_cast<int>(cs.locations.size()))];
        } else {
            char name[96];
            // The city follows from the client number alone, so all machines of client 16 share
            // the name "Client 0016, Genève". The location is drawn per machine.
            std::snprintf(name, sizeof name, "Client %04d, %s", client, kCities[client % std::size(kCities)]);
            machine.clientName = name;
            machine.locationName = kSites[rng.below(static_cast<int>(std::size(kSites)))];
        }
        c.machines.push_back(std::move(machine));
    }
    // historyOf is handed the company itself, so it comes after the lists are filled.
    c.history = historyOf(c);
    return c;
}

}  // namespace demo

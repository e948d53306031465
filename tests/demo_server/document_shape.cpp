/*
 * Checks parsed server documents against the keys and JSON types expected at each level and
 * returns the differences as readable texts; an empty list means that the shape is right. Each
 * public function creates a Checker, which collects the problems while nested callbacks walk from
 * the root down to the days. The walk goes on after a problem, so one run can report several, each
 * with the path where it was found. Only the shape is checked here, not whether figures add up.
 */
#include "document_shape.h"

#include <functional>
#include <set>

namespace demo::test {

using nlohmann::json;

namespace {

// The JSON types a key may have. The "scalar" kinds accept a string or an integer, and the
// "OrNull" kinds also accept null, though the key must still be present.
enum class Kind { integer, real, text, textOrNull, scalar, scalarOrNull, status, array, object };

struct Key {
    const char* name;
    Kind kind;
};

bool hasKind(const json& v, Kind kind) {
    switch (kind) {
        case Kind::integer:
            return v.is_number_integer();
        case Kind::real:
            // Strict on purpose of telling reals from integers: the parser reads 5.0 as a float
            // but 5 as an integer, so a quantity written without a decimal part is reported.
            return v.is_number_float();
        case Kind::text:
            return v.is_string();
        case Kind::textOrNull:
            return v.is_string() || v.is_null();
        case Kind::scalar:
            return v.is_string() || v.is_number_integer();
        case Kind::scalarOrNull:
            return v.is_string() || v.is_number_integer() || v.is_null();
        case Kind::status:
            // The string test must come first, since get<std::string>() throws on any other type.
            return v.is_string() &&
                   std::set<std::string>{"normal", "elevated", "critical"}.count(v.get<std::string>());
        case Kind::array:
            return v.is_array();
        case Kind::object:
            return v.is_object();
    }
    // Reached only for a value outside the enumerators, as the cases above all return.
    return false;
}

// Collects problems in the order in which they are met. Its methods add to the list instead of
// throwing, so a caller can go on to the next element.
struct Checker {
    std::vector<std::string> problems;

    // Checks the listed keys of one object; the server writes every listed key.
    bool object(const json& v, const std::string& path, std::initializer_list<Key> keys) {
        // The result says only whether v is an object. Missing or mistyped keys are recorded but
        // still give true, so the caller can descend into the parts that are there. Keys that are
        // not listed are ignored.
        if (!v.is_object()) {
            problems.push_back(path + " is not an object");
            return false;
        }
        for (const Key& k : keys) {
            // Presence is tested first because operator[] on a const object must not be used with
            // a key that does not exist.
            if (!v.contains(k.name)) {
                problems.push_back(path + "." + k.name + " is missing");
            } else if (!hasKind(v[k.name], k.kind)) {
                problems.push_back(path + "." + k.name + " has the wrong JSON type: " + v[k.name].dump());
            }
        }
        return true;
    }

    // Calls f for each element of the array under key, with a path such as "$.weeks[0].days[2]".
    // It returns silently when the array is missing or of another type; callers list the key in
    // object() first, which records that. contains() is false for a value that is not an object,
    // so a bad element ends its branch here without an exception.
    void each(const json& v, const std::string& path, const char* key,
              const std::function<void(const json&, const std::string&)>& f) {
        if (!v.contains(key) || !v[key].is_array()) {
            return;
        }
        for (size_t i = 0; i < v[key].size(); ++i) {
            f(v[key][i], path + "." + key + "[" + std::to_string(i) + "]");
        }
    }

    // One ingredient's total; the month, week and day levels of the consumption document share
    // this form.
    void itemTotal(const json& v, const std::string& path) {
        object(v, path,
               {{"item_name", Kind::text},
                {"quantity", Kind::real},
                {"unit", Kind::text},
                {"visit_count", Kind::integer}});
    }

    void stats(const json& v, const std::string& path) {
        object(v, path,
               {{"mean_per_visit", Kind::real},
                {"median_per_visit", Kind::real},
                {"std_dev", Kind::real},
                {"threshold_elevated", Kind::real},
                {"threshold_critical", Kind::real}});
    }

    void machineDay(const json& v, const std::string& path) {
        // Stops if the day is not an object, since the same value may be used for the figures
        // below and would be reported twice.
        if (!object(v, path, {{"date", Kind::text}})) {
            return;
        }
        // The figures sit in the first element of "totals" when there is one, else in the day itself.
        const bool nested = v.contains("totals") && v["totals"].is_array() && !v["totals"].empty();
        // Both branches are const references into the document, so nothing is copied. The path
        // passed below follows the same choice, so a message points to where the figures were
        // really looked for.
        const json& figures = nested ? v["totals"][0] : v;
        object(figures, nested ? path + ".totals[0]" : path,
               {{"quantity", Kind::real}, {"unit", Kind::text}, {"visit_count", Kind::integer}});
    }
};

}  // namespace

std::vector<std::string> checkCategories(const json& doc) {
    Checker c;
    if (!doc.is_array()) {
        // Without an array there is nothing to walk, so this is the only problem returned.
        return {"the body is not an array"};
    }
    for (size_t i = 0; i < doc.size(); ++i) {
        // The root is an array, so a path starts with the index, for example "[3].category_icon".
        // A null icon is accepted and a missing key is not.
        c.object(doc[i], "[" + std::to_string(i) + "]",
                 {{"category_id", Kind::text},
                  {"category_name", Kind::text},
                  {"category_icon", Kind::textOrNull}});
    }
    return c.problems;
}

std::vector<std::string> checkItems(const json& doc) {
    Checker c;
    if (!doc.is_array()) {
        return {"the body is not an array"};
    }
    for (size_t i = 0; i < doc.size(); ++i) {
        // An item may have no category: its three category fields may be null, as may the unit,
        // but the server still has to write the keys.
        c.object(doc[i], "[" + std::to_string(i) + "]",
                 {{"item_id", Kind::text},
                  {"name", Kind::text},
                  {"category_id", Kind::textOrNull},
                  {"category_name", Kind::textOrNull},
                  {"category_icon", Kind::textOrNull},
                  {"unit", Kind::textOrNull}});
    }
    return c.problems;
}

std::vector<std::string> checkConsumption(const json& doc) {
    Checker c;
    // Only a root that is not an object ends the check here. If, say, "weeks" is missing, that is
    // recorded and the totals are still checked.
    if (!c.object(doc, "$",
                  {{"year", Kind::integer},
                   {"month", Kind::integer},
                   {"totals", Kind::array},
                   {"weeks", Kind::array}})) {
        return c.problems;
    }
    // The callbacks capture c by reference, which holds because each() calls them before it
    // returns and does not keep them.
    c.each(doc, "$", "totals", [&](const json& t, const std::string& p) { c.itemTotal(t, p); });
    c.each(doc, "$", "weeks", [&](const json& w, const std::string& p) {
        c.object(w, p, {{"week", Kind::integer}, {"totals", Kind::array}, {"days", Kind::array}});
        c.each(w, p, "totals", [&](const json& t, const std::string& tp) { c.itemTotal(t, tp); });
        // Each level passes its own path on to the next, so a total here is reported as, for
        // example, "$.weeks[1].days[0].totals[2].unit".
        c.each(w, p, "days", [&](const json& d, const std::string& dp) {
            c.object(d, dp, {{"date", Kind::text}, {"totals", Kind::array}});
            c.each(d, dp, "totals", [&](const json& t, const std::string& tp) { c.itemTotal(t, tp); });
        });
    });
    return c.problems;
}

std::vector<std::string> checkMachineType(const json& doc) {
    Checker c;
    if (!c.object(doc, "$", {{"year", Kind::integer}, {"month", Kind::integer}, {"items", Kind::array}})) {
        return c.problems;
    }
    c.each(doc, "$", "items", [&](const json& item, const std::string& p) {
        c.object(item, p,
                 {{"item_name", Kind::text},
                  {"quantity", Kind::real},
                  {"unit", Kind::text},
                  {"visit_count", Kind::integer},
                  {"status", Kind::status},
                  {"machine_types", Kind::array}});
        c.each(item, p, "machine_types", [&](const json& type, const std::string& tp) {
            // This level has no status in the list, unlike the item above it and the weeks and
            // machines below it.
            c.object(type, tp,
                     {{"machine_type", Kind::text},
                      {"quantity", Kind::real},
                      {"unit", Kind::text},
                      {"visit_count", Kind::integer},
                      {"weeks", Kind::array}});
            c.each(type, tp, "weeks", [&](const json& week, const std::string& wp) {
                c.object(week, wp,
                         {{"week", Kind::integer},
                          {"quantity", Kind::real},
                          {"unit", Kind::text},
                          {"visit_count", Kind::integer},
                          {"status", Kind::status},
                          {"machines", Kind::array},
                          {"stats", Kind::object}});
                // The guard is needed because the document is const and "stats" may be absent,
                // which object() has already recorded. If it is present but not an object, stats()
                // adds a second message with its own path.
                if (week.contains("stats")) {
                    c.stats(week["stats"], wp + ".stats");
                }
                c.each(week, wp, "machines", [&](const json& m, const std::string& mp) {
                    c.object(m, mp,
                             {{"serial_number", Kind::text},
                              {"client_name", Kind::text},
                              {"location_name", Kind::text},
                              {"quantity", Kind::real},
                              {"unit", Kind::text},
                              {"visit_count", Kind::integer},
                              {"status", Kind::status},
                              {"days", Kind::array}});
                    // machineDay() accepts figures in the day or in its "totals", so the day check
                    // is the same in both machine breakdowns.
                    c.each(m, mp, "days", [&](const json& d, const std::string& dp) { c.machineDay(d, dp); });
                });
            });
        });
    });
    return c.problems;
}

std::vector<std::string> checkOperator(const json& doc) {
    Checker c;
    // The root keys are the same as in the machine type document; the two differ only below
    // "items", where the weeks come directly under the item and operators take the place of
    // machine types.
    if (!c.object(doc, "$", {{"year", Kind::integer}, {"month", Kind::integer}, {"items", Kind::array}})) {
        return c.problems;
    }
    c.each(doc, "$", "items", [&](const json& item, const std::string& p) {
        c.object(item, p,
                 {{"item_name", Kind::text},
                  {"quantity", Kind::real},
                  {"unit", Kind::text},
                  {"visit_count", Kind::integer},
                  {"status", Kind::status},
                  {"weeks", Kind::array}});
        c.each(item, p, "weeks", [&](const json& week, const std::string& wp) {
            c.object(week, wp,
                     {{"week", Kind::integer},
                      {"quantity", Kind::real},
                      {"unit", Kind::text},
                      {"visit_count", Kind::integer},
                      {"status", Kind::status},
                      {"operators", Kind::array},
                      {"stats", Kind::object}});
            if (week.contains("stats")) {
                c.stats(week["stats"], wp + ".stats");
            }
            c.each(week, wp, "operators", [&](const json& op, const std::string& op_path) {
                // An operator id may be a string or an integer but not null. The name has the same
                // choice and may also be null, for an operator without a name.
                c.object(op, op_path,
                         {{"operator_id", Kind::scalar},
                          {"operator_name", Kind::scalarOrNull},
                          {"quantity", Kind::real},
                          {"unit", Kind::text},
                          {"visit_count", Kind::integer},
                          {"quantity_per_visit", Kind::real},
                          {"status", Kind::status},
                          {"machines", Kind::array}});
                c.each(op, op_path, "machines", [&](const json& m, const std::string& mp) {
                    // The machine carries its own type here, since no level above it groups by
                    // machine type.
                    c.object(m, mp,
                             {{"machine_type", Kind::text},
                              {"serial_number", Kind::text},
                              {"client_name", Kind::text},
                              {"location_name", Kind::text},
                              {"quantity", Kind::real},
                              {"unit", Kind::text},
                              {"visit_count", Kind::integer},
                              {"status", Kind::status},
                              {"days", Kind::array}});
                    c.each(m, mp, "days", [&](const json& d, const std::string& dp) { c.machineDay(d, dp); });
                });
            });
        });
    });
    return c.problems;
}

}  // namespace demo::test

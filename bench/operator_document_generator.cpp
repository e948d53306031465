/*
 * Builds a synthetic operator month as JSON text, appended straight to one string. Whole items are
 * added until the target size is reached; each level writes its header, its children and its
 * closing brackets, from item through week, operator and machine down to day. One generator with a
 * fixed seed is passed by reference through these levels, so adding or removing a draw shifts the
 * values that follow. Figures are drawn independently, so a level's quantity is not the sum of
 * those below it.
 */
#include "operator_document_generator.h"

#include <cstdint>
#include <cstdio>

namespace {

class Random {
public:
    explicit Random(std::uint64_t seed) : state_(seed) {}
    std::uint64_t next() {
        // The unsigned product wraps modulo 2^64, which the sequence relies on. The shift drops
        // the low bits, which repeat with short periods, and leaves a value below 2^31.
        state_ = state_ * 6364136223846793005ULL + 1442695040888963407ULL;
        return state_ >> 33;
    }
    // Gives 0 to bound - 1; bound must be above zero.
    int below(int bound) { return static_cast<int>(next() % static_cast<std::uint64_t>(bound)); }
    double real(double low, double high) {
        return low + (high - low) * static_cast<double>(next() % 1000000) / 1e6;
    }

private:
    std::uint64_t state_;
};

// Repeats set the odds: four draws in six are normal. Callers draw with a literal 6, so a change
// of length must be matched there.
const char* const kStatuses[] = {"normal", "normal", "normal", "normal", "elevated", "critical"};
const char* const kMachineTypes[] = {"Espresso Pro 2", "Bean Master", "Cafe Compact", "Barista XL"};
const char* const kIngredients[] = {"Café en grains", "Lait en poudre", "Chocolat",    "Sucre",
                                    "Thé noir",       "Gobelets",       "Touillettes", "Soupe tomate",
                                    "Cappuccino",     "Décaféiné"};
const char* const kClients[] = {"Hôtel du Parc", "Clinique Saint-Luc", "Lycée Voltaire",
                                "Garage Martin", "Mairie de Lyon",     "Boulangerie Paul"};

void appendf(std::string& out, const char* format, auto... args) {
    char buffer[256];
    // The length returned is that of the full text, whatever the buffer holds, and append copies
    // that many bytes, so each piece must format to under 256. The week header, the longest,
    // reaches about 226.
    const int length = std::snprintf(buffer, sizeof buffer, format, args...);
    out.append(buffer, static_cast<std::size_t>(length));
}

void appendMachine(std::string& out, Random& random, int machineIndex) {
    // Drawn once so that the machine and its days carry the same unit.
    const bool grams = random.below(2) == 0;
    appendf(out,
            R"({"machine_type":"%s","serial_number":"SN-%06d","client_name":"%s","location_name":"Site %d",)"
            R"("quantity":%.2f,"unit":"%s","visit_count":%d,"status":"%s","days":[)",
            kMachineTypes[random.below(4)], machineIndex, kClients[random.below(6)], random.below(40),
            random.real(10, 3000), grams ? "g" : "kg", 1 + random.below(6), kStatuses[random.below(6)]);
    const int days = 1 + random.below(3);
    for (int day = 0; day < days; ++day) {
        if (day > 0) {
            out += ',';
        }
        appendf(out, R"({"date":"2025-03-%02d","totals":[{"quantity":%.1f,"unit":"%s","visit_count":%d}]})",
                1 + random.below(28), random.real(1, 900), grams ? "g" : "kg", 1 + random.below(3));
    }
    out += "]}";
}

void appendOperator(std::string& out, Random& random, int& machineCounter) {
    // Ids run from 100 to 159, so operators recur across weeks and items, and one can appear twice
    // in the same week.
    const int id = 100 + random.below(60);
    // Some operators come with a numeric id and no name, as some back offices send them.
    if (random.below(5) == 0) {
        appendf(out, R"({"operator_id":%d,)", id);
    } else {
        appendf(out, R"({"operator_id":"op-%d","operator_name":"Opérateur %d",)", id, id);
    }
    appendf(
        out,
        R"("quantity":%.2f,"unit":"g","visit_count":%d,"quantity_per_visit":%.3f,"status":"%s","machines":[)",
        random.real(100, 20000), 1 + random.below(30), random.real(10, 900), kStatuses[random.below(6)]);
    const int machines = 1 + random.below(5);
    for (int machine = 0; machine < machines; ++machine) {
        if (machine > 0) {
            out += ',';
        }
        // The counter runs through the whole document, so no serial number repeats.
        appendMachine(out, random, machineCounter++);
    }
    out += "]}";
}

void appendItem(std::string& out, Random& random, int itemIndex, int& machineCounter) {
    appendf(out,
            R"({"item_name":"%s %d","quantity":%.2f,"unit":"g","visit_count":%d,"status":"%s","weeks":[)",
            kIngredients[itemIndex % 10], itemIndex, random.real(1000, 90000), 10 + random.below(200),
            kStatuses[random.below(6)]);
    for (int week = 10; week < 15; ++week) {
        if (week > 10) {
            out += ',';
        }
        appendf(out,
                R"({"week":%d,"quantity":%.2f,"unit":"g","visit_count":%d,"status":"%s",)"
                R"("stats":{"mean_per_visit":%.3f,"median_per_visit":%.3f,"std_dev":%.3f,)"
                R"("threshold_elevated":%.1f,"threshold_critical":%.1f},"operators":[)",
                week, random.real(100, 30000), 1 + random.below(60), kStatuses[random.below(6)],
                random.real(50, 500), random.real(50, 500), random.real(5, 80), random.real(400, 800),
                random.real(800, 1500));
        const int operators = 3 + random.below(6);
        for (int op = 0; op < operators; ++op) {
            if (op > 0) {
                out += ',';
            }
            appendOperator(out, random, machineCounter);
        }
        out += "]}";
    }
    out += "]}";
}

}  // namespace

std::string generateOperatorDocument(std::size_t targetBytes) {
    Random random(20250301);
    std::string out;
    out.reserve(targetBytes + 64 * 1024);
    out += R"({"year":2025,"month":3,"items":[)";
    int machineCounter = 0;
    // The size is tested only between items, so the text overshoots the target by part of an item,
    // hence the spare room reserved. A target of 32 or less, the length of the opening text, gives
    // an empty items list.
    for (int item = 0; out.size() < targetBytes; ++item) {
        if (item > 0) {
            out += ',';
        }
        appendItem(out, random, item, machineCounter);
    }
    out += "]}";
    return out;
}

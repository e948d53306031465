#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "company_history.h"

namespace demo {

enum class Scale { small, large, huge };
std::optional<Scale> parseScale(std::string_view text);
const char* scaleName(Scale scale);

struct Category {
    std::string id;
    std::string name;
    std::optional<std::string> icon;
};

struct Item {
    std::string id;
    std::string name;
    std::optional<std::string> categoryId;
    std::string unit;
    // Quantities are kept in thousandths of the unit so that sums are exact integers.
    int64_t meanPerVisitMilli = 0;
    int64_t stepMilli = 1000;
    double refillProbability = 1.0;
};

struct MachineType {
    std::string name;
    std::vector<int> items;
};

struct Operator {
    std::string id;
    // Written as a JSON number instead of a string, as some back offices do.
    bool numericId = false;
    std::optional<std::string> name;
    // A heavy-handed operator overfills some ingredients (bit i: item i) by this factor, and shows
    // up as elevated on them.
    double hand = 1.0;
    uint32_t heavyItems = 0;
};

struct Machine {
    std::string serialNumber;
    // The client's number: named clients first, then the large scales' numbered ones.
    int client = 0;
    std::string clientName;
    std::string locationName;
    int type = 0;
    int operatorIndex = 0;
    // Days between visits, on average.
    int interval = 2;
};

// The demo company: reference lists and the fleet, fixed by the seed for the whole history.
struct Company {
    uint64_t seed = 0;
    Scale scale = Scale::small;
    std::vector<Category> categories;
    std::vector<Item> items;
    std::vector<MachineType> machineTypes;
    std::vector<Operator> operators;
    std::vector<Machine> machines;
    CompanyHistory history;
};

Company generateCompany(uint64_t seed, Scale scale);

}  // namespace demo

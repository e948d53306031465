#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace demo::test {

// Strict checks of the back office's JSON against the documented key tables, plus what this
// server promises on top: every quantity and statistic written as a real, every count and week
// number as an integer. Each returns the violations found, with their JSON path.
std::vector<std::string> checkCategories(const nlohmann::json& doc);
std::vector<std::string> checkItems(const nlohmann::json& doc);
std::vector<std::string> checkConsumption(const nlohmann::json& doc);
std::vector<std::string> checkMachineType(const nlohmann::json& doc);
std::vector<std::string> checkOperator(const nlohmann::json& doc);

}  // namespace demo::test

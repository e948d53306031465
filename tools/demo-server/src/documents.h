#pragma once

#include <string>

#include "company.h"
#include "month_data.h"

namespace demo {

// The back office's JSON documents. Quantities are written as reals, counts and week numbers as
// integers, every unit as a string.
std::string categoriesDocument(const Company& company);
std::string itemsDocument(const Company& company);
std::string consumptionDocument(const Company& company, const MonthData& data);
std::string machineTypeDocument(const Company& company, const MonthData& data);
std::string operatorDocument(const Company& company, const MonthData& data);

}  // namespace demo

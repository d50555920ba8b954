// An entry of the variable table that translation fills: a variable's name and its code.
#pragma once

#include <string>

#include "core/vektor.h"

namespace lumor {

struct VariableEntry {
    std::string name;  // as the translator stores it, scope prefix included
    Vector code;
};

}  // namespace lumor

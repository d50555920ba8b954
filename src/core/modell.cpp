/*
 * Finds command words by exact name as 1-based indexes, 0 for none, and picks a model's window
 * kind by the first listed prefix its name starts with.
 */
#include "core/modell.h"

#include <array>
#include <utility>

#include "core/texte.h"

namespace lumor {

int CommandTable::indexOf(std::string_view word) const {
    for (std::size_t i = 0; i < entries.size(); ++i)
        if (entries[i].name == word) return static_cast<int>(i) + 1;
    return 0;
}

ModelKind modelKindOf(std::string_view modelName) {
    static constexpr std::array<std::pair<std::string_view, ModelKind>, 5> kPrefixes{{
        {"Durovu 9 ", ModelKind::Durovu9},
        {"Turtle ", ModelKind::Turtle},
        {"Robot ", ModelKind::Robot},
        {"Homunkulus ", ModelKind::Homunkulus},
        {"LEGO NXT-Roboter ", ModelKind::Nxt},
    }};
    // Every prefix ends in a blank, so a bare "Robot" gives None.
    for (const auto& [prefix, kind] : kPrefixes)
        if (startsWith(modelName, prefix)) return kind;
    return ModelKind::None;
}

}  // namespace lumor

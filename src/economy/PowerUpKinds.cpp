/*
 * Names each upgrade kind; the widget builds its save keys from these texts, so changing one would
 * leave the levels saved under it unread.
 */
#include "economy/PowerUpKinds.hpp"

std::string_view PowerUpTypeName(PowerUpType type) {
    switch (type) {
        case PowerUpType::Freezer:
            return "Freezer";
        case PowerUpType::LifeBuoy:
            return "LifeBuoy";
        case PowerUpType::RubberDuck:
            return "RubberDuck";
        case PowerUpType::Electric:
            return "Electric";
        case PowerUpType::Giant:
            return "Giant";
    }
    return {};
}

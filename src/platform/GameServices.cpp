/*
 * Turns the game services' types into JSON and short texts. Reports and events are built key by
 * key in ordered objects, so the output follows the order of the assignments here. Property values
 * of either kind of container pass through ValueJson, which keeps their formatting the same.
 */
#include "platform/GameServices.hpp"

#include "platform/Describe.hpp"
#include "platform/JsonText.hpp"

namespace platform {

nlohmann::ordered_json ValueJson(const PropertyValue& v) {
    return std::visit(
        [](const auto& x) -> nlohmann::ordered_json {
            // A float is handled apart because the JSON library stores it as a double, and 0.1f
            // would then print as 0.10000000149011612.
            if constexpr (std::is_same_v<std::decay_t<decltype(x)>, float>)
                return FloatJson(x);
            else
                return x;
        },
        v);
}

nlohmann::ordered_json PropertiesJson(const Properties& props) {
    // An object keeps the game's order and reads naturally in the lines file; a name given twice
    // keeps its last value, as a map on the services' side would.
    nlohmann::ordered_json o = nlohmann::ordered_json::object();
    // A repeated name overwrites the value but stays at the place where it first appeared.
    for (const auto& p : props) o[p.name] = ValueJson(p.value);
    return o;
}

void to_json(nlohmann::ordered_json& j, const Property& p) {
    j = nlohmann::ordered_json::object();
    j[p.name] = ValueJson(p.value);
}

// There is no default case, so a compiler can warn about an enumerator left out. A number outside
// the enumeration also ends as "unknown".
std::string_view CategoryName(ItemCategory category) {
    switch (category) {
        case ItemCategory::SoftCurrency:
            return "soft_currency";
        case ItemCategory::HardCurrency:
            return "hard_currency";
        case ItemCategory::Consumable:
            return "consumable";
        case ItemCategory::Persistent:
            return "persistent";
        case ItemCategory::Other:
            return "other";
        case ItemCategory::Unknown:
            break;
    }
    return "unknown";
}

std::string_view DirectionName(TransactionDirection direction) {
    return direction == TransactionDirection::Out ? "Out" : "In";
}

void to_json(nlohmann::ordered_json& j, const ItemTransaction& t) {
    j = nlohmann::ordered_json::object();
    j["item"] = t.item;
    j["category"] = CategoryName(t.category);
    j["direction"] = DirectionName(t.direction);
    j["units"] = t.units;
    j["balance"] = t.balance;
    // An absent placement leaves its key out instead of writing null.
    if (t.placement) j["placement"] = *t.placement;
    if (t.subPlacement) j["subPlacement"] = *t.subPlacement;
    j["level"] = t.level;
}

void to_json(nlohmann::ordered_json& j, const CustomEvent& e) {
    j = nlohmann::ordered_json::object();
    j["name"] = e.name;
    if (e.properties) j["properties"] = PropertiesJson(*e.properties);
    if (e.type) j["type"] = *e.type;
    if (e.providers) j["providers"] = *e.providers;
}

std::string Describe(const DebugPage& page) {
    // Dumping the title as JSON adds the quotes and escapes the characters inside it. Entries are
    // given only as a count.
    return fmt::format("{{\"title\":{},\"order\":{},\"entries\":{}}}", nlohmann::json(page.title).dump(),
                       page.order, page.entries.size());
}

}  // namespace platform

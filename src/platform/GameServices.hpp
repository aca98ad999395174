#pragma once
// The publisher's game services as the game uses them: the start-up event, remote configuration
// items, adverts by placement, analytics reports, the games and launches counters, consent, cross-
// promotion, device facts and the developer menu's pages. The calls are listed once, in
// GameServices.inc; this header adds the types they pass.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Event.hpp"
#include "platform/DebugMenu.hpp"
#include "platform/Service.hpp"

namespace platform {

struct InitializationResult {
    bool success = true;
    std::string message;
};

// A property's value in an analytics report. Texts, numbers and flags, as the reports send them.
using PropertyValue = std::variant<bool, int, float, double, std::string>;
struct Property {
    std::string name;
    PropertyValue value;
};
// In the order the game adds them; the analytics lines keep that order.
using Properties = std::vector<Property>;

enum class ItemCategory {
    SoftCurrency = 0,
    HardCurrency = 1,
    Consumable = 2,
    Persistent = 3,
    Other = 4,
    Unknown = 5
};
enum class TransactionDirection { In = 0, Out = 1 };

// One wallet change. The item and the placement are the economy's enumeration values.
struct ItemTransaction {
    int item = 0;
    ItemCategory category = ItemCategory::Unknown;
    TransactionDirection direction = TransactionDirection::In;
    int units = 0;
    int balance = 0;
    std::optional<int> placement;
    std::optional<std::string> subPlacement;
    std::string level;
};

// The services' analytics providers, by number.
enum class AnalyticsProvider { Publisher = 0, OutsideA = 1, OutsideB = 2 };

struct CustomEvent {
    std::string name;
    std::optional<Properties> properties;
    std::optional<std::string> type;            // none: the services' default
    std::optional<std::vector<int>> providers;  // none: the services' default
};

enum class ScreenAnchor {
    TopLeft,
    TopCentre,
    TopRight,
    CentreLeft,
    Centre,
    CentreRight,
    BottomLeft,
    BottomCentre,
    BottomRight
};

using AnalyticsJournal = std::vector<nlohmann::ordered_json>;
using InitializationHandler = std::function<void(const InitializationResult&)>;
using InterstitialDone = std::function<void()>;
using RewardedDone = std::function<void(bool success)>;
using RewardedLoadedHandler = std::function<void(bool available)>;
using PrivacyAnswer = std::function<void(bool rulesApply)>;

// JSON forms, shared by the analytics lines and the call journal.
nlohmann::ordered_json ValueJson(const PropertyValue& value);
// An object in the game's order; a name given twice keeps its last value.
nlohmann::ordered_json PropertiesJson(const Properties& properties);
void to_json(nlohmann::ordered_json& j, const Property& p);
void to_json(nlohmann::ordered_json& j, const ItemTransaction& t);
void to_json(nlohmann::ordered_json& j, const CustomEvent& e);
std::string_view CategoryName(ItemCategory category);            // "soft_currency", ...
std::string_view DirectionName(TransactionDirection direction);  // "In", "Out"
std::string Describe(const DebugPage& page);

class IGameServices : public Service {
public:
#define PLATFORM_CALL(R, N, P, A) virtual R N P = 0;
#include "platform/GameServices.inc"
#undef PLATFORM_CALL
};

}  // namespace platform

#pragma once
// The picture of a character that the result rows show: placed on every character and skin
// template, found among the children of a racer's CharController when the results are built.
#include <string>

#include "engine/core/Component.hpp"

class VictoryScreenCharacterIcon : public engine::Component {
public:
    std::string icon;  // sprite name

    std::string DumpState() const override { return "icon=" + icon; }
};

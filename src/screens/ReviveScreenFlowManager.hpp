#pragma once
// A companion of the revive screen that can replace the text of its "no thanks" button with a
// fixed message; once replaced, a language switch no longer rewrites it.
#include <string>

#include "engine/canvas/Text.hpp"
#include "engine/core/Component.hpp"

// A configuration record of the revive screen's flow; nothing reads it.
struct ReviveScreenFlow {
    bool IsEnabled = false;
    int FirstTimeAppearance = 0;
};

class ReviveScreenFlowManager : public engine::Component {
public:
    engine::Ref<engine::GameObject> homeButton;
    engine::Ref<engine::GameObject> noThanksButton;
    engine::Ref<engine::GameObject> restartButton;
    engine::Ref<engine::Text> noThanksButtonText;

    void ChangeNoThanksButtonText(const std::string& aMessage);
};

#pragma once
// Display hints on the fields of settings assets, for whoever tunes them: labels, headers,
// spacing, read-only fields, scene names, icons and range bounds. They change nothing in the
// running game; code keeps them beside a field only to say how it is meant to be edited.
#include <string>

struct CustomLabelAndValueAttribute {
    std::string Name;
    bool Separator = false;
};
struct CustomLabelAttribute {
    std::string Name;
};
struct ExplanationTextAttribute {
    std::string Text;
};
struct LargeHeaderAttribute {
    std::string subHeader;
    std::string header;
};
struct SubHeaderAttribute {
    std::string header;
};
struct WarningMessageAttribute {
    std::string message;
};
struct SpacerAttribute {
    virtual ~SpacerAttribute() = default;
    virtual float Size() const = 0;
};
struct MediumSpacerAttribute final : SpacerAttribute {
    static constexpr float SIZE = 20;
    float Size() const override { return SIZE; }
};
struct ReadOnlyAttribute {};
struct SeparatorAttribute {};
struct SceneReferenceAttribute {};
struct IconAttribute {
    std::string Tooltip;
    std::string Resource;
};
struct MinMaxAttribute {
    float Min = 0;
    float Max = 0;
};
struct MinMaxIntAttribute {
    int Min = 0;
    int Max = 0;
};

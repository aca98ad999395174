#pragma once
// Base of the remote feature items: each answers whether its feature is enabled and from which
// level (the next race number) it first appears.
namespace Pelmar::Features {

class FeatureConfig {
public:
    virtual ~FeatureConfig() = default;
    virtual bool GetIsEnabledValue() const = 0;
    virtual int GetFirstTimeAppearanceValue() const = 0;
};

}  // namespace Pelmar::Features

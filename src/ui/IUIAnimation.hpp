#pragma once
// A looping UI animation that can be paused from outside (the press feedback stops a button's
// animation while it is pressed and plays it again after the release).
namespace Pelmar::Common::Animation {

class IUIAnimation {
public:
    virtual ~IUIAnimation() = default;
    virtual void Play() = 0;
    virtual void Stop() = 0;
};

}  // namespace Pelmar::Common::Animation

#pragma once
// The per-opening arguments a transition asset reads: which tabs a slide goes between, where a
// side pop-up rests and hides, which wipe the loading curtain drives, and where a card flies.
// Plain immutable values; a transition that needs one of them and gets another (or none) logs a
// warning and gives no sequence. Views pass them as shared pointers because the loading curtain
// builds its closing parameters long after the caller's frame.
#include <memory>

#include "engine/canvas/RectTransform.hpp"
#include "engine/core/Object.hpp"
#include "engine/math/Math.hpp"

class CircularTransition;

namespace Pelmar::UISystem {

class UITransitionParams {
public:
    virtual ~UITransitionParams() = default;
};

using TransitionParamsPtr = std::shared_ptr<const UITransitionParams>;

class UISlideTransitionParams : public UITransitionParams {
public:
    UISlideTransitionParams(int prevIndex, int nextIndex) : m_PrevIndex(prevIndex), m_NextIndex(nextIndex) {}
    // -1 as the previous index: no tab was active, so nothing slides.
    int PrevIndex() const { return m_PrevIndex; }
    int NextIndex() const { return m_NextIndex; }

private:
    int m_PrevIndex;
    int m_NextIndex;
};

class UISidePopUpTransitionParams : public UITransitionParams {
public:
    UISidePopUpTransitionParams(engine::RectTransform* inPosition, engine::RectTransform* outPosition)
        : m_In(inPosition), m_Out(outPosition) {}
    engine::RectTransform* InPosition() const { return m_In.Get(); }
    engine::RectTransform* OutPosition() const { return m_Out.Get(); }

private:
    engine::Ref<engine::RectTransform> m_In;
    engine::Ref<engine::RectTransform> m_Out;
};

class UILoadingTransitionParams : public UITransitionParams {
public:
    UILoadingTransitionParams(CircularTransition* transition, bool inTransition, bool outTransition);
    engine::Ref<CircularTransition> Transition;
    bool InTransition;
    bool OutTransition;
};

namespace Transitions {
class UICardRevealTransition;
}

class UICardTransitionParams : public UITransitionParams {
public:
    UICardTransitionParams(engine::RectTransform* thisRect, engine::RectTransform* startRect,
                           engine::RectTransform* endRect, engine::Vec3 endScale)
        : m_This(thisRect), m_Start(startRect), m_End(endRect), m_EndScale(endScale) {}
    engine::RectTransform* ThisRect() const { return m_This.Get(); }
    engine::RectTransform* StartRect() const { return m_Start.Get(); }
    engine::RectTransform* EndRect() const { return m_End.Get(); }
    engine::Vec3 EndScale() const { return m_EndScale; }

private:
    engine::Ref<engine::RectTransform> m_This;
    engine::Ref<engine::RectTransform> m_Start;
    engine::Ref<engine::RectTransform> m_End;
    engine::Vec3 m_EndScale;
};

}  // namespace Pelmar::UISystem

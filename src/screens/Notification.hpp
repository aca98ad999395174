#pragma once
// One in-race notification: a label with an icon that pops up at a height of the screen on the
// right (or, mirrored, the left) edge and removes itself when its animation ends. The animator
// (when the template has one) gets the "Big" and "Long" flags; the notification's own life runs
// on a game-time call that ends in Hide (a long one stays twice as long), which tells its holder
// before the object goes.
//
// The label and the icon are the first text and the first image among its children unless the
// template names them (a template whose own backdrop is an image names its icon). A shown
// notification is as wide as its text needs: the label takes its text's width, the icon sits at
// the label's start, and the notification grows away from the screen edge it is held against.
#include <memory>
#include <string>
#include <vector>

#include "engine/canvas/Image.hpp"
#include "engine/canvas/RectTransform.hpp"
#include "engine/canvas/Text.hpp"
#include "engine/core/Component.hpp"
#include "engine/core/Event.hpp"
#include "engine/render/Animator.hpp"
#include "engine/tween/Tween.hpp"
#include "screens/NotifInfo.hpp"

class Notification : public engine::Component {
public:
    Notification() = default;
    Notification(const Notification& other)
        : Component(other),
          m_Icons(other.m_Icons),
          lifeSeconds(other.lifeSeconds),
          m_Text(other.m_Text),
          m_Icon(other.m_Icon) {}

    engine::Event<Notification*> OnNotifDestroy;
    std::vector<std::string> m_Icons;  // icon sprites by id
    float lifeSeconds = 1.2f;

    virtual void Init(std::shared_ptr<const NotifInfo> info);
    virtual void Show() {}
    virtual void Hide();
    void SetIcon(int id);
    void SetHeight(float height);
    void SetSide(NotifSide side);
    // The template's own label and icon, named instead of found.
    void SetParts(engine::Text* text, engine::Image* icon);

    void VisitRefs(engine::RefVisitor& visit) override;
    const NotifInfo* Info() const { return m_Info.get(); }
    engine::Text* Label() const { return m_Text.Get(); }
    engine::Image* Icon() const { return m_Icon.Get(); }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void FitToText();

    std::shared_ptr<const NotifInfo> m_Info;
    engine::Ref<engine::RectTransform> m_RectTransform;
    engine::Ref<engine::Animator> m_Animator;
    engine::Ref<engine::Text> m_Text;
    engine::Ref<engine::Image> m_Icon;
    engine::Tween m_Life;
    bool m_Hidden = false;
};

#pragma once
// One in-race notification: a label with an icon that pops up at a height of the screen on the
// right (or, mirrored, the left) edge and goes when its life ends. The animator (when the template
// has one) gets the "Big" and "Long" flags; the notification pops in and counts its life down in
// game time itself (a long one stays twice as long), ending in Hide, which tells its holder before
// it goes. A row its holder reuses (see NotificationView) is switched off rather than destroyed,
// and takes its template's place on the screen again each time it is shown; shown in a race, a
// reused row asks nothing of the heap.
//
// The label and the icon are the first text and the first image among its children unless the
// template names them (a template whose own backdrop is an image names its icon). A shown
// notification is as wide as its text needs: the label takes its text's width, the icon sits at
// the label's start, and the notification grows away from the screen edge it is held against.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/canvas/Image.hpp"
#include "engine/canvas/RectTransform.hpp"
#include "engine/canvas/Text.hpp"
#include "engine/core/Component.hpp"
#include "engine/core/Event.hpp"
#include "engine/render/Animator.hpp"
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

    // Shows the info, lifted by `lift` of the screen's height.
    virtual void Init(const NotifInfo& info, float lift = 0);
    virtual void Show() {}
    virtual void Hide();
    void SetIcon(int id);
    void SetHeight(float height);
    void SetSide(NotifSide side);
    // The template's own label and icon, named instead of found.
    void SetParts(engine::Text* text, engine::Image* icon);

    // Marks this notification as a row its holder reuses, and gives it the room its texts need.
    void MakeReusable();
    bool Shown() const { return m_Shown; }

    void VisitRefs(engine::RefVisitor& visit) override;
    const NotifInfo* Info() const { return m_Shown || m_Hidden ? &m_Info : nullptr; }
    engine::Text* Label() const { return m_Text.Get(); }
    engine::Image* Icon() const { return m_Icon.Get(); }

protected:
    void Awake() override;
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void FitToText();

    // The template's place on the screen, taken when the row first wakes.
    struct Place {
        engine::Vec2 anchorMin, anchorMax, pivot, anchoredPosition;
    };
    NotifInfo m_Info;         // what it shows, its text as shown
    std::string m_TextShown;  // the shown text being written
    std::optional<Place> m_Place;
    float m_Size = 1;         // the popped-in scale
    float m_Age = 0;          // game seconds since shown
    float m_Life = 0;         // game seconds it stays
    bool m_Shown = false;
    bool m_Reusable = false;
    engine::Ref<engine::RectTransform> m_RectTransform;
    engine::Ref<engine::Animator> m_Animator;
    engine::Ref<engine::Text> m_Text;
    engine::Ref<engine::Image> m_Icon;
    bool m_Hidden = false;
};

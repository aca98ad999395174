/*
 * Shows or hides a view by game phase and stores references to the widgets laid out in it. The
 * phase handler is the only logic; the rest is accessors over the reference members. The setters
 * just store what they are given and touch no widget, and the phase handler consults none of the
 * stored references.
 */
#pragma once
// The panel of options for filming promotional footage (background colour or skybox, interface
// on or off, skins, number and density of bots). It shows in the marketing phase of the older
// phase machine and hides in every other; nothing in the game changes phases or reads the
// options, so the panel only shows and hides.
#include <vector>

#include "engine/canvas/InputField.hpp"
#include "engine/canvas/Slider.hpp"
#include "engine/canvas/Text.hpp"
#include "engine/canvas/Toggle.hpp"
#include "ui/View.hpp"

class MarketingView : public View<MarketingView> {
public:
    using ObjectRef = engine::Ref<engine::GameObject>;

    // Hide is called for each phase other than MARKETING_OPTIONS, so it also comes when the phase
    // before was not the marketing one and the view was never shown.
    void OnGamePhaseChanged(GamePhase phase) override {
        if (phase == GamePhase::MARKETING_OPTIONS) Show(nullptr);
        else Hide(nullptr);
    }

    // The pointer getters resolve their reference at the moment of the call and give null while it
    // is unset or its object is gone. Test the result on each use rather than keeping the pointer.
    engine::GameObject* PanelGo() const { return m_PanelGO.Get(); }
    void SetPanelGo(engine::GameObject* o) { m_PanelGO = o; }
    engine::GameObject* BackgroundIsColorBtn() const { return m_BackgroundIsColorBtn.Get(); }
    void SetBackgroundIsColorBtn(engine::GameObject* o) { m_BackgroundIsColorBtn = o; }
    engine::GameObject* BackgroundIsColorWrapper() const { return m_BackgroundIsColorWrapper.Get(); }
    void SetBackgroundIsColorWrapper(engine::GameObject* o) { m_BackgroundIsColorWrapper = o; }
    engine::GameObject* BackgroundIsSkyboxBtn() const { return m_BackgroundIsSkyboxBtn.Get(); }
    void SetBackgroundIsSkyboxBtn(engine::GameObject* o) { m_BackgroundIsSkyboxBtn = o; }
    engine::InputField* BackgroundColorInput() const { return m_BackgroundColorInput.Get(); }
    void SetBackgroundColorInput(engine::InputField* f) { m_BackgroundColorInput = f; }
    engine::Toggle* ShowUiToggle() const { return m_ShowUIToggle.Get(); }
    void SetShowUiToggle(engine::Toggle* t) { m_ShowUIToggle = t; }
    // The two skin lists have no setter: callers get the member itself and change it in place.
    // Nothing here removes entries whose object has gone, so test each element before use, and do
    // not hold the returned reference longer than the view lives.
    std::vector<ObjectRef>& PlayerSkinButtons() { return m_PlayerSkinButtons; }
    std::vector<ObjectRef>& BotsSkinButtons() { return m_BotsSkinButtons; }
    engine::Slider* BotsAmountSlider() const { return m_BotsAmountSlider.Get(); }
    void SetBotsAmountSlider(engine::Slider* s) { m_BotsAmountSlider = s; }
    engine::Slider* BotsDensitySlider() const { return m_BotsDensitySlider.Get(); }
    void SetBotsDensitySlider(engine::Slider* s) { m_BotsDensitySlider = s; }
    engine::Text* BotsAmountNum() const { return m_BotsAmountNum.Get(); }
    void SetBotsAmountNum(engine::Text* t) { m_BotsAmountNum = t; }
    engine::Text* BotsDensityNum() const { return m_BotsDensityNum.Get(); }
    void SetBotsDensityNum(engine::Text* t) { m_BotsDensityNum = t; }

private:
    // No constructor or initialiser fills these members, so they are empty until a setter or the
    // scene's wiring assigns them.
    ObjectRef m_PanelGO;
    ObjectRef m_BackgroundIsColorBtn;
    ObjectRef m_BackgroundIsColorWrapper;
    ObjectRef m_BackgroundIsSkyboxBtn;
    engine::Ref<engine::InputField> m_BackgroundColorInput;
    engine::Ref<engine::Toggle> m_ShowUIToggle;
    std::vector<ObjectRef> m_PlayerSkinButtons;
    std::vector<ObjectRef> m_BotsSkinButtons;
    engine::Ref<engine::Slider> m_BotsAmountSlider;
    engine::Ref<engine::Slider> m_BotsDensitySlider;
    engine::Ref<engine::Text> m_BotsAmountNum;
    engine::Ref<engine::Text> m_BotsDensityNum;
};

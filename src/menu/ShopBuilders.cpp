#include "menu/ShopBuilders.hpp"

#include <string>
#include <vector>

#include "economy/IAPShopItemWidget.hpp"
#include "economy/IAPShopManager.hpp"
#include "economy/IAPShopScreen.hpp"
#include "economy/ShopLink.hpp"
#include "engine/canvas/Button.hpp"
#include "engine/canvas/CanvasGroup.hpp"
#include "engine/canvas/CanvasSystem.hpp"
#include "engine/canvas/ContentSizeFitter.hpp"
#include "engine/canvas/Image.hpp"
#include "engine/canvas/LayoutElement.hpp"
#include "engine/canvas/RectMask.hpp"
#include "engine/canvas/RectTransform.hpp"
#include "engine/canvas/ScrollRect.hpp"
#include "engine/canvas/Text.hpp"
#include "engine/canvas/VerticalLayoutGroup.hpp"
#include "engine/render/ShineEffect.hpp"
#include "foundation/localization/LocalizationKeys.hpp"
#include "meta/CardPackOpeningScreen.hpp"
#include "ui/UIManager.hpp"
#include "ui/UiBuilders.hpp"
#include "ui/UiStyle.hpp"
#include "menu/MenuBuilders.hpp"

namespace Pelmar::UISystem::Builders {

namespace {

namespace Style = Pelmar::UISystem::Style;
using Shop = IAPShopManager;

engine::RectTransform& RectOf(engine::GameObject& obj) {
    return static_cast<engine::RectTransform&>(obj.GetTransform());
}

// How a tile looks: the picture of what it gives (drawn `count` times, a bigger pack a bigger
// pile), the line under its number, and its button's kind.
struct TileSpec {
    std::string_view productId;
    const char* icon;
    int count;
    const char* caption;  // under the number; empty for none
    Style::ButtonKind button;
};

constexpr float kPad = 24, kNumberHeight = 66, kCaptionHeight = 36, kButtonHeight = 96;
// The height a tile needs: padding, the pile, the number, its line when it has one, a gap and the
// button.
constexpr float TileHeight(float iconSide, bool caption) {
    return kPad + iconSide + 8 + kNumberHeight + (caption ? kCaptionHeight : 0) + 16 + kButtonHeight + kPad;
}
constexpr engine::Vec2 kWideTile{490, TileHeight(88, false)};   // two to a row
constexpr engine::Vec2 kNarrowTile{320, TileHeight(96, true)};  // three to a row
constexpr engine::Vec2 kDealTile{490, TileHeight(88, true)};    // two to a row, with a line
constexpr float kGap = 20;
constexpr float kHeaderHeight = 110;
constexpr float kContentWidth = 1000;

// The button's caption label, made by the style as the button's "Label" child.
engine::Text* CaptionOf(engine::Button& button) {
    engine::Transform* label = button.GetTransform().Find("Label");
    return label ? label->GetGameObject().GetComponent<engine::Text>() : nullptr;
}

IAPShopItemWidget& BuildTile(engine::Engine& e, engine::Transform* parent, const TileSpec& spec,
                             engine::Vec2 size, engine::Vec2 position) {
    const Shop::Product* product = nullptr;
    static const auto catalogue = Shop::BuildCatalogue({});
    if (auto it = catalogue.find(spec.productId); it != catalogue.end()) product = &it->second;
    const CurrencyType paidWith = product ? product->BoughtWithCurrencyType : CurrencyType::None;

    engine::Image& panel = Style::Panel(e, "Tile_" + std::string(spec.productId), parent, size, position);
    engine::GameObject& obj = panel.GetGameObject();
    engine::Transform* t = &obj.GetTransform();
    auto& tile = obj.AddComponent<IAPShopItemWidget>();
    tile.productId = std::string(spec.productId);

    // Top down: the pile, the number, the line under it; the button sits on the bottom edge.
    const bool narrow = size.x < kWideTile.x;
    const float iconSide = narrow ? 96 : 88;
    const float iconsY = size.y * 0.5f - kPad - iconSide * 0.5f;
    for (int i = 0; i < spec.count; ++i) {
        // A fanned pile, centred on the tile.
        const float x =
            (static_cast<float>(i) - static_cast<float>(spec.count - 1) * 0.5f) * iconSide * 0.62f;
        const float y = iconsY - static_cast<float>((i % 2) * 10);
        Style::Icon(e, "Icon" + std::to_string(i), t, spec.icon, {iconSide, iconSide}, {x, y});
    }
    const float numberY = iconsY - iconSide * 0.5f - 8 - kNumberHeight * 0.5f;
    tile.quantityText = &Style::Label(e, "Quantity", t, "0", Style::Type::Heading, Style::Palette::Ink,
                                      {0, numberY}, size.x - 40);
    if (*spec.caption)
        Style::Label(e, "What", t, spec.caption, Style::Type::Small, Style::Palette::InkSoft,
                     {0, numberY - kNumberHeight * 0.5f - kCaptionHeight * 0.5f}, size.x - 40);

    const engine::Vec2 buttonSize{size.x - 80, kButtonHeight};
    const engine::Vec2 buttonAt{0, -size.y * 0.5f + kPad + buttonSize.y * 0.5f};
    std::string icon;
    if (paidWith == CurrencyType::Gems) icon = Style::Sprites::Gems;
    if (paidWith == CurrencyType::RV) icon = Style::Sprites::Video;
    // The widest caption a tile shows, so the style sizes the caption's type for every one.
    const char* widest = paidWith == CurrencyType::Time || paidWith == CurrencyType::RV ? "00h00m" : "$99.99";
    engine::Button& buy =
        Style::Button(e, "BuyButton", t, buttonSize, buttonAt, widest, spec.button, {}, icon);
    tile.button = &buy;
    buy.onClick.Add(&tile, &IAPShopItemWidget::TryBuy);
    engine::Text* caption = CaptionOf(buy);
    if (caption) caption->SetText("");
    if (paidWith == CurrencyType::Time || paidWith == CurrencyType::RV)
        tile.dealText = caption;
    else
        tile.priceText = caption;
    if (paidWith == CurrencyType::RV)
        if (engine::Transform* video = buy.GetTransform().Find("Icon")) tile.adIcon = &video->GetGameObject();
    if (paidWith == CurrencyType::Time || paidWith == CurrencyType::RV) {
        // A deal that can be taken shines and carries the red dot.
        auto& shine = buy.GetGameObject().AddComponent<engine::ShineEffect>();
        shine.SetDuration(1.2f);
        shine.SetLoop(true);
        tile.uiShiny = &shine;
        tile.notification = &Style::Icon(e, "Badge", t, Style::Sprites::Dot, {48, 48},
                                         {size.x * 0.5f - 22, size.y * 0.5f - 22})
                                 .GetGameObject();
    }

    // "Not enough gems", flying up from the tile's middle when gems are short.
    engine::Image& fly = Style::Panel(e, "CantBuy", t, {420, 76}, {0, 0}, Style::Sprites::Pill);
    tile.cantBuyRectTransform = &RectOf(fly.GetGameObject());
    tile.cantBuyCanvasGroup = &fly.GetGameObject().AddComponent<engine::CanvasGroup>();
    tile.cantBuyCanvasGroup->SetBlocksRaycasts(false);
    tile.cantBuyText = &Style::Label(e, "Text", &fly.GetTransform(), IAPShopItemWidget::CANT_BUY_TEXT_GEMS,
                                     Style::Type::Caption, Style::Palette::White, {0, 0}, 400);
    fly.GetGameObject().SetActive(false);
    return tile;
}

// A section: its heading and its tiles in rows of `perRow`, the last row centred. Its height is
// what the vertical list lays it out by, so a hidden section takes no room.
engine::RectTransform& BuildSection(engine::Engine& e, engine::Transform* content, const std::string& name,
                                    const std::string& heading, const std::vector<TileSpec>& tiles,
                                    int perRow, std::vector<engine::Ref<IAPShopItemWidget>>& out) {
    bool captions = false;
    for (const TileSpec& t : tiles) captions = captions || *t.caption;
    const engine::Vec2 tileSize = perRow == 3 ? kNarrowTile : captions ? kDealTile : kWideTile;
    const int rows = (static_cast<int>(tiles.size()) + perRow - 1) / perRow;
    const float height = kHeaderHeight + static_cast<float>(rows) * (tileSize.y + kGap);
    engine::GameObject& obj = engine::CreateUiObject(e, name, content);
    RectOf(obj).SetSizeDelta({kContentWidth, height});
    auto& layout = obj.AddComponent<engine::LayoutElement>();
    layout.SetPreferredHeight(height);
    layout.SetPreferredWidth(kContentWidth);
    Style::Label(e, "Heading", &obj.GetTransform(), heading, Style::Type::Heading, Style::Palette::White,
                 {0, height * 0.5f - kHeaderHeight * 0.5f}, kContentWidth);
    for (std::size_t i = 0; i < tiles.size(); ++i) {
        const int row = static_cast<int>(i) / perRow, column = static_cast<int>(i) % perRow;
        const int inRow = std::min(perRow, static_cast<int>(tiles.size()) - row * perRow);
        const float x =
            (static_cast<float>(column) - static_cast<float>(inRow - 1) * 0.5f) * (tileSize.x + kGap);
        const float y =
            height * 0.5f - kHeaderHeight - tileSize.y * 0.5f - static_cast<float>(row) * (tileSize.y + kGap);
        out.emplace_back(&BuildTile(e, &obj.GetTransform(), tiles[i], tileSize, {x, y}));
    }
    return RectOf(obj);
}

}  // namespace

Pelmar::Features::MainMenu::IAPShopScreen& BuildShop(engine::Engine& e, engine::Transform* parent) {
    using Style::ButtonKind;
    using Style::Sprites::Coins, Style::Sprites::Gems, Style::Sprites::SkipIts;

    engine::GameObject& managerObj = e.CreateObject("IAPShopManager");
    managerObj.AddComponent<IAPShopManager>();
    // A pack bought in the shop is opened on the card-pack screen, which leads back to the shop.
    ShopLink::Of(e).OpenCardPack = [](const std::string& packId, int cards) {
        UIManager* ui = UIManager::Instance();
        CardPackOpeningScreen* screen = ui ? ui->OpenScreen<CardPackOpeningScreen>() : nullptr;
        if (!screen) return false;
        screen->StartCardPackSequence(CardPack(packId, cards), ScreenPlacement::shop, nullptr);
        return true;
    };

    engine::GameObject& obj = CreateViewObject(e, "IAPShopScreen", parent);
    obj.SetActive(false);
    auto& screen = obj.AddComponent<IAPShopScreen>();
    engine::Transform* root = &obj.GetTransform();
    engine::GameObject& background = engine::CreateUiObject(e, "Background", root);
    RectOf(background).SetAnchors({0, 0}, {1, 1});
    RectOf(background).SetSizeDelta({0, 0});
    background.AddComponent<engine::Image>().SetColor(Style::Hex(0x1B5E8C));
    BuildCurrencyBar(e, root);
    Style::Label(e, "Title", root, "SHOP", Style::Type::Title, Style::Palette::White, {0, 690}, 900, true,
                 Nimbari::Distribution::Keys::TabShop);

    // The list between the title and the navigation bar.
    engine::GameObject& viewObj = CreateElement(e, "Scroll", root, {1080, 1330}, {0, -70});
    viewObj.AddComponent<engine::RectMask>();
    // The view's hit area, so a drag or the wheel anywhere on it scrolls.
    viewObj.AddComponent<engine::Image>().SetColor({1, 1, 1, 0});
    auto& scroll = viewObj.AddComponent<engine::ScrollRect>();
    engine::GameObject& contentObj = engine::CreateUiObject(e, "Content", &viewObj.GetTransform());
    engine::RectTransform& content = RectOf(contentObj);
    content.SetAnchors({0, 1}, {1, 1});
    content.SetPivot({0.5f, 1});
    content.SetSizeDelta({0, 0});
    auto& list = contentObj.AddComponent<engine::VerticalLayoutGroup>();
    list.SetSpacing(40);
    list.SetPadding({40, 40, 20, 40});
    list.SetChildAlignment(engine::TextAnchor::UpperCenter);
    list.SetChildForceExpandHeight(false);
    list.SetChildForceExpandWidth(false);
    list.SetChildControlHeight(true);
    auto& fit = contentObj.AddComponent<engine::ContentSizeFitter>();
    fit.SetVerticalFit(engine::ContentSizeFitter::FitMode::PreferredSize);
    scroll.SetContent(&content);
    scroll.SetVertical(true);
    scroll.SetHorizontal(false);
    screen.scrollRect = &scroll;

    auto& tiles = screen.iAPShopItemWidget;
    engine::Transform* c = &content;
    screen.cardsContainer =
        &BuildSection(e, c, "CardPacks", "CARD PACKS",
                      {{Shop::SMALL_CARD_PACKS, "icon_card_pack", 1, "CARDS", ButtonKind::Secondary},
                       {Shop::MEDIUM_CARD_PACKS, "icon_card_pack", 2, "CARDS", ButtonKind::Secondary},
                       {Shop::LARGE_CARD_PACKS, "icon_card_pack", 3, "CARDS", ButtonKind::Secondary}},
                      3, tiles);
    screen.skipitsContainer =
        &BuildSection(e, c, "SkipIts", "SKIP-ITS",
                      {{Shop::SMALL_SKIP_ITS, SkipIts, 1, "", ButtonKind::Primary},
                       {Shop::MEDIUM_SKIP_ITS, SkipIts, 2, "", ButtonKind::Primary},
                       {Shop::LARGE_SKIP_ITS, SkipIts, 3, "", ButtonKind::Primary},
                       {Shop::EXTRA_LARGE_SKIP_ITS, SkipIts, 4, "", ButtonKind::Primary}},
                      2, tiles);
    screen.gemsContainer = &BuildSection(e, c, "Gems", "GEMS",
                                         {{Shop::SMALL_GEMS, Gems, 1, "", ButtonKind::Primary},
                                          {Shop::MEDIUM_GEMS, Gems, 2, "", ButtonKind::Primary},
                                          {Shop::LARGE_GEMS, Gems, 3, "", ButtonKind::Primary},
                                          {Shop::EXTRA_LARGE_GEMS, Gems, 4, "", ButtonKind::Primary}},
                                         2, tiles);
    screen.dealsContainer = &BuildSection(e, c, "Deals", "DEALS",
                                          {{Shop::DEAL_GEMS, Gems, 1, "FREE GEMS", ButtonKind::Primary},
                                           {Shop::DEAL_COINS, Coins, 2, "FOR A VIDEO", ButtonKind::Offer}},
                                          2, tiles);
    screen.coinsContainer = &BuildSection(e, c, "Coins", "COINS",
                                          {{Shop::SMALL_COINS, Coins, 1, "", ButtonKind::Secondary},
                                           {Shop::MEDIUM_COINS, Coins, 2, "", ButtonKind::Secondary},
                                           {Shop::LARGE_COINS, Coins, 3, "", ButtonKind::Secondary},
                                           {Shop::EXTRA_LARGE_COINS, Coins, 4, "", ButtonKind::Secondary}},
                                          2, tiles);
    // The skip-it video pops its counter over the coins deal's button.
    if (IAPShopManager* shop = managerObj.GetComponent<IAPShopManager>())
        for (const auto& tile : tiles)
            if (tile->productId == Shop::DEAL_COINS) shop->gemRvButton = &tile->button->GetGameObject();

    // Over everything: takes every touch while a purchase runs.
    engine::GameObject& blocker = engine::CreateUiObject(e, "InputsBlocker", root);
    RectOf(blocker).SetAnchors({0, 0}, {1, 1});
    RectOf(blocker).SetSizeDelta({0, 0});
    blocker.AddComponent<engine::Image>().SetColor({0, 0, 0, 0});
    blocker.SetActive(false);
    screen.inputsBlocker = &blocker;
    obj.SetActive(true);
    // Laid out as built, so the list's sections stand where they will be drawn before the screen
    // first shows (and the same in a window and headless).
    e.GetSystem<engine::CanvasSystem>().RebuildLayout(content);
    return screen;
}

}  // namespace Pelmar::UISystem::Builders

/*
 * Links a group of currency counters to the screen that holds them. Awake finds the parent view,
 * subscribes to its opening and picks out the skip-its counter; each opening then reports this bar
 * to the wallet and checks the skip-its feature again. Lookups by currency share one search over
 * the counter list, which skips empty entries.
 */
#include "economy/CurrencyBarView.hpp"

#include "economy/CurrencyManager.hpp"
#include "economy/SkipItsManager.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"

namespace Pelmar::Features::ShopCurrency {

CurrencyBarView::CurrencyBarView(const CurrencyBarView& other)
    : Component(other),
      _parentView(other._parentView),
      _currencyBarItems(other._currencyBarItems),
      _skipItsBarItem(other._skipItsBarItem) {}

void CurrencyBarView::VisitRefs(engine::RefVisitor& visit) {
    visit("_parentView", _parentView);
    visit("_currencyBarItems", _currencyBarItems);
    visit("_skipItsBarItem", _skipItsBarItem);
}

void CurrencyBarView::Awake() {
    if (!_parentView) _parentView = GetGameObject().GetComponentInParent<Pelmar::UISystem::UIView>();
    if (_parentView) _parentView->Opened.Add(this, &CurrencyBarView::OnViewOpened);
    // A reference set beforehand is dropped and looked up again in the list, so a bar without a
    // skip-its counter ends with null and TryEnableSkipItsItem does nothing.
    _skipItsBarItem = nullptr;
    for (const auto& item : _currencyBarItems)
        if (item && item->currencyType == CurrencyType::SkipIts) {
            _skipItsBarItem = item;
            break;
        }
    TryEnableSkipItsItem();
}

void CurrencyBarView::OnDestroy() {
    if (_parentView) _parentView->Opened.Remove(this, &CurrencyBarView::OnViewOpened);
}

void CurrencyBarView::TryEnableSkipItsItem() {
    if (_skipItsBarItem) _skipItsBarItem->GetGameObject().SetActive(SkipItsManager::IsSkipItsEnabled());
}

void CurrencyBarView::OnViewOpened() {
    if (CurrencyManager* wallet = CurrencyManager::Instance()) wallet->NotifyCurrencyBarShown(this);
    // Repeated at each opening because the feature may have been switched since Awake.
    TryEnableSkipItsItem();
}

CurrencyBarItem* CurrencyBarView::ItemOf(CurrencyType currencyType) const {
    for (const auto& item : _currencyBarItems)
        if (item && item->currencyType == currencyType) return item.Get();
    engine::Log::Error("CurrencyBarView: No currency bar item found for currency type {}",
                       CurrencyTypeName(currencyType));
    return nullptr;
}

engine::Transform* CurrencyBarView::GetIconTransform(CurrencyType currencyType) const {
    CurrencyBarItem* item = ItemOf(currencyType);
    // Null in two cases: no counter for the currency, which ItemOf logs, or a counter without an
    // image, which is not logged.
    return item ? item->IconTransform() : nullptr;
}

void CurrencyBarView::SetAddButtonActive(bool value) {
    for (const auto& item : _currencyBarItems)
        if (item) item->SetAddButtonObjectActive(value);
}

void CurrencyBarView::SetAddButtonActive(CurrencyType currencyType, bool value) {
    // Unlike the overload for the whole bar, this one logs an error when the currency has no
    // counter.
    if (CurrencyBarItem* item = ItemOf(currencyType)) item->SetAddButtonObjectActive(value);
}

}  // namespace Pelmar::Features::ShopCurrency

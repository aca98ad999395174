#pragma once
// The in-app store for products paid in the store (the shop's gem and skip-it packs): buy by
// product id, the price text of a product, and a completed or failed report for every purchase.
// A completed purchase carries the store's transaction id and stays owed to the game until the game
// finishes it: the store delivers it again to every new listener (a later start of the game) until
// then, so the game must recognise a transaction it has already credited.
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Event.hpp"
#include "platform/Service.hpp"

namespace platform {

struct PurchaseResult {
    std::string productId;
    std::string transactionId;  // the store's id of a completed purchase; empty on failure
    bool success = false;
    std::string reason;  // why it failed; empty on success
};

using PurchaseHandler = std::function<void(const PurchaseResult&)>;

class IStore : public Service {
public:
#define PLATFORM_CALL(R, N, P, A) virtual R N P = 0;
#include "platform/Store.inc"
#undef PLATFORM_CALL
};

}  // namespace platform

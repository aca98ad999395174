// Multicast events: order, snapshot, removal by token and by (owner, member).
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Event.hpp"
#include "support/EngineFixture.hpp"

using namespace engine;

namespace {

struct Listener : Component {
    std::vector<int> got;
    void OnValue(int v) { got.push_back(v); }
};

class Events : public testing_support::EngineTest {};

TEST_F(Events, OrderSnapshotAndRemoval) {
    Event<int> ev;
    std::vector<int> order;
    EventToken second = 0;
    ev.Add([&](int) {
        order.push_back(1);
        ev.Remove(second);
        ev.Add([&](int) { order.push_back(9); });
    });
    second = ev.Add([&](int) { order.push_back(2); });
    ev.Add([&](int) { order.push_back(3); });
    ev.Invoke(0);
    EXPECT_EQ(order, (std::vector<int>{1, 3})) << "removed during the raise: not called; added: next time";
    order.clear();
    ev.Invoke(0);
    EXPECT_EQ(order, (std::vector<int>{1, 3, 9}));
    ev.Remove(12345);  // never added: nothing happens
    EXPECT_EQ(ev.Count(), 4u);
}

// Every way of taking a handler out during a raise keeps it from being called later in that
// raise, also when a nested raise made the event copy its list more than once.
TEST_F(Events, HandlersRemovedDuringARaiseAreNotCalledInIt) {
    Listener& owner = E().CreateObject("owner").AddComponent<Listener>();
    struct Case {
        const char* name;
        std::function<void(Event<int>&, EventToken)> remove;
    };
    const Case cases[] = {
        {"by token", [](Event<int>& ev, EventToken t) { ev.Remove(t); }},
        {"by owner and member", [&](Event<int>& ev, EventToken) { ev.Remove(&owner, &Listener::OnValue); }},
        {"every handler of the owner", [&](Event<int>& ev, EventToken) { ev.RemoveAll(&owner); }},
        {"clear", [](Event<int>& ev, EventToken) { ev.Clear(); }},
    };
    for (const Case& c : cases) {
        owner.got.clear();
        Event<int> ev;
        EventToken victim = 0;
        ev.Add([&](int v) {
            if (v == 0) {
                ev.Invoke(1);  // a nested raise holds the list too
                ev.Add([](int) {});
                c.remove(ev, victim);
            }
        });
        victim = ev.Add(&owner, &Listener::OnValue);
        ev.Invoke(0);
        EXPECT_EQ(owner.got, (std::vector<int>{1}))
            << c.name << ": only the nested raise, before the removal";
    }
}

TEST_F(Events, AHandlerMayDestroyItsEvent) {
    auto ev = std::make_unique<Event<>>();
    std::vector<int> order;
    EventToken removed = 0;
    ev->Add([&] {
        order.push_back(1);
        ev->Remove(removed);
        ev.reset();
    });
    removed = ev->Add([&] { order.push_back(2); });
    ev->Add([&] { order.push_back(3); });
    ev->Invoke();
    EXPECT_EQ(order, (std::vector<int>{1, 3})) << "the raise goes on over what it holds";
}

TEST_F(Events, OwnerMembersAreRemovedByKeyAndDeadOwnersSkipped) {
    Event<int> ev;
    Listener& a = E().CreateObject("a").AddComponent<Listener>();
    Listener& b = E().CreateObject("b").AddComponent<Listener>();
    ev.Add(&a, &Listener::OnValue);
    ev.Add(&b, &Listener::OnValue);
    ev.Invoke(1);
    ev.Remove(&a, &Listener::OnValue);
    ev.Remove(&a, &Listener::OnValue);  // a second removal does nothing
    ev.Invoke(2);
    EXPECT_EQ(a.got, (std::vector<int>{1}));
    EXPECT_EQ(b.got, (std::vector<int>{1, 2}));
    E().Destroy(b.GetGameObject());
    ev.Invoke(3);  // b's memory lives until the frame ends, but it must not be called
    EXPECT_EQ(b.got, (std::vector<int>{1, 2}));
}

TEST_F(Events, ConnectionDisconnectsWhenItGoesOutOfScope) {
    Event<> ev;
    int n = 0;
    {
        Connection c(ev, ev.Add([&] { ++n; }));
        ev.Invoke();
    }
    ev.Invoke();
    EXPECT_EQ(n, 1);
}

}  // namespace

// Multicast events: order, snapshot, removal by token and by (owner, member).
#include <gtest/gtest.h>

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
    ev.Invoke(0);
    EXPECT_EQ(order, (std::vector<int>{1, 2})) << "changes made while raising apply next time";
    order.clear();
    ev.Invoke(0);
    EXPECT_EQ(order, (std::vector<int>{1, 9}));
    ev.Remove(12345);  // never added: nothing happens
    EXPECT_EQ(ev.Count(), 3u);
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

#pragma once
// Multicast event. Handlers run in the order they were added, over a snapshot of the list taken
// when Invoke starts, so a handler may add or remove handlers (its changes apply to the next
// Invoke). A handler added with an owner is skipped once the owner is destroyed and can be
// removed by (owner, member) like the original's "event -= Method"; every Add returns a token.
// Removing something that was never added does nothing.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Object.hpp"

namespace engine {

using EventToken = std::uint64_t;

template <class... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;

    EventToken Add(Handler h) { return AddEntry(std::move(h), Ref<Object>(), {}); }
    EventToken operator+=(Handler h) { return Add(std::move(h)); }

    // A handler that belongs to a live object: skipped after the owner dies.
    EventToken Add(Object* owner, Handler h) { return AddEntry(std::move(h), Ref<Object>(owner), {}); }

    // A member of an owner; removable with Remove(owner, member).
    template <class C, class R, class... P>
    EventToken Add(C* owner, R (C::*member)(P...)) {
        return AddEntry([owner, member](Args... a) { (owner->*member)(a...); }, Ref<Object>(owner),
                        MemberKey(member));
    }

    void Remove(EventToken token) {
        std::erase_if(m_Entries, [&](const Entry& e) { return e.token == token; });
    }
    template <class C, class R, class... P>
    void Remove(C* owner, R (C::*member)(P...)) {
        // As the original, only one registration goes per removal: the last one added.
        auto key = MemberKey(member);
        for (auto it = m_Entries.rbegin(); it != m_Entries.rend(); ++it)
            if (it->owner == Ref<Object>(owner) && it->ownerPtr == owner && it->member == key) {
                m_Entries.erase(std::next(it).base());
                return;
            }
    }
    // Every handler of this owner.
    void RemoveAll(const Object* owner) {
        std::erase_if(m_Entries, [&](const Entry& e) { return e.ownerPtr == owner; });
    }
    void Clear() { m_Entries.clear(); }
    std::size_t Count() const { return m_Entries.size(); }
    bool Empty() const { return m_Entries.empty(); }

    void Invoke(Args... args) const {
        if (m_Entries.empty()) return;
        std::vector<Entry> snapshot = m_Entries;
        for (const Entry& e : snapshot) {
            if (e.ownerPtr && e.owner.IsEmpty()) continue;  // owner died
            e.handler(args...);
        }
    }
    void operator()(Args... args) const { Invoke(args...); }

private:
    using Key = std::vector<unsigned char>;
    struct Entry {
        EventToken token;
        Handler handler;
        Ref<Object> owner;
        const void* ownerPtr = nullptr;
        Key member;
    };
    template <class M>
    static Key MemberKey(M member) {
        Key k(sizeof(M));
        std::memcpy(k.data(), &member, sizeof(M));
        return k;
    }
    EventToken AddEntry(Handler h, Ref<Object> owner, Key member) {
        EventToken t = ++m_Next;
        m_Entries.push_back(Entry{t, std::move(h), owner, owner.Get(), std::move(member)});
        return t;
    }
    std::vector<Entry> m_Entries;
    EventToken m_Next = 0;
};

// Removes its handler when it goes out of scope.
class Connection {
public:
    Connection() = default;
    template <class... Args>
    Connection(Event<Args...>& ev, EventToken token) : m_Disconnect([&ev, token] { ev.Remove(token); }) {}
    Connection(Connection&& o) noexcept : m_Disconnect(std::move(o.m_Disconnect)) {
        o.m_Disconnect = nullptr;
    }
    Connection& operator=(Connection&& o) noexcept {
        if (this != &o) {
            Disconnect();
            m_Disconnect = std::move(o.m_Disconnect);
            o.m_Disconnect = nullptr;
        }
        return *this;
    }
    ~Connection() { Disconnect(); }
    void Disconnect() {
        if (m_Disconnect) m_Disconnect();
        m_Disconnect = nullptr;
    }

private:
    std::function<void()> m_Disconnect;
};

}  // namespace engine

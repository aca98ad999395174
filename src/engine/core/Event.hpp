#pragma once
// Multicast event. Handlers run in the order they were added, over a snapshot of the list taken
// when Invoke starts, so a handler may add or remove handlers (its changes apply to the next
// Invoke). A handler added with an owner is skipped once the owner is destroyed and can be
// removed by (owner, member) like the original's "event -= Method"; every Add returns a token.
// Removing something that was never added does nothing.
#include <algorithm>
#include <array>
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

    Event() = default;
    // A copy has its own list.
    Event(const Event& o)
        : m_Entries(o.m_Entries ? std::make_shared<List>(*o.m_Entries) : nullptr), m_Next(o.m_Next) {}
    Event& operator=(const Event& o) {
        if (this != &o) {
            m_Entries = o.m_Entries ? std::make_shared<List>(*o.m_Entries) : nullptr;
            m_Next = o.m_Next;
        }
        return *this;
    }
    Event(Event&&) noexcept = default;
    Event& operator=(Event&&) noexcept = default;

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
        if (!m_Entries) return;
        auto it = std::find_if(m_Entries->begin(), m_Entries->end(),
                               [&](const Entry& e) { return e.token == token; });
        if (it != m_Entries->end()) EraseAt(static_cast<std::size_t>(it - m_Entries->begin()));
    }
    template <class C, class R, class... P>
    void Remove(C* owner, R (C::*member)(P...)) {
        if (!m_Entries) return;
        // As the original, only one registration goes per removal: the last one added.
        const Key key = MemberKey(member);
        for (std::size_t i = m_Entries->size(); i-- > 0;) {
            const Entry& e = (*m_Entries)[i];
            if (e.owner == Ref<Object>(owner) && e.ownerPtr == owner && e.member == key) {
                EraseAt(i);
                return;
            }
        }
    }
    // Every handler of this owner.
    void RemoveAll(const Object* owner) {
        if (!m_Entries || std::none_of(m_Entries->begin(), m_Entries->end(),
                                       [&](const Entry& e) { return e.ownerPtr == owner; }))
            return;
        std::erase_if(Writable(), [&](const Entry& e) { return e.ownerPtr == owner; });
    }
    void Clear() {
        if (m_Entries && !m_Entries->empty()) Writable().clear();
    }
    std::size_t Count() const { return m_Entries ? m_Entries->size() : 0; }
    bool Empty() const { return Count() == 0; }

    void Invoke(Args... args) const {
        if (!m_Entries || m_Entries->empty()) return;
        // The raise holds the list; a handler that adds or removes makes the event copy it
        // first (see Writable), so a raise allocates only when its list changes under it.
        const std::shared_ptr<const List> snapshot = m_Entries;
        for (const Entry& e : *snapshot) {
            if (e.ownerPtr && e.owner.IsEmpty()) continue;  // owner died
            e.handler(args...);
        }
    }
    void operator()(Args... args) const { Invoke(args...); }

private:
    // A member pointer's bytes (at most two words on the platforms we build for).
    struct Key {
        std::array<unsigned char, 16> bytes{};
        std::size_t size = 0;
        bool operator==(const Key&) const = default;
    };
    struct Entry {
        EventToken token;
        Handler handler;
        Ref<Object> owner;
        const void* ownerPtr = nullptr;
        Key member;
    };
    using List = std::vector<Entry>;
    template <class M>
    static Key MemberKey(M member) {
        static_assert(sizeof(M) <= sizeof(Key::bytes));
        Key k;
        k.size = sizeof(M);
        std::memcpy(k.bytes.data(), &member, sizeof(M));
        return k;
    }
    // The list to change: copied first while a raise is walking it.
    List& Writable() {
        if (!m_Entries)
            m_Entries = std::make_shared<List>();
        else if (m_Entries.use_count() > 1)
            m_Entries = std::make_shared<List>(*m_Entries);
        return *m_Entries;
    }
    void EraseAt(std::size_t i) {
        List& list = Writable();
        list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
    }
    EventToken AddEntry(Handler h, Ref<Object> owner, Key member) {
        EventToken t = ++m_Next;
        Writable().push_back(Entry{t, std::move(h), owner, owner.Get(), member});
        return t;
    }
    std::shared_ptr<List> m_Entries;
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

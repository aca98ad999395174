#pragma once
// Multicast event. Handlers run in the order they were added. A handler may add or remove
// handlers while the event is raised: one added during a raise is first called by the next
// raise; one removed during a raise is not called again, not even later in that raise (a
// listener that unsubscribes another, or clears the event, must not see it called after). A
// handler added with an owner is skipped once the owner is destroyed and can be removed by
// (owner, member) like an "event -= Method"; every Add returns a token. Removing
// something that was never added does nothing. The event may be destroyed by one of its own
// handlers: the raise holds its list.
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
    Event(const Event& o) : m_Entries(o.m_Entries ? CopyOf(*o.m_Entries) : nullptr), m_Next(o.m_Next) {}
    Event& operator=(const Event& o) {
        if (this != &o) {
            m_Entries = o.m_Entries ? CopyOf(*o.m_Entries) : nullptr;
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
        const auto& entries = m_Entries->entries;
        auto it =
            std::find_if(entries.begin(), entries.end(), [&](const Entry& e) { return e.token == token; });
        if (it != entries.end()) EraseAt(static_cast<std::size_t>(it - entries.begin()));
    }
    template <class C, class R, class... P>
    void Remove(C* owner, R (C::*member)(P...)) {
        if (!m_Entries) return;
        // One registration goes per removal, the last one added: a handler added twice needs two
        // removals, as it was raised twice.
        const Key key = MemberKey(member);
        for (std::size_t i = m_Entries->entries.size(); i-- > 0;) {
            const Entry& e = m_Entries->entries[i];
            if (e.owner == Ref<Object>(owner) && e.ownerPtr == owner && e.member == key) {
                EraseAt(i);
                return;
            }
        }
    }
    // Every handler of this owner.
    void RemoveAll(const Object* owner) {
        if (!m_Entries || std::none_of(m_Entries->entries.begin(), m_Entries->entries.end(),
                                       [&](const Entry& e) { return e.ownerPtr == owner; }))
            return;
        std::erase_if(Writable(), [&](const Entry& e) { return e.ownerPtr == owner; });
    }
    void Clear() {
        if (m_Entries && !m_Entries->entries.empty()) Writable().clear();
    }
    std::size_t Count() const { return m_Entries ? m_Entries->entries.size() : 0; }
    bool Empty() const { return Count() == 0; }

    void Invoke(Args... args) const {
        if (!m_Entries || m_Entries->entries.empty()) return;
        // The raise holds the list; a handler that adds or removes makes the event copy it
        // first (see Writable), so a raise allocates only when its list changes under it. The
        // copy is linked from the held list, so the raise can tell removed handlers without
        // touching the event, which a handler may have destroyed.
        const std::shared_ptr<const List> snapshot = m_Entries;
        for (const Entry& e : snapshot->entries) {
            if (e.ownerPtr && e.owner.IsEmpty()) continue;  // owner died
            if (snapshot->superseded && !StillListed(*snapshot, e.token)) continue;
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
    // Entries are kept in the order added, so their tokens ascend.
    struct List {
        std::vector<Entry> entries;
        // Set when the event copied this list because a raise held it: the copy, which a
        // raise follows to the event's list of now (the copy may be copied in turn).
        mutable bool superseded = false;
        mutable std::shared_ptr<const List> next;
    };
    static std::shared_ptr<List> CopyOf(const List& l) {
        auto copy = std::make_shared<List>();
        copy->entries = l.entries;
        return copy;
    }
    // Whether the handler is still in the event's current list (it was removed if not).
    static bool StillListed(const List& held, EventToken token) {
        const List* current = &held;
        while (current->superseded) current = current->next.get();
        const auto& entries = current->entries;
        auto it = std::lower_bound(entries.begin(), entries.end(), token,
                                   [](const Entry& e, EventToken t) { return e.token < t; });
        return it != entries.end() && it->token == token;
    }
    template <class M>
    static Key MemberKey(M member) {
        static_assert(sizeof(M) <= sizeof(Key::bytes));
        Key k;
        k.size = sizeof(M);
        std::memcpy(k.bytes.data(), &member, sizeof(M));
        return k;
    }
    // The list to change: copied first while a raise is walking it.
    std::vector<Entry>& Writable() {
        if (!m_Entries) {
            m_Entries = std::make_shared<List>();
        } else if (m_Entries.use_count() > 1) {
            std::shared_ptr<List> copy = CopyOf(*m_Entries);
            m_Entries->next = copy;
            m_Entries->superseded = true;
            m_Entries = std::move(copy);
        }
        return m_Entries->entries;
    }
    void EraseAt(std::size_t i) {
        std::vector<Entry>& list = Writable();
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

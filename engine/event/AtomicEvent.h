#pragma once
// AtomicEvent<Args...>: an Event whose handler list is immutable and swapped
// in by compare-and-swap, so adding and removing may run on any thread while
// another invokes. Same semantics as Event: order kept, duplicates run twice,
// removal takes the last match, invocation runs a snapshot.
//
// The list is a plain shared_ptr reached only through the atomic shared_ptr
// functions: GCC 12's std::atomic<std::shared_ptr> releases its internal lock
// with relaxed order after a load, a race ThreadSanitizer reports (rightly)
// against every later swap.
#include <atomic>
#include <memory>

#include "engine/event/Event.h"

namespace engine {

template <class... Args>
class AtomicEvent {
public:
    using Handler = typename Event<Args...>::Handler;
    using List = std::vector<Handler>;

    AtomicEvent() : list_(std::make_shared<const List>()) {}
    AtomicEvent(const AtomicEvent&) = delete;
    AtomicEvent& operator=(const AtomicEvent&) = delete;

    template <class C, class R, class... P>
    void Add(C* object, R (C::*method)(P...)) {
        Update([&](List& l) {
            l.push_back({detail::HandlerKey::For(object, method), [object, method](Args... a) { (object->*method)(a...); }});
            return true;
        });
    }
    template <class C, class R, class... P>
    void Remove(C* object, R (C::*method)(P...)) {
        auto key = detail::HandlerKey::For(object, method);
        Update([&](List& l) { return EraseLast(l, [&](const detail::HandlerKey& k) {
            return k.token == 0 && k.object == key.object && k.memberSize == key.memberSize &&
                   std::memcmp(k.member, key.member, k.memberSize) == 0;
        }); });
    }
    template <class F>
    EventToken Add(F&& fn) {
        EventToken token = detail::NextEventToken();
        std::function<void(Args...)> f = std::forward<F>(fn);
        Update([&](List& l) {
            Handler h;
            h.key.token = token;
            h.fn = f;
            l.push_back(std::move(h));
            return true;
        });
        return token;
    }
    void Remove(EventToken token) {
        Update([&](List& l) { return EraseLast(l, [&](const detail::HandlerKey& k) { return k.token == token; }); });
    }

    void Invoke(Args... args) const {
        auto snapshot = Load();
        for (auto& h : *snapshot) h.fn(args...);
    }
    void operator()(Args... args) const { Invoke(args...); }
    size_t Count() const { return Load()->size(); }

private:
    template <class Pred> static bool EraseLast(List& l, Pred pred) {
        for (size_t i = l.size(); i-- > 0;)
            if (pred(l[i].key)) {
                l.erase(l.begin() + static_cast<std::ptrdiff_t>(i));
                return true;
            }
        return false;
    }
    // Copies the current list, edits the copy and swaps it in; retries if
    // another thread swapped first.
    template <class Edit> void Update(Edit edit) {
        auto current = Load();
        while (true) {
            auto next = std::make_shared<List>(*current);
            if (!edit(*next)) return;
            std::shared_ptr<const List> n = std::move(next);
            if (std::atomic_compare_exchange_weak(&list_, &current, n)) return;
        }
    }
    std::shared_ptr<const List> Load() const { return std::atomic_load(&list_); }
    std::shared_ptr<const List> list_;
};

}  // namespace engine

#pragma once
// Event<Args...>: a list of handlers run synchronously in the order they were
// added. A handler added twice runs twice; Remove takes the last matching one;
// invoking an empty event does nothing. Invoke runs the handlers that were in
// the list when it began, so a handler may add or remove handlers (itself
// included) while the event runs.
//
// Handlers are added as (object, member function) pairs, which can be removed
// by the same pair, or as any callable, removed by the token Add returns.
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

namespace engine {

using EventToken = uint64_t;

namespace detail {
struct HandlerKey {
    const void* object = nullptr;
    unsigned char member[sizeof(void (HandlerKey::*)()) * 2] = {};
    size_t memberSize = 0;
    EventToken token = 0;

    bool SameTarget(const HandlerKey& o) const {
        return object == o.object && memberSize == o.memberSize && std::memcmp(member, o.member, memberSize) == 0 &&
               (token == 0 || o.token == 0 || token == o.token);
    }

    template <class C, class M> static HandlerKey For(const C* obj, M method) {
        static_assert(sizeof(M) <= sizeof(member));
        HandlerKey k;
        k.object = obj;
        std::memcpy(k.member, &method, sizeof(M));
        k.memberSize = sizeof(M);
        return k;
    }
};
EventToken NextEventToken();
}  // namespace detail

template <class... Args>
class Event {
public:
    struct Handler {
        detail::HandlerKey key;
        std::function<void(Args...)> fn;
    };
    using List = std::vector<Handler>;

    template <class C, class R, class... P>
    void Add(C* object, R (C::*method)(P...)) {
        Push({detail::HandlerKey::For(object, method), [object, method](Args... a) { (object->*method)(a...); }});
    }
    template <class C, class R, class... P>
    void Remove(C* object, R (C::*method)(P...)) {
        RemoveKey(detail::HandlerKey::For(object, method), true);
    }
    template <class F>
    EventToken Add(F&& fn) {
        Handler h;
        h.key.token = detail::NextEventToken();
        h.fn = std::forward<F>(fn);
        EventToken t = h.key.token;
        Push(std::move(h));
        return t;
    }
    void Remove(EventToken token) {
        detail::HandlerKey k;
        k.token = token;
        RemoveKey(k, false);
    }
    void Clear() { list_ = std::make_shared<const List>(); }

    void Invoke(Args... args) const {
        auto snapshot = list_;  // handlers may change the list while we run
        if (!snapshot) return;
        for (auto& h : *snapshot) h.fn(args...);
    }
    void operator()(Args... args) const { Invoke(args...); }

    size_t Count() const { return list_ ? list_->size() : 0; }
    bool Empty() const { return Count() == 0; }

private:
    void Push(Handler h) {
        auto next = list_ ? std::make_shared<List>(*list_) : std::make_shared<List>();
        next->push_back(std::move(h));
        list_ = std::move(next);
    }
    void RemoveKey(const detail::HandlerKey& key, bool byMember) {
        if (!list_) return;
        for (size_t i = list_->size(); i-- > 0;) {
            const auto& k = (*list_)[i].key;
            bool match = byMember ? (k.token == 0 && k.object == key.object && k.memberSize == key.memberSize &&
                                     std::memcmp(k.member, key.member, k.memberSize) == 0)
                                  : (k.token == key.token);
            if (match) {
                auto next = std::make_shared<List>(*list_);
                next->erase(next->begin() + static_cast<std::ptrdiff_t>(i));
                list_ = std::move(next);
                return;
            }
        }
    }
    std::shared_ptr<const List> list_;
};

}  // namespace engine

#pragma once
// Object: the common base of GameObject and Component. Every object carries a
// shared life token; Ref<T> holds the token, so a reference to a destroyed
// object reads null instead of dangling.
#include <memory>
#include <string>
#include <vector>

namespace engine {

struct LifeToken {
    bool alive = true;
};

class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object& other);             // a copy gets its own token
    Object& operator=(const Object& other);  // keeps this object's token

    const std::shared_ptr<LifeToken>& Token() const { return token_; }
    bool IsAlive() const { return token_->alive; }
    // Marked by Destroy(); the object is still usable until the end of the frame.
    bool IsDestroyPending() const { return destroyPending_; }

    virtual std::string DisplayName() const = 0;

protected:
    friend class World;
    friend class GameObject;
    void MarkDead() { token_->alive = false; }
    bool destroyPending_ = false;

private:
    std::shared_ptr<LifeToken> token_;
};

namespace detail {
// While an object tree is copied, every Ref copied into the new components is
// noted so it can be pointed at the copy of its target afterwards.
struct RefFixup {
    void* ref;
    const Object* oldTarget;
    void (*patch)(void* ref, Object* newTarget);
};
struct CloneContext {
    std::vector<RefFixup> fixups;
};
CloneContext*& CurrentCloneContext();
}  // namespace detail

// A handle that reads null once its target is destroyed. Copying a Ref while a
// template is being copied redirects it to the copy of its target (if the
// target is inside the copied tree).
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) { Reset(target); }
    Ref(T& target) { Reset(&target); }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) {
        Reset(other.Get());
    }
    Ref(const Ref& other) : ptr_(other.ptr_), token_(other.token_) { NoteForClone(); }
    Ref& operator=(const Ref& other) {
        ptr_ = other.ptr_;
        token_ = other.token_;
        return *this;
    }
    Ref(Ref&&) noexcept = default;
    Ref& operator=(Ref&&) noexcept = default;

    T* Get() const { return (token_ && token_->alive) ? ptr_ : nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const Ref& o) const { return Get() == o.Get(); }
    bool operator==(const T* p) const { return Get() == p; }
    bool operator==(std::nullptr_t) const { return Get() == nullptr; }
    void Reset(T* target = nullptr) {
        ptr_ = target;
        token_ = target ? static_cast<const Object*>(target)->Token() : nullptr;
    }

private:
    void NoteForClone() {
        if (detail::CurrentCloneContext() && ptr_)
            detail::CurrentCloneContext()->fixups.push_back(
                {this, static_cast<const Object*>(ptr_), [](void* ref, Object* target) {
                     static_cast<Ref*>(ref)->Reset(dynamic_cast<T*>(target));
                 }});
    }

    T* ptr_ = nullptr;
    std::shared_ptr<LifeToken> token_;
};

}  // namespace engine

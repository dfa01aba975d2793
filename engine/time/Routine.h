#pragma once
// Routines: C++20 coroutines that suspend for a number of seconds, a frame, a
// physics step, the end of the frame or until a condition holds, and resume
// from the World's frame loop. A routine may await another routine, which then
// runs as part of it:
//
//     Routine Blink() {
//         co_await Wait(0.5f);
//         co_await Until([this] { return ready; });
//         co_await Fade();           // another Routine
//     }
//     StartRoutine(Blink());
#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <utility>
#include <cstdint>

namespace engine {

class Component;
struct RoutineState;

class [[nodiscard]] Routine {
public:
    struct promise_type {
        std::coroutine_handle<> continuation;
        std::exception_ptr error;

        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept {
                auto next = h.promise().continuation;
                return next ? next : std::noop_coroutine();
            }
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
    };

    Routine() = default;
    explicit Routine(std::coroutine_handle<promise_type> h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            Destroy();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Destroy(); }

    bool Valid() const { return static_cast<bool>(handle_); }
    bool Done() const { return !handle_ || handle_.done(); }
    std::coroutine_handle<promise_type> Handle() const { return handle_; }

    // Awaiting a routine runs it inside the awaiting one.
    bool await_ready() const noexcept { return Done(); }
    std::coroutine_handle<> await_suspend(std::coroutine_handle<> parent) noexcept {
        handle_.promise().continuation = parent;
        return handle_;
    }
    void await_resume() const {
        if (handle_ && handle_.promise().error) std::rethrow_exception(handle_.promise().error);
    }

private:
    void Destroy() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    std::coroutine_handle<promise_type> handle_;
};

enum class WaitKind { None, Seconds, Frame, FixedStep, EndOfFrame, Until };

// The scheduler's record of one started routine.
struct RoutineState {
    Routine top;
    Component* owner = nullptr;
    std::coroutine_handle<> leaf;  // the innermost suspended coroutine
    WaitKind kind = WaitKind::None;
    double resumeAt = 0.0;
    uint64_t mark = 0;  // frame or step count at suspension
    std::function<bool()> until;
    bool done = false;
    bool running = false;
    bool stopRequested = false;
};

// A handle to stop a routine; it outlives the routine harmlessly.
class RoutineHandle {
public:
    RoutineHandle() = default;
    explicit RoutineHandle(std::weak_ptr<RoutineState> s) : state_(std::move(s)) {}
    bool IsRunning() const {
        auto s = state_.lock();
        return s && !s->done;
    }
    std::shared_ptr<RoutineState> Lock() const { return state_.lock(); }

private:
    std::weak_ptr<RoutineState> state_;
};

namespace detail {
// The routine being resumed right now (set by the scheduler).
RoutineState*& CurrentRoutine();
void SuspendCurrent(std::coroutine_handle<> h, WaitKind kind, double seconds, std::function<bool()> until);
}  // namespace detail

struct WaitAwaiter {
    WaitKind kind;
    double seconds = 0.0;
    std::function<bool()> until;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> h) { detail::SuspendCurrent(h, kind, seconds, std::move(until)); }
    void await_resume() const noexcept {}
};

// Game seconds from now; resumes in the routine phase of a later frame.
inline WaitAwaiter Wait(double seconds) { return {WaitKind::Seconds, seconds, {}}; }
inline WaitAwaiter NextFrame() { return {WaitKind::Frame, 0.0, {}}; }
inline WaitAwaiter NextFixedStep() { return {WaitKind::FixedStep, 0.0, {}}; }
inline WaitAwaiter EndOfFrame() { return {WaitKind::EndOfFrame, 0.0, {}}; }
// Checked once per frame in the routine phase; resumes the first time it holds.
inline WaitAwaiter Until(std::function<bool()> predicate) { return {WaitKind::Until, 0.0, std::move(predicate)}; }

}  // namespace engine

#pragma once
// Counts the allocations a benchmark program makes: linking this folder's
// library replaces the global operator new with one that counts.
namespace benchsupport {

// Allocations made by operator new so far in this program.
long Allocations();

// `count` for each of `calls` (0 when there were none).
inline double PerCall(long count, long calls) {
    return calls ? static_cast<double>(count) / static_cast<double>(calls) : 0.0;
}

// The allocations of the calls of a measured loop: how many in all and how
// many calls made any. PerCall counts up to the moment it is read, so read it
// before setting any other counter (adding a counter allocates).
class AllocationTally {
public:
    AllocationTally() : before_(Allocations()) {}
    template <class F>
    void Call(F&& f) {
        const long start = Allocations();
        f();
        ++calls_;
        if (Allocations() != start) ++callsThatAllocated_;
    }
    long Calls() const { return calls_; }
    double PerCall() const { return benchsupport::PerCall(Allocations() - before_, calls_); }
    double CallsThatAllocatedPct() const { return 100.0 * benchsupport::PerCall(callsThatAllocated_, calls_); }

private:
    long before_;
    long calls_ = 0;
    long callsThatAllocated_ = 0;
};

}  // namespace benchsupport

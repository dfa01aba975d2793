#pragma once
// NavLink: a navigation component's tie to the system that runs it. Copies of
// a component (templates, Instantiate) start untied: they register themselves
// when they are enabled.
namespace engine {

class NavigationSystem;

struct NavLink {
    NavigationSystem* system = nullptr;
    int index = -1;  // the component's slot in the system, -1 when none

    NavLink() = default;
    NavLink(const NavLink&) {}
    NavLink& operator=(const NavLink&) { return *this; }
};

}  // namespace engine

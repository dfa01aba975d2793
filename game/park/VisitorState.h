#pragma once
// VisitorState: what a visitor is doing.
namespace game {

enum class VisitorState {
    Wait = 0,           // choosing what to do next
    GoToEnclosure = 1,  // walking to a viewing spot
    OnEnclosure = 2,    // arrived; starts watching
    OnPatrol = 3,       // strolling until a viewing spot frees
    GoingToExit = 4,
    None = 5,           // busy watching
};

const char* VisitorStateName(VisitorState state);

}  // namespace game

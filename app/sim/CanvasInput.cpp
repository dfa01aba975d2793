#include "app/sim/SimDriver.h"
namespace app {
namespace {
struct CanvasInput : SimInput {
    void Joystick(GameHost&, float, float) override {}
    bool Tap(GameHost&, const std::string&) override { return false; }
    void Pointer(GameHost&, SimCommand::Kind, float, float, int) override {}
};
}  // namespace
std::unique_ptr<SimInput> MakeCanvasInput() { return std::make_unique<CanvasInput>(); }
}  // namespace app

/*
 * Turns an angle into a direction and computes rates that yield 0 instead of dividing by zero.
 */
#include "shell/helpers/game_tool_math.h"

namespace el::GameTool {

ui::Vector2 ZRotationToVector2(float z) {
    // The factor is pi / 180; 90 degrees gives roughly (0, 1).
    float radians = z * 0.017453292f;
    return {std::cos(radians), std::sin(radians)};
}

float CalculateVelocity(float distance, float time) {
    return time != 0 ? distance / time : 0.0f;
}

float CalculateAcceleration(float deltaVelocity, float deltaTime) {
    return deltaTime != 0 ? deltaVelocity / deltaTime : 0.0f;
}

}  // namespace el::GameTool

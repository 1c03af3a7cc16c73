#pragma once

#include <string_view>

namespace rl {

/// The names of the controls the game reads, in one place. The front end's keyboard,
/// mouse, pad and touch mappings, the touch-control components and the playtest scripts
/// all write these names; any other name reads as released (buttons) or 0 (axes).
namespace InputNames {

inline constexpr std::string_view kButtons[] = {
    "Fire",
    "Zoom",
    "Reload",
    "Fire Mode",
    "Jump",
    "Crouch",
    "Prone",
    "Lean Left",
    "Lean Right",
    "Toggle Camera",
    "Throw Grenade",
    "Use",
    "Melee Attack",
    "Toggle Flashlight",
    "Holster Weapon",
    "Drop Weapon",
    "Bullet Time",
    "Toggle Deadzone Aiming",
    "Help",
    "Main Menu",
    "Pause",
    "Select Next Weapon",
    "Select Previous Weapon",
    "Select Next Grenade",
    "Select Weapon 1",
    "Select Weapon 2",
    "Select Weapon 3",
    "Select Weapon 4",
    "Select Weapon 5",
    "Select Weapon 6",
    "Select Weapon 7",
    "Select Weapon 8",
    "Select Weapon 9",
    "Select Weapon 0",
    "Left",
    "Right",
    "Forward",
    "Back",
};

inline constexpr std::string_view kAxes[] = {
    "Joystick Move X", "Joystick Move Y", "Joystick Look X",    "Joystick Look Y",
    "Mouse X",         "Mouse Y",         "Mouse Scroll Wheel", "Xbox R Trigger",
    "Xbox L Trigger",  "Xbox Dpad X",     "Xbox Dpad Y",
};

inline constexpr int kButtonCount = static_cast<int>(std::size(kButtons));
inline constexpr int kAxisCount = static_cast<int>(std::size(kAxes));

/// Index of a button name in kButtons, or -1 when the game has no such button.
int buttonIndex(std::string_view name);
/// Index of an axis name in kAxes, or -1 when the game has no such axis.
int axisIndex(std::string_view name);

}  // namespace InputNames
}  // namespace rl

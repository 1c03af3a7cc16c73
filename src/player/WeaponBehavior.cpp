#include "player/WeaponBehavior.h"

// The weapon's firing, reloading and ammunition come with the weapons; the player reads
// only the fields in the header.

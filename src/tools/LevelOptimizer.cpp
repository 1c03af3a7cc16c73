#include "tools/LevelOptimizer.h"

// Settings only: the record is read by the level's preparation, never during play.

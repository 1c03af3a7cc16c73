#include "player/CameraControl.h"

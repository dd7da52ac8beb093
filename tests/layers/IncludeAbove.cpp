// An enemy's file that includes the prisoner's header, a folder above it: the build refuses it.
#include "enemies/TurnCharacter.h"
#include "player/PlayerController.h"

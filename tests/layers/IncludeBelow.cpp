// An enemy's file that includes the headers of libraries below it: the board's and core's.
#include "board/BoardManager.h"
#include "core/BoardKinds.h"
#include "enemies/TurnCharacter.h"

#include "npc/isplayer_drivingit.h"

#include "npc/isfirst_car.h"

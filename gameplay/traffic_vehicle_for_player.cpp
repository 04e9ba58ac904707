#include "gameplay/traffic_vehicle_for_player.h"

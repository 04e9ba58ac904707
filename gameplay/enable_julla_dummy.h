// enableJullaDummy: the dummy switch of a rotating ride without motion: its steps set the rotating
// ride's seated flag (on JhullaPeengInteraction), like Jhulla's; nothing in code calls them.
// No events, routines or named calls.
#pragma once

#include "gameplay/seat_base.h"

class enableJullaDummy final : public SeatBase {
public:
    void OnPlayerSit();
    void onplayerStand();
};

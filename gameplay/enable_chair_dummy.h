// enableChairDummy: a chair: sitting shows the seated dummy of the saved gender in place of the
// player; reached from GameManager::_E_buttonClicked.
// No events, routines or named calls.
#pragma once

#include "gameplay/seat_base.h"

class enableChairDummy final : public SeatBase {
public:
    void OnPlayerSit();
    void onplayerStand();
};

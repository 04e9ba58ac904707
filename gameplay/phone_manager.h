// PhoneManager: on the phone panel. Its coming-soon buttons ask the ads manager to show the
// coming-soon panel; without an ads manager they do nothing. No fields, events or routines;
// named call: "ShowComingSoon".
#pragma once

#include "engine/core/behaviour.h"

class PhoneManager : public engine::Behaviour {
public:
    void ShowComingSoon();

    static void Methods(engine::MethodTable& m);
};

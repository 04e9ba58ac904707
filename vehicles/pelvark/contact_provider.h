// ContactProvider: a trigger sensor of the two-wheeler family (ground sensor, tyre contacts).
// Every trigger stay report sets its contact flag and every leave report clears it, also while
// another collider is still inside (until that one's next stay report). No events, no routines.
#pragma once

#include "engine/core/behaviour.h"

namespace pelvark {

class ContactProvider : public engine::Behaviour {
public:
    bool GetContact() const { return contact_; }

protected:
    void OnTriggerStay(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

private:
    bool contact_ = false;
};

}  // namespace pelvark

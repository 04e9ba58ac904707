// SeatTrigger: what the five player-side seat triggers share. On a trigger entry with a prop of
// the trigger's kind (on the other collider's object or its parents) it shows GameManager::ebutton
// and stores the prop in its GameManager field; on the exit it clears that field when the field
// still names this prop, and hides ebutton once no touched-seat field is left. `isSitting` is the
// seated flag of this kind, read by GameManager::_E_buttonClicked. No events, routines or calls.
#pragma once

#include "engine/core/behaviour.h"

#include <string>

class GameManager;

// The GameManager side of one kind of seat: its touched-prop field, the setters that write it and
// the log lines of the entry (none when null) and the exit.
struct SeatRow {
    engine::Ref<engine::Object> GameManager::*field;
    void (GameManager::*set)(const engine::Ref<engine::Object>&);
    void (GameManager::*clear)(const engine::Ref<engine::Object>&);
    const char* enterLog;
    const char* exitLog;
};

class SeatTrigger : public engine::Behaviour {
public:
    bool isSitting = false;

    // The prop of this trigger's kind on `other` or its parents; nullptr when it has none.
    virtual engine::Component* FindProp(engine::Object& other) const = 0;
    virtual const SeatRow& row() const = 0;

protected:
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;
    // Only the bench trigger keeps the touched seat component in its own `currentBench`.
    virtual bool remembersProp() const { return false; }

private:
    engine::Ref<engine::Component> currentBench;  // set on entry by the bench trigger only
    std::string currentBenchId;                   // never assigned; printed after the log lines
};

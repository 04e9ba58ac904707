/*
 * Pauses by a repeated check, and on disabling cancels that check before restoring the scale, so a
 * later check cannot pause again.
 */
#include "frontend/pause_checker.h"

#include "engine/core/time.h"

void PauseChecker::Methods(engine::MethodTable& m) { m.add("CheckState", &PauseChecker::CheckState); }

void PauseChecker::OnEnable() { InvokeRepeating("CheckState", 0.0f, 1.0f); }

void PauseChecker::OnDisable() {
    CancelInvoke("CheckState");
    engine::Time::timeScale(1.0f);
}

void PauseChecker::CheckState() { engine::Time::timeScale(object().activeInHierarchy() ? 0.0f : 1.0f); }

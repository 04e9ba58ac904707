/*
 * Each engine callback does nothing but invoke its matching public event.
 */
#include "gameplay/on_enable_disable.h"

void OnEnableDisable::OnEnable() { OnEnableAction.Invoke(); }

void OnEnableDisable::OnDisable() { OnDisableAction.Invoke(); }

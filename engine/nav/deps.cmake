set(MODULE_DEPS engine_physics)

set(MODULE_DEPS engine_physics engine_input engine_ui)

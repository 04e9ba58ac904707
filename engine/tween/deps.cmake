set(MODULE_DEPS engine_ui)

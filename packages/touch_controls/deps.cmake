set(MODULE_DEPS engine_input engine_ui)

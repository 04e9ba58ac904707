set(MODULE_DEPS engine_render engine_input)

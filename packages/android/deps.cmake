set(MODULE_DEPS pkg_sdk_common)

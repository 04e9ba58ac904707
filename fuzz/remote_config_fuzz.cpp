// Fuzzes the remote-config values as they come from a file or the cache: any text is refused or
// gives values that every getter reads and that dump without throwing.
#include "packages/remote_config/remote_config.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string error;
    bool refused = false;
    auto values = remoteconfig::ParseRemoteValues(text, error, &refused);
    if (!values) {
        if (error.empty()) __builtin_trap();
        return 0;
    }
    remoteconfig::RuntimeConfig config;
    config.Assign(*values, remoteconfig::ConfigOrigin::Remote);
    for (const std::string& key : config.GetKeys()) {
        config.GetBool(key, false);
        config.GetFloat(key, 0.0f);
        config.GetDouble(key, 0.0);
        config.GetInt(key, 0);
        config.GetLong(key, 0);
        config.GetString(key, "");
    }
    // What the cache writes, read back the way the cache is read.
    nlohmann::json doc = {{"saved_utc", 1.0}, {"values", *values}};
    const std::string cached = doc.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    if (!remoteconfig::ParseRemoteValues(cached, error, nullptr, remoteconfig::kMaxValueDepth + 1,
                                         std::string::npos))
        __builtin_trap();
    return 0;
}

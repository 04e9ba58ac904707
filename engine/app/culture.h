// Culture: the device culture's name ("en-US", "de-DE", "invariant", ...) from
// EngineSettings::culture. The text module turns the name into formats.
#pragma once

#include <string>

namespace engine {

class Culture {
public:
    static std::string deviceName();
    static void SetDeviceName(const std::string& name);
};

}  // namespace engine

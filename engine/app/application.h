// Application: the device services the game reads and asks for. Every value comes from the
// current engine's settings (the app's command line or a test sets them); requests are recorded
// in ApplicationService. Nothing here runs a program or touches the network.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class NetworkReachability {
    NotReachable = 0,
    ReachableViaCarrierDataNetwork = 1,
    ReachableViaLocalAreaNetwork = 2,
};

class Application {
public:
    // From EngineSettings::internetReachability (0, 1, 2); any other value reads as NotReachable.
    static NetworkReachability internetReachability();
    // Megabytes, from EngineSettings::systemMemoryMB.
    static int systemMemorySize();
    static bool isFocused();
    static bool isPaused();

    // Opens a web or store link: only "http://", "https://" and "market://" links (the scheme in
    // any case) with something after the scheme and no spaces or control characters. An accepted
    // link is recorded and logged, nothing more (no shell, no browser); any other is refused with
    // a warning. Returns whether it was accepted.
    static bool OpenURL(std::string_view url);
    static bool IsOpenableURL(std::string_view url);
    // Asks the engine to end the run after this frame; recorded.
    static void Quit();

    // What was asked of the current engine, for tests.
    static std::vector<std::string> openedURLs();
    static std::vector<std::string> refusedURLs();
    static int quitRequests();

    // The machine's memory in MB from /proc/meminfo (MemTotal); 0 when it cannot be read.
    static int ReadMachineMemoryMB(const std::string& meminfoPath = "/proc/meminfo");
};

}  // namespace engine

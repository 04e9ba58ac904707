// The built-in demo script: what `citygame` plays without --script. It holds on a first run (the
// consent panel shows) and on a later run with the same preference file (it does not).
#include "app/demo/demo_script.h"
#include "app/play_script.h"

#include <array>

namespace app {

const std::string& DefaultScript() {
    // Playing order; the finale (the fail screen and a restart) stays last.
    static const std::array segments{
        kDemoFrontEnd,
        kDemoCityOnFoot,
        kDemoCustomization,
        kDemoScootersPhone,
        kDemoAdsPlacements,
        kDemoSeatsJobs,
        kDemoTwoWheelers,
        kDemoFinale,
    };
    static const std::string script = ComposeDemo(segments);
    return script;
}

}  // namespace app

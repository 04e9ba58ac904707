// Demo segment: a restart of the city bakes no navigation mesh: the scene's geometry is the same,
// so the mesh baked when the city first loaded is copied ("Navigation mesh reused").
#include "app/demo/demo_script.h"

namespace app {

const DemoSegment kDemoReusedMesh{"a restart reuses the navigation mesh", 1.0, true, R"(
0.2   expect log Navigation mesh reused
0.2   expect scene 2
)"};

}  // namespace app

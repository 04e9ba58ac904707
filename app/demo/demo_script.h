// The built-in demo as a list of segments played one after the other. A segment's lines carry
// times relative to its own start; ComposeDemo offsets each segment by the lengths of the ones
// before it, so segments can be written, lengthened and reordered on their own.
#pragma once

#include <span>
#include <string>
#include <string_view>

namespace app {

struct DemoSegment {
    std::string_view name;   // written into the composed script as a comment
    double length = 0;       // seconds of unscaled play the segment's own lines take
    bool restart = false;    // begins in a freshly restarted city (see kRestartLead)
    std::string_view lines;  // play-script lines, TIME in seconds from the segment's start
};

// A restarting segment first opens the pause panel and taps its restart button; its own lines
// start this many seconds later, with scene 2 loaded again and the player on foot at the spawn.
// The segment before it must end with the player on foot and no panel open.
inline constexpr double kRestartLead = 2.0;

// The composed script text; a line whose time cannot be read is passed on unchanged, so the
// script parser reports it with its line number.
std::string ComposeDemo(std::span<const DemoSegment> segments);

// The segments of the built-in demo, each defined in a file of its own in app/demo/.
extern const DemoSegment kDemoFrontEnd;
extern const DemoSegment kDemoCityOnFoot;
extern const DemoSegment kDemoCustomization;
extern const DemoSegment kDemoScootersPhone;
extern const DemoSegment kDemoAdsPlacements;
extern const DemoSegment kDemoSeatsJobs;
extern const DemoSegment kDemoTwoWheelers;
extern const DemoSegment kDemoFinale;

}  // namespace app

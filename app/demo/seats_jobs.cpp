// Demo segment: the park's seats and rides, the jobs, the pet and the house. From the spawn the
// player walks north, west into block 4 and north along it into the park, sits on a bench (and again
// without leaving it), rides the rotating ride, the pendulum swing and the seesaw; takes the police
// job (the officers spawn, the locked button refuses, their deaths unlock it), the taxi job and
// the pet walk; looks at the house and lets the arrow lead there, walking back south with the pet
// until the arrow clears at the door.
#include "app/demo/demo_script.h"

namespace app {

const DemoSegment kDemoSeatsJobs{"seats, rides, jobs, the pet and the house", 77.5, true, R"(
0     expect active MalePlayer
0     expect inactive ebutton
# north past the sentry, west over the ring road (clear of its corner) into block 4, then north
# along its east side into the park
0.1   axis Horizontal 1
0.475 axis Horizontal 0
0.475 axis Vertical 1
5.475 axis Vertical 0
5.475 axis Horizontal -1
11.6  axis Horizontal 0
11.6  axis Vertical 1
25.1  axis Vertical 0
# the first bench: sit, stand, sit again without leaving it, stand
25.35 expect active ebutton
25.35 expect log Enter Bench ID
25.45 tap ebutton
25.65 expect inactive MalePlayer
25.65 expect active ParkSeats/Bench_1/maleBenchDummy
25.65 expect inactive Canvas/playercanvas/riflegunbutton
26.65 tap ebutton
26.85 expect active MalePlayer
26.85 expect inactive ParkSeats/Bench_1/maleBenchDummy
26.95 expect active ebutton
27.05 tap ebutton
27.25 expect inactive MalePlayer
27.25 expect active ParkSeats/Bench_1/maleBenchDummy
28.25 tap ebutton
28.45 expect active MalePlayer
28.45 expect active Canvas/playercanvas/riflegunbutton
# on past the chair to the rotating ride: it spins with its own camera
28.55 axis Vertical 1
31.8  axis Vertical 0
32.05 expect log Enter julla ID
32.15 tap ebutton
32.35 expect log i am start rotation julla
32.35 expect active ParkSeats/JhullaRide/swingcamera
32.35 expect inactive boyCam
32.35 expect active ParkSeats/JhullaRide/Jhulla/maleBenchDummy
34.35 tap ebutton
34.55 expect active MalePlayer
34.55 expect active boyCam
34.55 expect inactive ParkSeats/JhullaRide/swingcamera
# the pendulum swing
34.65 axis Vertical 1
36.4  axis Vertical 0
36.65 tap ebutton
36.85 expect log JhullaPeeng swinging started
36.85 expect active ParkSeats/JhullaPeeng/swingcamera
36.85 expect active ParkSeats/JhullaPeeng/PivotMount/pivot/Seat/maleBenchDummy
39.25 tap ebutton
39.45 expect log JhullaPeeng stopped & reset
39.45 expect active MalePlayer
39.45 expect inactive ParkSeats/JhullaPeeng/swingcamera
# the seesaw
39.55 axis Vertical 1
41.3  axis Vertical 0
41.55 expect log Enter seesaw ID
41.65 tap ebutton
41.85 expect active ParkSeats/SeesawRide/swingcamera
41.85 expect active ParkSeats/SeesawRide/Seesaw/maleBenchDummy
44.25 tap ebutton
44.45 expect active MalePlayer
44.45 expect inactive ParkSeats/SeesawRide/swingcamera
# the police job: the officers spawn, the arrow leads to the fight area, the button locks
44.75 tap OpenJobs
44.95 expect active Canvas/jobsPanel
45.05 tap Canvas/jobsPanel/PoliceJob/DoJob
45.25 expect inactive Canvas/jobsPanel
45.25 expect active PoliceOfficerPack(Clone)
45.25 expect active GuideArrow/Arrow(Clone)
45.45 tap OpenJobs
45.65 tap Canvas/jobsPanel/PoliceJob/DoJob
45.85 expect active Canvas/jobsPanel
# the taxi job, a job still to come (the error sound) and the notice to play more
45.95 tap Canvas/jobsPanel/TaxiJob/DoJob
46.15 expect log Do Taxi job
46.15 expect inactive Canvas/jobsPanel
46.35 tap OpenJobs
46.55 tap Canvas/jobsPanel/MoreJobs/DoJob
46.75 expect played error
46.75 expect active Canvas/jobsPanel
46.85 tap Canvas/jobsPanel/PlayMoreGameToUnlock
47.05 expect active Canvas/playMorePanel
47.15 tap Canvas/jobsPanel/CloseJobs
47.35 expect inactive Canvas/jobsPanel
50.35 expect inactive Canvas/playMorePanel
# the three officers are down: the police job is open again (the panel closes on the tap)
53.75 expect log NPC down: PoliceOfficer_3
53.85 tap OpenJobs
54.05 tap Canvas/jobsPanel/PoliceJob/DoJob
54.25 expect inactive Canvas/jobsPanel
# the pet walk
54.45 tap OpenJobs
54.65 tap Canvas/jobsPanel/PetJob/DoJob
54.85 expect log Do Pet job
54.85 expect active PetFollower/petParent/pet
54.85 expect inactive Canvas/jobsPanel
# the house: a look through its camera, back, then the arrow leads there
55.05 tap OpenPanel
55.25 expect active Canvas/homePanel
55.35 tap Canvas/homePanel/ViewHouse
55.55 expect active HomeManager/cam
55.55 expect active homeCanvas
55.55 expect inactive Canvas/playercanvas
56.55 tap homeCanvas/GoBack
56.75 expect inactive HomeManager/cam
56.75 expect active Canvas/playercanvas
56.85 tap Canvas/homePanel/GoThere
57.05 expect inactive Canvas/homePanel
57.05 expect active GuideArrow/Arrow(Clone)
# south out of the park to the house's door with the pet on its leash; at the door the arrow clears
57.15 axis Vertical -1
75.9  axis Vertical 0
76.25 expect inactive GuideArrow/Arrow(Clone)
76.25 expect active PetFollower/petParent/pet
76.25 expect active MalePlayer
)"};

}  // namespace app

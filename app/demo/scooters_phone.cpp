// Demo segment: the scooters and the phone in a fresh city. The player mounts the world scooter
// north of the start, rides and leaves it; opens the phone, summons the phone car, drives it and
// leaves it through the car exit; summons the phone scooter with a skin, rides and leaves it, and
// once it has gone summons it again and rides on. The riding cameras follow each vehicle (the
// camera probe reports them), and the orbit rig by the north-west building turns to the wall.
#include "app/demo/demo_script.h"

namespace app {

const DemoSegment kDemoScootersPhone{"the scooters and the phone", 40.0, true, R"(
# walk to the world scooter 3 m north-east of the start, mount it, ride north, brake, leave it
0     axis Vertical 1
0.75  axis Vertical 0
0.75  axis Horizontal 1
1.35  axis Horizontal 0
1.5   expect active enterScootyButton
1.6   tap enterScootyButton
1.7   expect active exitScootyButton
1.7   expect inactive MalePlayer
1.7   expect active WorldScooty1/Body/MaleRider
1.7   expect log ++++++++++++++ WorldScooty1 (MotorbikeController: enabled, sound on
1.8   axis Vertical 1
2.5   expect log scootyCamera follows WorldScooty1 (ride 1
4.3   axis Vertical 0
4.3   button Brake down
5.5   button Brake up
5.6   tap exitScootyButton
5.7   expect active playercanvas
5.7   expect active MalePlayer
5.7   expect inactive WorldScooty1/Body/MaleRider
6.2   expect log scootyCamera ride 1 ended: WorldScooty1 moved
# the phone: the car comes to its spot on the south sidewalk behind the fade
6.5   tap phoneBtn
6.6   expect active _phoneui
6.7   tap Canvas/_phoneui/Car0/_selectCarPhone
7.9   expect active exitcarbutton
7.9   expect active DriveCar0
7.9   expect inactive MalePlayer
8.0   tap Canvas/_phoneui/_togglePhone
8.1   expect inactive _phoneui
8.2   hold Canvas/carcanvas/throttleButton
8.6   expect log carcamera follows phone car DriveCar0 (ride 1
10.7  release Canvas/carcanvas/throttleButton
10.7  hold Canvas/carcanvas/handbrakeButton
11.7  release Canvas/carcanvas/handbrakeButton
11.8  tap exitcarbutton
13.3  expect active playercanvas
13.3  expect active phoneBtn
13.3  expect inactive DriveCar0
13.3  expect log carcamera ride 1 ended: DriveCar0 moved
# the phone scooter in blue: ridden east, braked, left
13.5  tap phoneBtn
13.7  tap Canvas/_phoneui/Skin1/_selectScootyPhone
14.9  expect log Scooty Skin Applied → Index: 1
14.9  expect active exitScootyButton
14.9  expect active scooties_phone/PhoneScooty/Body/MaleRider
15.0  tap Canvas/_phoneui/_togglePhone
15.1  axis Vertical 1
15.6  expect log scootyCamera follows PhoneScooty (ride 2
17.1  axis Vertical 0
17.1  button Brake down
18.1  button Brake up
18.2  tap exitScootyButton
18.3  expect active playercanvas
18.8  expect log scootyCamera ride 2 ended: PhoneScooty moved
# 5 s after the exit the phone scooter has gone; summoned again in black, it rides
23.5  expect inactive scooties_phone/PhoneScooty
23.6  tap phoneBtn
23.8  tap Canvas/_phoneui/Skin2/_selectScootyPhone
25.0  expect log Scooty Skin Applied → Index: 2
25.0  expect active scooties_phone/PhoneScooty
25.0  expect active exitScootyButton
25.1  tap Canvas/_phoneui/_togglePhone
25.2  axis Vertical 1
25.7  expect log scootyCamera follows PhoneScooty (ride 3
27.2  axis Vertical 0
27.2  button Brake down
28.2  button Brake up
28.3  tap exitScootyButton
28.4  expect active playercanvas
28.9  expect log scootyCamera ride 3 ended: PhoneScooty moved
# the orbit rig by the north-west building turns its camera towards the wall
29.5  axis "Mouse X" 3
30.0  axis "Mouse X" 0
31.0  expect log OrbitCameraRig pulls its camera in to
39.0  expect active playercanvas
)"};

}  // namespace app

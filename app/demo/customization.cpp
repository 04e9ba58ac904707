// Demo segment: the customization panel (an outfit and a cap unlocked through interstitials), a
// backpack pickup beside the spawn, and the emote panel (a free emote and a paid one). The
// interstitial loads and shows are pinned while the segment runs; a locked item is tapped again
// when the first tap found no ad ready, as a player would.
#include "app/demo/demo_script.h"

namespace app {

const DemoSegment kDemoCustomization{"outfits, accessories, a pickup and emotes", 18.0, true, R"(
0     sdk max load @inter ok always delay=0.3
0     sdk max show @inter ok always duration=1
# the customization panel: the live model hidden, the male preview in front of its camera
0.2   tap OpenCustomizationPanel
0.4   expect active customizationPanel
0.4   expect inactive MalePlayer
0.4   expect active BoyPreview(Clone)
0.4   expect active Canvas/customizationPanel/Outfits/boyClothesPanel
0.4   expect inactive Canvas/customizationPanel/Outfits/girlClothesPanel
0.5   expect played click
# outfit 2 is locked: the dismissed interstitial unlocks and applies it
6.0   tap Canvas/customizationPanel/Outfits/boyClothesPanel/ApplyTexture_2
7.5   tap Canvas/customizationPanel/Outfits/boyClothesPanel/ApplyTexture_2
9.0   expect log Give Reward On Inter Dismissed
9.0   expect inactive Canvas/customizationPanel/Outfits/boyClothesPanel/ApplyTexture_2/lock
# cap 1: nothing changes while its interstitial is up, then the preview wears it
9.5   tap OpenPanel_Caps
9.7   expect active Canvas/customizationPanel/Caps
10.0  tap Canvas/customizationPanel/Caps/ApplyCap_1
10.5  expect inactive BoyPreview(Clone)/Cap1
10.5  expect active Canvas/customizationPanel/Caps/ApplyCap_1/lock
11.5  expect active BoyPreview(Clone)/Cap1
11.5  expect inactive Canvas/customizationPanel/Caps/ApplyCap_1/lock
11.6  tap OpenPanel_Bags
12.0  tap CloseCustomizationPanel
12.2  expect active MalePlayer
12.2  expect active MalePlayer/Cap1
# the backpack pickup 3 m east of the spawn: worn, an interstitial asked for, the pickup gone
12.5  axis Horizontal 1
13.5  axis Horizontal 0
13.6  expect inactive Pickup_Backpack
# the emote panel: a free emote, then emote 5 unlocked through an interstitial
14.5  tap OpenPanel_Emotes
14.7  expect active animationPanel
14.7  expect inactive MalePlayer
14.7  expect active BoyPreview(Clone)
14.8  tap PlayAnim_2
15.0  expect active Canvas/animationPanel/PlayAnim_5/lock
15.5  tap PlayAnim_5
17.0  expect inactive Canvas/animationPanel/PlayAnim_5/lock
17.2  tap Canvas/animationPanel/ClosePanel
17.4  expect active MalePlayer
17.5  sdk max clear
)"};

}  // namespace app

// Demo segment: the ad placements of a fresh city. The banner trigger showed the banners when the
// scene started; the offers panel requests interstitial slot 2; a rewarded ad is watched from the
// developer test panel (its reward line is logged at error level: one error in the summary); the
// ad break counts 20 s down, shows its popup and opens its panel, whose buttons are tapped before
// it is closed; returns to the app (focus off and on) show an app-open ad; last, the shop
// panel shows the medium rectangle 0.25 s after it opens, requests interstitial slot 4, and hides
// the rectangle when it closes. The medium rectangle and the app-open unit are told to fill from
// the start of the segment (the SDK retries a view that never loaded every 30 s, so the rectangle
// holds an ad by then). The app-open gap runs on the UTC clock, which follows the play's time.
#include "app/demo/demo_script.h"

namespace app {

const DemoSegment kDemoAdsPlacements{"ad placements, the ad break and the test panel", 40.0, true, R"(
0     sdk max load @mrec ok always
0     sdk max load @appopen ok always
0     expect scene 2
0.1   expect active AdsCanvas/AdsBannerStrip
0.1   expect log VQ >> Admob:smallBanner:WillDisplay
0.5   gui Show Banner
# the offers: an interstitial of slot 2 on the second network
1.0   tap openAdsOffers
1.1   expect active AdsCanvas/AdsOffersPanel
1.2   expect log VQ >> Admob:iad:ShowCall
6.5   tap closeAdsOffers
6.6   expect inactive AdsCanvas/AdsOffersPanel
# the developer test panel: a rewarded ad and its reward
7.0   gui Show Rewarded
7.1   expect log Reward AppLovin Show Call
12.8  expect log Get Reward 11111111111111111111
# returns to the app: the first clears the suppression the rewarded ad left; the second, past
# the app-open gap (more than 10 s of UTC time since the last passing check), asks for an
# app-open ad, and as none is ready the unit loads one
13.0  focus off
13.5  focus on
14.0  focus off
14.5  focus on
# the ad break: the popup in the last six seconds, then the panel; LikeAds asks for an
# interstitial and RestartTimer restarts the count, neither closes the panel; closed
15.0  expect active AdBreakCanvas/poptextbox
15.0  expect text AdBreakCanvas/poptextbox/popuptext Ad in 4
19.5  expect active AdBreakCanvas/panel
19.5  expect inactive AdBreakCanvas/poptextbox
20.0  tap LikeAds
20.1  expect log Inters AppLovin Show Call
20.2  expect active AdBreakCanvas/panel
20.5  tap RestartTimer
21.0  expect text AdBreakCanvas/textPanel/countdownText 20
21.2  expect active AdBreakCanvas/panel
21.5  tap closeAdBreak
21.6  expect inactive AdBreakCanvas/panel
# returns to the app after the interstitial: the first clears its suppression, the second, past
# the gap again, shows the app-open ad that loaded
26.0  focus off
26.5  focus on
27.0  focus off
27.5  focus on
28.0  expect log Ready To Show AppOpen AppLovin
# the shop: the medium rectangle 0.25 s after the panel opens, an interstitial of slot 4
33.5  tap openAdsShop
33.6  expect active AdsCanvas/AdsShopPanel
34.0  expect log Show MRec AppLovin
39.0  tap closeAdsShop
39.1  expect inactive AdsCanvas/AdsShopPanel
39.1  expect log Hide MRec AppLovin
)"};

}  // namespace app

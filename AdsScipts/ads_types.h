// The ads layer's small shared types: the loading and memory-gate states, the second network's
// banner size and position choices as scene data sets them, and the two identifier records
// (the second network's units, the mediation network's key and units).
#pragma once

#include <string>

enum class AdType : int { NoAds = 0, Ads = 1 };

enum class AdLoadingStatus : int { NotLoaded = 0, Loading = 1, Loaded = 2, NoInventory = 3 };

enum class BannerSize : int { Small = 0, Smart = 1, LeaderBoard = 2, Adaptive = 3 };

enum class BannerPos : int { Top = 0, TopLeft = 1, TopRight = 2, Bottom = 3, BottomLeft = 4, BottomRight = 5 };

// The second network's units. Defaults are the network's published test units; scene data puts
// the production units in their place. Nothing reads ADMOB_APP_ID.
struct AdmobId {
    std::string ADMOB_APP_ID;
    std::string ADMOB_BANNER_AD_ID;
    std::string ADMOB_BANNER_AD_ID_2;
    std::string ADMOB_MEDIUM_BANNER_AD_ID;
    std::string ADMOB_INTERTITIAL_AD_ID;
    std::string ADMOB_REWARDED_AD_ID;
    std::string ADMOB_AppOpen_AD_ID;
    std::string ADMOB_AppOpen_AD_ID_2;

    AdmobId()
        : ADMOB_APP_ID("ca-app-pub-3940256099942544~3347511713"),
          ADMOB_BANNER_AD_ID("ca-app-pub-3940256099942544/6300978111"),
          ADMOB_BANNER_AD_ID_2("ca-app-pub-3940256099942544/6300978111"),
          ADMOB_MEDIUM_BANNER_AD_ID("ca-app-pub-3940256099942544/6300978111"),
          ADMOB_INTERTITIAL_AD_ID("ca-app-pub-3940256099942544/1033173712"),
          ADMOB_REWARDED_AD_ID("ca-app-pub-3940256099942544/5224354917"),
          ADMOB_AppOpen_AD_ID("ca-app-pub-3940256099942544/9257395921"),
          ADMOB_AppOpen_AD_ID_2("ca-app-pub-3940256099942544/9257395921") {}
};

// The mediation network's SDK key and units; all of them scene data.
struct MaxId {
    std::string MaxKey;
    std::string LovinBanner;
    std::string LovinBanner2;
    std::string LovinMRec;
    std::string LovinInterstitial;
    std::string LovinRewarded;
    std::string LovinAppOpen;
};

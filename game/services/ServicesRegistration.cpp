#include "game/services/ServicesRegistration.h"

#include "engine/core/CoreTypes.h"
#include "engine/core/Registry.h"
#include "game/services/FireBaseCheck.h"
#include "game/services/GDPRScript.h"
#include "game/services/GoogleAds.h"
#include "game/services/InternetConnectivityChecker.h"

namespace game {

void registerServiceBehaviours(rl::TypeRegistry& r) {
    if (!r.has(typeid(rl::Behaviour))) rl::registerCoreTypes(r);

    r.add<FireBaseCheck, rl::Behaviour>("FireBaseCheck")
        .instance("instance", &FireBaseCheck::instance)
        .classField("IsAdsOn", &FireBaseCheck::IsAdsOn)
        .classField("IsGoogleAds", &FireBaseCheck::IsGoogleAds)
        .classField("IsHollow", &FireBaseCheck::IsHollow)
        .field("isFirebasInit", &FireBaseCheck::isFirebasInit)
        .operation("CheckInternet", &FireBaseCheck::CheckInternet)
        .operation("InitFireBase", &FireBaseCheck::InitFireBase);

    r.add<GoogleAds, rl::Behaviour>("GoogleAds")
        .instance("instance", &GoogleAds::instance)
        .field("appId", &GoogleAds::appId)
        .field("bannerId", &GoogleAds::bannerId)
        .field("interId", &GoogleAds::interId)
        .field("rewardedId", &GoogleAds::rewardedId)
        .operation("AdsInit", &GoogleAds::AdsInit)
        .operation("ShowTopBanner", &GoogleAds::ShowTopBanner)
        .operation("HideTopBanner", &GoogleAds::HideTopBanner)
        .operation("DestroyBannerAd", &GoogleAds::DestroyBannerAd)
        .operation("ShowInterstitialAd", &GoogleAds::ShowInterstitialAd)
        .operation("ShowRewardedAd", &GoogleAds::ShowRewardedAd)
        .operation("LoadInterstitialAd", &GoogleAds::LoadInterstitialAd)
        .operation("LoadRewardedAd", &GoogleAds::LoadRewardedAd)
        .operation("AdsButtonClose", &GoogleAds::AdsButtonClose);

    r.add<GDPRScript, rl::Behaviour>("GDPRScript");

    r.add<InternetConnectivityChecker, rl::Behaviour>("InternetConnectivityChecker")
        .instance("instent", &InternetConnectivityChecker::instent)
        .operation("CheckInternetConnection",
                   &InternetConnectivityChecker::CheckInternetConnection);
}

}  // namespace game

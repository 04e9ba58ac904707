// AdsManager revenue reports: every paid impression of the mediation network goes to analytics as
// "ad_impression" and to attribution as an ad-revenue record. Nothing is logged, stored or retried.
#include "AdsScipts/ads_manager.h"

#include "packages/analytics/analytics.h"
#include "packages/attribution/attribution.h"

#include <vector>

void AdsManager::OnAdRevenuePaidEvent(const std::string& /*adUnitId*/, const mediation::AdInfo& impressionData) {
    const double revenue = impressionData.revenue;

    const std::vector<analytics::Parameter> impressionParameters{
        {"ad_platform", "AppLovin"},
        {"ad_source", impressionData.networkName},
        {"ad_unit_name", impressionData.adUnitIdentifier},
        {"ad_format", impressionData.adFormat},
        {"value", revenue},
        {"currency", "USD"},
    };
    analytics::Analytics::LogEvent("ad_impression", impressionParameters);

    const attribution::AdditionalParameters extra{
        {"ad_unit", impressionData.adUnitIdentifier},
        {"ad_type", impressionData.adFormat},
    };
    attribution::AdRevenue record;
    record.monetizationNetwork = impressionData.networkName;
    record.mediationNetwork = attribution::MediationNetwork::Max;
    record.revenue = revenue;
    record.currency = "USD";
    attribution::Attribution::LogAdRevenue(record, extra);
}

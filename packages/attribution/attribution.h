// The attribution SDK stand-in: records ad revenue. What it would send goes, in order, to the
// outbox "attribution.jsonl" (in settings().outboxDir when set; always also kept in memory, see
// AttributionService::sent()):
//   {"seq":1,"uptime":12.5,"timestamp":1767225612.5,"kind":"ad_revenue",
//    "monetization_network":"DemoBidder","mediation_network":3,"mediation_network_name":"max",
//    "revenue":0.0031,"currency":"USD","additional_parameters":{"ad_unit":"...","ad_type":"INTER"}}
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace attribution {

// The SDK's identifiers of mediation networks.
enum class MediationNetwork : int {
    Custom = 0,
    Admob = 1,
    Other = 2,
    Max = 3,  // the mediation network of this game
};
const char* MediationNetworkName(MediationNetwork n);

struct AdRevenue {
    std::string monetizationNetwork;
    MediationNetwork mediationNetwork = MediationNetwork::Custom;
    double revenue = 0;
    std::string currency = "USD";
};

// Extra text parameters, kept in the order given.
using AdditionalParameters = std::vector<std::pair<std::string, std::string>>;

class Attribution {
public:
    static void LogAdRevenue(const AdRevenue& record, const AdditionalParameters& additionalParameters = {});
};

}  // namespace attribution

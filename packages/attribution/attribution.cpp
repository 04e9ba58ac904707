/*
 * Turns an ad-revenue record into one ordered JSON object, writes it to the service's outbox and
 * adds the amount to a running total. The static entry point looks the service up on every call
 * and drops the record when there is none. The summary reports the number of records next to that
 * total, so Log has to update both.
 */
#include "packages/attribution/attribution.h"

#include "packages/attribution/attribution_service.h"
#include "packages/sdk_common/service_access.h"

#include <fmt/format.h>

#include <cmath>

namespace attribution {

const char* MediationNetworkName(MediationNetwork n) {
    switch (n) {
        case MediationNetwork::Custom: return "custom";
        case MediationNetwork::Admob: return "admob";
        case MediationNetwork::Other: return "other";
        case MediationNetwork::Max: return "max";
    }
    return "custom";
}

void Attribution::LogAdRevenue(const AdRevenue& record, const AdditionalParameters& extra) {
    if (auto* s = AttributionService::Get()) s->Log(record, extra);
}

AttributionService* AttributionService::Get() { return sdkcommon::ServiceOrNull<AttributionService>(); }

void AttributionService::Log(const AdRevenue& r, const AdditionalParameters& extra) {
    nlohmann::ordered_json fields;
    fields["kind"] = "ad_revenue";
    fields["monetization_network"] = r.monetizationNetwork;
    fields["mediation_network"] = static_cast<int>(r.mediationNetwork);
    fields["mediation_network_name"] = MediationNetworkName(r.mediationNetwork);
    // A revenue that is not a number cannot go into JSON; it is sent as 0 like a broken value would be.
    fields["revenue"] = std::isfinite(r.revenue) ? r.revenue : 0.0;
    fields["currency"] = r.currency;
    nlohmann::ordered_json params = nlohmann::ordered_json::object();
    // A key given twice keeps its first position and takes the last value.
    for (const auto& [k, v] : extra) params[k] = v;
    fields["additional_parameters"] = std::move(params);
    // One NaN added here would stick in the total for good, so such a record is written but adds
    // nothing.
    if (std::isfinite(r.revenue)) revenue_ += r.revenue;
    outbox_.Write(fields);
}

void AttributionService::Summarize(std::vector<std::string>& lines) {
    lines.push_back(fmt::format("attribution {} ad-revenue records, {:.4f} USD ({})", sent().size(), revenue_,
                                outbox_.path().empty() ? std::string("in memory only") : outbox_.path()));
}

}  // namespace attribution

// AttributionService: the per-engine state of the attribution stand-in: the outbox of what it
// would send and the counters of the end-of-run summary.
#pragma once

#include "packages/attribution/attribution.h"
#include "packages/sdk_common/outbox.h"

#include "engine/core/engine.h"

namespace attribution {

class AttributionService : public engine::Service {
public:
    static AttributionService* Get();

    void Log(const AdRevenue& record, const AdditionalParameters& extra);
    const std::vector<nlohmann::ordered_json>& sent() const { return outbox_.records(); }
    const sdkcommon::Outbox& outbox() const { return outbox_; }
    double revenue() const { return revenue_; }
    void Summarize(std::vector<std::string>& lines) override;

private:
    sdkcommon::Outbox outbox_{"attribution.jsonl"};
    double revenue_ = 0;
};

}  // namespace attribution

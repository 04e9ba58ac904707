// AnalyticsService: the per-engine state of the analytics stand-in: the outbox of what it would
// send, the collection switch and the counters of the end-of-run summary.
#pragma once

#include "packages/analytics/analytics.h"
#include "packages/sdk_common/outbox.h"

#include "engine/core/engine.h"

namespace analytics {

class AnalyticsService : public engine::Service {
public:
    static AnalyticsService* Get();

    void Log(const std::string& name, const std::vector<Parameter>& parameters);
    void SetCollectionEnabled(bool on) { enabled_ = on; }
    bool collectionEnabled() const { return enabled_; }

    // Every event sent, in order, as written to the outbox.
    const std::vector<nlohmann::ordered_json>& sent() const { return outbox_.records(); }
    const sdkcommon::Outbox& outbox() const { return outbox_; }
    int dropped() const { return dropped_; }
    void Summarize(std::vector<std::string>& lines) override;

private:
    static bool ValidName(const std::string& name);
    sdkcommon::Outbox outbox_{"analytics.jsonl"};
    bool enabled_ = true;
    int dropped_ = 0;
};

}  // namespace analytics

/*
 * Checks named events and turns each accepted one into a JSON record for the outbox. The static
 * LogEvent overloads pack their arguments into a parameter list and pass it to the current
 * engine's AnalyticsService, whose Log does the checking and writing. A rejected event is counted
 * and logged as a warning, and the summary reports both totals. Without a service the static calls
 * do nothing.
 */
#include "packages/analytics/analytics.h"

#include "packages/analytics/analytics_service.h"
#include "packages/sdk_common/service_access.h"

#include "engine/core/log.h"

#include <fmt/format.h>

#include <cctype>

namespace analytics {

void Analytics::LogEvent(const std::string& name) { LogEvent(name, std::vector<Parameter>{}); }

void Analytics::LogEvent(const std::string& name, const std::vector<Parameter>& parameters) {
    if (auto* s = AnalyticsService::Get()) s->Log(name, parameters);
}

void Analytics::LogEvent(const std::string& name, const std::string& parameterName, const std::string& value) {
    LogEvent(name, std::vector<Parameter>{Parameter(parameterName, value)});
}

// An int argument also lands here by conversion and is recorded as "double"; to record a "long",
// pass a Parameter list.
void Analytics::LogEvent(const std::string& name, const std::string& parameterName, double value) {
    LogEvent(name, std::vector<Parameter>{Parameter(parameterName, value)});
}

void Analytics::SetAnalyticsCollectionEnabled(bool enabled) {
    if (auto* s = AnalyticsService::Get()) s->SetCollectionEnabled(enabled);
}

AnalyticsService* AnalyticsService::Get() { return sdkcommon::ServiceOrNull<AnalyticsService>(); }

bool AnalyticsService::ValidName(const std::string& name) {
    if (name.empty() || name.size() > 40) return false;
    // isalpha and isalnum need a value in the unsigned char range, so a char that may be negative
    // is cast first. "ad_value" passes; "1st" and "ad-value" do not.
    if (!std::isalpha(static_cast<unsigned char>(name[0]))) return false;
    for (unsigned char c : name)
        if (!std::isalnum(c) && c != '_') return false;
    return true;
}

void AnalyticsService::Log(const std::string& name, const std::vector<Parameter>& parameters) {
    // While collection is off, an event returns before the checks, so it does not count as
    // dropped.
    if (!enabled_) return;
    bool ok = ValidName(name) && parameters.size() <= 25;
    // One bad parameter name rejects the whole event; nothing is sent in part.
    for (const auto& p : parameters) ok = ok && ValidName(p.name);
    if (!ok) {
        ++dropped_;
        engine::LogWarning("analytics: event \"{}\" dropped: invalid event or parameter name, or too many parameters",
                           name);
        return;
    }
    // Created as an array so that an event without parameters writes [] and not null.
    nlohmann::ordered_json params = nlohmann::ordered_json::array();
    for (const auto& p : parameters) {
        nlohmann::ordered_json entry;
        entry["name"] = p.name;
        if (auto* t = std::get_if<std::string>(&p.value)) {
            entry["type"] = "string";
            entry["value"] = *t;
        } else if (auto* d = std::get_if<double>(&p.value)) {
            entry["type"] = "double";
            entry["value"] = *d;
        } else {
            entry["type"] = "long";
            entry["value"] = std::get<int64_t>(p.value);
        }
        params.push_back(std::move(entry));
    }
    nlohmann::ordered_json fields;
    fields["event"] = name;
    fields["params"] = std::move(params);
    outbox_.Write(fields);
}

void AnalyticsService::Summarize(std::vector<std::string>& lines) {
    lines.push_back(fmt::format("analytics   {} events sent, {} dropped ({})", sent().size(), dropped_,
                                outbox_.path().empty() ? std::string("in memory only") : outbox_.path()));
}

}  // namespace analytics

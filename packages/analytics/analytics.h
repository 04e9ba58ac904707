// The analytics SDK stand-in: logs named events with ordered parameters (text, double or integer
// values). What it would send goes, in order, to the outbox "analytics.jsonl" (in
// settings().outboxDir when set; always also kept in memory, see AnalyticsService::sent()):
//   {"seq":1,"uptime":12.5,"timestamp":1767225612.5,"event":"ad_impression",
//    "params":[{"name":"ad_platform","type":"string","value":"AppLovin"},
//              {"name":"value","type":"double","value":0.0031}, ...]}
// Event and parameter names follow the usual analytics rules (1 to 40 letters, digits or '_',
// starting with a letter; at most 25 parameters); an event that breaks them is dropped with a warning.
#pragma once

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace analytics {

struct Parameter {
    Parameter(std::string name, std::string value) : name(std::move(name)), value(std::move(value)) {}
    Parameter(std::string name, const char* value) : name(std::move(name)), value(std::string(value ? value : "")) {}
    Parameter(std::string name, double value) : name(std::move(name)), value(value) {}
    Parameter(std::string name, int64_t value) : name(std::move(name)), value(value) {}
    Parameter(std::string name, int value) : name(std::move(name)), value(static_cast<int64_t>(value)) {}
    std::string name;
    std::variant<std::string, double, int64_t> value;
};

class Analytics {
public:
    static void LogEvent(const std::string& name);
    static void LogEvent(const std::string& name, const std::vector<Parameter>& parameters);
    static void LogEvent(const std::string& name, const std::string& parameterName, const std::string& value);
    static void LogEvent(const std::string& name, const std::string& parameterName, double value);
    // Off: events are neither kept nor written (on by default).
    static void SetAnalyticsCollectionEnabled(bool enabled);
};

}  // namespace analytics

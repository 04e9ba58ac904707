/*
 * Decides how the next ad load or show turns out. NextLoad and NextShow first let Take consume a
 * queued script, then let Rule look up a standing one, and draw from the caller's generator for
 * what is still open. Scripted outcomes use up fewer draws, so adding a script also shifts the
 * random results that follow it.
 */
#include "packages/sdk_common/ad_script.h"

namespace sdkcommon {

template <class T>
std::optional<T> AdScripts::Take(std::map<std::string, std::deque<T>>& queues, const std::string& unit,
                                 const std::string& format) {
    // For unit "u1" of format "inter" the keys tried are "u1", "@inter" and "*". A drained queue
    // stays in the map, so an empty one has to be passed over like a missing one.
    for (const std::string& key : {unit, "@" + format, std::string("*")}) {
        auto it = queues.find(key);
        if (it == queues.end() || it->second.empty()) continue;
        T s = std::move(it->second.front());
        it->second.pop_front();
        return s;
    }
    return std::nullopt;
}

// Returns a copy and leaves the rule in place, so it answers again until it is replaced or erased.
template <class T>
std::optional<T> AdScripts::Rule(const std::map<std::string, T>& rules, const std::string& unit,
                                 const std::string& format) {
    for (const std::string& key : {unit, "@" + format, std::string("*")}) {
        auto it = rules.find(key);
        if (it != rules.end()) return it->second;
    }
    return std::nullopt;
}

void AdScripts::SetLoadRule(const std::string& key, std::optional<LoadScript> s) {
    if (s) loadRules_[key] = std::move(*s);
    else loadRules_.erase(key);
}

void AdScripts::SetShowRule(const std::string& key, std::optional<ShowScript> s) {
    if (s) showRules_[key] = std::move(*s);
    else showRules_.erase(key);
}

// `defaults` and `networks` keep their values.
void AdScripts::Clear() {
    loads_.clear();
    shows_.clear();
    loadRules_.clear();
    showRules_.clear();
}

LoadScript AdScripts::NextLoad(const std::string& unit, const std::string& format, SeededRandom& rng) {
    if (auto s = Take(loads_, unit, format)) return *s;
    if (auto s = Rule(loadRules_, unit, format)) return *s;
    LoadScript s;
    s.delay = rng.Range(defaults.loadDelayMin, defaults.loadDelayMax);
    // Chance draws nothing when the probability is 0 or less, so setting failChance to 0 also
    // changes the later sequence.
    if (rng.Chance(defaults.failChance)) s.result = LoadResult::Failed;
    return s;
}

ShowScript AdScripts::NextShow(const std::string& unit, const std::string& format, SeededRandom& rng) {
    std::optional<ShowScript> picked = Take(shows_, unit, format);
    if (!picked) picked = Rule(showRules_, unit, format);
    ShowScript s;
    if (picked) {
        s = *picked;
    } else {
        s.duration = rng.Range(defaults.showDurationMin, defaults.showDurationMax);
        s.click = rng.Chance(defaults.clickChance);
    }
    // Revenue is drawn for every impression that the script leaves open.
    if (!s.revenue) {
        double r = rng.Range(defaults.revenueMin, defaults.revenueMax);
        if (format == "banner" || format == "mrec") r *= defaults.bannerRevenueFactor;
        s.revenue = r;
    }
    return s;
}


std::string AdScripts::DrawNetwork(SeededRandom& rng) const {
    return networks.empty() ? std::string() : networks[rng.Index(static_cast<int>(networks.size()))];
}

}  // namespace sdkcommon

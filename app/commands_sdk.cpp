// The play script's "sdk" command: scripts the outcomes of the SDK stand-ins, and the checks
// "expect analytics EVENT", "expect attribution [COUNT]" and "expect android METHOD".
//
//   sdk max|admob load UNIT ok|fail|neither|silent [always] [delay=S] [code=C] [message=TEXT]
//   sdk max|admob show UNIT ok|fail [always] [duration=S] [click] [noreward] [revenue=USD]
//                                   [network=NAME] [code=C] [message=TEXT]
//   sdk max|admob click UNIT            the user clicks the visible banners / medium rectangles
//   sdk max|admob clear                 drops every scripted outcome (the default traffic returns)
//   sdk max|admob defaults [failchance=P] [refresh=S] [delaymin=S] [delaymax=S]
//                          [durationmin=S] [durationmax=S] [clickchance=P]
//   sdk max|admob threads main|worker   callbacks posted from the main thread or a worker thread
//   sdk max|admob close focus-first|hidden-first
//   sdk admob adapter CLASS ready|notready [DESCRIPTION]
//   sdk rc init ok|fail [MESSAGE]       cloud-services start from now on
//   sdk rc fetch ok|fail|failnext [MESSAGE]
//   sdk rc set KEY VALUE                a remote value (true/false, a number, or text)
//   sdk rc clear                        drops the values set with "sdk rc set"
//   sdk android activity present|none
//   sdk android launchintent present|none
//   sdk android fail METHOD [MESSAGE]   the next call of METHOD throws
//   sdk android clear
//   sdk analytics on|off
//
// UNIT is an ad unit as the scene names it, a format ("@inter", "@rewarded", "@appopen",
// "@banner", "@mrec"), or "*". Without "always" an outcome is used once, by the next load or show
// it matches; with "always" it stands until "clear". CODE is a name of the mediation network's
// codes (NoFill, NoNetwork, ...) or any number, named or not.
#include "app/play_script.h"

#include "packages/ads_admob/admob_service.h"
#include "packages/ads_mediation/mediation_service.h"
#include "packages/analytics/analytics_service.h"
#include "packages/android/android_bridge.h"
#include "packages/attribution/attribution_service.h"
#include "packages/remote_config/remote_config_backend.h"

#include "engine/core/engine.h"

#include <climits>
#include <map>
#include <optional>

namespace app {

namespace {

using Args = std::vector<std::string>;

bool ParseNumber(const std::string& text, double& out) {
    return ParseFiniteNumber(text, out);
}

// The words after the fixed ones: flags ("click") and options ("delay=2").
struct Options {
    // A repeated option keeps its last value, as each one overwrites the entry of the same key:
    // "delay=1 delay=3" leaves "3". The values stay as text here; Number and ErrorCode convert
    // them later.
    std::map<std::string, std::string> values;
    std::vector<std::string> flags;
    bool Has(const std::string& flag) const {
        for (const auto& f : flags)
            if (f == flag) return true;
        return false;
    }
};

// Splits each word at its first '=' only, so a value may hold more of them: "message=a=b" gives
// the key "message" and the value "a=b". A word without '=' becomes a flag. Nothing is judged
// here: a misspelt word is stored like the others and is refused by CheckKnown, which has to run
// after this.
std::string ParseOptions(const Args& a, size_t from, Options& out) {
    for (size_t i = from; i < a.size(); ++i) {
        auto eq = a[i].find('=');
        if (eq == std::string::npos) out.flags.push_back(a[i]);
        else out.values[a[i].substr(0, eq)] = a[i].substr(eq + 1);
    }
    return "";
}

// Fills `out` only when the option was given, so the caller can tell "not given" from 0. An absent
// key is no error and leaves `out` as it was. Zero passes; negative numbers and text that
// ParseNumber refuses come back as an error that names the key.
std::string Number(const Options& o, const std::string& key, std::optional<double>& out) {
    auto it = o.values.find(key);
    if (it == o.values.end()) return "";
    double v = 0;
    if (!ParseNumber(it->second, v) || v < 0) return "bad number for " + key + ": " + it->second;
    out = v;
    return "";
}

// The two networks spell codes differently. For the first, ParseErrorCode turns the text into the
// network's enum, which is stored as its int. For the second, the text has to be a whole number
// that fits an int, so the narrowing cast below it loses nothing. Without a "code" option `out`
// stays unset.
std::string ErrorCode(bool mediationNetwork, const Options& o, std::optional<int>& out) {
    auto it = o.values.find("code");
    if (it == o.values.end()) return "";
    if (mediationNetwork) {
        mediation::ErrorCode c;
        if (!mediation::ParseErrorCode(it->second, c)) return "unknown error code " + it->second;
        out = static_cast<int>(c);
        return "";
    }
    long long v = 0;
    if (!ParseWholeNumber(it->second, INT_MIN, INT_MAX, v))
        return "the second network's codes are whole numbers: " + it->second;
    out = static_cast<int>(v);
    return "";
}

// Refuses words the subcommand does not take, so that a typo such as "dealy=2" stops the line
// instead of being ignored. Options and flags have separate lists: a bare "delay" is an unknown
// word and "always=1" an unknown option. Options are looked at first, in key order, and the first
// stranger is the one reported.
std::string CheckKnown(const Options& o, std::initializer_list<const char*> keys, std::initializer_list<const char*> flags) {
    for (const auto& [k, v] : o.values) {
        bool ok = false;
        for (const char* key : keys) ok = ok || k == key;
        if (!ok) return "unknown option " + k;
    }
    for (const auto& f : o.flags) {
        bool ok = false;
        for (const char* flag : flags) ok = ok || f == flag;
        if (!ok) return "unknown word " + f;
    }
    return "";
}

// Handles both ad networks, and runs in two modes. With `e` null it only checks the line and
// returns the error text; with an engine it makes the same checks and then acts. A new subcommand
// has to keep that order: test every argument first, and touch a service only behind a test of `e`
// or `scripts`.
std::string AdCommand(const Args& a, engine::Engine* e) {
    const bool max = a[0] == "max";
    if (a.size() < 2) return "sdk " + a[0] + ": missing subcommand";
    const std::string& sub = a[1];
    // Both services hand out the same AdScripts type, so load, show, clear and defaults need no
    // branch per network once this pointer is chosen. It stays null while a line is only being
    // checked.
    sdkcommon::AdScripts* scripts = nullptr;
    if (e) scripts = max ? &mediation::MediationService::Get()->scripts() : &admob::AdmobService::Get()->scripts();

    if (sub == "load" || sub == "show") {
        if (a.size() < 4) return "sdk " + a[0] + " " + sub + " UNIT OUTCOME ...";
        const std::string& unit = a[2];
        const std::string& outcome = a[3];
        Options o;
        ParseOptions(a, 4, o);
        std::optional<double> delay, duration, revenue;
        std::optional<int> code;
        std::string err;
        if (sub == "load") {
            // The assignment inside the condition keeps the text for the return. The option names
            // differ between load and show, so "duration" is refused here and "delay" is refused
            // for a show.
            if (!(err = CheckKnown(o, {"delay", "code", "message"}, {"always"})).empty()) return err;
            sdkcommon::LoadScript s;
            if (outcome == "ok") s.result = sdkcommon::LoadResult::Loaded;
            else if (outcome == "fail") s.result = sdkcommon::LoadResult::Failed;
            else if (outcome == "neither") s.result = sdkcommon::LoadResult::Neither;
            else if (outcome == "silent") s.result = sdkcommon::LoadResult::Silent;
            else return "load outcome is ok, fail, neither or silent";
            // The || stops at the first failure, so `err` holds the message of the check that
            // failed and not the result of a later one.
            if (!(err = Number(o, "delay", delay)).empty() || !(err = ErrorCode(max, o, code)).empty()) return err;
            // A delay that was not given leaves the value LoadScript starts with. The error code
            // is handed over as an optional instead, so "none given" travels on with the script.
            if (delay) s.delay = *delay;
            s.errorCode = code;
            if (o.values.count("message")) s.errorMessage = o.values.at("message");
            // The line has passed every check at this point. A checking run ends here, before
            // anything is queued, so looking at a script leaves no outcomes behind.
            if (!scripts) return "";
            if (o.Has("always")) scripts->SetLoadRule(unit, s);
            else scripts->QueueLoad(unit, s);
            return "";
        }
        // Show follows the same steps as load: known words, outcome, numbers, then the null test
        // of `scripts`, then rule or queue. Reordering them would make a checking run and a real
        // run report different errors.
        if (!(err = CheckKnown(o, {"duration", "revenue", "network", "code", "message"}, {"always", "click", "noreward"}))
                 .empty())
            return err;
        sdkcommon::ShowScript s;
        if (outcome == "fail") s.displayFails = true;
        else if (outcome != "ok") return "show outcome is ok or fail";
        if (!(err = Number(o, "duration", duration)).empty() || !(err = Number(o, "revenue", revenue)).empty() ||
            !(err = ErrorCode(max, o, code)).empty())
            return err;
        if (duration) s.duration = *duration;
        // Revenue stays optional, so "revenue=0" differs from no revenue option at all. The
        // duration above is copied only when given and otherwise keeps the default of ShowScript.
        s.revenue = revenue;
        s.errorCode = code;
        s.click = o.Has("click");
        // The reward is on unless the script turns it off, the reverse of "click", which has to be
        // asked for.
        s.reward = !o.Has("noreward");
        if (o.values.count("network")) s.network = o.values.at("network");
        if (o.values.count("message")) s.errorMessage = o.values.at("message");
        if (!scripts) return "";
        if (o.Has("always")) scripts->SetShowRule(unit, s);
        else scripts->QueueShow(unit, s);
        return "";
    }
    if (sub == "click") {
        if (a.size() != 3) return "sdk " + a[0] + " click UNIT";
        // The conditional operator is used here just to pick which service gets the call; its
        // result is dropped. Clicks, delivery mode and close order belong to the services
        // themselves, so these branches test `e` and not `scripts`.
        if (e) max ? mediation::MediationService::Get()->ClickAdViews(a[2]) : admob::AdmobService::Get()->ClickViews(a[2]);
        return "";
    }
    if (sub == "clear") {
        if (scripts) scripts->Clear();
        return "";
    }
    if (sub == "defaults") {
        Options o;
        ParseOptions(a, 2, o);
        std::string err = CheckKnown(
            o, {"failchance", "refresh", "delaymin", "delaymax", "durationmin", "durationmax", "clickchance"}, {});
        if (!err.empty()) return err;
        // All numbers are converted before the first default is written, so a bad one changes
        // nothing: "failchance=0.2 refresh=x" returns the error for refresh and failChance keeps
        // its old value. Reading `*n` holds because each key comes from `o.values`, so Number has
        // either filled it or returned an error.
        std::map<std::string, double> v;
        for (const auto& [k, text] : o.values) {
            std::optional<double> n;
            if (!(err = Number(o, k, n)).empty()) return err;
            v[k] = *n;
        }
        if (!scripts) return "";
        auto& d = scripts->defaults;
        // Only the options named on the line are written. The others keep their present values, so
        // several "defaults" lines add up.
        if (v.count("failchance")) d.failChance = v["failchance"];
        if (v.count("refresh")) d.bannerRefreshSeconds = v["refresh"];
        if (v.count("delaymin")) d.loadDelayMin = v["delaymin"];
        if (v.count("delaymax")) d.loadDelayMax = v["delaymax"];
        if (v.count("durationmin")) d.showDurationMin = v["durationmin"];
        if (v.count("durationmax")) d.showDurationMax = v["durationmax"];
        if (v.count("clickchance")) d.clickChance = v["clickchance"];
        return "";
    }
    if (sub == "threads") {
        if (a.size() != 3 || (a[2] != "main" && a[2] != "worker")) return "sdk " + a[0] + " threads main|worker";
        auto mode = a[2] == "main" ? sdkcommon::DeliveryMode::MainThread : sdkcommon::DeliveryMode::WorkerThread;
        if (e) max ? mediation::MediationService::Get()->SetDeliveryMode(mode) : admob::AdmobService::Get()->SetDeliveryMode(mode);
        return "";
    }
    if (sub == "close") {
        if (a.size() != 3 || (a[2] != "focus-first" && a[2] != "hidden-first"))
            return "sdk " + a[0] + " close focus-first|hidden-first";
        auto order = a[2] == "focus-first" ? sdkcommon::CloseOrder::FocusThenHidden : sdkcommon::CloseOrder::HiddenThenFocus;
        if (e) max ? mediation::MediationService::Get()->SetCloseOrder(order) : admob::AdmobService::Get()->SetCloseOrder(order);
        return "";
    }
    // The test of `max` sends "sdk max adapter ..." on to the unknown-subcommand error at the end,
    // as adapters are set on the second network only.
    if (sub == "adapter" && !max) {
        if (a.size() < 4 || (a[3] != "ready" && a[3] != "notready"))
            return "sdk admob adapter CLASS ready|notready [DESCRIPTION]";
        std::string description;
        // The words after the state are joined with single spaces. With none, the state word
        // itself is the description: "adapter X notready" passes "notready", while "adapter X
        // notready no key" passes "no key".
        for (size_t i = 4; i < a.size(); ++i) description += (i > 4 ? " " : "") + a[i];
        if (e)
            admob::AdmobService::Get()->SetAdapter(a[2], a[3] == "ready" ? admob::AdapterState::Ready : admob::AdapterState::NotReady,
                                                   description.empty() ? a[3] : description);
        return "";
    }
    return "unknown subcommand sdk " + a[0] + " " + sub;
}

// Joins the words from `from` on with single spaces, so messages need no quotes. A start at or
// past the end gives an empty result, which lets callers pass index 3 without testing the size
// first.
std::string Rest(const Args& a, size_t from) {
    std::string out;
    for (size_t i = from; i < a.size(); ++i) out += (i > from ? " " : "") + a[i];
    return out;
}

// Picks the JSON type from the way the value is written. "5" becomes an integer, "5.0" and "1e3"
// stay floating point because of the '.' or 'e', and "3000000000" does too because it does not fit
// an int. The range test has to come before the cast, since converting a double outside the range
// of int is undefined. What is neither true, false nor a number is kept as text.
nlohmann::json ScriptValue(const std::string& text) {
    if (text == "true") return true;
    if (text == "false") return false;
    double v = 0;
    if (ParseNumber(text, v)) {
        if (text.find_first_of(".eE") == std::string::npos && v >= -2147483648.0 && v <= 2147483647.0)
            return static_cast<int>(v);
        return v;
    }
    return text;
}

std::string RemoteConfigCommand(const Args& a, engine::Engine* e) {
    if (a.size() < 2) return "sdk rc: missing subcommand";
    // Null while a line is only being checked; each action below tests it after the arguments have
    // passed.
    auto* b = e ? remoteconfig::RemoteConfigBackend::Get() : nullptr;
    const std::string& sub = a[1];
    if (sub == "init") {
        if (a.size() < 3 || (a[2] != "ok" && a[2] != "fail")) return "sdk rc init ok|fail [MESSAGE]";
        std::string message = a[2] == "fail" ? Rest(a, 3) : "";
        // A "fail" without words of its own gets a stock message, so a scripted failure carries a
        // text the log can show.
        if (a[2] == "fail" && message.empty()) message = "cloud services could not be reached";
        if (b) b->FailInitialization(message);
        return "";
    }
    if (sub == "fetch") {
        if (a.size() < 3 || (a[2] != "ok" && a[2] != "fail" && a[2] != "failnext")) return "sdk rc fetch ok|fail|failnext [MESSAGE]";
        std::string message = Rest(a, 3);
        if (message.empty()) message = "the fetch request failed";
        // The three outcomes exclude each other, so at most one of these calls is made. "fail" and
        // "failnext" pass the message on; with "ok" it is not used.
        if (b && a[2] == "ok") b->FailFetches("");
        if (b && a[2] == "fail") b->FailFetches(message);
        if (b && a[2] == "failnext") b->FailNextFetch(message);
        return "";
    }
    if (sub == "set") {
        // The count is exact, so a value with spaces has to arrive as one argument; unlike the
        // messages above, it is not joined from the remaining words.
        if (a.size() != 4) return "sdk rc set KEY VALUE";
        if (b) b->SetOverride(a[2], ScriptValue(a[3]));
        return "";
    }
    if (sub == "clear") {
        if (b) b->ClearOverrides();
        return "";
    }
    if (sub == "threads") {
        if (a.size() != 3 || (a[2] != "main" && a[2] != "worker")) return "sdk rc threads main|worker";
        if (b) b->SetDeliveryMode(a[2] == "main" ? sdkcommon::DeliveryMode::MainThread : sdkcommon::DeliveryMode::WorkerThread);
        return "";
    }
    return "unknown subcommand sdk rc " + sub;
}

// The bridge is reached through static calls, so `e` is not used as an object here: it only tells
// a real run from a check of the line.
std::string AndroidCommand(const Args& a, engine::Engine* e) {
    if (a.size() < 2) return "sdk android: missing subcommand";
    const std::string& sub = a[1];
    if (sub == "activity" || sub == "launchintent") {
        if (a.size() != 3 || (a[2] != "present" && a[2] != "none")) return "sdk android " + sub + " present|none";
        if (e) sub == "activity" ? android::Bridge::SetHasActivity(a[2] == "present")
                                 : android::Bridge::SetHasLaunchIntent(a[2] == "present");
        return "";
    }
    if (sub == "fail") {
        if (a.size() < 3) return "sdk android fail METHOD [MESSAGE]";
        // The message is passed as written, without a stock text when none is given.
        if (e) android::Bridge::FailNext(a[2], Rest(a, 3));
        return "";
    }
    if (sub == "clear") {
        if (e) android::Bridge::ClearFailures();
        return "";
    }
    return "unknown subcommand sdk android " + sub;
}

// Reads the first word without a size test, which relies on the minimum of one argument given when
// "sdk" is registered. An empty result means the line was accepted.
std::string SdkCommand(const Args& a, engine::Engine* e) {
    const std::string& which = a[0];
    if (which == "max" || which == "admob") return AdCommand(a, e);
    if (which == "rc") return RemoteConfigCommand(a, e);
    if (which == "android") return AndroidCommand(a, e);
    if (which == "analytics") {
        if (a.size() != 2 || (a[1] != "on" && a[1] != "off")) return "sdk analytics on|off";
        if (e) analytics::AnalyticsService::Get()->SetCollectionEnabled(a[1] == "on");
        return "";
    }
    return "unknown SDK '" + which + "' (max, admob, rc, android, analytics)";
}

CommandRegistrar registrar([] {
    // The same function serves as the check and as the action, so both accept exactly the same
    // lines. Results that are not empty fail the script when the command runs.
    Commands::Register("sdk", {1, -1, [](const Args& a) { return SdkCommand(a, nullptr); },
                               [](ScriptContext& c) {
                                   std::string err = SdkCommand(c.line.args, &c.engine);
                                   if (!err.empty()) c.Fail(err);
                               }});
    // Looks for a sent record whose "event" equals the whole name. A record without that key
    // yields the default instead of throwing. Without a service the check ends in the same error
    // as an event that was not sent.
    RegisterExpectation("analytics", {1, [](engine::Engine&, const Args& a) -> std::string {
                                          auto* s = analytics::AnalyticsService::Get();
                                          if (s)
                                              for (const auto& r : s->sent())
                                                  if (r.value("event", "") == a[0]) return "";
                                          return "no analytics event \"" + a[0] + "\" was sent";
                                      }});
    // The count is a minimum: "expect attribution 2" also holds after three records, and no count
    // means one. The result of the parse is not tested in the check because the second function
    // has already refused bad counts; its lower bound of 0 also keeps the cast to size_t from
    // turning a negative into a huge number.
    RegisterExpectation("attribution", {0,
                                        [](engine::Engine&, const Args& a) -> std::string {
                                            auto* s = attribution::AttributionService::Get();
                                            long long want = 1;
                                            if (!a.empty()) ParseWholeNumber(a[0], 0, INT_MAX, want);
                                            size_t have = s ? s->sent().size() : 0;
                                            if (have >= static_cast<size_t>(want)) return "";
                                            return std::to_string(have) + " attribution records were sent";
                                        },
                                        [](const Args& a) -> std::string {
                                            long long count = 0;
                                            if (a.empty() || (a.size() == 1 && ParseWholeNumber(a[0], 0, INT_MAX, count)))
                                                return "";
                                            return "expect attribution takes a count of records, not '" + Rest(a, 0) + "'";
                                        }});
    RegisterExpectation("android", {1, [](engine::Engine&, const Args& a) -> std::string {
                                        return android::Bridge::CountCalls(a[0]) > 0 ? ""
                                                                                     : "no bridge call " + a[0];
                                    }});
});

}  // namespace
}  // namespace app

// Script commands of the preference store: `set KEY VALUE` and `expect pref KEY VALUE`.
// `set` types its value by form (see PrefValue::FromScriptText); at time 0 it runs before the
// first frame, so it prepares the store the scenes read.
#include "app/play_script.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/prefs/prefs_store.h"

#include <fmt/format.h>

#include <charconv>
#include <cmath>

namespace app {

namespace {

void SetPref(engine::PrefsStore& store, const std::string& key, const engine::PrefValue& v) {
    switch (v.type) {
        case engine::PrefType::Int: store.SetInt(key, v.i); break;
        case engine::PrefType::Float: store.SetFloat(key, v.f); break;
        case engine::PrefType::String: store.SetString(key, v.s); break;
    }
}

// A float also matches an expected number of the same value ("0.50" for 0.5).
bool SameFloat(float stored, const std::string& want) {
    float f = 0;
    auto [ptr, ec] = std::from_chars(want.data(), want.data() + want.size(), f);
    return ec == std::errc() && ptr == want.data() + want.size() && f == stored;
}

std::string CheckPref(engine::Engine& e, const std::vector<std::string>& a) {
    if (a.size() != 2) return "expect pref takes KEY VALUE";
    const std::string& key = a[0];
    const std::string& want = a[1];
    auto v = e.Get<engine::PrefsStore>().Find(key);
    if (!v) return fmt::format("no preference \"{}\"", key);
    std::string have = v->Text();
    if (have == want) return "";
    if (v->type == engine::PrefType::Float && SameFloat(v->f, want)) return "";
    return fmt::format("\"{}\" is {} {}", key, engine::PrefTypeName(v->type), have);
}

CommandRegistrar registrar([] {
    Commands::Register("set", {2, 2, nullptr, [](ScriptContext& c) {
                                   const std::string& key = c.line.args[0];
                                   bool quoted = c.line.quoted.size() > 1 && c.line.quoted[1];
                                   engine::PrefValue v = engine::PrefValue::FromScriptText(c.line.args[1], quoted);
                                   SetPref(c.engine.Get<engine::PrefsStore>(), key, v);
                                   engine::LogInfo("script: set {} = {} ({})", key, v.Text(),
                                                   engine::PrefTypeName(v.type));
                               }});
    RegisterExpectation("pref", {2, CheckPref});
});

}  // namespace

}  // namespace app

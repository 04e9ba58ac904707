/*
 * Holds the fixed culture table and the lookups over it. FindCulture is the plain search,
 * GetCulture adds the warning and the fallback, and CurrentCulture passes it the running engine's
 * setting. Results refer to entries of a static table, so callers can keep them without copying.
 */
#include "engine/text/culture.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/static_state.h"

#include <array>
#include <cctype>
#include <set>

namespace engine::text {

namespace {

// The invariant culture must stay first, because the lookups take it by index 0. Each row follows
// the field order of CultureInfo.
const std::array<CultureInfo, 7>& Table() {
    static const std::array<CultureInfo, 7> table = {{
        {"", ".", ",", {3}, "-", "NaN", "\u221E", "-\u221E", "MM/dd/yyyy", "HH:mm:ss", "AM", "PM"},
        {"en-US", ".", ",", {3}, "-", "NaN", "\u221E", "-\u221E", "M/d/yyyy", "h:mm:ss tt", "AM", "PM"},
        {"en-GB", ".", ",", {3}, "-", "NaN", "\u221E", "-\u221E", "dd/MM/yyyy", "HH:mm:ss", "am", "pm"},
        {"de-DE", ",", ".", {3}, "-", "NaN", "\u221E", "-\u221E", "dd.MM.yyyy", "HH:mm:ss", "AM", "PM"},
        {"fr-FR", ",", "\u202F", {3}, "-", "NaN", "\u221E", "-\u221E", "dd/MM/yyyy", "HH:mm:ss", "AM", "PM"},
        {"hi-IN", ".", ",", {3, 2}, "-", "NaN", "\u221E", "-\u221E", "dd-MM-yyyy", "HH:mm:ss", "AM", "PM"},
        {"ja-JP", ".", ",", {3}, "-", "NaN", "\u221E", "-\u221E", "yyyy/MM/dd", "H:mm:ss", "\u5348\u524D",
         "\u5348\u5F8C"},
    }};
    return table;
}

// Ignores case and treats '_' as '-', so "fr_FR" matches "fr-FR".
bool SameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char x = a[i] == '_' ? '-' : a[i];
        char y = b[i] == '_' ? '-' : b[i];
        if (std::tolower(static_cast<unsigned char>(x)) != std::tolower(static_cast<unsigned char>(y))) return false;
    }
    return true;
}

// Unknown names already reported. The reset hook empties the set, after which the same name warns
// again. std::less<> allows a lookup by string_view without building a string.
std::set<std::string, std::less<>>& Warned() {
    static std::set<std::string, std::less<>> warned;
    static StaticReset reset{[] { warned.clear(); }};
    return warned;
}

}  // namespace

const CultureInfo& InvariantCulture() { return Table()[0]; }

const CultureInfo* FindCulture(std::string_view name) {
    if (name.empty() || SameName(name, "invariant")) return &Table()[0];
    for (const auto& c : Table())
        if (!c.name.empty() && SameName(name, c.name)) return &c;
    return nullptr;
}

const CultureInfo& GetCulture(std::string_view name) {
    if (const CultureInfo* c = FindCulture(name)) return *c;
    auto& warned = Warned();
    if (warned.find(name) == warned.end()) {
        warned.emplace(name);
        LogWarning("Culture '{}' is not known; using the invariant culture", name);
    }
    return InvariantCulture();
}

const CultureInfo& CurrentCulture() {
    const Engine* e = Engine::currentOrNull();
    return e ? GetCulture(e->settings().culture) : InvariantCulture();
}

}  // namespace engine::text

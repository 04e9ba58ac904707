// Script commands of the player's hands and eyes: tap, hold and release UI elements, set input
// axes, keys and touch buttons, click immediate-mode GUI buttons, print the UI, and the checks
// "expect text PATH TEXT" (a label's text) and "expect played CLIP" (a sound has started).
#include "app/play_script.h"

#include "engine/audio/audio_service.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/ui/gui.h"
#include "engine/ui/text.h"
#include "engine/ui/ui.h"

#include <cmath>
#include <string>

namespace app {

// The text of "dump ui": the visible UI, then what the input holds.
std::string DumpUi(engine::Engine& engine) {
    // Each part ends its lines with a newline, and the last one is removed so the caller gets text
    // without a trailing line break. The test for empty text has to come first, as back() and
    // pop_back() need at least one character.
    std::string out = engine::UI::Dump();
    if (auto* in = engine.Find<engine::InputService>())
        for (const auto& line : in->Describe()) out += "input: " + line + "\n";
    if (!out.empty() && out.back() == '\n') out.pop_back();
    return out;
}

namespace {

// Lets names and label texts with spaces go unquoted: the words "Show" and "Banner" become "Show
// Banner". Words are joined with exactly one space.
std::string JoinArgs(const std::vector<std::string>& a, size_t from) {
    std::string out;
    for (size_t i = from; i < a.size(); ++i) out += (i > from ? " " : "") + a[i];
    return out;
}

// Checks an axis value before the script runs it. Both limits are included: "1000000" passes and
// "1000001" does not. The size is looked at only after the parse has succeeded.
std::string Number(const std::string& text) {
    double v = 0;
    return ParseFiniteNumber(text, v) && std::fabs(v) <= 1e6
               ? ""
               : "expected a number from -1000000 to 1000000, not '" + text + "'";
}

// Accepts just the exact words "down" and "up". The key and button commands rely on this: they
// test for "down" alone and treat anything else as up.
std::string DownUp(const std::vector<std::string>& a) {
    return a.size() == 2 && (a[1] == "down" || a[1] == "up") ? "" : "expected NAME down|up";
}

CommandRegistrar registrar([] {
    // These three take the whole line as one element path, so they accept any number of words and
    // have no check of their own. The target is looked up only when the command runs.
    Commands::Register("tap", {1, -1, nullptr, [](ScriptContext& c) { engine::UI::Tap(JoinArgs(c.line.args, 0)); }});
    Commands::Register("hold", {1, -1, nullptr, [](ScriptContext& c) { engine::UI::PointerDown(JoinArgs(c.line.args, 0)); }});
    Commands::Register("release", {1, -1, nullptr, [](ScriptContext& c) { engine::UI::PointerUp(JoinArgs(c.line.args, 0)); }});
    Commands::Register("axis", {2, 2, [](const std::vector<std::string>& a) { return Number(a[1]); },
                                [](ScriptContext& c) {
                                    // Parses the text a second time, since the check returns only
                                    // an error text and not the number. The range was settled
                                    // there, before the narrowing to float.
                                    double v = 0;
                                    ParseFiniteNumber(c.line.args[1], v);
                                    engine::Input::SetAxis(c.line.args[0], static_cast<float>(v));
                                }});
    Commands::Register("key", {2, 2, DownUp, [](ScriptContext& c) {
                                   engine::Input::SetKey(c.line.args[0], c.line.args[1] == "down");
                               }});
    Commands::Register("button", {2, 2, DownUp, [](ScriptContext& c) {
                                      engine::Input::SetButton(c.line.args[0], c.line.args[1] == "down");
                                  }});
    Commands::Register("gui", {1, -1, nullptr, [](ScriptContext& c) { engine::GUI::Click(JoinArgs(c.line.args, 0)); }});

    // The first argument is the path and the rest is the wanted text, so a path with spaces has to
    // come as one argument while the text need not. "expect text A/B Ad in 4" compares the label
    // of A/B with "Ad in 4", and the match is exact.
    RegisterExpectation("text", {2, [](engine::Engine&, const std::vector<std::string>& a) -> std::string {
                                     engine::Object* o = engine::UI::FindElement(a[0]);
                                     if (!o) return "no object " + a[0];
                                     auto* t = o->GetComponent<engine::Text>();
                                     if (!t) return a[0] + " has no text label";
                                     std::string want = JoinArgs(a, 1);
                                     return t->text() == want ? "" : a[0] + " reads \"" + t->text() + "\"";
                                 }});
    // All words together name the clip. A count above zero is enough, so the sound need not be
    // playing at this moment. Without an audio service the check fails with the same message.
    RegisterExpectation("played", {1, [](engine::Engine& e, const std::vector<std::string>& a) -> std::string {
                                       auto* audio = e.Find<engine::AudioService>();
                                       std::string clip = JoinArgs(a, 0);
                                       return audio && audio->PlayCount(clip) > 0 ? "" : "no sound " + clip + " has played";
                                   }});
});

}  // namespace
}  // namespace app

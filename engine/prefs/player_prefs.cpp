/*
 * Forwards static preference calls to the PrefsStore of the current engine and looks that store up
 * again on each call, so no pointer is held here between calls. The setters go through
 * StoreForWrite, which logs the key when there is no engine. Reads, deletes and Save use store()
 * directly and stay silent in that case.
 */
#include "engine/prefs/player_prefs.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/prefs/prefs_store.h"

namespace engine {

PrefsStore* PlayerPrefs::store() {
    Engine* e = Engine::currentOrNull();
    return e ? &e->Get<PrefsStore>() : nullptr;
}

namespace {
PrefsStore* StoreForWrite(std::string_view key) {
    PrefsStore* s = PlayerPrefs::store();
    if (!s) LogWarning("PlayerPrefs: no engine is running, '{}' is not stored", key);
    return s;
}
}  // namespace

void PlayerPrefs::SetInt(std::string_view key, int value) {
    if (auto* s = StoreForWrite(key)) s->SetInt(key, value);
}
int PlayerPrefs::GetInt(std::string_view key, int defaultValue) {
    auto* s = store();
    return s ? s->GetInt(key, defaultValue) : defaultValue;
}
void PlayerPrefs::SetFloat(std::string_view key, float value) {
    if (auto* s = StoreForWrite(key)) s->SetFloat(key, value);
}
float PlayerPrefs::GetFloat(std::string_view key, float defaultValue) {
    auto* s = store();
    return s ? s->GetFloat(key, defaultValue) : defaultValue;
}
void PlayerPrefs::SetString(std::string_view key, std::string_view value) {
    if (auto* s = StoreForWrite(key)) s->SetString(key, value);
}
std::string PlayerPrefs::GetString(std::string_view key, std::string_view defaultValue) {
    auto* s = store();
    // The default arrives as a view, so it is copied into a string that the caller owns.
    return s ? s->GetString(key, defaultValue) : std::string(defaultValue);
}
bool PlayerPrefs::HasKey(std::string_view key) {
    auto* s = store();
    return s && s->HasKey(key);
}
void PlayerPrefs::DeleteKey(std::string_view key) {
    if (auto* s = store()) s->DeleteKey(key);
}
void PlayerPrefs::DeleteAll() {
    if (auto* s = store()) s->DeleteAll();
}
bool PlayerPrefs::Save() {
    auto* s = store();
    // With no engine this is false too, so false does not prove that a write was tried.
    return s && s->Save();
}

}  // namespace engine

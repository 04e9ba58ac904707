// PlayerPrefs: the game's static access to the current engine's preference store (prefs_store.h).
// Without a running engine, reads give the default and writes are dropped (with a warning).
#pragma once

#include <string>
#include <string_view>

namespace engine {

class PrefsStore;

class PlayerPrefs {
public:
    static void SetInt(std::string_view key, int value);
    static int GetInt(std::string_view key, int defaultValue = 0);
    static void SetFloat(std::string_view key, float value);
    static float GetFloat(std::string_view key, float defaultValue = 0.0f);
    static void SetString(std::string_view key, std::string_view value);
    static std::string GetString(std::string_view key, std::string_view defaultValue = {});
    static bool HasKey(std::string_view key);
    static void DeleteKey(std::string_view key);
    static void DeleteAll();
    // Writes the whole store now (one transaction); false when it could not.
    static bool Save();

    // The current engine's store (created on first use), or nullptr when no engine runs.
    static PrefsStore* store();
};

}  // namespace engine

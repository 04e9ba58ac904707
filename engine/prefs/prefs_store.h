// The preference store: typed keys (int, float, string) kept in memory and written to a SQLite
// file by Save, in one transaction that replaces the whole saved image. It also saves, when
// something changed, at the end of a frame in which the app paused (after the components'
// OnApplicationPause) or that wrote while paused, and on a clean quit (Engine::Shutdown runs the
// services' OnShutdown after the scenes are torn down, so what OnDisable/OnDestroy wrote is kept).
//
// Where it saves, from EngineSettings::prefsPath of the engine that creates it:
//   ""              in memory only: nothing outlives the engine.
//   ":memory:NAME"  a named in-memory image held for the whole process (outside the static-state
//                   reset), so a later engine with the same NAME loads what was saved. The World
//                   test fixture gives each World its own NAME: World::Restart keeps exactly
//                   what was saved, and a new World starts empty.
//   anything else   a SQLite file at that plain path (never read as a "file:" URI).
// A missing, empty, unreadable, corrupt or foreign file gives an empty store and one warning
// (a missing in-memory image is a fresh start and says nothing). A corrupt or foreign file (one
// under our mark with a schema that is not ours counts as foreign) is renamed to
// "<file>.corrupt-N" (never deleted, no file or link under that name replaced) and the next save
// writes a fresh store; so is a file whose damage shows only when a save writes to it. One that
// cannot be opened or moved (locked, a directory) is left alone and never written over. A
// read-only file is never called corrupt: it stays in place, its values are used when they can be
// read, and one warning says nothing will be saved. Rows of an unknown type are skipped, after a
// copy of the file is kept the same way; when no copy can be kept the store is not saved. Keys and
// values go through bound parameters only.
//
// Create it with Engine::Get<PrefsStore>() (it reads the current engine's settings); game code
// uses the PlayerPrefs facade (player_prefs.h).
#pragma once

#include "engine/core/engine.h"

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class PrefType { Int = 0, Float = 1, String = 2 };

struct PrefValue {
    PrefType type = PrefType::Int;
    int i = 0;
    float f = 0.0f;
    std::string s;

    static PrefValue Int(int v) { return {PrefType::Int, v, 0.0f, {}}; }
    static PrefValue Float(float v) { return {PrefType::Float, 0, v, {}}; }
    static PrefValue String(std::string v) { return {PrefType::String, 0, 0.0f, std::move(v)}; }

    // The stored value as text: int in decimal, float in shortest round-trip form ("0.5", "3",
    // "1e+20", "NaN", "Infinity"), string as it is.
    std::string Text() const;
    bool operator==(const PrefValue& o) const;

    // A value typed the way a play script's `set KEY VALUE` means it: a whole number that fits an
    // int is an int, a number with a decimal point is a float, anything else (or a value that was
    // written in double quotes) is text.
    static PrefValue FromScriptText(const std::string& text, bool quoted);
};

const char* PrefTypeName(PrefType t);

class PrefsStore : public Service {
public:
    using Image = std::map<std::string, PrefValue, std::less<>>;

    // Loads from the current engine's prefsPath (see above).
    PrefsStore();
    explicit PrefsStore(std::string path);
    ~PrefsStore() override;

    void SetInt(std::string_view key, int value);
    void SetFloat(std::string_view key, float value);
    void SetString(std::string_view key, std::string_view value);
    // A key that is absent, or stored with another type, gives the default.
    int GetInt(std::string_view key, int defaultValue = 0) const;
    float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
    std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;
    bool HasKey(std::string_view key) const;
    void DeleteKey(std::string_view key);
    void DeleteAll();
    // Writes the whole store in one transaction; false (and a warning) when it could not.
    bool Save();

    // For tests and the script's `expect pref`: the stored value, if any.
    std::optional<PrefValue> Find(std::string_view key) const;
    const Image& values() const { return values_; }
    const std::string& path() const { return path_; }
    bool inMemoryOnly() const { return path_.empty(); }
    // Changed since the last save or load.
    bool dirty() const { return dirty_; }
    int saveCount() const { return saves_; }

    // What a fresh start would load from `path`, read without side effects (no warning, nothing
    // renamed); nullopt when nothing valid is saved there.
    static std::optional<Image> ReadSaved(const std::string& path);
    // The bytes of a named in-memory image (":memory:NAME"), for tests; empty when none.
    static std::vector<unsigned char> MemoryImage(const std::string& path);
    static void SetMemoryImage(const std::string& path, std::vector<unsigned char> bytes);

    void OnAppPause(bool paused) override;
    void OnEndOfFrame() override;
    void OnShutdown() override;
    void Summarize(std::vector<std::string>& lines) override;

private:
    void Load();
    void Put(std::string_view key, PrefValue v);
    void MarkChanged();
    bool SaveFile();
    bool SaveMemory();

    std::string path_;
    Image values_;
    bool dirty_ = false;
    bool saveAtEndOfFrame_ = false;  // the app paused this frame
    // The saved file could not be read, moved aside or copied, or is read-only: never write over it.
    bool writeBlocked_ = false;
    int saves_ = 0;
};

}  // namespace engine

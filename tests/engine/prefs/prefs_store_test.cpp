// The preference store on SQLite: typed round trips, restarts, saves on pause and quit, and
// damaged files that must never crash the game nor be lost.
#include "engine/prefs/prefs_store.h"
#include "engine/core/time.h"
#include "engine/prefs/player_prefs.h"
#include "engine/testing/world.h"

#include "engine/testing/temp_dir.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <memory>

namespace fs = std::filesystem;
using engine::PlayerPrefs;
using engine::PrefsStore;
using engine::PrefType;
using engine::PrefValue;
using engine::testing::World;
using engine::testing::WorldOptions;

namespace {

using engine::testing::ReadFileBytes;
using engine::testing::TempDir;
using engine::testing::WriteFileBytes;

// Runs fixed SQL on a database file, as another program would.
void RunSql(const std::string& path, const char* sql) {
    // The gtest ASSERT macros return from the function they stand in, so this helper has to return
    // void.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
}

// A store saved with "Coins" 750, then given rows by `sql` that this build cannot read; returns
// the file's bytes.
std::string SavedWithUnreadableRows(const std::string& path,
                                    const char* sql = "INSERT INTO prefs VALUES('future', 9, x'00');") {
    {
        // The inner scope closes the store before another connection writes to the file and its
        // bytes are read.
        PrefsStore s(path);
        s.SetInt("Coins", 750);
        EXPECT_TRUE(s.Save());
    }
    // The default row carries the type number 9, which the store does not know, so it can neither
    // use the row nor write it back.
    RunSql(path, sql);
    return ReadFileBytes(path);
}

int Warnings(World& w) {
    return w.log().CountLevel(engine::LogLevel::Warning);
}

WorldOptions WithFile(const std::string& path) {
    WorldOptions o;
    o.prefsPath = path;
    return o;
}

// Writes a value of every type into the store.
void WriteSample() {
    // One value for each type. They differ from the defaults that ExpectSample passes, so a lost
    // value cannot look like a kept one.
    PlayerPrefs::SetInt("Coins", 750);
    PlayerPrefs::SetFloat("SavedTime", 28800.5f);
    PlayerPrefs::SetString("SelectedGender", "Female");
}

void ExpectSample() {
    EXPECT_EQ(PlayerPrefs::GetInt("Coins", 500), 750);
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("SavedTime", -1.0f), 28800.5f);
    EXPECT_EQ(PlayerPrefs::GetString("SelectedGender", "Male"), "Female");
}

}  // namespace

// ---- round trips ----

TEST(PrefsRoundTrip, InMemoryWorldKeepsValuesThroughACleanRestart) {
    World w;
    WriteSample();
    // Restart is a clean quit and a new start, so the values survive although the test never calls
    // Save.
    w.Restart();
    ExpectSample();
    EXPECT_EQ(Warnings(w), 0);
}

TEST(PrefsRoundTrip, FileKeepsValuesAndTypesThroughARestart) {
    TempDir dir("cg-prefs");
    World w(WithFile(dir.File("prefs.db")));
    WriteSample();
    w.Restart();
    ExpectSample();
    auto* s = PlayerPrefs::store();
    ASSERT_NE(s, nullptr);
    // The type has to be saved along with the value: a float that came back as an int would read
    // as the default from then on.
    EXPECT_EQ(s->Find("Coins")->type, PrefType::Int);
    EXPECT_EQ(s->Find("SavedTime")->type, PrefType::Float);
    EXPECT_EQ(s->Find("SelectedGender")->type, PrefType::String);
}

TEST(PrefsRoundTrip, ANewWorldStartsEmpty) {
    {
        // The first world is gone before the second begins. Even an explicit Save into its memory
        // image must not reach the next world.
        World first;
        PlayerPrefs::SetInt("ConsentAd", 1);
        PlayerPrefs::Save();
    }
    World second;
    EXPECT_FALSE(PlayerPrefs::HasKey("ConsentAd"));
}

// Keys and values are outside input: quotes and SQL must be stored as plain text.
TEST(PrefsRoundTrip, AwkwardKeysAndValuesSurviveAFile) {
    struct Case {
        std::string key;
        PrefValue value;
    };
    // The two texts with an inner zero byte are built with explicit lengths, 10 and 3, because a
    // plain C string would end at that byte. They come back whole only if the store passes lengths
    // to SQLite as well.
    const std::vector<Case> cases = {
        {"it's", PrefValue::String("O'Brien \"quoted\"")},
        {"x'); DROP TABLE prefs; --", PrefValue::Int(1)},
        {"", PrefValue::String("empty key")},
        {"emoji 🚗", PrefValue::String("नमस्ते 🎉")},
        {std::string("nul\0inside", 10), PrefValue::String(std::string("a\0b", 3))},
        {"int max", PrefValue::Int(INT_MAX)},
        {"int min", PrefValue::Int(INT_MIN)},
        {"tiny", PrefValue::Float(std::numeric_limits<float>::denorm_min())},
        {"negative zero", PrefValue::Float(-0.0f)},
        {"infinity", PrefValue::Float(std::numeric_limits<float>::infinity())},
        {"nan", PrefValue::Float(std::numeric_limits<float>::quiet_NaN())},
        {"long", PrefValue::String(std::string(100000, 'z'))},
    };
    TempDir dir("cg-prefs");
    const std::string path = dir.File("prefs.db");
    {
        PrefsStore store(path);
        for (const auto& c : cases) {
            // Each value goes through the public setter of its type; the three conditions exclude
            // one another.
            if (c.value.type == PrefType::Int) store.SetInt(c.key, c.value.i);
            if (c.value.type == PrefType::Float) store.SetFloat(c.key, c.value.f);
            if (c.value.type == PrefType::String) store.SetString(c.key, c.value.s);
        }
        ASSERT_TRUE(store.Save());
    }
    PrefsStore again(path);
    // Comparing the count first shows that no two keys merged, that nothing was added, and that
    // the key holding a DROP TABLE was stored as text.
    ASSERT_EQ(again.values().size(), cases.size());
    for (const auto& c : cases) {
        auto v = again.Find(c.key);
        ASSERT_TRUE(v.has_value()) << c.key;
        // The row with NaN passes only if PrefValue's equality takes NaN as equal to itself, which
        // a plain float comparison does not.
        EXPECT_TRUE(*v == c.value) << c.key << ": " << v->Text();
    }
    // Minus zero and zero compare equal as floats, so the sign bit needs a check of its own.
    EXPECT_TRUE(std::signbit(again.GetFloat("negative zero", 1.0f)));
}

TEST(PrefsRoundTrip, SaveReplacesTheWholeSavedImage) {
    TempDir dir("cg-prefs");
    const std::string path = dir.File("prefs.db");
    PrefsStore store(path);
    store.SetInt("a", 1);
    store.SetInt("b", 2);
    ASSERT_TRUE(store.Save());
    // The deletion happens in memory. Only the next save takes the row out of the file, which is
    // why the file is read again afterwards.
    store.DeleteKey("a");
    store.SetString("b", "two");
    ASSERT_TRUE(store.Save());
    // ReadSaved looks at what is on disk and not at the live store, so it shows what the save
    // really wrote.
    auto saved = PrefsStore::ReadSaved(path);
    ASSERT_TRUE(saved.has_value());
    ASSERT_EQ(saved->size(), 1u);
    EXPECT_TRUE(saved->at("b") == PrefValue::String("two"));

    store.DeleteAll();
    ASSERT_TRUE(store.Save());
    saved = PrefsStore::ReadSaved(path);
    // A saved store without values is still a saved store: the result is present and its map is
    // empty, unlike the missing result for a path that keeps nothing.
    ASSERT_TRUE(saved.has_value());
    EXPECT_TRUE(saved->empty());
}

// ---- types ----

TEST(PrefsTypes, AReadOfAnotherTypeGivesTheDefault) {
    World w;
    PlayerPrefs::SetInt("i", 7);
    PlayerPrefs::SetFloat("f", 2.5f);
    // A string made of digits remains a string. GetInt must give the default -1 for it and not 12.
    PlayerPrefs::SetString("s", "12");
    EXPECT_EQ(PlayerPrefs::GetFloat("i", -1.0f), -1.0f);
    EXPECT_EQ(PlayerPrefs::GetString("i", "d"), "d");
    EXPECT_EQ(PlayerPrefs::GetInt("f", -1), -1);
    EXPECT_EQ(PlayerPrefs::GetString("f", "d"), "d");
    EXPECT_EQ(PlayerPrefs::GetInt("s", -1), -1);
    EXPECT_EQ(PlayerPrefs::GetFloat("s", -1.0f), -1.0f);
    EXPECT_EQ(PlayerPrefs::GetInt("absent", 500), 500);
    EXPECT_TRUE(PlayerPrefs::HasKey("s"));
}

TEST(PrefsTypes, WritingAnotherTypeReplacesTheKey) {
    World w;
    PlayerPrefs::SetInt("k", 3);
    // A key holds one value of one type, so the int is gone and GetInt falls back to its default.
    PlayerPrefs::SetString("k", "three");
    EXPECT_EQ(PlayerPrefs::GetInt("k", -1), -1);
    EXPECT_EQ(PlayerPrefs::GetString("k"), "three");
    PlayerPrefs::DeleteKey("k");
    PlayerPrefs::DeleteKey("k");  // absent: nothing happens
    EXPECT_FALSE(PlayerPrefs::HasKey("k"));
}

TEST(PrefsTypes, ValueText) {
    struct Case {
        PrefValue value;
        const char* text;
    };
    // Floats print in the shortest form that names them: 0.1f gives 0.1 and not 0.100000001. A
    // float of 1 prints as 1, so the text alone does not tell it from an int.
    const Case cases[] = {
        {PrefValue::Int(-42), "-42"},
        {PrefValue::Float(0.1f), "0.1"},
        {PrefValue::Float(1.0f), "1"},
        {PrefValue::Float(28800.5f), "28800.5"},
        {PrefValue::Float(1e20f), "1E+20"},
        {PrefValue::Float(std::numeric_limits<float>::quiet_NaN()), "NaN"},
        {PrefValue::Float(-std::numeric_limits<float>::infinity()), "-Infinity"},
        {PrefValue::String("a b"), "a b"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.value.Text(), c.text);
}

TEST(PrefsTypes, ScriptTextIsTypedByItsForm) {
    struct Case {
        const char* text;
        bool quoted;
        PrefValue want;
    };
    // An optional sign and digits make an int if it fits. A float needs a decimal point, with
    // digits on at least one side. The rest stays text: 2147483648 is one above the int range and
    // has no point, so it becomes a string and not a float.
    const Case cases[] = {
        {"1", false, PrefValue::Int(1)},
        {"-12", false, PrefValue::Int(-12)},
        {"+7", false, PrefValue::Int(7)},
        {"2147483647", false, PrefValue::Int(INT_MAX)},
        {"2147483648", false, PrefValue::String("2147483648")},  // does not fit an int
        {"0.5", false, PrefValue::Float(0.5f)},
        {"-.25", false, PrefValue::Float(-0.25f)},
        {"3.", false, PrefValue::Float(3.0f)},
        {"1.5e3", false, PrefValue::Float(1500.0f)},
        {"1e3", false, PrefValue::String("1e3")},  // no decimal point
        {"1.2.3", false, PrefValue::String("1.2.3")},
        {".", false, PrefValue::String(".")},
        {"-", false, PrefValue::String("-")},
        {"Male", false, PrefValue::String("Male")},
        {"", false, PrefValue::String("")},
        {"1", true, PrefValue::String("1")},
        {"0.5", true, PrefValue::String("0.5")},
    };
    for (const auto& c : cases) {
        PrefValue got = PrefValue::FromScriptText(c.text, c.quoted);
        EXPECT_TRUE(got == c.want) << c.text << " gave " << engine::PrefTypeName(got.type) << " "
                                   << got.Text();
    }
}

// ---- when the store saves ----

TEST(PrefsSaving, AKillKeepsOnlyWhatWasSaved) {
    World w;
    PlayerPrefs::SetInt("saved", 1);
    ASSERT_TRUE(PlayerPrefs::Save());
    PlayerPrefs::SetInt("unsaved", 2);
    // A kill skips the save that a clean quit makes, so just the state of the last Save comes
    // back.
    w.RestartAfterKill();
    EXPECT_EQ(PlayerPrefs::GetInt("saved"), 1);
    EXPECT_FALSE(PlayerPrefs::HasKey("unsaved"));
}

TEST(PrefsSaving, PausingTheAppSaves) {
    World w;
    PlayerPrefs::SetInt("Coins", 900);
    w.engine().SetApplicationPause(true);
    // The pause is followed by a frame before anything is checked, so the engine has had its
    // chance to act on it.
    w.StepFrames(1);
    w.engine().SetApplicationPause(false);
    w.StepFrames(1);
    // The kill loses this value, and the 900 read at the end can only come from the save made at
    // the pause.
    PlayerPrefs::SetInt("Coins", 950);  // changed after the pause, never saved
    w.StepFrames(1);
    w.RestartAfterKill();
    EXPECT_EQ(PlayerPrefs::GetInt("Coins"), 900);
}

TEST(PrefsSaving, LosingFocusAloneDoesNotSave) {
    World w;
    PlayerPrefs::SetInt("Coins", 900);
    // The counterpart of the pause test: with focus lost and the app then killed, the value must
    // be gone.
    w.engine().SetApplicationFocus(false);
    w.StepFrames(1);
    w.RestartAfterKill();
    EXPECT_FALSE(PlayerPrefs::HasKey("Coins"));
}

namespace {
// Writes a preference while the scene is torn down, as the world clock does when disabled.
class SavesOnDisable : public engine::Behaviour {
public:
    void OnDisable() override { PlayerPrefs::SetFloat("SavedTime", 123.5f); }
    void OnDestroy() override { PlayerPrefs::SetInt("DestroyedCleanly", 1); }
};
}  // namespace

TEST(PrefsSaving, ACleanQuitSavesWhatTheTeardownWrote) {
    World w;
    w.Create("Clock").AddComponent<SavesOnDisable>();
    w.StepFrames(1);
    // Both values are written while the scene is being torn down. They survive only if the quit
    // saves after the teardown and not before it.
    w.Restart();
    EXPECT_EQ(PlayerPrefs::GetFloat("SavedTime"), 123.5f);
    EXPECT_EQ(PlayerPrefs::GetInt("DestroyedCleanly"), 1);
}

TEST(PrefsSaving, NothingChangedNothingWritten) {
    TempDir dir("cg-prefs");
    const std::string path = dir.File("prefs.db");
    World w(WithFile(path));
    // Reading with a default must not store that default. If it did, the pause or the quit below
    // would have something to save and would create the file.
    EXPECT_EQ(PlayerPrefs::GetInt("Coins", 500), 500);
    w.engine().SetApplicationPause(true);
    w.StepFrames(1);
    w.Restart();
    EXPECT_FALSE(fs::exists(path));
}

// No World exists in this test, so the calls have no store behind them and must cope: reads give
// the default, writes vanish and Save reports failure.
TEST(PrefsSaving, WithoutAnEngineReadsGiveDefaultsAndWritesAreDropped) {
    EXPECT_EQ(PlayerPrefs::GetInt("Coins", 500), 500);
    PlayerPrefs::SetInt("Coins", 1);
    EXPECT_FALSE(PlayerPrefs::HasKey("Coins"));
    EXPECT_FALSE(PlayerPrefs::Save());
}

// ---- missing and damaged files ----

TEST(PrefsFiles, AMissingFileGivesAnEmptyStoreAndOneWarning) {
    TempDir dir("cg-prefs");
    const std::string path = dir.File("sub-missing.db");
    World w(WithFile(path));
    EXPECT_FALSE(PlayerPrefs::HasKey("Coins"));
    EXPECT_EQ(Warnings(w), 1);
    PlayerPrefs::SetInt("Coins", 5);
    // The warning about the missing file does not block the store; the first save creates the
    // file.
    EXPECT_TRUE(PlayerPrefs::Save());
    EXPECT_EQ(PrefsStore::ReadSaved(path)->at("Coins").i, 5);
}

namespace {
// A valid store file of ours holding Coins = 750, for damaging.
std::string SavedStoreBytes(const TempDir& dir) {
    const std::string path = dir.File("good.db");
    PrefsStore store(path);
    store.SetInt("Coins", 750);
    // The filler adds over 20,000 bytes, so the file spans several pages of 4096 bytes. Cutting it
    // to a third or scrambling everything past the first page then hits real data.
    for (int i = 0; i < 200; ++i) store.SetString("filler" + std::to_string(i), std::string(100, 'x'));
    EXPECT_TRUE(store.Save());
    return ReadFileBytes(path);
}
}  // namespace

// Every kind of damage: an empty store, one warning, the user's bytes kept beside it, and the
// next save writes a fresh store in place.
TEST(PrefsFiles, ADamagedFileIsKeptAsideAndTheStoreStartsEmpty) {
    TempDir dir("cg-prefs");
    const std::string good = SavedStoreBytes(dir);
    struct Case {
        const char* name;
        std::function<void(const std::string&)> damage;
    };
    // The damage ranges from bytes that are no database at all to sound databases that are not
    // this store's. Zeroing the first 100 bytes wipes exactly SQLite's file header and leaves the
    // pages behind it whole.
    const std::vector<Case> cases = {
        {"text", [](const std::string& p) { WriteFileBytes(p, "Coins=750\nthis is not a database\n"); }},
        {"zeroed header",
         [&](const std::string& p) { WriteFileBytes(p, std::string(100, '\0') + good.substr(100)); }},
        {"truncated", [&](const std::string& p) { WriteFileBytes(p, good.substr(0, good.size() / 3)); }},
        {"scrambled pages",
         [&](const std::string& p) {
             std::string bad = good;
             // Starting at 4096 leaves the first page intact, with the header and the schema. The
             // file still looks like a store, and the damage sits in the pages after it.
             for (size_t i = 4096; i < bad.size(); i += 7) bad[i] = static_cast<char>(bad[i] ^ 0x5a);
             WriteFileBytes(p, bad);
         }},
        {"foreign database",
         [](const std::string& p) {
             RunSql(p, "CREATE TABLE contacts(name TEXT); INSERT INTO contacts VALUES('Ann');");
         }},
        {"foreign prefs table",
         [](const std::string& p) {
             // The right table name and columns are not enough: without the store's mark the file
             // counts as foreign, and its 999999 must not be read.
             RunSql(p,
                    "CREATE TABLE prefs(key TEXT, type INTEGER, value); "
                    "INSERT INTO prefs VALUES('Coins', 0, 999999);");
         }},
        // Under our mark but not our schema: a save could never write it.
        {"prefs view under our mark",
         [](const std::string& p) {
             RunSql(p,
                    "PRAGMA application_id = 1128747078; CREATE TABLE t(key TEXT, type INTEGER, value); "
                    "INSERT INTO t VALUES('Coins', 0, 999999); CREATE VIEW prefs AS SELECT * FROM t;");
         }},
        {"trigger under our mark",
         [&](const std::string& p) {
             // The rows here are good and readable, but the trigger aborts each DELETE on the
             // table, so a save could not replace them.
             WriteFileBytes(p, good);
             RunSql(p, "CREATE TRIGGER keep BEFORE DELETE ON prefs BEGIN SELECT RAISE(ABORT, 'no'); END;");
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case has its own file, so the name ending in .corrupt-1 is free every time.
        const std::string path = dir.File(std::string(c.name) + ".db");
        c.damage(path);
        const std::string before = ReadFileBytes(path);
        {
            World w(WithFile(path));
            // The default 500 must come back: 750 would mean the damaged store was used, and
            // 999999 that a foreign one was.
            EXPECT_EQ(PlayerPrefs::GetInt("Coins", 500), 500);
            EXPECT_EQ(Warnings(w), 1);
            EXPECT_TRUE(w.log().Contains(path + ".corrupt-1"));
            EXPECT_EQ(ReadFileBytes(path + ".corrupt-1"), before);
            // Gives the quit something to save; a store without changes writes no file.
            PlayerPrefs::SetInt("ConsentAd", 1);
        }  // the clean quit saves a fresh store
        auto saved = PrefsStore::ReadSaved(path);
        ASSERT_TRUE(saved.has_value());
        // The fresh file holds ConsentAd alone, so nothing of the damaged content has slipped into
        // it.
        EXPECT_EQ(saved->size(), 1u);
        EXPECT_EQ(ReadFileBytes(path + ".corrupt-1"), before);
    }
}

TEST(PrefsFiles, ASecondDamagedFileDoesNotOverwriteTheFirstCopy) {
    TempDir dir("cg-prefs");
    const std::string path = dir.File("prefs.db");
    // Opening the store is enough to move the damaged file aside. That leaves the path free for
    // the second one.
    WriteFileBytes(path, "first damage");
    { PrefsStore s(path); }
    WriteFileBytes(path, "second damage");
    { PrefsStore s(path); }
    EXPECT_EQ(ReadFileBytes(path + ".corrupt-1"), "first damage");
    // The number goes up to the next free name, so each damaged file keeps its own copy.
    EXPECT_EQ(ReadFileBytes(path + ".corrupt-2"), "second damage");
}

TEST(PrefsFiles, AnEmptyFileGivesAnEmptyStoreAndOneWarning) {
    TempDir dir("cg-prefs");
    const std::string path = dir.File("prefs.db");
    WriteFileBytes(path, "");
    World w(WithFile(path));
    EXPECT_FALSE(PlayerPrefs::HasKey("x"));
    // An empty file is handled like a missing one: one warning, and the store can be saved to the
    // same path afterwards.
    EXPECT_EQ(Warnings(w), 1);
    PlayerPrefs::SetInt("x", 1);
    EXPECT_TRUE(PlayerPrefs::Save());
    EXPECT_EQ(PrefsStore::ReadSaved(path)->at("x").i, 1);
}

TEST(PrefsFiles, AFileReplacedDuringTheRunIsKeptAsideBeforeSaving) {
    TempDir dir("cg-prefs");
    const std::string path = dir.File("prefs.db");
    World w(WithFile(path));
    PlayerPrefs::SetInt("Coins", 10);
    ASSERT_TRUE(PlayerPrefs::Save());
    // Another database takes the file's place after the store has already saved to it once. The
    // next save therefore has to look at what lies at the path and cannot go by what it found at
    // the start.
    fs::remove(path);
    RunSql(path, "CREATE TABLE notes(t TEXT); INSERT INTO notes VALUES('keep me');");
    const std::string foreign = ReadFileBytes(path);
    PlayerPrefs::SetInt("Coins", 20);
    ASSERT_TRUE(PlayerPrefs::Save());
    EXPECT_EQ(ReadFileBytes(path + ".corrupt-1"), foreign);
    EXPECT_EQ(PrefsStore::ReadSaved(path)->at("Coins").i, 20);
}

TEST(PrefsFiles, APathThatIsADirectoryIsLeftAloneAndNeverWritten) {
    TempDir dir("cg-prefs");
    const std::string path = dir.File("a-directory");
    fs::create_directory(path);
    World w(WithFile(path));
    PlayerPrefs::SetInt("Coins", 1);
    EXPECT_FALSE(PlayerPrefs::Save());
    EXPECT_TRUE(fs::is_directory(path));
    // The directory is not renamed out of the way either, as a damaged file would be.
    EXPECT_FALSE(fs::exists(path + ".corrupt-1"));
}

TEST(PrefsFiles, UnreadableRowsAreSkippedAndACopyIsKept) {
    TempDir dir("cg-prefs");
    const std::string path = dir.File("prefs.db");
    // Two ways to be unreadable: a type number the store does not know, and an int row whose
    // 9999999999 is beyond the int limit of 2147483647.
    const std::string before = SavedWithUnreadableRows(
        path, "INSERT INTO prefs VALUES('future', 9, x'00'); INSERT INTO prefs VALUES('big', 0, 9999999999);");
    World w(WithFile(path));
    EXPECT_EQ(PlayerPrefs::GetInt("Coins"), 750);
    EXPECT_FALSE(PlayerPrefs::HasKey("future"));
    EXPECT_FALSE(PlayerPrefs::HasKey("big"));
    // Two bad rows still give a single warning. The readable row is used, and the copy checked
    // below keeps what the next save would drop.
    EXPECT_EQ(Warnings(w), 1);
    EXPECT_EQ(ReadFileBytes(path + ".corrupt-1"), before);
}

TEST(PrefsFiles, ADamagedMemoryImageIsKeptAsideToo) {
    World w;
    PlayerPrefs::SetInt("Coins", 1);
    ASSERT_TRUE(PlayerPrefs::Save());
    const std::string path = w.settings().prefsPath;
    std::vector<unsigned char> bad = PrefsStore::MemoryImage(path);
    ASSERT_GT(bad.size(), 100u);
    // An SQLite file starts with a fixed text of 16 bytes. Overwriting it makes the image
    // unreadable as a database.
    for (size_t i = 0; i < 16; ++i) bad[i] = 'x';
    PrefsStore::SetMemoryImage(path, bad);
    // A clean restart could save over the damaged image; the kill leaves it for the next start to
    // find.
    w.RestartAfterKill();
    EXPECT_FALSE(PlayerPrefs::HasKey("Coins"));
    EXPECT_EQ(Warnings(w), 1);
    EXPECT_EQ(PrefsStore::MemoryImage(path + ".corrupt-1"), bad);
}

namespace {
// Stores its state when the app pauses, as games do before the OS may kill them.
class SavesOnPause : public engine::Behaviour {
public:
    void OnApplicationPause(bool paused) override {
        // The callback also comes with false on resuming, and then nothing is written. The stored
        // value is 1 when at least one frame has run.
        if (paused) PlayerPrefs::SetInt("PausedAt", engine::Time::frameCount() > 0 ? 1 : 0);
    }
};
}  // namespace

TEST(PrefsSaving, ThePauseSaveIncludesWhatComponentsWroteOnPause) {
    World w;
    w.Create("Game").AddComponent<SavesOnPause>();
    w.StepFrames(1);
    w.engine().SetApplicationPause(true);
    w.StepFrames(1);
    // The value was written from inside the pause callback, so it survives the kill only if the
    // engine calls the components first and saves after them.
    w.RestartAfterKill();
    EXPECT_EQ(PlayerPrefs::GetInt("PausedAt", -1), 1);
}

TEST(PrefsRoundTrip, AnEmptyPathKeepsNothingBeyondTheStore) {
    for (const char* path : {"", ":memory:"}) {
        {
            PrefsStore store(path);
            store.SetInt("Coins", 5);
            // For these paths Save reports success although nothing outlasts the object, and
            // inMemoryOnly is how a caller can tell.
            EXPECT_TRUE(store.Save());
            EXPECT_TRUE(store.inMemoryOnly());
        }
        PrefsStore again(path);
        EXPECT_FALSE(again.HasKey("Coins"));
        EXPECT_FALSE(PrefsStore::ReadSaved(path).has_value());
    }
}

// ---- damage a save finds, read-only stores, safety copies and paths ----

namespace {
// The first page of a table or index in a store file (pages of 4096 bytes, counted from 1).
int RootPage(const std::string& path, const char* name) {
    sqlite3* db = nullptr;
    int page = 0;
    // Opened read-only, so looking up the page cannot change the file under test. The result is 0
    // if the open fails or the name is unknown.
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db, "SELECT rootpage FROM sqlite_master WHERE name = ?1", -1, &st, nullptr);
        sqlite3_bind_text(st, 1, name, -1, SQLITE_STATIC);
        if (sqlite3_step(st) == SQLITE_ROW) page = sqlite3_column_int(st, 0);
        // The statement has to be finalized before the connection is closed, or SQLite refuses to
        // close it. The close itself is due even after a failed open.
        sqlite3_finalize(st);
    }
    sqlite3_close(db);
    return page;
}

// Leaves a save cut short beside `path`: a hot journal and half-written pages, as a kill -9
// in the middle of a transaction does.
void LeaveHotJournal(const std::string& path) {
    // The unfinished transaction needs a process of its own: ending that process drops the
    // connection without SQLite getting a chance to roll back.
    pid_t child = fork();
    if (child == 0) {
        sqlite3* db = nullptr;
        sqlite3_open(path.c_str(), &db);
        // With a cache of one page SQLite must write changed pages to the file before the commit,
        // and it saves the old ones in the journal first. The value 1 for Coins is part of the
        // change that should be undone.
        sqlite3_exec(
            db, "PRAGMA cache_size = 1; BEGIN IMMEDIATE; UPDATE prefs SET value = 1 WHERE key = 'Coins';",
            nullptr, nullptr, nullptr);
        // About 90,000 bytes of rows, far more than the cache holds, so the spill into the file
        // does happen.
        for (int i = 0; i < 300; ++i) {
            std::string sql = "INSERT INTO prefs VALUES('junk" + std::to_string(i) + "', 2, '" +
                              std::string(300, 'j') + "')";
            sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr);
        }
        _exit(0);  // no commit, no rollback
    }
    int status = 0;
    // Waits until the child has ended, so its locks are gone and the files no longer change. The
    // caller checks that the journal really exists.
    waitpid(child, &status, 0);
}

// Runs `check` as a user who cannot write files that are read-only (root can): in a child
// process that gives up root when it has it. `check` returns what went wrong, "" when all held.
void AsUnprivilegedUser(const std::function<std::string()>& check) {
    // The group is given up before the user, because without root the group could no longer be
    // changed. Failures inside the child would not reach this process, so the check returns its
    // problems as text and the exit code carries the verdict: 0 for none, 1 for some.
    EXPECT_EXIT(
        {
            if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) {
                // Code 3 keeps a failed setup apart from a failed check, which exits with 1.
                fprintf(stderr, "cannot drop root\n");
                _exit(3);
            }
            std::string problems = check();
            fprintf(stderr, "%s\n", problems.c_str());
            _exit(problems.empty() ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

// Counts warnings while it lives, for checks without a World.
struct WarningCount {
    std::shared_ptr<engine::CaptureSink> capture = std::make_shared<engine::CaptureSink>();
    // Adding and removing the sink are tied to the object's life, so warnings from other tests do
    // not enter the count.
    WarningCount() { engine::Log::AddSink(capture); }
    ~WarningCount() { engine::Log::RemoveSink(capture); }
    int count() const { return capture->CountLevel(engine::LogLevel::Warning); }
};
}  // namespace

// SQLite reads a store whose key index is zeroed (the rows are intact) and finds the damage only
// when a save rewrites the index: the save keeps the file aside and writes every value afresh.
TEST(PrefsFiles, DamageFirstFoundByASaveIsKeptAsideAndTheValuesWrittenAfresh) {
    TempDir dir("cg-prefs");
    const std::string good = SavedStoreBytes(dir);
    const int index = RootPage(dir.File("good.db"), "sqlite_autoindex_prefs_1");
    // 0 would mean that the index was not found, and page 1 holds the file header and the schema,
    // whose loss would be noticed on opening.
    ASSERT_GT(index, 1);
    std::string damaged = good;
    // Pages count from 1, so page 3 covers the bytes from 8192 up to, but not including, 12288.
    std::fill(damaged.begin() + (index - 1) * 4096, damaged.begin() + index * 4096, '\0');
    const std::string path = dir.File("prefs.db");
    WriteFileBytes(path, damaged);
    {
        World w(WithFile(path));
        EXPECT_EQ(PlayerPrefs::GetInt("Coins"), 750);
        // Loading reads the rows and not the index, so at this point nothing seems wrong.
        EXPECT_EQ(Warnings(w), 0);
        PlayerPrefs::SetInt("Coins", 999);
        EXPECT_TRUE(PlayerPrefs::Save());
        EXPECT_EQ(Warnings(w), 1);
        EXPECT_TRUE(w.log().Contains(path + ".corrupt-1"));
    }
    EXPECT_EQ(ReadFileBytes(path + ".corrupt-1"), damaged);
    auto saved = PrefsStore::ReadSaved(path);
    ASSERT_TRUE(saved.has_value());
    EXPECT_EQ(saved->at("Coins").i, 999);
    // The 200 fillers and Coins: the save wrote every value it held in memory, not just the
    // changed one.
    EXPECT_EQ(saved->size(), 201u);
}

// A store that cannot be written is sound: never moved aside, its values used when they can be
// read, one warning, and the file left exactly as it was.
TEST(PrefsFiles, AReadOnlyStoreStaysInPlaceWithOneWarning) {
    struct Case {
        const char* name;
        bool hotJournal;
        // With a save cut short, the file can only be read after rolling the journal back, which
        // needs writing. The store then has no values, and the default 500 comes back.
        int coins;  // what the store reads
    };
    for (const Case& c :
         {Case{"read-only", false, 750}, Case{"read-only with a save cut short", true, 500}}) {
        SCOPED_TRACE(c.name);
        TempDir dir("cg-prefs");
        const std::string path = dir.File("prefs.db");
        WriteFileBytes(path, SavedStoreBytes(dir));
        if (c.hotJournal) LeaveHotJournal(path);
        // Makes sure the setup worked: without a journal the second case would only repeat the
        // first.
        ASSERT_EQ(fs::exists(path + "-journal"), c.hotJournal);
        const std::string before = ReadFileBytes(path);
        // The directory stays writable for everyone, so moving the file aside would be possible.
        // That it stays in place is the store's own choice.
        fs::permissions(dir.File(""), fs::perms::all);
        for (const std::string& f : {path, path + "-journal"})
            if (fs::exists(f))
                fs::permissions(f, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
        AsUnprivilegedUser([&]() -> std::string {
            // Created before the store, because the warning may already come while the store
            // opens.
            WarningCount warnings;
            PrefsStore store(path);
            store.SetInt("ConsentAd", 1);
            std::string problems;
            if (store.GetInt("Coins", 500) != c.coins)
                problems += "Coins reads " + std::to_string(store.GetInt("Coins", 500)) + "; ";
            if (store.Save()) problems += "the save reported success; ";
            // A second change and a second failed save must not add another warning; the count
            // below covers the opening and both saves.
            store.SetInt("ConsentAd", 2);
            store.Save();
            if (warnings.count() != 1) problems += std::to_string(warnings.count()) + " warnings; ";
            if (fs::exists(path + ".corrupt-1")) problems += "moved aside; ";
            if (ReadFileBytes(path) != before) problems += "the file changed; ";
            return problems;
        });
        // The journal must still be there as well: it holds what is needed to undo the
        // half-written save.
        EXPECT_EQ(fs::exists(path + "-journal"), c.hotJournal);
    }
}

// Without a copy of the unreadable rows, a save would drop them for good: it is not made.
TEST(PrefsFiles, WithoutASafetyCopyTheStoreIsNotSaved) {
    TempDir dir("cg-prefs");
    const std::string path = dir.File("prefs.db");
    const std::string before = SavedWithUnreadableRows(path);
    // Takes every number from 1 to 9999, so the store finds no free name for its copy.
    for (int n = 1; n < 10000; ++n)
        WriteFileBytes(path + ".corrupt-" + std::to_string(n), "");  // no free name
    World w(WithFile(path));
    EXPECT_EQ(PlayerPrefs::GetInt("Coins"), 750);
    EXPECT_EQ(Warnings(w), 1);
    PlayerPrefs::SetInt("Coins", 800);
    // The save is refused although the file itself could be written, since it would drop the row
    // named future. The readable values stay in use.
    EXPECT_FALSE(PlayerPrefs::Save());
    EXPECT_EQ(ReadFileBytes(path), before);
}

// "file:" names a plain relative path, never a URI with options: the store at X/p.db is not the
// one "file:X/p.db" means, so it is neither read nor replaced.
TEST(PrefsFiles, AFileUriIsAPlainPath) {
    TempDir dir("cg-prefs");
    fs::create_directories(dir.File("X"));
    // Both folders exist, so reading the name as a URI and reading it as a plain path each lead to
    // a place that can be written. Only the result tells them apart.
    fs::create_directories(dir.File("file:X"));
    const std::string real = dir.File("X/p.db");
    {
        PrefsStore s(real);
        for (int i = 0; i < 11; ++i) s.SetInt("key" + std::to_string(i), i);
        ASSERT_TRUE(s.Save());
    }
    const std::string before = ReadFileBytes(real);
    // The relative names below now resolve inside the temporary directory.
    fs::current_path(dir.File(""));
    // Taken as options, mode=memory would leave nothing on disk. Taken as a plain path, the
    // question mark and what follows are part of the file's name.
    for (const char* name : {"file:X/p.db", "file:X/p.db?mode=memory", "file:X/p.db?vfs=unix-none&mode=rw"}) {
        SCOPED_TRACE(name);
        {
            PrefsStore s(name);
            // key1 is in the store at X/p.db, so finding it here would mean that the wrong file
            // was opened.
            EXPECT_FALSE(s.HasKey("key1"));
            s.SetInt("Coins", 5);
            EXPECT_TRUE(s.Save());
        }
        EXPECT_EQ(ReadFileBytes(real), before);
        EXPECT_FALSE(fs::exists(dir.File("X/p.db.corrupt-1")));
        auto saved = PrefsStore::ReadSaved(dir.File(name));
        ASSERT_TRUE(saved.has_value()) << "written at the literal path";
        EXPECT_EQ(saved->at("Coins").i, 5);
    }
}

// A name the store makes up ("<file>.corrupt-N") is never written through a link planted there.
TEST(PrefsFiles, ALinkUnderASafetyCopyNameIsNotFollowed) {
    TempDir dir("cg-prefs");
    const std::string path = dir.File("prefs.db");
    const std::string before = SavedWithUnreadableRows(path);
    // The link points to a file that does not exist. A test that follows links would call this
    // name free, and writing there would create elsewhere.db.
    fs::create_symlink(dir.File("elsewhere.db"), path + ".corrupt-1");
    {
        World w(WithFile(path));
        EXPECT_EQ(PlayerPrefs::GetInt("Coins"), 750);
    }
    EXPECT_FALSE(fs::exists(dir.File("elsewhere.db")));
    EXPECT_TRUE(fs::is_symlink(path + ".corrupt-1"));
    // The planted link counts as a taken name, so the copy goes to number 2 and the link stays as
    // it was.
    EXPECT_EQ(ReadFileBytes(path + ".corrupt-2"), before);
}

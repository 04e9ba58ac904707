// Fuzzes the preference store's loader with any bytes as the saved store, as a file and as an
// in-memory image: it never crashes, and a save it reports as made is read back whole.
#include "engine/prefs/prefs_store.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// On a memory file system when there is one: every save syncs its files, which a disk makes slow.
// Removed when the fuzzer ends.
struct WorkDir {
    fs::path path;
    WorkDir() {
        std::error_code ec;
        const fs::path base =
            fs::is_directory("/dev/shm", ec) ? fs::path("/dev/shm") : fs::temp_directory_path();
        path = base / ("cg-fuzz-prefs-" + std::to_string(::getpid()));
        fs::create_directories(path, ec);
    }
    ~WorkDir() {
        std::error_code ec;
        fs::remove_all(path, ec);
    }
};
const fs::path& Dir() {
    static const WorkDir dir;
    return dir.path;
}

// Loads the saved bytes, changes a value, saves; a save reported as made must read back.
void LoadAndSave(const std::string& path) {
    engine::PrefsStore store(path);
    for (const auto& [key, value] : store.values()) value.Text();
    store.SetInt("Coins", 999);
    store.SetString("SelectedGender", "Female");
    const size_t keys = store.values().size();
    if (!store.Save()) return;
    auto saved = engine::PrefsStore::ReadSaved(path);
    if (!saved || saved->size() != keys || saved->at("Coins").i != 999) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::vector<unsigned char> bytes(data, data + size);

    const std::string image = ":memory:fuzz";
    for (const char* name : {":memory:fuzz", ":memory:fuzz.corrupt-1", ":memory:fuzz.corrupt-2"})
        engine::PrefsStore::SetMemoryImage(name, {});
    engine::PrefsStore::SetMemoryImage(image, bytes);
    LoadAndSave(image);

    // What the last input left (a copy kept aside, a journal) goes first.
    std::error_code ec;
    std::vector<fs::path> left;
    for (const auto& entry : fs::directory_iterator(Dir(), ec)) left.push_back(entry.path());
    for (const auto& p : left) fs::remove_all(p, ec);
    const std::string path = (Dir() / "prefs.db").string();
    if (std::FILE* f = std::fopen(path.c_str(), "wb")) {
        if (size) std::fwrite(data, 1, size, f);
        std::fclose(f);
    }
    LoadAndSave(path);
    return 0;
}

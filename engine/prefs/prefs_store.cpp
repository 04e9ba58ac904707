#include "engine/prefs/prefs_store.h"

#include "engine/core/files.h"
#include "engine/core/log.h"

#include <fmt/format.h>
#include <sqlite3.h>

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <limits>
#include <mutex>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>

namespace engine {

namespace fs = std::filesystem;

namespace {

// "CGPF" in the file header marks a file as ours.
constexpr int kApplicationId = 0x43475046;
// A path that starts with this names an image in this process. It is not handed to SQLite as a
// path, which gets a plain ":memory:" instead.
constexpr const char* kMemoryPrefix = ":memory:";
// How long SQLite keeps retrying a locked database before a call gives up with SQLITE_BUSY.
constexpr int kBusyTimeoutMs = 2000;

// ---- thin RAII over the SQLite C API ----

class Db {
public:
    Db() = default;
    ~Db() { Close(); }
    Db(const Db&) = delete;
    Db& operator=(const Db&) = delete;
    bool Open(const std::string& path, int flags) {
        Close();
        int rc = sqlite3_open_v2(path.c_str(), &db_, flags & ~SQLITE_OPEN_URI, nullptr);
        if (rc != SQLITE_OK) {
            error_ = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
            lastCode_ = db_ ? sqlite3_extended_errcode(db_) : rc;
            Close();
            return false;
        }
        sqlite3_extended_result_codes(db_, 1);
        sqlite3_busy_timeout(db_, kBusyTimeoutMs);
        return true;
    }
    void Close() {
        if (db_) sqlite3_close_v2(db_);
        db_ = nullptr;
    }
    sqlite3* get() const { return db_; }
    // Runs a fixed statement (never built from outside input).
    bool Exec(const char* sql) {
        char* msg = nullptr;
        int rc = sqlite3_exec(db_, sql, nullptr, nullptr, &msg);
        if (rc != SQLITE_OK) {
            error_ = msg ? msg : sqlite3_errstr(rc);
            lastCode_ = rc;
        }
        sqlite3_free(msg);
        return rc == SQLITE_OK;
    }
    void Fail(int rc) {
        lastCode_ = rc;
        error_ = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
    }
    const std::string& error() const { return error_; }
    int lastCode() const { return lastCode_; }

private:
    sqlite3* db_ = nullptr;
    std::string error_;
    int lastCode_ = SQLITE_OK;
};

// Owns one prepared statement and reports its errors to the Db it was made from, so it must not
// outlive that Db. Check ok() before Step or a bind: a failed prepare leaves no statement.
class Stmt {
public:
    Stmt(Db& db, const char* sql) : db_(db) {
        int rc = sqlite3_prepare_v2(db.get(), sql, -1, &stmt_, nullptr);
        if (rc != SQLITE_OK) {
            db.Fail(rc);
            stmt_ = nullptr;
        }
    }
    ~Stmt() { sqlite3_finalize(stmt_); }
    Stmt(const Stmt&) = delete;
    Stmt& operator=(const Stmt&) = delete;
    bool ok() const { return stmt_ != nullptr; }
    sqlite3_stmt* get() const { return stmt_; }
    // SQLITE_ROW, SQLITE_DONE or an error (recorded on the Db).
    int Step() {
        int rc = sqlite3_step(stmt_);
        if (rc != SQLITE_ROW && rc != SQLITE_DONE) db_.Fail(rc);
        return rc;
    }
    void Reset() {
        // A stepped statement refuses new bindings until it is reset. Clearing them as well keeps
        // a value of the previous row from slipping into the next one.
        sqlite3_reset(stmt_);
        sqlite3_clear_bindings(stmt_);
    }

private:
    Db& db_;
    sqlite3_stmt* stmt_ = nullptr;
};

// Searching backwards from position 0 can match only at the start, so this is a prefix test:
// ":memory:a" passes, "dir/:memory:a" does not.
bool IsMemoryPath(const std::string& path) { return path.rfind(kMemoryPrefix, 0) == 0; }

// The name SQLite is given for a file path. SQLite reads a name that starts with "file:" as a URI
// (with options such as "?mode=memory" or "?vfs="); the store always means the plain path, the
// one its own checks look at, so a relative path is written "./path", which is never a URI.
std::string PlainPath(const std::string& path) {
    return path.empty() || path[0] == '/' ? path : "./" + path;
}

bool IsReadOnly(int code) {
    return (code & 0xff) == SQLITE_READONLY;
}
bool IsCorruption(int code) {
    int primary = code & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

// The one schema a store of ours has: anything else under our mark (a view, a trigger, other
// tables or columns) is not ours to read or write.
constexpr const char* kCreateTable =
    "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value)";

// Named in-memory images: process-wide on purpose (they stand for files on disk), so they are
// not part of the static-state reset.
struct MemoryImages {
    // Guards images. It is not recursive, so code that holds it must not call FreeAsideName,
    // MemoryImage or SetMemoryImage, which lock it themselves.
    std::mutex mutex;
    std::map<std::string, std::vector<unsigned char>> images;
};
MemoryImages& Images() {
    static MemoryImages m;
    return m;
}

bool IsBusy(int code) {
    // Drops the extended detail: SQLITE_IOERR_READ is 266, and 266 & 0xff is 10, which is
    // SQLITE_IOERR. The codes accepted here describe the circumstances of the access rather than
    // bad content, so the file is left where it is.
    int primary = code & 0xff;
    return primary == SQLITE_BUSY || primary == SQLITE_LOCKED || primary == SQLITE_NOMEM ||
           primary == SQLITE_IOERR || primary == SQLITE_CANTOPEN;
}

// ---- reading a saved image ----

// ReadOnly: the file cannot be written (its values may still have been read).
enum class ReadStatus { Ok, Missing, Empty, Foreign, Corrupt, Unavailable, ReadOnly };

struct ReadResult {
    ReadStatus status = ReadStatus::Missing;
    PrefsStore::Image image;
    std::string reason;
    int skipped = 0;  // rows of an unknown type or out of range
    bool readOnly = false;  // read, but the file cannot be written
};

int ApplicationId(Db& db, bool& ok) {
    Stmt st(db, "PRAGMA application_id");
    // ok separates a failed query from a real id of 0, which is what a database without a mark
    // reports.
    ok = st.ok() && st.Step() == SQLITE_ROW;
    return ok ? sqlite3_column_int(st.get(), 0) : 0;
}

int TableCount(Db& db, bool& ok) {
    Stmt st(db, "SELECT count(*) FROM sqlite_master");
    ok = st.ok() && st.Step() == SQLITE_ROW;
    return ok ? sqlite3_column_int(st.get(), 0) : 0;
}

// Whether the schema is exactly the one we write (see kCreateTable).
bool SchemaIsOurs(Db& db, bool& ok) {
    Stmt st(db, "SELECT type, name, tbl_name, sql FROM sqlite_master");
    ok = st.ok();
    if (!ok) return false;
    bool table = false;
    for (;;) {
        int rc = st.Step();
        if (rc == SQLITE_DONE) break;
        if (rc != SQLITE_ROW) {
            ok = false;
            return false;
        }
        auto column = [&](int i) {
            const char* t = reinterpret_cast<const char*>(sqlite3_column_text(st.get(), i));
            return std::string(t ? t : "");
        };
        const std::string type = column(0), name = column(1), owner = column(2);
        if (type == "table" && name == "prefs" && column(3) == kCreateTable)
            table = true;
        else if (!(type == "index" && name == "sqlite_autoindex_prefs_1" && owner == "prefs"))
            return false;
    }
    return table;
}

ReadStatus FailureStatus(const Db& db) {
    int primary = db.lastCode() & 0xff;
    if (primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT || primary == SQLITE_FORMAT) return ReadStatus::Corrupt;
    // A read-only file that SQLite cannot bring to a sound state (a save cut short left a hot
    // journal it may not roll back) is not damaged: it is left as it is.
    if (IsReadOnly(db.lastCode())) return ReadStatus::ReadOnly;
    if (IsBusy(db.lastCode())) return ReadStatus::Unavailable;
    return ReadStatus::Corrupt;
}

// Turns one row into a map entry, or returns false and leaves out untouched so that ReadDb counts
// the row as skipped.
bool ReadRow(sqlite3_stmt* st, PrefsStore::Image& out) {
    if (sqlite3_column_type(st, 0) != SQLITE_TEXT) return false;
    const char* k = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
    // The text is fetched before its byte count, so the count is for the UTF-8 form. Building with
    // a length also keeps zero bytes inside the key.
    std::string key(k ? k : "", static_cast<size_t>(sqlite3_column_bytes(st, 0)));
    // The numbers of PrefType are what is stored on disk, so renumbering the enum would misread
    // existing files.
    const int type = sqlite3_column_int(st, 1);
    const int storage = sqlite3_column_type(st, 2);
    PrefValue v;
    if (type == static_cast<int>(PrefType::Int)) {
        if (storage != SQLITE_INTEGER) return false;
        sqlite3_int64 i = sqlite3_column_int64(st, 2);
        // Checked before narrowing: a stored 3000000000 is skipped instead of wrapping to a
        // negative int.
        if (i < std::numeric_limits<int>::min() || i > std::numeric_limits<int>::max()) return false;
        v = PrefValue::Int(static_cast<int>(i));
    } else if (type == static_cast<int>(PrefType::Float)) {
        // SQLite stores NaN as NULL.
        if (storage == SQLITE_NULL) v = PrefValue::Float(std::numeric_limits<float>::quiet_NaN());
        else if (storage == SQLITE_FLOAT || storage == SQLITE_INTEGER)
            v = PrefValue::Float(static_cast<float>(sqlite3_column_double(st, 2)));
        else return false;
    } else if (type == static_cast<int>(PrefType::String)) {
        if (storage != SQLITE_TEXT) return false;
        const char* t = reinterpret_cast<const char*>(sqlite3_column_text(st, 2));
        v = PrefValue::String(std::string(t ? t : "", static_cast<size_t>(sqlite3_column_bytes(st, 2))));
    } else {
        return false;
    }
    out[std::move(key)] = std::move(v);
    return true;
}

// Reads an open database; the status says whether it is ours.
ReadResult ReadDb(Db& db) {
    ReadResult r;
    bool ok = false;
    int id = ApplicationId(db, ok);
    if (!ok) {
        r.status = FailureStatus(db);
        r.reason = db.error();
        return r;
    }
    if (id != kApplicationId) {
        int tables = TableCount(db, ok);
        if (!ok) {
            r.status = FailureStatus(db);
            r.reason = db.error();
        } else if (tables == 0) {
            r.status = ReadStatus::Empty;
        } else {
            r.status = ReadStatus::Foreign;
            r.reason = "it is not a preference store";
        }
        return r;
    }
    const bool ours = SchemaIsOurs(db, ok);
    if (!ok) {
        r.status = FailureStatus(db);
        r.reason = db.error();
        return r;
    }
    if (!ours) {
        r.status = ReadStatus::Foreign;
        r.reason = "its tables are not those of a preference store";
        return r;
    }
    Stmt st(db, "SELECT key, type, value FROM prefs");
    if (!st.ok()) {
        r.status = FailureStatus(db);
        r.reason = db.error();
        return r;
    }
    for (;;) {
        int rc = st.Step();
        if (rc == SQLITE_DONE) break;
        if (rc != SQLITE_ROW) {
            r.status = FailureStatus(db);
            r.reason = db.error();
            r.image.clear();
            return r;
        }
        if (!ReadRow(st.get(), r.image)) ++r.skipped;
    }
    r.status = ReadStatus::Ok;
    r.readOnly = sqlite3_db_readonly(db.get(), "main") == 1;
    return r;
}

ReadResult ReadFile(const std::string& path) {
    ReadResult r;
    std::error_code ec;
    fs::file_status status = fs::status(path, ec);
    if (ec || !fs::exists(status)) {
        r.status = ec && ec != std::errc::no_such_file_or_directory ? ReadStatus::Unavailable : ReadStatus::Missing;
        r.reason = ec ? ec.message() : "";
        return r;
    }
    if (!fs::is_regular_file(status)) {
        r.status = ReadStatus::Unavailable;
        r.reason = "it is not a regular file";
        return r;
    }
    if (fs::file_size(path, ec) == 0 && !ec) {
        r.status = ReadStatus::Empty;
        return r;
    }
    // Read-write (when allowed) so that SQLite can roll back a save that was cut short.
    Db db;
    if (!db.Open(PlainPath(path), SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX)) {
        r.status = ReadStatus::Unavailable;
        r.reason = db.error();
        return r;
    }
    return ReadDb(db);
}

ReadResult ReadMemory(const std::string& path) {
    ReadResult r;
    // This is a copy, so the images lock is not held while SQLite reads. It is declared before db
    // and therefore destroyed after it.
    std::vector<unsigned char> bytes = PrefsStore::MemoryImage(path);
    if (bytes.empty()) {
        r.status = ReadStatus::Missing;
        return r;
    }
    Db db;
    if (!db.Open(":memory:", SQLITE_OPEN_READWRITE | SQLITE_OPEN_MEMORY)) {
        r.status = ReadStatus::Unavailable;
        r.reason = db.error();
        return r;
    }
    // SQLite reads straight from this buffer. Without the free-on-close flag it does not take
    // ownership, and the read-only flag keeps it from writing to or growing memory that the vector
    // owns.
    int rc = sqlite3_deserialize(db.get(), "main", bytes.data(), static_cast<sqlite3_int64>(bytes.size()),
                                 static_cast<sqlite3_int64>(bytes.size()), SQLITE_DESERIALIZE_READONLY);
    if (rc != SQLITE_OK) {
        r.status = ReadStatus::Corrupt;
        r.reason = sqlite3_errstr(rc);
        return r;
    }
    return ReadDb(db);  // `bytes` outlives the connection
}

ReadResult ReadImage(const std::string& path) {
    if (path.empty()) return {};
    return IsMemoryPath(path) ? ReadMemory(path) : ReadFile(path);
}

// ---- keeping a bad file aside ----

std::string FreeAsideName(const std::string& path, bool memory) {
    for (int n = 1; n < 10000; ++n) {
        std::string candidate = fmt::format("{}.corrupt-{}", path, n);
        if (memory) {
            std::lock_guard lock(Images().mutex);
            if (!Images().images.count(candidate)) return candidate;
            continue;
        }
        // A dangling link counts as taken: nothing of ours goes through it.
        std::error_code ec;
        fs::file_status st = fs::symlink_status(candidate, ec);
        if (ec ? ec == std::errc::no_such_file_or_directory : !fs::exists(st)) return candidate;
    }
    return {};
}

// Renames `from` to `to` only when nothing has the name `to` (no file or link is replaced).
bool MoveToFreeName(const std::string& from, const std::string& to) {
    if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
    if (errno != EINVAL && errno != ENOSYS) return false;
    // A file system without the no-replace rename: check, then rename.
    struct stat st {};
    if (lstat(to.c_str(), &st) == 0 || errno != ENOENT) return false;
    return std::rename(from.c_str(), to.c_str()) == 0;
}

// Moves the file (and the journal files SQLite keeps beside it) to "<path>.corrupt-N".
// Returns the new name, or "" when it could not be moved.
std::string KeepAside(const std::string& path) {
    if (IsMemoryPath(path)) {
        std::string aside = FreeAsideName(path, true);
        if (aside.empty()) return {};
        std::lock_guard lock(Images().mutex);
        auto& images = Images().images;
        auto it = images.find(path);
        if (it == images.end()) return {};
        images[aside] = std::move(it->second);
        images.erase(path);
        return aside;
    }
    std::string aside = FreeAsideName(path, false);
    if (aside.empty()) return {};
    if (!MoveToFreeName(path, aside)) return {};
    for (const char* suffix : {"-journal", "-wal", "-shm"}) {
        std::error_code ignore;
        if (fs::exists(fs::symlink_status(path + suffix, ignore)))
            MoveToFreeName(path + suffix, aside + suffix);
    }
    return aside;
}

// Copies the file (or image) to "<path>.corrupt-N" and leaves it in place; "" when it failed.
std::string KeepCopy(const std::string& path) {
    const bool memory = IsMemoryPath(path);
    std::string aside = FreeAsideName(path, memory);
    if (aside.empty()) return {};
    if (memory) {
        PrefsStore::SetMemoryImage(aside, PrefsStore::MemoryImage(path));
        return aside;
    }
    return files::CopyToNewFile(path, aside) ? aside : std::string();
}

// ---- writing ----

bool BindValue(sqlite3_stmt* st, const PrefValue& v) {
    switch (v.type) {
        case PrefType::Int: return sqlite3_bind_int(st, 3, v.i) == SQLITE_OK;
        // Widening a float to double is exact, so the cast back in ReadRow gives the same number.
        case PrefType::Float: return sqlite3_bind_double(st, 3, static_cast<double>(v.f)) == SQLITE_OK;
        case PrefType::String:
            // data() of a string is not null even when it is empty, so an empty preference is
            // stored as empty text and not as NULL, which ReadRow would skip.
            return sqlite3_bind_text64(st, 3, v.s.data(), v.s.size(), SQLITE_TRANSIENT, SQLITE_UTF8) == SQLITE_OK;
    }
    return false;
}

// Replaces the whole saved image inside an open transaction.
bool WriteRows(Db& db, const PrefsStore::Image& values) {
    // The value column has no declared type, so SQLite keeps the storage class that was bound: the
    // string "12" stays text and passes the check in ReadRow. It also lacks NOT NULL, because a
    // NaN float is stored as NULL.
    if (!db.Exec("CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value)") ||
        !db.Exec("DELETE FROM prefs"))
        return false;
    // The table was just emptied, so keys deleted from the map vanish from the file too, and the
    // map's unique keys cannot collide with old rows.
    Stmt insert(db, "INSERT INTO prefs(key, type, value) VALUES(?1, ?2, ?3)");
    if (!insert.ok()) return false;
    for (const auto& [key, v] : values) {
        if (sqlite3_bind_text64(insert.get(), 1, key.data(), key.size(), SQLITE_TRANSIENT, SQLITE_UTF8) != SQLITE_OK ||
            sqlite3_bind_int(insert.get(), 2, static_cast<int>(v.type)) != SQLITE_OK || !BindValue(insert.get(), v)) {
            // The bind calls do not report to the Db, so the code is recorded by hand; otherwise
            // WriteFile would log a stale or empty message.
            db.Fail(sqlite3_errcode(db.get()));
            return false;
        }
        if (insert.Step() != SQLITE_DONE) return false;
        insert.Reset();
    }
    // A constant: the header mark that tells our files from foreign ones.
    return db.Exec(fmt::format("PRAGMA application_id = {}", kApplicationId).c_str());
}

// True when the open database holds something other than a preference store of ours: tables
// without our mark, or under our mark a schema that is not ours.
bool HoldsForeignData(Db& db, bool& ok) {
    int id = ApplicationId(db, ok);
    if (!ok) return false;
    int tables = TableCount(db, ok);
    if (!ok || tables == 0) return false;
    if (id != kApplicationId) return true;
    bool ours = SchemaIsOurs(db, ok);
    return ok && !ours;
}

// NotOurs: the file is damaged (SQLite reports corruption, also one it meets only while
// writing) or is not a preference store; it is to be kept aside and a fresh store written.
// ReadOnly: the file cannot be written; it stays as it is.
enum class WriteResult { Ok, NotOurs, ReadOnly, Failed };

WriteResult FailedWrite(Db& db, std::string& error) {
    error = db.error();
    const int code = db.lastCode();
    db.Exec("ROLLBACK");
    if (IsCorruption(code)) return WriteResult::NotOurs;
    return IsReadOnly(code) ? WriteResult::ReadOnly : WriteResult::Failed;
}

WriteResult WriteFile(const std::string& path, const PrefsStore::Image& values, std::string& error) {
    Db db;
    if (!db.Open(PlainPath(path), SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX)) {
        error = db.error();
        return IsReadOnly(db.lastCode()) ? WriteResult::ReadOnly : WriteResult::Failed;
    }
    if (sqlite3_db_readonly(db.get(), "main") == 1) {
        error = "the file is read-only";
        return WriteResult::ReadOnly;
    }
    if (!db.Exec("BEGIN IMMEDIATE")) return FailedWrite(db, error);
    bool ok = false;
    bool foreign = HoldsForeignData(db, ok);
    if (!ok) return FailedWrite(db, error);
    if (foreign) {
        db.Exec("ROLLBACK");
        error = "it holds data that is not a preference store";
        return WriteResult::NotOurs;
    }
    if (!WriteRows(db, values) || !db.Exec("COMMIT")) return FailedWrite(db, error);
    return WriteResult::Ok;
}

std::string DescribeStatus(ReadStatus s) {
    switch (s) {
        case ReadStatus::Missing: return "not found";
        case ReadStatus::Empty: return "empty";
        case ReadStatus::Foreign: return "not a preference store";
        case ReadStatus::Corrupt: return "corrupt";
        case ReadStatus::Unavailable: return "unreadable";
        case ReadStatus::ReadOnly:
            return "read-only";
        case ReadStatus::Ok: return "ok";
    }
    return "?";
}

// Accepts an optional sign followed by digits alone. Text such as "3000000000" passes the digit
// check but is out of range for from_chars, so it is rejected, not clamped.
bool ParseWholeNumber(const std::string& t, int& out) {
    size_t start = !t.empty() && (t[0] == '+' || t[0] == '-') ? 1 : 0;
    if (start >= t.size()) return false;
    for (size_t i = start; i < t.size(); ++i)
        if (t[i] < '0' || t[i] > '9') return false;
    // from_chars accepts a leading minus but not a plus, so the plus is stepped over: "+42" is
    // parsed as "42". The checks above have already ruled out an empty string.
    const char* first = t.data() + (t[0] == '+' ? 1 : 0);
    auto [ptr, ec] = std::from_chars(first, t.data() + t.size(), out);
    return ec == std::errc() && ptr == t.data() + t.size();
}

// Digits with a decimal point, an optional sign and an optional exponent: "1.5", "-.5", "2.", "1.5e3".
bool ParseDecimal(const std::string& t, float& out) {
    size_t i = !t.empty() && (t[0] == '+' || t[0] == '-') ? 1 : 0;
    size_t digits = 0;
    bool point = false;
    for (; i < t.size(); ++i) {
        char c = t[i];
        if (c >= '0' && c <= '9') ++digits;
        else if (c == '.' && !point) point = true;
        else break;
    }
    // The point is required: "1e5" is refused here and ends up as text in FromScriptText, while
    // "1.5e3" gives 1500. A lone "." has no digits and is refused too.
    if (!point || digits == 0) return false;
    if (i < t.size()) {
        // Whatever stopped the loop must be an exponent, so "1.2.3" fails at its second point.
        if (t[i] != 'e' && t[i] != 'E') return false;
        ++i;
        if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
        if (i >= t.size()) return false;
        for (; i < t.size(); ++i)
            if (t[i] < '0' || t[i] > '9') return false;
    }
    const char* first = t.data() + (t[0] == '+' ? 1 : 0);
    auto [ptr, ec] = std::from_chars(first, t.data() + t.size(), out);
    // The whole text must be consumed and fit a float; "1.0e99" is out of range and is rejected.
    return ec == std::errc() && ptr == t.data() + t.size() && std::isfinite(out);
}

}  // namespace

// ---- PrefValue ----

const char* PrefTypeName(PrefType t) {
    switch (t) {
        case PrefType::Int: return "int";
        case PrefType::Float: return "float";
        case PrefType::String: return "string";
    }
    return "?";
}

std::string PrefValue::Text() const {
    switch (type) {
        case PrefType::Int: return std::to_string(i);
        case PrefType::String: return s;
        case PrefType::Float: break;
    }
    if (std::isnan(f)) return "NaN";
    if (std::isinf(f)) return f > 0 ? "Infinity" : "-Infinity";
    // fmt writes the shortest digits that read back as the same float. The exponent letter is then
    // made upper case, so 1e20f comes out as "1E+20".
    std::string out = fmt::format("{}", f);
    for (char& c : out)
        if (c == 'e') c = 'E';
    return out;
}

bool PrefValue::operator==(const PrefValue& o) const {
    if (type != o.type) return false;
    switch (type) {
        case PrefType::Int: return i == o.i;
        // NaN counts as equal to NaN here, so that Put sees no change when NaN is stored over NaN
        // and the store does not become dirty.
        case PrefType::Float: return f == o.f || (std::isnan(f) && std::isnan(o.f));
        case PrefType::String: return s == o.s;
    }
    return false;
}

PrefValue PrefValue::FromScriptText(const std::string& text, bool quoted) {
    // Quotes force text: a quoted 5 is the string "5", a bare 5 an int and a bare 5.0 a float. The
    // whole-number test runs first, and what both parsers refuse is kept as text.
    if (quoted) return String(text);
    int i = 0;
    if (ParseWholeNumber(text, i)) return Int(i);
    float f = 0;
    if (ParseDecimal(text, f)) return Float(f);
    return String(text);
}

// ---- PrefsStore ----

PrefsStore::PrefsStore() : PrefsStore(Engine::currentOrNull() ? Engine::current().settings().prefsPath : "") {}

PrefsStore::PrefsStore(std::string path) : path_(std::move(path)) {
    // With no name after the prefix there is nothing to find the image by later, so the store acts
    // as if the path were empty.
    if (path_ == kMemoryPrefix) path_.clear();  // an unnamed image is plain memory
    Load();
}

// Does not save: changes made after the last save are lost unless OnShutdown ran first.
PrefsStore::~PrefsStore() = default;

void PrefsStore::Load() {
    if (path_.empty()) return;
    ReadResult r = ReadImage(path_);
    values_ = std::move(r.image);
    dirty_ = false;
    const bool memory = IsMemoryPath(path_);
    const std::string what = memory ? "image" : "file";
    switch (r.status) {
        case ReadStatus::Ok:
            if (r.readOnly) {
                // Its values serve this run; a save could only fail, so none is tried.
                writeBlocked_ = true;
                LogWarning(
                    "Preferences {} {} is read-only: its values are used but changes will not be saved", what,
                    path_);
                return;
            }
            if (r.skipped > 0) {
                // The next save drops what we cannot read: keep a copy of the file as it is first,
                // and without one never save over it.
                std::string copy = KeepCopy(path_);
                if (copy.empty()) writeBlocked_ = true;
                LogWarning("Preferences: skipped {} unreadable entries of {}{}", r.skipped, path_,
                           copy.empty()
                               ? std::string(": no copy could be kept, so the store will not be saved")
                               : ", copy kept as " + copy);
            }
            return;
        case ReadStatus::Missing:
            // A fresh in-memory image is the normal start of a test world: nothing to report.
            if (!memory) LogWarning("Preferences file {} not found: starting with an empty store", path_);
            return;
        case ReadStatus::Empty:
            LogWarning("Preferences {} {} is empty: starting with an empty store", what, path_);
            return;
        case ReadStatus::Unavailable:
            // Maybe locked by another run, or not ours to touch: leave it, and never write over it.
            writeBlocked_ = true;
            LogWarning("Preferences {} {} is unreadable ({}): starting with an empty store that will not be saved",
                       what, path_, r.reason);
            return;
        case ReadStatus::ReadOnly:
            // Read-only and not readable as it stands (a save cut short that cannot be rolled back
            // here): not damaged, so it stays where it is, untouched.
            writeBlocked_ = true;
            LogWarning(
                "Preferences {} {} is read-only and cannot be read as it stands ({}): left in place, "
                "starting "
                "with an empty store that will not be saved",
                what, path_, r.reason);
            return;
        case ReadStatus::Foreign:
        case ReadStatus::Corrupt: break;
    }
    std::string aside = KeepAside(path_);
    if (aside.empty()) {
        writeBlocked_ = true;
        LogWarning("Preferences {} {} is {} ({}) and could not be moved aside: starting with an empty store that "
                   "will not be saved",
                   what, path_, DescribeStatus(r.status), r.reason);
        return;
    }
    LogWarning("Preferences {} {} is {} ({}): kept as {}, starting with an empty store", what, path_,
               DescribeStatus(r.status), r.reason, aside);
}

// The setters all end here. Writing an equal value changes nothing and leaves dirty_ alone, so a
// game that sets the same value each frame causes no extra saves. A value of another type replaces
// the old one together with its type.
void PrefsStore::Put(std::string_view key, PrefValue v) {
    // The map's transparent comparison takes the view directly; a string is built only when the
    // key is new.
    auto it = values_.find(key);
    if (it == values_.end()) values_.emplace(std::string(key), std::move(v));
    else if (it->second == v) return;
    else it->second = std::move(v);
    MarkChanged();
}

void PrefsStore::MarkChanged() {
    dirty_ = true;
    // A paused app may be killed without notice: what is written while paused is saved at the end
    // of the frame (this also covers a store first used inside OnApplicationPause).
    if (Engine* e = Engine::currentOrNull(); e && e->isPaused()) saveAtEndOfFrame_ = true;
}

void PrefsStore::SetInt(std::string_view key, int value) { Put(key, PrefValue::Int(value)); }
void PrefsStore::SetFloat(std::string_view key, float value) { Put(key, PrefValue::Float(value)); }
void PrefsStore::SetString(std::string_view key, std::string_view value) {
    Put(key, PrefValue::String(std::string(value)));
}

int PrefsStore::GetInt(std::string_view key, int defaultValue) const {
    auto it = values_.find(key);
    // Types are not converted: a key written with SetFloat gives the default here, even if it
    // holds 3.0.
    return it != values_.end() && it->second.type == PrefType::Int ? it->second.i : defaultValue;
}

float PrefsStore::GetFloat(std::string_view key, float defaultValue) const {
    auto it = values_.find(key);
    return it != values_.end() && it->second.type == PrefType::Float ? it->second.f : defaultValue;
}

std::string PrefsStore::GetString(std::string_view key, std::string_view defaultValue) const {
    auto it = values_.find(key);
    return it != values_.end() && it->second.type == PrefType::String ? it->second.s : std::string(defaultValue);
}

bool PrefsStore::HasKey(std::string_view key) const { return values_.find(key) != values_.end(); }

void PrefsStore::DeleteKey(std::string_view key) {
    auto it = values_.find(key);
    // Removing an absent key is not a change, so it does not lead to a save.
    if (it == values_.end()) return;
    values_.erase(it);
    MarkChanged();
}

void PrefsStore::DeleteAll() {
    if (values_.empty()) return;
    values_.clear();
    MarkChanged();
}

std::optional<PrefValue> PrefsStore::Find(std::string_view key) const {
    auto it = values_.find(key);
    if (it == values_.end()) return std::nullopt;
    return it->second;
}

bool PrefsStore::Save() {
    bool ok = true;
    if (path_.empty()) ok = true;
    else if (writeBlocked_) {
        // The start (or the first refused save) said why, once: the file is left as it was.
        return false;
    } else {
        ok = IsMemoryPath(path_) ? SaveMemory() : SaveFile();
    }
    if (ok) {
        dirty_ = false;
        ++saves_;
    }
    return ok;
}

bool PrefsStore::SaveFile() {
    std::string error;
    WriteResult r = WriteFile(path_, values_, error);
    if (r == WriteResult::NotOurs) {
        // Damaged (maybe found only now, by the write) or replaced while we ran: keep it, then
        // write ours.
        std::string aside = KeepAside(path_);
        if (aside.empty()) {
            LogWarning("Preferences not saved: {} cannot be written ({}) and could not be moved aside", path_,
                       error);
            return false;
        }
        LogWarning("Preferences file {} cannot be written ({}): kept as {}, a fresh store is written", path_,
                   error, aside);
        r = WriteFile(path_, values_, error);
    }
    if (r == WriteResult::ReadOnly) {
        // Never moved aside: it is sound, only not ours to change. Said once.
        writeBlocked_ = true;
        LogWarning("Preferences file {} is read-only ({}): changes will not be saved", path_, error);
        return false;
    }
    if (r != WriteResult::Ok) {
        LogWarning("Preferences not saved to {}: {}", path_, error);
        return false;
    }
    return true;
}

bool PrefsStore::SaveMemory() {
    // Builds the database in a scratch connection and publishes its bytes at the end, so a failure
    // on the way leaves the earlier image as it was. No ROLLBACK is needed because the scratch
    // database is thrown away.
    Db db;
    if (!db.Open(":memory:", SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_MEMORY)) {
        LogWarning("Preferences not saved to {}: {}", path_, db.error());
        return false;
    }
    if (!db.Exec("BEGIN IMMEDIATE") || !WriteRows(db, values_) || !db.Exec("COMMIT")) {
        LogWarning("Preferences not saved to {}: {}", path_, db.error());
        return false;
    }
    sqlite3_int64 size = 0;
    // Returns a buffer allocated by SQLite that the caller must release with sqlite3_free, hence
    // the copy into a vector first.
    unsigned char* data = sqlite3_serialize(db.get(), "main", &size, 0);
    if (!data) {
        LogWarning("Preferences not saved to {}: out of memory", path_);
        return false;
    }
    std::vector<unsigned char> bytes(data, data + size);
    sqlite3_free(data);
    SetMemoryImage(path_, std::move(bytes));
    return true;
}

std::optional<PrefsStore::Image> PrefsStore::ReadSaved(const std::string& path) {
    ReadResult r = ReadImage(path);
    // Skipped rows do not make the result nullopt: the readable entries are returned, as Load
    // would keep them.
    if (r.status != ReadStatus::Ok) return std::nullopt;
    return std::move(r.image);
}

std::vector<unsigned char> PrefsStore::MemoryImage(const std::string& path) {
    std::lock_guard lock(Images().mutex);
    auto it = Images().images.find(path);
    return it == Images().images.end() ? std::vector<unsigned char>{} : it->second;
}

void PrefsStore::SetMemoryImage(const std::string& path, std::vector<unsigned char> bytes) {
    std::lock_guard lock(Images().mutex);
    // Storing no bytes removes the entry, which matches ReadMemory, where an empty image and an
    // absent one are both Missing.
    if (bytes.empty()) Images().images.erase(path);
    else Images().images[path] = std::move(bytes);
}

// The components' OnApplicationPause runs after the services' hook and may write preferences
// (a paused app may be killed without notice): the save waits for the end of that frame.
void PrefsStore::OnAppPause(bool paused) {
    // Resuming does not clear the request, so a pause and resume within one frame still leads to a
    // save.
    if (paused) saveAtEndOfFrame_ = true;
}

void PrefsStore::OnEndOfFrame() {
    if (!saveAtEndOfFrame_) return;
    // Cleared before saving, so a failed save is not repeated every frame. The changes stay dirty
    // and wait for the next pause, a write while paused, or OnShutdown.
    saveAtEndOfFrame_ = false;
    if (dirty_) Save();
}

void PrefsStore::OnShutdown() {
    // Needs no pause request: any unsaved change is enough.
    if (dirty_) Save();
}

void PrefsStore::Summarize(std::vector<std::string>& lines) {
    // The count is of keys in memory, including those not saved yet, for example "3 keys (in
    // memory only)".
    std::string where = path_.empty() ? "in memory only" : path_;
    lines.push_back(fmt::format("prefs       {} keys ({})", values_.size(), where));
}

}  // namespace engine

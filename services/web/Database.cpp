/*
 * Lends out SQLite connections from a fixed pool and turns SQLite failures into
 * std::runtime_error. Database opens the connections, and Acquire locks one and wraps it in a
 * Lease. Through the Lease, Prepare hands out Statements over cached handles, and Transaction
 * brackets writes with BEGIN and COMMIT or ROLLBACK. Statements and Transactions refer to the
 * Connection, so they must be gone before the Lease is, or another thread could be using the same
 * connection. Process-wide SQLite settings are made once, ahead of the first open.
 */
#include "services/web/Database.h"

#include <spdlog/spdlog.h>
#include <sqlite3.h>

#include <atomic>
#include <mutex>
#include <stdexcept>

namespace services::web {
namespace {

// Run at each start, so each statement tolerates what already exists; editing a column here does
// not alter a table that an existing file already has. The timestamps are fixed-width UTC text,
// which makes text order time order. The index ranks equal best scores by the earlier
// best_score_at, then by the lower id. The UNIQUE player_id in tokens allows a player one token
// row at a time.
constexpr const char* kSchema = R"sql(
CREATE TABLE IF NOT EXISTS players (
    id INTEGER PRIMARY KEY,
    serial_id TEXT NOT NULL UNIQUE,
    nickname TEXT NOT NULL DEFAULT '',
    money INTEGER NOT NULL DEFAULT 0,
    attaching_flag_id INTEGER NOT NULL DEFAULT 1,
    best_score INTEGER NOT NULL DEFAULT 0,
    best_score_at TEXT,
    games_started INTEGER NOT NULL DEFAULT 0,
    in_battle INTEGER NOT NULL DEFAULT 0,
    created_at TEXT NOT NULL DEFAULT (strftime('%Y-%m-%dT%H:%M:%fZ', 'now')),
    updated_at TEXT NOT NULL DEFAULT (strftime('%Y-%m-%dT%H:%M:%fZ', 'now'))
);
CREATE INDEX IF NOT EXISTS players_by_best_score ON players (best_score DESC, best_score_at, id);
CREATE TABLE IF NOT EXISTS tokens (
    token_hash TEXT PRIMARY KEY,
    player_id INTEGER NOT NULL UNIQUE REFERENCES players (id),
    created_at TEXT NOT NULL DEFAULT (strftime('%Y-%m-%dT%H:%M:%fZ', 'now'))
);
CREATE TABLE IF NOT EXISTS player_flags (
    player_id INTEGER NOT NULL REFERENCES players (id),
    flag_id INTEGER NOT NULL,
    acquired_at TEXT NOT NULL DEFAULT (strftime('%Y-%m-%dT%H:%M:%fZ', 'now')),
    PRIMARY KEY (player_id, flag_id)
);
CREATE TABLE IF NOT EXISTS scores (
    id INTEGER PRIMARY KEY,
    player_id INTEGER NOT NULL REFERENCES players (id),
    score INTEGER NOT NULL,
    reported_at TEXT NOT NULL DEFAULT (strftime('%Y-%m-%dT%H:%M:%fZ', 'now'))
);
)sql";

// SQLite's own mutexes, which the ones set below wrap.
sqlite3_mutex_methods& DefaultMutexes() {
    // Static because EnterSpinningFirst keeps calling through this table for as long as SQLite
    // runs; it starts zeroed, which lets ConfigureSqlite test for missing entries.
    static sqlite3_mutex_methods methods{};
    return methods;
}

// Tells the processor that this is a spin loop without giving up the thread's time slice; on other
// architectures it does nothing.
void Pause() {
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#elif defined(__aarch64__)
    asm volatile("yield");
#endif
}

// Every read transaction of every connection takes, for a few instructions, the one mutex of
// the database's shared WAL index. A thread that finds it held spins a moment before it is
// put to sleep: being woken again costs a request more than the wait itself.
void EnterSpinningFirst(sqlite3_mutex* mutex) {
    constexpr int kSpins = 100;
    for (int i = 0; i < kSpins; ++i) {
        if (DefaultMutexes().xMutexTry(mutex) == SQLITE_OK) {
            return;
        }
        Pause();
    }
    // After 100 failed tries the blocking call takes over, so the mutex is held on return
    // whichever way the function ends.
    DefaultMutexes().xMutexEnter(mutex);
}

// Both settings are only possible before SQLite starts, so the first connection of the
// process makes them. Memory statistics off: they take a process-wide mutex on every
// allocation, which the request threads then queue on, and nothing here reads them.
void ConfigureSqlite() {
    // sqlite3_config refuses changes while the library is initialised, so a failure here means
    // other code started it first, and the mutex step below would be refused too.
    if (sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0) != SQLITE_OK) {
        spdlog::warn("web: SQLite was started before the service; its settings stay as they were");
        return;
    }
    // SQLite hands out its default mutex methods only once it has been started.
    if (sqlite3_initialize() != SQLITE_OK || sqlite3_shutdown() != SQLITE_OK ||
        sqlite3_config(SQLITE_CONFIG_GETMUTEX, &DefaultMutexes()) != SQLITE_OK ||
        DefaultMutexes().xMutexTry == nullptr || DefaultMutexes().xMutexEnter == nullptr) {
        spdlog::warn("web: SQLite's mutexes could not be read; they stay as they are");
        return;
    }
    // Only the enter entry is replaced, so allocation, release and try still go to the default
    // methods, and both kinds of enter work on the same mutex objects. SQLite copies the table, so
    // a local is enough.
    sqlite3_mutex_methods spinning = DefaultMutexes();
    spinning.xMutexEnter = EnterSpinningFirst;
    if (sqlite3_config(SQLITE_CONFIG_MUTEX, &spinning) != SQLITE_OK) {
        spdlog::warn("web: SQLite's mutexes could not be set; they stay as they are");
    }
}

}  // namespace

Statement::Statement(Connection& connection, sqlite3_stmt* statement)
    : connection_(connection), statement_(statement) {}

// A cached handle outlives this object. Without the reset, a query left before its last row would
// keep its read transaction open; a reset alone keeps the bound values, so they are cleared
// separately.
Statement::~Statement() {
    sqlite3_reset(statement_);
    sqlite3_clear_bindings(statement_);
}

// Parameter indexes start at 1, while the column indexes of Int, Text and IsNull start at 0.
Statement& Statement::Bind(int index, std::int64_t value) {
    if (sqlite3_bind_int64(statement_, index, value) != SQLITE_OK) {
        connection_.Fail("bind");
    }
    return *this;
}

Statement& Statement::Bind(int index, std::string_view value) {
    // SQLITE_TRANSIENT makes SQLite copy the bytes at once, so the caller's string may go away
    // before Step.
    if (sqlite3_bind_text(statement_, index, value.data(), static_cast<int>(value.size()),
                          SQLITE_TRANSIENT) != SQLITE_OK) {
        connection_.Fail("bind");
    }
    return *this;
}

bool Statement::Step() {
    int rc = sqlite3_step(statement_);
    if (rc == SQLITE_ROW) {
        return true;
    }
    if (rc == SQLITE_DONE) {
        return false;
    }
    connection_.Fail("step");
}

void Statement::Run() {
    while (Step()) {
    }
}

// A NULL column reads as 0; ask IsNull where the two differ.
std::int64_t Statement::Int(int column) const {
    return sqlite3_column_int64(statement_, column);
}

std::string Statement::Text(int column) const {
    // The text call comes first because it may convert the value to UTF-8, and the byte count must
    // describe that converted form. Taking the size from SQLite keeps embedded NUL bytes; NULL
    // becomes an empty string.
    const auto* text = sqlite3_column_text(statement_, column);
    int size = sqlite3_column_bytes(statement_, column);
    return text == nullptr ? std::string() : std::string(reinterpret_cast<const char*>(text), size);
}

// Ask before Int or Text reads the same column, since the reported type is undefined once a
// conversion has taken place.
bool Statement::IsNull(int column) const {
    return sqlite3_column_type(statement_, column) == SQLITE_NULL;
}

Connection::Connection(const std::filesystem::path& file) {
    static std::once_flag configured;
    std::call_once(configured, ConfigureSqlite);
    // NOMUTEX drops SQLite's per-connection locking; the slot mutex held by a Lease takes its
    // place.
    int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
    if (sqlite3_open_v2(file.c_str(), &db_, flags, nullptr) != SQLITE_OK) {
        std::string message = db_ != nullptr ? sqlite3_errmsg(db_) : "out of memory";
        // A failed open can still leave a handle to release, and the destructor does not run when
        // the constructor throws. The message is copied first because it belongs to that handle.
        sqlite3_close(db_);
        throw std::runtime_error("cannot open database " + file.string() + ": " + message);
    }
    sqlite3_busy_timeout(db_, 10000);
    Execute("PRAGMA journal_mode = WAL");
    Execute("PRAGMA synchronous = NORMAL");
    // SQLite keeps this setting per connection, so the REFERENCES clauses of the schema are
    // enforced only where it has been switched on.
    Execute("PRAGMA foreign_keys = ON");
}

Connection::~Connection() {
    // The handles go first: sqlite3_close refuses to close a connection that still has unfinalized
    // statements.
    for (auto& [sql, statement] : cache_) {
        sqlite3_finalize(statement);
    }
    sqlite3_close(db_);
}

// Two live Statements from the same literal would share one handle, and the end of either would
// reset the other. Let the first go out of scope before preparing that text again.
Statement Connection::Prepare(const char* sql) {
    auto it = cache_.find(sql);
    if (it == cache_.end()) {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db_, sql, -1, &statement, nullptr) != SQLITE_OK) {
            Fail("prepare");
        }
        it = cache_.emplace(sql, statement).first;
    }
    return Statement(*this, it->second);
}

void Connection::Execute(const char* sql) {
    char* error = nullptr;
    if (sqlite3_exec(db_, sql, nullptr, nullptr, &error) != SQLITE_OK) {
        std::string message = error != nullptr ? error : "unknown error";
        sqlite3_free(error);
        throw std::runtime_error("database: " + message);
    }
}

int Connection::Changes() const {
    return sqlite3_changes(db_);
}

std::int64_t Connection::LastInsertId() const {
    return sqlite3_last_insert_rowid(db_);
}

// Reads the connection's latest error, so it has to be called before anything else is run on that
// connection.
void Connection::Fail(std::string_view what) const {
    throw std::runtime_error("database " + std::string(what) + ": " + sqlite3_errmsg(db_));
}

Transaction::Transaction(Connection& connection) : connection_(connection) {
    connection_.Execute("BEGIN IMMEDIATE");
}

Transaction::~Transaction() {
    if (open_) {
        try {
            connection_.Execute("ROLLBACK");
        } catch (...) {
            // The failure that got us here is the one worth reporting.
        }
    }
}

void Transaction::Commit() {
    connection_.Execute("COMMIT");
    // Reached only when COMMIT succeeded; if it throws, open_ stays true and the destructor rolls
    // back.
    open_ = false;
}

Database::Database(const std::filesystem::path& file, std::size_t connections) {
    if (connections == 0) {
        connections = 1;
    }
    if (file.has_parent_path()) {
        std::filesystem::create_directories(file.parent_path());
    }
    for (std::size_t i = 0; i < connections; ++i) {
        auto slot = std::make_unique<Slot>();
        slot->connection = std::make_unique<Connection>(file);
        // The tables are created through the first connection, before the remaining ones are
        // opened.
        if (i == 0) {
            slot->connection->Execute(kSchema);
        }
        slots_.push_back(std::move(slot));
    }
}

// Tries each slot once from the thread's home, then blocks on the home slot alone. With 4 slots
// and home 5 the order is 1, 2, 3, 0, and the wait is on 1, even if another slot frees up sooner.
// The Lease takes over the locked mutex, so it must end on the same thread, and before that thread
// calls Acquire again.
Database::Lease Database::Acquire() {
    // Numbered once a thread, across every database of the process.
    static std::atomic<std::size_t> threadsSeen = 0;
    thread_local const std::size_t home = threadsSeen++;
    const std::size_t count = slots_.size();
    for (std::size_t i = 0; i < count; ++i) {
        Slot& slot = *slots_[(home + i) % count];
        if (slot.mutex.try_lock()) {
            return Lease(slot);
        }
    }
    Slot& slot = *slots_[home % count];
    slot.mutex.lock();
    return Lease(slot);
}

}  // namespace services::web

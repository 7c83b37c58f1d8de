#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace services::web {

class Connection;

// One prepared statement borrowed from its connection's cache; reset and unbound when it goes
// out of scope. Values reach SQL only through Bind, never through the statement's text.
class Statement {
public:
    Statement(Connection& connection, sqlite3_stmt* statement);
    ~Statement();
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    Statement& Bind(int index, std::int64_t value);
    Statement& Bind(int index, std::string_view value);
    // Runs to the next row: true while there is one, false when done. Throws on failure.
    bool Step();
    // Runs a statement that returns no rows.
    void Run();
    std::int64_t Int(int column) const;
    std::string Text(int column) const;
    bool IsNull(int column) const;

private:
    Connection& connection_;
    sqlite3_stmt* statement_;
};

// One SQLite connection in WAL mode; used by one thread at a time (the pool sees to that).
class Connection {
public:
    explicit Connection(const std::filesystem::path& file);
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // `sql` must be a string literal: prepared statements are cached by its address.
    Statement Prepare(const char* sql);
    void Execute(const char* sql);
    int Changes() const;
    std::int64_t LastInsertId() const;
    [[noreturn]] void Fail(std::string_view what) const;

private:
    sqlite3* db_ = nullptr;
    std::unordered_map<const char*, sqlite3_stmt*> cache_;
};

// A write transaction taken at once ("BEGIN IMMEDIATE"), so two of them never interleave a
// read and a write; rolled back unless committed.
class Transaction {
public:
    explicit Transaction(Connection& connection);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    void Commit();

private:
    Connection& connection_;
    bool open_ = true;
};

// A fixed set of connections to one database file; Acquire waits for a free one. Each thread
// starts its search at a connection of its own, so threads no more numerous than the
// connections never wait on one another to get one.
class Database {
    struct Slot {
        std::mutex mutex;
        std::unique_ptr<Connection> connection;
    };

public:
    class Lease {
    public:
        explicit Lease(Slot& slot) : slot_(&slot) {}
        ~Lease() {
            if (slot_ != nullptr) {
                slot_->mutex.unlock();
            }
        }
        Lease(Lease&& other) noexcept : slot_(std::exchange(other.slot_, nullptr)) {}
        Lease(const Lease&) = delete;
        Lease& operator=(const Lease&) = delete;
        Connection& operator*() { return *slot_->connection; }
        Connection* operator->() { return slot_->connection.get(); }

    private:
        Slot* slot_;
    };

    // Creates the file and its tables when missing. Throws std::runtime_error on failure.
    Database(const std::filesystem::path& file, std::size_t connections);
    Lease Acquire();

private:
    std::vector<std::unique_ptr<Slot>> slots_;
};

}  // namespace services::web

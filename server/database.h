#pragma once

#include <QByteArray>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariant>

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "server/schema.h"

namespace zt::server {

// A database failure (the file cannot be opened, a statement fails).
class db_error final : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Whether `location` names a PostgreSQL database ("postgresql://..." or "postgres://...").
bool is_postgresql_location(const QString& location);

// One connection to the server's database, for the thread that created it (Qt SQL connections
// belong to one thread): a SQLite file, or a PostgreSQL database named by a URL
// "postgresql://user[:password]@host[:port]/dbname[?option=value&...]" (without a password in
// the URL, libpq takes it from PGPASSWORD or ~/.pgpass; options are libpq's connection
// parameters, such as sslmode). Every statement is prepared with bound values and written in
// SQL both understand; the schema's differences live in schema.cpp.
class Database final {
public:
    // Opens the database (creating a missing SQLite file) and creates or migrates its tables.
    explicit Database(const QString& location);
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    // A prepared statement, kept for the connection's later uses of the same text (a query
    // object then shares its statement with those copies: finish reading one result before the
    // same statement runs again); throws db_error when it does not prepare.
    QSqlQuery prepare(const char* sql);
    // Ends the reading of every kept statement. On SQLite a statement not read to its end holds
    // the state of the database it started on (and the log's checkpoint) for the whole
    // connection: this runs at every transaction's start and end and after every request.
    void release_statements();
    // Executes a prepared statement; throws db_error on failure.
    static void run(QSqlQuery& query);
    // Prepares, binds the values in order and executes.
    template <class... Values>
    QSqlQuery exec(const char* sql, const Values&... values) {
        QSqlQuery q = prepare(sql);
        (q.addBindValue(QVariant::fromValue(values)), ...);
        run(q);
        return q;
    }

    // Executes a statement without values (schema, settings of the session).
    void exec_sql(const QString& sql);

    // Transactions (see Transaction below).
    void begin();
    // A read that sees one committed state in every statement (PostgreSQL reads each statement
    // at its own moment unless told otherwise; SQLite's readers hold one state anyway).
    void begin_snapshot();
    // A writer that excludes every other such writer on the database (ingests, releases,
    // migrations), waiting up to a minute for the one before it; two ingests at once apply one
    // after the other, never interleaved. Throws db_error with a message when the wait ends.
    void begin_writer();
    void commit();
    void rollback();

    Dialect dialect() const { return m_dialect; }
    // Whether the connection still answers (one trivial statement).
    bool connected();
    // Transactions committed through this connection so far: a request that failed without
    // committing anything may run again on a new connection.
    std::uint64_t commits() const { return m_commits; }

    // Small settings of the server (version code, update script, zone).
    std::optional<QByteArray> meta(const char* key);
    void set_meta(const char* key, const QByteArray& value);

    const QString& path() const { return m_path; }

private:
    void open_sqlite();
    void open_postgresql();

    QString m_path;
    QString m_name;
    Dialect m_dialect = Dialect::SQLite;
    QSqlDatabase m_db;
    static constexpr std::size_t kMaxPrepared = 256;
    struct Kept final {
        QSqlQuery query;
        bool used = false;  // run since the last release
    };
    std::unordered_map<std::string, Kept> m_prepared;  // by statement text
    std::vector<Kept*> m_used;
    std::uint64_t m_commits = 0;
};

// Rolls back unless committed.
class Transaction final {
public:
    enum class Kind { Plain, Snapshot, Writer };
    explicit Transaction(Database& db, Kind kind = Kind::Plain) : m_db(db) {
        switch (kind) {
            case Kind::Plain:
                m_db.begin();
                break;
            case Kind::Snapshot:
                m_db.begin_snapshot();
                break;
            case Kind::Writer:
                m_db.begin_writer();
                break;
        }
    }
    ~Transaction() {
        if (!m_done) m_db.rollback();
    }
    void commit() {
        m_db.commit();
        m_done = true;
    }

private:
    Database& m_db;
    bool m_done = false;
};

// An empty BLOB value (not NULL: a null QByteArray binds as NULL).
inline QByteArray empty_blob() {
    return QByteArray("", 0);
}
// Bytes of a std::string as a BLOB value and back.
inline QByteArray blob(std::string_view s) {
    return s.empty() ? empty_blob() : QByteArray(s.data(), qsizetype(s.size()));
}
inline std::string bytes(const QVariant& v) {
    return v.toByteArray().toStdString();
}

}  // namespace zt::server

#include "server/database.h"

#include <QSqlError>
#include <QUrl>
#include <QUrlQuery>

#include <atomic>

namespace zt::server {

namespace {

QString next_connection_name() {
    static std::atomic<int> counter{0};
    return QStringLiteral("zt_server_%1").arg(++counter);
}

// A number that names the writers' lock of PostgreSQL (pg_advisory_xact_lock).
constexpr const char* kWriterLockKey = "7426953";
// How long a writer waits for the one before it, and a connection for the server.
constexpr int kWriterWaitSeconds = 60;
constexpr int kConnectSeconds = 3;

std::string error_text(const QSqlError& e) {
    return e.text().toStdString();
}

}  // namespace

bool is_postgresql_location(const QString& location) {
    return location.startsWith(QLatin1String("postgresql://")) ||
           location.startsWith(QLatin1String("postgres://"));
}

Database::Database(const QString& location) : m_path(location), m_name(next_connection_name()) {
    if (is_postgresql_location(location))
        open_postgresql();
    else
        open_sqlite();
    migrate(*this);
}

void Database::open_sqlite() {
    m_dialect = Dialect::SQLite;
    m_db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_name);
    m_db.setDatabaseName(m_path);
    // Readers wait for a writer's commit instead of failing at once.
    m_db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=10000"));
    if (!m_db.open())
        throw db_error("cannot open the database " + m_path.toStdString() + ": " +
                       error_text(m_db.lastError()));
    // Write-ahead logging: serving goes on while an ingest writes, and a killed ingest leaves
    // the last committed data.
    exec("PRAGMA journal_mode=WAL");
    exec("PRAGMA synchronous=NORMAL");
    // Serving reads the stored blocks: mapped pages and a larger page cache spare the copies
    // and system calls of reading them again for every request.
    exec("PRAGMA mmap_size=1073741824");
    exec("PRAGMA cache_size=-65536");
}

void Database::open_postgresql() {
    m_dialect = Dialect::PostgreSQL;
    const QUrl url(m_path, QUrl::StrictMode);
    if (!url.isValid() || url.path().size() < 2)
        throw db_error(
            "a PostgreSQL database is named "
            "postgresql://user[:password]@host[:port]/dbname, not " +
            url.toString(QUrl::RemovePassword).toStdString());
    m_db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), m_name);
    if (!m_db.isValid())
        throw db_error("Qt SQL has no PostgreSQL driver here: install libqt6sql6-psql (QPSQL)");
    m_db.setHostName(url.host());
    if (url.port() > 0) m_db.setPort(url.port());
    m_db.setUserName(url.userName());
    // Empty: libpq looks at PGPASSWORD and ~/.pgpass itself.
    m_db.setPassword(url.password());
    m_db.setDatabaseName(url.path().mid(1));
    QStringList options{QStringLiteral("connect_timeout=%1").arg(kConnectSeconds)};
    for (const auto& [key, value] : QUrlQuery(url).queryItems(QUrl::FullyDecoded))
        options << key + '=' + value;
    m_db.setConnectOptions(options.join(';'));
    if (!m_db.open())
        throw db_error("cannot connect to the database " +
                       url.toString(QUrl::RemovePassword).toStdString() + ": " +
                       error_text(m_db.lastError()));
    // The schema's "IF NOT EXISTS" statements would each print a notice.
    exec_sql(QStringLiteral("SET client_min_messages = warning"));
}

Database::~Database() {
    m_used.clear();
    m_prepared.clear();
    m_db.close();
    m_db = QSqlDatabase();
    QSqlDatabase::removeDatabase(m_name);
}

// A kept statement is handed out as a copy of its query object, which shares the statement:
// the sharing is the point here.
QT_WARNING_PUSH
QT_WARNING_DISABLE_DEPRECATED
QSqlQuery Database::prepare(const char* sql) {
    // Prepared once per connection: PostgreSQL would otherwise prepare and drop the statement
    // around every execution (two more round trips), SQLite compile it again (an ingest runs the
    // same few statements for every day of every channel, a request for every client).
    auto it = m_prepared.find(sql);
    if (it == m_prepared.end()) {
        QSqlQuery q(m_db);
        q.setForwardOnly(true);
        if (!q.prepare(QString::fromUtf8(sql)))
            throw db_error(std::string("cannot prepare: ") + sql + ": " +
                           q.lastError().text().toStdString());
        if (m_prepared.size() >= kMaxPrepared) return q;
        it = m_prepared.emplace(sql, Kept{q}).first;
    }
    Kept& kept = it->second;
    if (!kept.used) {
        kept.used = true;
        m_used.push_back(&kept);
    }
    return kept.query;
}
QT_WARNING_POP

void Database::release_statements() {
    for (Kept* k : m_used) {
        if (k->query.isActive()) k->query.finish();
        k->used = false;
    }
    m_used.clear();
}

void Database::run(QSqlQuery& query) {
    if (!query.exec())
        throw db_error("statement failed: " + query.lastQuery().toStdString() + ": " +
                       query.lastError().text().toStdString());
}

void Database::exec_sql(const QString& sql) {
    QSqlQuery q(m_db);
    if (!q.exec(sql))
        throw db_error("statement failed: " + sql.toStdString() + ": " + error_text(q.lastError()));
}

void Database::begin() {
    release_statements();
    if (!m_db.transaction())
        throw db_error("cannot begin a transaction: " + error_text(m_db.lastError()));
}

void Database::begin_snapshot() {
    begin();
    if (m_dialect == Dialect::PostgreSQL) {
        try {
            exec_sql(QStringLiteral("SET TRANSACTION ISOLATION LEVEL REPEATABLE READ, READ ONLY"));
        } catch (const db_error&) {
            rollback();
            throw;
        }
    }
}

void Database::begin_writer() {
    release_statements();
    QSqlQuery q(m_db);
    bool ok = false;
    bool busy = false;
    if (m_dialect == Dialect::SQLite) {
        // Takes the write lock at once; a second writer waits for it (busy time-out).
        exec_sql(QStringLiteral("PRAGMA busy_timeout = %1").arg(kWriterWaitSeconds * 1000));
        ok = q.exec(QStringLiteral("BEGIN IMMEDIATE"));
        busy = !ok && q.lastError().nativeErrorCode() == QLatin1String("5");  // SQLITE_BUSY
        exec_sql(QStringLiteral("PRAGMA busy_timeout = 10000"));
    } else {
        begin();
        ok = q.exec(QStringLiteral("SET LOCAL lock_timeout = '%1s'").arg(kWriterWaitSeconds)) &&
             q.exec(QStringLiteral("SELECT pg_advisory_xact_lock(%1)")
                        .arg(QLatin1String(kWriterLockKey))) &&
             q.exec(QStringLiteral("SET LOCAL lock_timeout = 0"));
        // lock_not_available
        busy = !ok && q.lastError().nativeErrorCode() == QLatin1String("55P03");
        if (!ok) rollback();
    }
    if (busy)
        throw db_error("another ingest or release is writing the database (waited " +
                       std::to_string(kWriterWaitSeconds) +
                       " s); nothing was changed, try again later");
    if (!ok) throw db_error("cannot begin writing: " + error_text(q.lastError()));
}

void Database::commit() {
    release_statements();
    if (!m_db.commit()) throw db_error("commit failed: " + error_text(m_db.lastError()));
    ++m_commits;
}

bool Database::connected() {
    QSqlQuery q(m_db);
    return q.exec(QStringLiteral("SELECT 1")) && q.next();
}

void Database::rollback() {
    release_statements();
    m_db.rollback();
}

std::optional<QByteArray> Database::meta(const char* key) {
    QSqlQuery q = exec("SELECT value FROM meta WHERE key = ?", QString::fromUtf8(key));
    std::optional<QByteArray> value;
    if (q.next()) value = q.value(0).toByteArray();
    q.finish();
    return value;
}

void Database::set_meta(const char* key, const QByteArray& value) {
    exec(
        "INSERT INTO meta (key, value) VALUES (?, ?) ON CONFLICT(key) DO UPDATE SET value = "
        "excluded.value",
        QString::fromUtf8(key), value);
}

}  // namespace zt::server

#pragma once
// Storage of the application server: a SQLite file (WAL mode) or a
// PostgreSQL database, reached through Qt Sql. Every worker thread opens its
// own connection the first time it asks for one; queries are always
// prepared with bound values.

#include <QDate>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariant>

#include <stdexcept>

// A failed database operation; the message names what failed.
class DatabaseError : public std::runtime_error {
public:
    explicit DatabaseError(const QString &message) : std::runtime_error(message.toStdString()) {}
    QString message() const { return QString::fromStdString(what()); }
};

struct DatabaseConfig {
    QString sqlitePath;   // used when postgresUrl is empty
    QString postgresUrl;  // postgresql://user:password@host:port/name

    bool isPostgres() const { return !postgresUrl.isEmpty(); }
    // A path, or a postgresql:// (postgres://) address.
    static DatabaseConfig fromArgument(const QString &argument);
};

struct SeedOptions {
    quint64 seed = 20261211;
    int items = 3000;                     // catalogue size
    QDate today = QDate::currentDate();   // dates of the demo set are relative to it
};

class Database {
public:
    explicit Database(DatabaseConfig config);
    ~Database();
    Database(const Database &) = delete;
    Database &operator=(const Database &) = delete;

    bool isPostgres() const { return m_config.isPostgres(); }

    // The calling thread's connection to this database, opened on first use.
    QSqlDatabase connection() const;

    // Creates the schema and the demo set when the database holds no schema
    // yet. Returns true when it seeded.
    bool prepare(const SeedOptions &options);

    // Binds a machine identifier to the user with this sign-in name;
    // throws when there is no such user.
    void bindMachine(const QString &machineId, const QString &userName);
    // Gives account `carino` at least `lines` statement lines (a long history
    // for benchmarks); returns how many were added.
    int extendLedger(int carino, int lines, const SeedOptions &options);

private:
    DatabaseConfig m_config;
    QString m_id;
};

// A value as it is bound: Qt Sql writes a null QString as SQL NULL, but the
// schema keeps texts NOT NULL with '' for "none", so a null text binds as ''.
QVariant bindable(const QVariant &value);

// Prepares and runs one statement with positional values; throws
// DatabaseError on failure. The query is forward-only.
QSqlQuery runSql(const QSqlDatabase &db, const QString &sql, const QVariantList &values = {});
// The same for statements of hot paths: the statement stays prepared on the
// calling thread's connection and is only re-bound and run again. The
// returned query shares that statement: it must be read to the end, or
// finish() called on it, because a statement stopped halfway keeps its read
// snapshot open and the connection would go on seeing the old data.
QSqlQuery runPreparedSql(const QSqlDatabase &db, const QString &sql, const QVariantList &values = {});
// The first column of the first row of a kept statement; the statement is
// finished afterwards.
QVariant preparedScalarSql(const QSqlDatabase &db, const QString &sql, const QVariantList &values = {});
// The first column of the first row, or an invalid variant when there is none.
QVariant scalarSql(const QSqlDatabase &db, const QString &sql, const QVariantList &values = {});

// A write transaction that rolls back unless committed. On SQLite it takes
// the write lock at once (BEGIN IMMEDIATE), so two writers never deadlock
// over a lock upgrade.
class Transaction {
public:
    explicit Transaction(QSqlDatabase db);
    ~Transaction();
    void commit();

private:
    QSqlDatabase m_db;
    bool m_done = false;
};

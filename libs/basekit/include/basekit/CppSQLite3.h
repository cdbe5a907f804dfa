// A thin object layer over the SQLite 3 C interface.
//
// CppSQLite3DB owns one connection; CppSQLite3Query walks the rows of one
// statement; CppSQLite3Statement is a compiled statement whose parameters are
// bound and which can be executed again after reset(). Every failing call throws
// CppSQLite3Exception with SQLite's result code and error text, so callers catch
// one type. All texts passed in and out are UTF-8.
//
// Queries and statements are move-only: each owns its prepared statement and
// finalises it exactly once. A query made from a CppSQLite3Statement shares the
// statement's handle (it stays valid even when the statement object goes first)
// and resets it when the query ends. Closing a connection while queries or
// statements of it still exist is safe: SQLite keeps the connection until the
// last of them is finalised.
#pragma once

#include <cstdint>
#include <memory>

struct sqlite3;
struct sqlite3_stmt;

// Result code used for misuse detected by the wrapper itself (no open
// connection, a field index out of range, a scalar query without a row).
constexpr int CPPSQLITE_ERROR = 1000;

class CppSQLite3Exception
{
public:
    CppSQLite3Exception(int errorCode, const char* errorMessage);
    CppSQLite3Exception(const CppSQLite3Exception& other);
    CppSQLite3Exception& operator=(const CppSQLite3Exception& other);
    virtual ~CppSQLite3Exception();

    // SQLite's (extended) result code, or CPPSQLITE_ERROR.
    int errorCode() const { return m_errorCode; }
    // The error text; never null.
    const char* errorMessage() const { return m_errorMessage; }

    // The name of a result code, such as "SQLITE_CONSTRAINT".
    static const char* errorCodeAsString(int errorCode);

private:
    int m_errorCode;
    char* m_errorMessage;
};

class CppSQLite3Query
{
public:
    CppSQLite3Query();
    CppSQLite3Query(CppSQLite3Query&& other) noexcept;
    CppSQLite3Query& operator=(CppSQLite3Query&& other) noexcept;
    CppSQLite3Query(const CppSQLite3Query&) = delete;
    CppSQLite3Query& operator=(const CppSQLite3Query&) = delete;
    virtual ~CppSQLite3Query();

    int numFields() const;
    // Index of the column with that name; throws when there is none.
    int fieldIndex(const char* field) const;
    const char* fieldName(int field) const;
    const char* fieldDeclType(int field) const;
    // SQLITE_INTEGER, SQLITE_FLOAT, SQLITE_TEXT, SQLITE_BLOB or SQLITE_NULL.
    int fieldDataType(int field) const;

    // The column as text; null for NULL. Valid until the next row.
    const char* fieldValue(int field) const;
    const char* fieldValue(const char* field) const;

    int getIntField(int field, int nullValue = 0) const;
    int getIntField(const char* field, int nullValue = 0) const;
    int64_t getInt64Field(int field, int64_t nullValue = 0) const;
    int64_t getInt64Field(const char* field, int64_t nullValue = 0) const;
    double getFloatField(int field, double nullValue = 0.0) const;
    double getFloatField(const char* field, double nullValue = 0.0) const;
    const char* getStringField(int field, const char* nullValue = "") const;
    const char* getStringField(const char* field, const char* nullValue = "") const;
    // The column's bytes (owned by the query, valid until the next row) and
    // their count in len; null with len 0 for NULL or an empty blob.
    const unsigned char* getBlobField(int field, int& len) const;
    const unsigned char* getBlobField(const char* field, int& len) const;

    bool fieldIsNull(int field) const;
    bool fieldIsNull(const char* field) const;

    // True when there is no current row.
    bool eof() const;
    void nextRow();
    void finalize();

private:
    friend class CppSQLite3DB;
    friend class CppSQLite3Statement;
    CppSQLite3Query(sqlite3* db, std::shared_ptr<sqlite3_stmt> vm, bool eof, bool ownVM);

    void checkVM() const;
    void checkField(int field) const;

    sqlite3* m_db = nullptr;
    std::shared_ptr<sqlite3_stmt> m_vm;
    bool m_eof = true;
    int m_cols = 0;
    bool m_ownVM = false;
};

class CppSQLite3Statement
{
public:
    CppSQLite3Statement();
    CppSQLite3Statement(CppSQLite3Statement&& other) noexcept;
    CppSQLite3Statement& operator=(CppSQLite3Statement&& other) noexcept;
    CppSQLite3Statement(const CppSQLite3Statement&) = delete;
    CppSQLite3Statement& operator=(const CppSQLite3Statement&) = delete;
    virtual ~CppSQLite3Statement();

    // Runs the statement to its end; returns the number of rows changed.
    // The statement is reset afterwards, its bindings stay.
    int execDML();
    // Runs the statement and returns a query over its rows. The query borrows
    // the statement: reset() or rebinding ends it.
    CppSQLite3Query execQuery();

    // Parameters are numbered from 1. Texts are copied by SQLite.
    void bind(int param, const char* value);
    void bind(int param, int value);
    void bind(int param, int64_t value);
    void bind(int param, double value);
    void bind(int param, const unsigned char* blob, int len);
    void bindNull(int param);
    // Index of a named parameter (":name"), 0 when there is none.
    int bindParameterIndex(const char* param) const;

    void reset();
    void finalize();

private:
    friend class CppSQLite3DB;
    CppSQLite3Statement(sqlite3* db, std::shared_ptr<sqlite3_stmt> vm);

    void checkVM() const;
    void checkBind(int rc) const;

    sqlite3* m_db = nullptr;
    std::shared_ptr<sqlite3_stmt> m_vm;
};

class CppSQLite3DB
{
public:
    CppSQLite3DB();
    CppSQLite3DB(const CppSQLite3DB&) = delete;
    CppSQLite3DB& operator=(const CppSQLite3DB&) = delete;
    virtual ~CppSQLite3DB();

    // Opens (creating when missing) the database file at a UTF-8 path; an open
    // connection is closed first.
    void open(const char* file);
    void close();
    bool isOpen() const { return m_db != nullptr; }

    bool tableExists(const char* table);
    // Runs one or more statements separated by ";"; returns the rows changed
    // by the last of them.
    int execDML(const char* sql);
    // Runs the first statement of sql and stands on its first row.
    CppSQLite3Query execQuery(const char* sql);
    // The first column of the first row as an integer; throws when there is no row.
    int execScalar(const char* sql);
    CppSQLite3Statement compileStatement(const char* sql);

    int64_t lastRowId() const;
    // True when no transaction is open.
    bool IsAutoCommitOn() const;
    void setBusyTimeout(int milliseconds);
    void interrupt();

private:
    void checkDB() const;
    std::shared_ptr<sqlite3_stmt> compile(const char* sql);

    sqlite3* m_db = nullptr;
    int m_busyTimeoutMs = 60000;
};

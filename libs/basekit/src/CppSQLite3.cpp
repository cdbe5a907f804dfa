#include <basekit/CppSQLite3.h>
#include <cstdio>
#include <cstring>
#include <sqlite3.h>
#include <string>
#include <utility>

namespace
{
char* CopyMessage(const char* text)
{
    const char* source = text ? text : "";
    size_t n = std::strlen(source);
    char* copy = new char[n + 1];
    std::memcpy(copy, source, n + 1);
    return copy;
}

[[noreturn]] void Throw(int rc, const char* text)
{
    throw CppSQLite3Exception(rc, text);
}

// Throws the connection's current error, or rc's generic text when the
// connection has none to say.
[[noreturn]] void ThrowFromDB(sqlite3* db, int rc)
{
    const char* text = nullptr;
    if (db && sqlite3_errcode(db) != SQLITE_OK)
        text = sqlite3_errmsg(db);
    if (!text)
        text = sqlite3_errstr(rc);
    Throw(rc, text);
}

// Rows changed by the statement just run: SQLite's count of the last
// INSERT, UPDATE or DELETE, but 0 for statements that changed nothing
// (sqlite3_changes keeps the count of an earlier statement).
int RowsChanged(sqlite3* db, int totalBefore)
{
    return sqlite3_total_changes(db) != totalBefore ? sqlite3_changes(db) : 0;
}

bool IsBlank(const char* s)
{
    for (; s && *s; ++s)
        if (*s != ' ' && *s != '\t' && *s != '\r' && *s != '\n' && *s != ';')
            return false;
    return true;
}
} // namespace

// ---------------------------------------------------------------------------
// CppSQLite3Exception

CppSQLite3Exception::CppSQLite3Exception(int errorCode, const char* errorMessage) : m_errorCode(errorCode)
{
    std::string text = errorCodeAsString(errorCode);
    text += "[" + std::to_string(errorCode) + "]: ";
    text += errorMessage ? errorMessage : "";
    m_errorMessage = CopyMessage(text.c_str());
}

CppSQLite3Exception::CppSQLite3Exception(const CppSQLite3Exception& other)
    : m_errorCode(other.m_errorCode), m_errorMessage(CopyMessage(other.m_errorMessage))
{
}

CppSQLite3Exception& CppSQLite3Exception::operator=(const CppSQLite3Exception& other)
{
    if (this != &other)
    {
        char* copy = CopyMessage(other.m_errorMessage);
        delete[] m_errorMessage;
        m_errorMessage = copy;
        m_errorCode = other.m_errorCode;
    }
    return *this;
}

CppSQLite3Exception::~CppSQLite3Exception()
{
    delete[] m_errorMessage;
}

const char* CppSQLite3Exception::errorCodeAsString(int errorCode)
{
    switch (errorCode & 0xFF)
    {
    case SQLITE_OK:
        return "SQLITE_OK";
    case SQLITE_ERROR:
        return "SQLITE_ERROR";
    case SQLITE_INTERNAL:
        return "SQLITE_INTERNAL";
    case SQLITE_PERM:
        return "SQLITE_PERM";
    case SQLITE_ABORT:
        return "SQLITE_ABORT";
    case SQLITE_BUSY:
        return "SQLITE_BUSY";
    case SQLITE_LOCKED:
        return "SQLITE_LOCKED";
    case SQLITE_NOMEM:
        return "SQLITE_NOMEM";
    case SQLITE_READONLY:
        return "SQLITE_READONLY";
    case SQLITE_INTERRUPT:
        return "SQLITE_INTERRUPT";
    case SQLITE_IOERR:
        return "SQLITE_IOERR";
    case SQLITE_CORRUPT:
        return "SQLITE_CORRUPT";
    case SQLITE_NOTFOUND:
        return "SQLITE_NOTFOUND";
    case SQLITE_FULL:
        return "SQLITE_FULL";
    case SQLITE_CANTOPEN:
        return "SQLITE_CANTOPEN";
    case SQLITE_PROTOCOL:
        return "SQLITE_PROTOCOL";
    case SQLITE_EMPTY:
        return "SQLITE_EMPTY";
    case SQLITE_SCHEMA:
        return "SQLITE_SCHEMA";
    case SQLITE_TOOBIG:
        return "SQLITE_TOOBIG";
    case SQLITE_CONSTRAINT:
        return "SQLITE_CONSTRAINT";
    case SQLITE_MISMATCH:
        return "SQLITE_MISMATCH";
    case SQLITE_MISUSE:
        return "SQLITE_MISUSE";
    case SQLITE_NOLFS:
        return "SQLITE_NOLFS";
    case SQLITE_AUTH:
        return "SQLITE_AUTH";
    case SQLITE_FORMAT:
        return "SQLITE_FORMAT";
    case SQLITE_RANGE:
        return "SQLITE_RANGE";
    case SQLITE_NOTADB:
        return "SQLITE_NOTADB";
    case SQLITE_ROW:
        return "SQLITE_ROW";
    case SQLITE_DONE:
        return "SQLITE_DONE";
    default:
        break;
    }
    return errorCode == CPPSQLITE_ERROR ? "CPPSQLITE_ERROR" : "UNKNOWN_ERROR";
}

// ---------------------------------------------------------------------------
// CppSQLite3Query

CppSQLite3Query::CppSQLite3Query() = default;

CppSQLite3Query::CppSQLite3Query(sqlite3* db, std::shared_ptr<sqlite3_stmt> vm, bool eof, bool ownVM)
    : m_db(db), m_vm(std::move(vm)), m_eof(eof), m_cols(sqlite3_column_count(m_vm.get())), m_ownVM(ownVM)
{
}

CppSQLite3Query::CppSQLite3Query(CppSQLite3Query&& other) noexcept
    : m_db(other.m_db), m_vm(std::move(other.m_vm)), m_eof(other.m_eof), m_cols(other.m_cols),
      m_ownVM(other.m_ownVM)
{
    other.m_vm.reset();
    other.m_eof = true;
    other.m_cols = 0;
}

CppSQLite3Query& CppSQLite3Query::operator=(CppSQLite3Query&& other) noexcept
{
    if (this != &other)
    {
        finalize();
        m_db = other.m_db;
        m_vm = std::move(other.m_vm);
        m_eof = other.m_eof;
        m_cols = other.m_cols;
        m_ownVM = other.m_ownVM;
        other.m_vm.reset();
        other.m_eof = true;
        other.m_cols = 0;
    }
    return *this;
}

CppSQLite3Query::~CppSQLite3Query()
{
    finalize();
}

void CppSQLite3Query::checkVM() const
{
    if (!m_vm)
        Throw(CPPSQLITE_ERROR, "Null Virtual Machine pointer");
}

void CppSQLite3Query::checkField(int field) const
{
    checkVM();
    if (field < 0 || field >= m_cols)
        Throw(CPPSQLITE_ERROR, "Invalid field index requested");
    if (m_eof)
        Throw(CPPSQLITE_ERROR, "No current row");
}

int CppSQLite3Query::numFields() const
{
    checkVM();
    return m_cols;
}

int CppSQLite3Query::fieldIndex(const char* field) const
{
    checkVM();
    if (field)
    {
        for (int i = 0; i < m_cols; ++i)
        {
            const char* name = sqlite3_column_name(m_vm.get(), i);
            if (name && std::strcmp(name, field) == 0)
                return i;
        }
    }
    Throw(CPPSQLITE_ERROR, "Invalid field name requested");
}

const char* CppSQLite3Query::fieldName(int field) const
{
    checkVM();
    if (field < 0 || field >= m_cols)
        Throw(CPPSQLITE_ERROR, "Invalid field index requested");
    return sqlite3_column_name(m_vm.get(), field);
}

const char* CppSQLite3Query::fieldDeclType(int field) const
{
    checkVM();
    if (field < 0 || field >= m_cols)
        Throw(CPPSQLITE_ERROR, "Invalid field index requested");
    return sqlite3_column_decltype(m_vm.get(), field);
}

int CppSQLite3Query::fieldDataType(int field) const
{
    checkField(field);
    return sqlite3_column_type(m_vm.get(), field);
}

const char* CppSQLite3Query::fieldValue(int field) const
{
    checkField(field);
    return reinterpret_cast<const char*>(sqlite3_column_text(m_vm.get(), field));
}

const char* CppSQLite3Query::fieldValue(const char* field) const
{
    return fieldValue(fieldIndex(field));
}

int CppSQLite3Query::getIntField(int field, int nullValue) const
{
    if (fieldDataType(field) == SQLITE_NULL)
        return nullValue;
    return sqlite3_column_int(m_vm.get(), field);
}

int CppSQLite3Query::getIntField(const char* field, int nullValue) const
{
    return getIntField(fieldIndex(field), nullValue);
}

int64_t CppSQLite3Query::getInt64Field(int field, int64_t nullValue) const
{
    if (fieldDataType(field) == SQLITE_NULL)
        return nullValue;
    return sqlite3_column_int64(m_vm.get(), field);
}

int64_t CppSQLite3Query::getInt64Field(const char* field, int64_t nullValue) const
{
    return getInt64Field(fieldIndex(field), nullValue);
}

double CppSQLite3Query::getFloatField(int field, double nullValue) const
{
    if (fieldDataType(field) == SQLITE_NULL)
        return nullValue;
    return sqlite3_column_double(m_vm.get(), field);
}

double CppSQLite3Query::getFloatField(const char* field, double nullValue) const
{
    return getFloatField(fieldIndex(field), nullValue);
}

const char* CppSQLite3Query::getStringField(int field, const char* nullValue) const
{
    if (fieldDataType(field) == SQLITE_NULL)
        return nullValue;
    const char* text = reinterpret_cast<const char*>(sqlite3_column_text(m_vm.get(), field));
    return text ? text : nullValue;
}

const char* CppSQLite3Query::getStringField(const char* field, const char* nullValue) const
{
    return getStringField(fieldIndex(field), nullValue);
}

const unsigned char* CppSQLite3Query::getBlobField(int field, int& len) const
{
    checkField(field);
    const void* blob = sqlite3_column_blob(m_vm.get(), field);
    len = blob ? sqlite3_column_bytes(m_vm.get(), field) : 0;
    return static_cast<const unsigned char*>(blob);
}

const unsigned char* CppSQLite3Query::getBlobField(const char* field, int& len) const
{
    return getBlobField(fieldIndex(field), len);
}

bool CppSQLite3Query::fieldIsNull(int field) const
{
    return fieldDataType(field) == SQLITE_NULL;
}

bool CppSQLite3Query::fieldIsNull(const char* field) const
{
    return fieldIsNull(fieldIndex(field));
}

bool CppSQLite3Query::eof() const
{
    checkVM();
    return m_eof;
}

void CppSQLite3Query::nextRow()
{
    checkVM();
    if (m_eof)
        return;
    int rc = sqlite3_step(m_vm.get());
    if (rc == SQLITE_ROW)
        return;
    m_eof = true;
    if (rc == SQLITE_DONE)
        return;
    int err = sqlite3_reset(m_vm.get());
    ThrowFromDB(m_db, err != SQLITE_OK ? err : rc);
}

void CppSQLite3Query::finalize()
{
    std::shared_ptr<sqlite3_stmt> vm = std::move(m_vm);
    m_vm.reset();
    m_eof = true;
    m_cols = 0;
    // A statement shared with a CppSQLite3Statement is reset so that it can
    // run again; the last owner of the handle finalises it. Errors of earlier
    // steps were already reported by nextRow().
    if (vm && !m_ownVM)
        sqlite3_reset(vm.get());
}

// ---------------------------------------------------------------------------
// CppSQLite3Statement

CppSQLite3Statement::CppSQLite3Statement() = default;

CppSQLite3Statement::CppSQLite3Statement(sqlite3* db, std::shared_ptr<sqlite3_stmt> vm)
    : m_db(db), m_vm(std::move(vm))
{
}

CppSQLite3Statement::CppSQLite3Statement(CppSQLite3Statement&& other) noexcept
    : m_db(other.m_db), m_vm(std::move(other.m_vm))
{
    other.m_vm.reset();
}

CppSQLite3Statement& CppSQLite3Statement::operator=(CppSQLite3Statement&& other) noexcept
{
    if (this != &other)
    {
        m_db = other.m_db;
        m_vm = std::move(other.m_vm);
        other.m_vm.reset();
    }
    return *this;
}

CppSQLite3Statement::~CppSQLite3Statement() = default;

void CppSQLite3Statement::checkVM() const
{
    if (!m_vm)
        Throw(CPPSQLITE_ERROR, "Null Virtual Machine pointer");
}

void CppSQLite3Statement::checkBind(int rc) const
{
    if (rc != SQLITE_OK)
        ThrowFromDB(m_db, rc);
}

int CppSQLite3Statement::execDML()
{
    checkVM();
    sqlite3_stmt* vm = m_vm.get();
    int before = sqlite3_total_changes(m_db);
    int rc;
    while ((rc = sqlite3_step(vm)) == SQLITE_ROW)
    {
    }
    if (rc == SQLITE_DONE)
    {
        int changes = RowsChanged(m_db, before);
        sqlite3_reset(vm);
        return changes;
    }
    int err = sqlite3_reset(vm);
    ThrowFromDB(m_db, err != SQLITE_OK ? err : rc);
}

CppSQLite3Query CppSQLite3Statement::execQuery()
{
    checkVM();
    sqlite3_stmt* vm = m_vm.get();
    sqlite3_reset(vm);
    int rc = sqlite3_step(vm);
    if (rc == SQLITE_DONE)
        return CppSQLite3Query(m_db, m_vm, true, false);
    if (rc == SQLITE_ROW)
        return CppSQLite3Query(m_db, m_vm, false, false);
    int err = sqlite3_reset(vm);
    ThrowFromDB(m_db, err != SQLITE_OK ? err : rc);
}

void CppSQLite3Statement::bind(int param, const char* value)
{
    checkVM();
    checkBind(value ? sqlite3_bind_text(m_vm.get(), param, value, -1, SQLITE_TRANSIENT)
                    : sqlite3_bind_null(m_vm.get(), param));
}

void CppSQLite3Statement::bind(int param, int value)
{
    checkVM();
    checkBind(sqlite3_bind_int(m_vm.get(), param, value));
}

void CppSQLite3Statement::bind(int param, int64_t value)
{
    checkVM();
    checkBind(sqlite3_bind_int64(m_vm.get(), param, value));
}

void CppSQLite3Statement::bind(int param, double value)
{
    checkVM();
    checkBind(sqlite3_bind_double(m_vm.get(), param, value));
}

void CppSQLite3Statement::bind(int param, const unsigned char* blob, int len)
{
    checkVM();
    if (len < 0)
        Throw(CPPSQLITE_ERROR, "Negative blob length");
    checkBind(blob ? sqlite3_bind_blob(m_vm.get(), param, blob, len, SQLITE_TRANSIENT)
                   : sqlite3_bind_zeroblob(m_vm.get(), param, len));
}

void CppSQLite3Statement::bindNull(int param)
{
    checkVM();
    checkBind(sqlite3_bind_null(m_vm.get(), param));
}

int CppSQLite3Statement::bindParameterIndex(const char* param) const
{
    checkVM();
    return param ? sqlite3_bind_parameter_index(m_vm.get(), param) : 0;
}

void CppSQLite3Statement::reset()
{
    if (!m_vm)
        return;
    // The result of reset repeats the last step's error, which was reported
    // when it happened.
    sqlite3_reset(m_vm.get());
    sqlite3_clear_bindings(m_vm.get());
}

void CppSQLite3Statement::finalize()
{
    m_vm.reset();
}

// ---------------------------------------------------------------------------
// CppSQLite3DB

CppSQLite3DB::CppSQLite3DB() = default;

CppSQLite3DB::~CppSQLite3DB()
{
    close();
}

void CppSQLite3DB::checkDB() const
{
    if (!m_db)
        Throw(CPPSQLITE_ERROR, "Database not open");
}

void CppSQLite3DB::open(const char* file)
{
    close();
    if (!file)
        Throw(CPPSQLITE_ERROR, "No database file name");
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(file, &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK)
    {
        std::string text = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
        sqlite3_close_v2(db);
        Throw(rc, text.c_str());
    }
    sqlite3_extended_result_codes(db, 0);
    sqlite3_busy_timeout(db, m_busyTimeoutMs);
    m_db = db;
}

void CppSQLite3DB::close()
{
    if (!m_db)
        return;
    // close_v2 defers the real close until the last statement of the
    // connection is finalised, so live queries stay valid.
    sqlite3_close_v2(m_db);
    m_db = nullptr;
}

std::shared_ptr<sqlite3_stmt> CppSQLite3DB::compile(const char* sql)
{
    checkDB();
    if (!sql)
        Throw(CPPSQLITE_ERROR, "No SQL text");
    sqlite3_stmt* vm = nullptr;
    int rc = sqlite3_prepare_v2(m_db, sql, -1, &vm, nullptr);
    if (rc != SQLITE_OK)
        ThrowFromDB(m_db, rc);
    if (!vm)
        Throw(CPPSQLITE_ERROR, "Empty SQL statement");
    return std::shared_ptr<sqlite3_stmt>(vm, [](sqlite3_stmt* p) { sqlite3_finalize(p); });
}

bool CppSQLite3DB::tableExists(const char* table)
{
    CppSQLite3Statement st =
        compileStatement("SELECT count(*) FROM sqlite_master WHERE type='table' AND name=?");
    st.bind(1, table ? table : "");
    CppSQLite3Query q = st.execQuery();
    return !q.eof() && q.getIntField(0) > 0;
}

int CppSQLite3DB::execDML(const char* sql)
{
    checkDB();
    if (!sql)
        Throw(CPPSQLITE_ERROR, "No SQL text");
    const char* rest = sql;
    int changes = 0;
    while (rest && !IsBlank(rest))
    {
        sqlite3_stmt* vm = nullptr;
        const char* tail = nullptr;
        int rc = sqlite3_prepare_v2(m_db, rest, -1, &vm, &tail);
        if (rc != SQLITE_OK)
            ThrowFromDB(m_db, rc);
        if (!vm) // only a comment or white space was left
            break;
        int before = sqlite3_total_changes(m_db);
        while ((rc = sqlite3_step(vm)) == SQLITE_ROW)
        {
        }
        if (rc != SQLITE_DONE)
        {
            int err = sqlite3_reset(vm);
            std::string text = sqlite3_errmsg(m_db);
            sqlite3_finalize(vm);
            Throw(err != SQLITE_OK ? err : rc, text.c_str());
        }
        changes = RowsChanged(m_db, before);
        sqlite3_finalize(vm);
        rest = tail;
    }
    return changes;
}

CppSQLite3Query CppSQLite3DB::execQuery(const char* sql)
{
    std::shared_ptr<sqlite3_stmt> vm = compile(sql);
    int rc = sqlite3_step(vm.get());
    if (rc == SQLITE_DONE)
        return CppSQLite3Query(m_db, std::move(vm), true, true);
    if (rc == SQLITE_ROW)
        return CppSQLite3Query(m_db, std::move(vm), false, true);
    int err = sqlite3_reset(vm.get());
    ThrowFromDB(m_db, err != SQLITE_OK ? err : rc);
}

int CppSQLite3DB::execScalar(const char* sql)
{
    CppSQLite3Query q = execQuery(sql);
    if (q.eof() || q.numFields() < 1)
        Throw(CPPSQLITE_ERROR, "Invalid scalar query");
    return q.getIntField(0);
}

CppSQLite3Statement CppSQLite3DB::compileStatement(const char* sql)
{
    return CppSQLite3Statement(m_db, compile(sql));
}

int64_t CppSQLite3DB::lastRowId() const
{
    checkDB();
    return sqlite3_last_insert_rowid(m_db);
}

bool CppSQLite3DB::IsAutoCommitOn() const
{
    checkDB();
    return sqlite3_get_autocommit(m_db) != 0;
}

void CppSQLite3DB::setBusyTimeout(int milliseconds)
{
    m_busyTimeoutMs = milliseconds;
    if (m_db)
        sqlite3_busy_timeout(m_db, milliseconds);
}

void CppSQLite3DB::interrupt()
{
    if (m_db)
        sqlite3_interrupt(m_db);
}

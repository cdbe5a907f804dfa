#include <basekit/DebugLog.h>
#include <basekit/Errors.h>
#include <basekit/VersionedSQLite.h>
#include <cstdio>
#include <platform/Files.h>
#include <string>

namespace
{
// The error recorded when a database cannot be used; its argument is the
// reason.
constexpr ErrorID DATABASE_ERROR = 38;

bool LogOn()
{
    return g_debug->IsDebugLoggingOn(0xFFFFF);
}

String FromUTF8(const char* text)
{
    String s;
    if (text && !s.AssignUTF8(text))
        s = String(text);
    return s;
}
} // namespace

// ---------------------------------------------------------------------------
// VersionedDatabase

bool VersionedDatabase::Migrate(DatabaseVersion from, DatabaseVersion to)
{
    while (from != to)
    {
        if (from < to)
        {
            if (!MigrateUp(from))
            {
                if (LogOn())
                    g_debug->WriteDebugComment(ERRORS, "VersionedDatabase::Migrate Failed to MigrateUp: %d",
                                               from);
                return false;
            }
        }
        else if (!MigrateDown(from))
        {
            if (LogOn())
                g_debug->WriteDebugComment(ERRORS, "VersionedDatabase::Migrate Failed to MigrateDown: %d",
                                           from);
            return false;
        }
        from = GetDatabaseVersion();
    }
    return true;
}

// ---------------------------------------------------------------------------
// VersionedSQLite

VersionedSQLite::VersionedSQLite(const String& path) : m_path(path) {}

VersionedSQLite::~VersionedSQLite()
{
    // Not through the virtual call: a derived database is already gone here.
    m_db.close();
}

bool VersionedSQLite::InitializeDatabase()
{
    // SQLite would open a private temporary database for an empty name, and
    // nothing written there would be kept.
    if (m_path.IsEmpty())
    {
        ErrorString(DATABASE_ERROR, String(L"VersionedSQLite::InitializeDatabase no database file name"));
        return false;
    }
    try
    {
        std::string path = Files::ToSystemPath(std::wstring_view(m_path.c_str(), m_path.Length()));
        m_db.open(path.c_str());
        DatabaseVersion latest = GetLatestVersion();
        DatabaseVersion current = GetDatabaseVersion();
        if (!Migrate(current, latest))
        {
            ErrorString(DATABASE_ERROR,
                        String::Format(L"%s: cannot bring the database from version %d to version %d",
                                       m_path.c_str(), current, latest));
            return false;
        }
    }
    catch (const CppSQLite3Exception& e)
    {
        if (LogOn())
            g_debug->WriteDebugComment(ERRORS, "VersionedSQLite::Open CppSQLite3Exception: %s",
                                       e.errorMessage());
        String message = FromUTF8(e.errorMessage());
        ErrorString(DATABASE_ERROR, String::Format(L"%s: %s", m_path.c_str(), message.c_str()));
        return false;
    }

    try
    {
        CppSQLite3Query q = m_db.execQuery("PRAGMA journal_mode=WAL;");
        if (LogOn())
            g_debug->WriteDebugComment(NOT_SPECIFIED, "Database WAL Query: %s",
                                       q.eof() ? "" : q.getStringField(0));
    }
    catch (const CppSQLite3Exception& e)
    {
        // The database works without write-ahead logging.
        if (LogOn())
            g_debug->WriteDebugComment(ERRORS, "VersionedSQLite::Open CppSQLite3Exception: %s",
                                       e.errorMessage());
    }
    return true;
}

bool VersionedSQLite::CloseDatabase()
{
    m_db.close();
    return true;
}

void VersionedSQLite::SetDatabaseVersion(DatabaseVersion version)
{
    char sql[64];
    std::snprintf(sql, sizeof sql, "PRAGMA user_version=%d;", version);
    m_db.execDML(sql);
}

VersionedDatabase::DatabaseVersion VersionedSQLite::GetDatabaseVersion()
{
    try
    {
        return m_db.execScalar("PRAGMA user_version;");
    }
    catch (const CppSQLite3Exception& e)
    {
        if (LogOn())
            g_debug->WriteDebugComment(ERRORS, "VersionedSQLite::GetDatabaseVersion CppSQLite3Exception: %s",
                                       e.errorMessage());
        return 0;
    }
}

bool VersionedSQLite::Migrate(DatabaseVersion from, DatabaseVersion to)
{
    try
    {
        return VersionedDatabase::Migrate(from, to);
    }
    catch (const CppSQLite3Exception& e)
    {
        if (LogOn())
            g_debug->WriteDebugComment(ERRORS, "VersionedSQLite::Migrate CppSQLite3Exception: %s",
                                       e.errorMessage());
        return false;
    }
}

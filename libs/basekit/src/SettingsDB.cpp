#include <algorithm>
#include <basekit/DebugLog.h>
#include <basekit/SettingsDB.h>
#include <cstdarg>
#include <cstdio>
#include <exception>
#include <platform/Files.h>
#include <string>
#include <vector>

namespace
{
using SettingsManagement::SettingsDB;

// The error recorded for a database failure; its argument is the operation
// and SQLite's message.
constexpr ErrorID DATABASE_ERROR = 38;

// The version 1 schema, exactly as stored files hold it.
// clang-format off
const char* const kSchemaVersion1[] = {
    "DROP TABLE IF EXISTS 'GroupTypes'; CREATE TABLE IF NOT EXISTS 'GroupTypes' ( 'group_type_id'  INTEGER NOT NULL, 'group_type_name'  TEXT NOT NULL, PRIMARY KEY ('group_type_id') ); CREATE UNIQUE INDEX 'idx_grouptypes_name' ON 'GroupTypes' ('group_type_name'); ",
    "DROP TABLE IF EXISTS 'Groups'; CREATE TABLE IF NOT EXISTS 'Groups' ( 'group_id'  INTEGER NOT NULL, 'group_name'  TEXT NOT NULL, PRIMARY KEY ('group_id' ASC) ); CREATE UNIQUE INDEX 'idx_groups_name' ON 'Groups' ('group_name' ASC); ",
    "DROP TABLE IF EXISTS 'Users'; CREATE TABLE IF NOT EXISTS 'Users' ( 'user_id'  INTEGER NOT NULL, 'user_name'  TEXT NOT NULL, PRIMARY KEY ('user_id' ASC) ); CREATE UNIQUE INDEX 'idx_users_name' ON 'Users' ('user_name' ASC); ",
    "DROP TABLE IF EXISTS 'Settings'; CREATE TABLE IF NOT EXISTS 'Settings' ( 'setting_id'  INTEGER NOT NULL, 'group_type_id'  INTEGER NOT NULL, 'group_id'  INTEGER NOT NULL, 'setting_name'  TEXT NOT NULL, PRIMARY KEY ('setting_id' ASC), CONSTRAINT 'fk_settings_group_type_id' FOREIGN KEY ('group_type_id') REFERENCES 'GroupTypes' ('group_type_id') ON DELETE CASCADE ON UPDATE CASCADE, CONSTRAINT 'fk_settings_group_id' FOREIGN KEY ('group_id') REFERENCES 'Groups' ('group_id') ON DELETE CASCADE ON UPDATE CASCADE ); CREATE UNIQUE INDEX 'idx_settings_name' ON 'Settings' ('setting_name' ASC, 'group_id' ASC, 'group_type_id' ASC); ",
    "DROP VIEW IF EXISTS 'SettingsView'; CREATE VIEW IF NOT EXISTS 'SettingsView' AS SELECT s.*, g.group_name, gt.group_type_name FROM Settings s JOIN Groups g ON g.group_id=s.group_id JOIN GroupTypes gt ON gt.group_type_id=s.group_type_id ",
    "DROP TABLE IF EXISTS 'GroupedSettings'; CREATE TABLE IF NOT EXISTS 'GroupedSettings' ( 'group_type_id'  INTEGER NOT NULL, 'group_id'  INTEGER NOT NULL, 'user_id'  INTEGER NOT NULL, 'setting_id'  INTEGER NOT NULL, 'setting_value'  TEXT NOT NULL, CONSTRAINT 'fk_groupedsettings_group_type_id' FOREIGN KEY ('group_type_id') REFERENCES 'GroupTypes' ('group_type_id') ON DELETE CASCADE ON UPDATE CASCADE, CONSTRAINT 'fk_groupedsettings_group_id' FOREIGN KEY ('group_id') REFERENCES 'Groups' ('group_id') ON DELETE CASCADE ON UPDATE CASCADE, CONSTRAINT 'fk_groupedsettings_user_id' FOREIGN KEY ('user_id') REFERENCES 'Users' ('user_id') ON DELETE CASCADE ON UPDATE CASCADE, CONSTRAINT 'fk_groupedsettings_setting_id' FOREIGN KEY ('setting_id') REFERENCES 'Settings' ('setting_id') ON DELETE CASCADE ON UPDATE CASCADE ); CREATE UNIQUE INDEX 'idx_settings_full_group' ON 'GroupedSettings' ('group_type_id' ASC, 'group_id' ASC, 'user_id' ASC, 'setting_id' ASC); ",
    "DROP VIEW IF EXISTS 'GroupedSettingsView'; CREATE VIEW IF NOT EXISTS 'GroupedSettingsView' AS SELECT gs.*, g.group_name, gt.group_type_name, s.setting_name, u.user_name FROM GroupedSettings gs JOIN Groups g ON g.group_id=gs.group_id JOIN GroupTypes gt ON gt.group_type_id=gs.group_type_id JOIN Settings s ON s.setting_id=gs.setting_id JOIN Users u ON u.user_id=gs.user_id ;",
    "DROP TABLE IF EXISTS 'GroupedSettingsMulti'; CREATE TABLE IF NOT EXISTS 'GroupedSettingsMulti' ( 'group_type_id'  INTEGER NOT NULL, 'group_id'  INTEGER NOT NULL, 'user_id'  INTEGER NOT NULL, 'setting_id'  INTEGER NOT NULL, 'setting_idx'  INTEGER NOT NULL, 'setting_value'  TEXT NOT NULL, CONSTRAINT 'fk_groupedsettingsmulti_group_type_id' FOREIGN KEY ('group_type_id') REFERENCES 'GroupTypes' ('group_type_id') ON DELETE CASCADE ON UPDATE CASCADE, CONSTRAINT 'fk_groupedsettingsmulti_group_id' FOREIGN KEY ('group_id') REFERENCES 'Groups' ('group_id') ON DELETE CASCADE ON UPDATE CASCADE, CONSTRAINT 'fk_groupedsettingsmulti_user_id' FOREIGN KEY ('user_id') REFERENCES 'Users' ('user_id') ON DELETE CASCADE ON UPDATE CASCADE, CONSTRAINT 'fk_groupedsettingsmulti_setting_id' FOREIGN KEY ('setting_id') REFERENCES 'Settings' ('setting_id') ON DELETE CASCADE ON UPDATE CASCADE ); CREATE INDEX 'idx_settingsmulti_full_group' ON 'GroupedSettingsMulti' ('group_type_id' ASC, 'group_id' ASC, 'user_id' ASC, 'setting_id' ASC); CREATE UNIQUE INDEX 'idx_settingsmulti_full_group_idx' ON 'GroupedSettingsMulti' ('group_type_id' ASC, 'group_id' ASC, 'user_id' ASC, 'setting_id' ASC, 'setting_idx' ASC); ",
    "DROP VIEW IF EXISTS 'GroupedSettingsMultiView'; CREATE VIEW IF NOT EXISTS 'GroupedSettingsMultiView' AS SELECT gsm.*, g.group_name, gt.group_type_name, s.setting_name, u.user_name FROM GroupedSettingsMulti gsm JOIN Groups g ON g.group_id=gsm.group_id JOIN GroupTypes gt ON gt.group_type_id=gsm.group_type_id JOIN Settings s ON s.setting_id=gsm.setting_id JOIN Users u ON u.user_id=gsm.user_id ;",
    "DROP TRIGGER IF EXISTS 'insert_groupedsettingsview'; CREATE TRIGGER IF NOT EXISTS 'insert_groupedsettingsview' INSTEAD OF INSERT ON 'GroupedSettingsView' BEGIN INSERT OR IGNORE INTO Groups (group_name) VALUES (NEW.group_name); INSERT OR IGNORE INTO Users (user_name) VALUES (NEW.user_name); INSERT OR IGNORE INTO Settings ( group_type_id, group_id, setting_name ) SELECT NEW.group_type_id, group_id, NEW.setting_name FROM Groups WHERE group_name = NEW.group_name ; INSERT OR REPLACE INTO GroupedSettings ( group_type_id, group_id, user_id, setting_id, setting_value ) SELECT NEW.group_type_id, g.group_id, u.user_id, s.setting_id, NEW.setting_value FROM  Groups g JOIN Settings s ON s.group_type_id=NEW.group_type_id AND s.group_id=g.group_id AND s.setting_name=NEW.setting_name JOIN Users u ON u.user_name=NEW.user_name WHERE group_name = NEW.group_name ; END; ",
    "DROP TRIGGER IF EXISTS 'delete_groupedsettingsview'; CREATE TRIGGER IF NOT EXISTS 'delete_groupedsettingsview' INSTEAD OF DELETE ON 'GroupedSettingsView' BEGIN DELETE FROM GroupedSettings WHERE group_type_id=OLD.group_type_id AND group_id IN (SELECT group_id FROM Groups g WHERE g.group_name=OLD.group_name) AND user_id IN (SELECT user_id FROM Users u WHERE u.user_name=OLD.user_name) AND setting_id IN (SELECT setting_id FROM Settings s WHERE s.group_type_id=OLD.group_type_id AND s.group_id IN (SELECT group_id FROM Groups g WHERE g.group_name=OLD.group_name) AND s.setting_name=OLD.setting_name) ; DELETE FROM Groups WHERE group_name=OLD.group_name;END ",
    "DROP TRIGGER IF EXISTS 'insert_groupedsettingsmultiview'; CREATE TRIGGER IF NOT EXISTS 'insert_groupedsettingsmultiview' INSTEAD OF INSERT ON 'GroupedSettingsMultiView' BEGIN INSERT OR IGNORE INTO Groups (group_name) VALUES (NEW.group_name); INSERT OR IGNORE INTO Users (user_name) VALUES (NEW.user_name); INSERT OR IGNORE INTO Settings ( group_type_id, group_id, setting_name ) SELECT NEW.group_type_id, group_id, NEW.setting_name FROM Groups WHERE group_name = NEW.group_name ; INSERT OR REPLACE INTO GroupedSettingsMulti ( group_type_id, group_id, user_id, setting_id, setting_idx, setting_value ) SELECT NEW.group_type_id, g.group_id, u.user_id, s.setting_id, NEW.setting_idx, NEW.setting_value FROM Groups g JOIN Settings s ON s.group_type_id=NEW.group_type_id AND s.group_id=g.group_id AND s.setting_name=NEW.setting_name JOIN Users u ON u.user_name=NEW.user_name WHERE group_name = NEW.group_name ; END; ",
    "DROP TRIGGER IF EXISTS 'delete_groupedsettingsmultiview'; CREATE TRIGGER IF NOT EXISTS 'delete_groupedsettingsmultiview' INSTEAD OF DELETE ON 'GroupedSettingsMultiView' BEGIN DELETE FROM GroupedSettingsMulti WHERE group_type_id=OLD.group_type_id AND group_id IN (SELECT group_id FROM Groups g WHERE g.group_name=OLD.group_name) AND user_id IN (SELECT user_id FROM Users u WHERE u.user_name=OLD.user_name) AND setting_id IN (SELECT setting_id FROM Settings s WHERE s.group_type_id=OLD.group_type_id AND s.group_id IN (SELECT group_id FROM Groups g WHERE g.group_name=OLD.group_name) AND s.setting_name=OLD.setting_name) ; END ",
};
// clang-format on

// Every object the schema creates; a file at version 0 that holds any other
// object belongs to another program.
const char* const kSchemaObjects[] = {
    "GroupTypes",
    "idx_grouptypes_name",
    "Groups",
    "idx_groups_name",
    "Users",
    "idx_users_name",
    "Settings",
    "idx_settings_name",
    "SettingsView",
    "GroupedSettings",
    "idx_settings_full_group",
    "GroupedSettingsView",
    "GroupedSettingsMulti",
    "idx_settingsmulti_full_group",
    "idx_settingsmulti_full_group_idx",
    "GroupedSettingsMultiView",
    "insert_groupedsettingsview",
    "delete_groupedsettingsview",
    "insert_groupedsettingsmultiview",
    "delete_groupedsettingsmultiview",
};

// What the operations of a version 1 file need.
const char* const kRequiredObjects[][2] = {
    {"table", "GroupTypes"},
    {"table", "Groups"},
    {"table", "Users"},
    {"table", "Settings"},
    {"table", "GroupedSettings"},
    {"table", "GroupedSettingsMulti"},
    {"view", "SettingsView"},
    {"view", "GroupedSettingsView"},
    {"view", "GroupedSettingsMultiView"},
    {"trigger", "insert_groupedsettingsview"},
    {"trigger", "insert_groupedsettingsmultiview"},
    {"trigger", "delete_groupedsettingsmultiview"},
};

bool LogOn()
{
    return g_debug->IsDebugLoggingOn(0xFFFFF);
}

void Log(DebugFilter filter, const char* format, ...) __attribute__((format(printf, 2, 3)));
void Log(DebugFilter filter, const char* format, ...)
{
    if (!LogOn())
        return;
    char text[1024];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    g_debug->WriteDebugComment(filter, "%s", text);
}

String FromUTF8(const char* text)
{
    String s;
    // Text that another program stored in a code page rather than UTF-8 is
    // kept as it stands instead of being dropped.
    if (text && !s.AssignUTF8(text))
        s = String(text);
    return s;
}

void Bind(CppSQLite3Statement& st, int index, const String& text)
{
    const char* utf8 = text.c_utf8_str();
    st.bind(index, utf8 ? utf8 : "");
}

// Logs a wrapper failure of an operation and records it; returns the code.
ErrorID Report(const char* operation, const CppSQLite3Exception& e)
{
    Log(NOT_SPECIFIED, "SettingsDB::%s exception!! %s", operation, e.errorMessage());
    String op(operation);
    String message = FromUTF8(e.errorMessage());
    return ErrorString(DATABASE_ERROR, String::Format(L"SettingsDB::%s %s", op.c_str(), message.c_str()));
}

// "BEGIN TRANSACTION;" ... "COMMIT TRANSACTION;", rolled back when the scope
// is left without a commit (a failed statement or commit, or an exception of
// any kind), so that no failure leaves a transaction open.
class Transaction
{
public:
    explicit Transaction(CppSQLite3DB& db) : m_db(db)
    {
        m_db.execDML("BEGIN TRANSACTION;");
        m_open = true;
    }
    void Commit()
    {
        m_db.execDML("COMMIT TRANSACTION;");
        m_open = false;
    }
    ~Transaction()
    {
        if (!m_open)
            return;
        try
        {
            if (m_db.isOpen() && !m_db.IsAutoCommitOn())
                m_db.execDML("ROLLBACK TRANSACTION;");
        }
        catch (...)
        {
        }
    }
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

private:
    CppSQLite3DB& m_db;
    bool m_open = false;
};

// A nestable transaction for operations of several statements, so that they
// also work inside a transaction of the caller.
class Savepoint
{
public:
    Savepoint(CppSQLite3DB& db, const char* name) : m_db(db), m_name(name)
    {
        m_db.execDML(("SAVEPOINT " + m_name + ";").c_str());
        m_open = true;
    }
    void Release()
    {
        m_db.execDML(("RELEASE " + m_name + ";").c_str());
        m_open = false;
    }
    ~Savepoint()
    {
        if (!m_open)
            return;
        try
        {
            m_db.execDML(("ROLLBACK TO " + m_name + ";").c_str());
            m_db.execDML(("RELEASE " + m_name + ";").c_str());
        }
        catch (...)
        {
        }
    }
    Savepoint(const Savepoint&) = delete;
    Savepoint& operator=(const Savepoint&) = delete;

private:
    CppSQLite3DB& m_db;
    std::string m_name;
    bool m_open = false;
};

// Why a file cannot be a settings database at that version; empty when it can.
std::string SchemaProblem(CppSQLite3DB& db, int version)
{
    // A damaged file (cut short, overwritten) is not touched further.
    {
        CppSQLite3Query q = db.execQuery("PRAGMA quick_check;");
        std::string result = q.eof() ? "ok" : q.getStringField(0);
        if (result != "ok")
            return "is damaged (" + result + ")";
    }
    if (version == 0)
    {
        std::vector<std::string> names;
        {
            CppSQLite3Query q = db.execQuery(
                "SELECT name FROM sqlite_master WHERE substr(name, 1, 7) <> 'sqlite_' ORDER BY rowid");
            for (; !q.eof(); q.nextRow())
                names.push_back(q.getStringField(0));
        }
        auto ours = [](const std::string& name)
        {
            for (const char* object : kSchemaObjects)
                if (name == object)
                    return true;
            return false;
        };
        for (const std::string& name : names)
            if (!ours(name))
                return "holds objects of another program (" + name + ")";
        if (names.empty())
            return {};
        // Only our own complete, empty schema, left by a first step that did
        // not finish, may be created anew.
        for (const char* object : kSchemaObjects)
            if (std::find(names.begin(), names.end(), object) == names.end())
                return "holds objects of another program (" + names.front() + ")";
        if (db.execScalar("SELECT (SELECT count(*) FROM GroupedSettings) + (SELECT count(*) FROM "
                          "GroupedSettingsMulti)") != 0)
            return "holds settings without a version";
        return {};
    }
    if (version == 1)
    {
        CppSQLite3Statement st =
            db.compileStatement("SELECT count(*) FROM sqlite_master WHERE type=? AND name=?");
        for (const auto& object : kRequiredObjects)
        {
            st.bind(1, object[0]);
            st.bind(2, object[1]);
            int count = 0;
            {
                CppSQLite3Query q = st.execQuery();
                count = q.eof() ? 0 : q.getIntField(0);
            }
            st.reset();
            if (count == 0)
                return std::string("is not a settings database (no ") + object[0] + " " + object[1] + ")";
        }
    }
    return {};
}
} // namespace

namespace SettingsManagement
{
// ---------------------------------------------------------------------------
// SettingsDB

SettingsDB::SettingsDB(const String& path) : VersionedSQLite(path) {}

SettingsDB::~SettingsDB() = default;

bool SettingsDB::InitializeDatabase()
{
    // Look before migrating: the version 0 step drops and creates tables, and
    // opening switches the journal mode, and neither may touch a file of
    // another program.
    if (m_path.IsEmpty())
        return VersionedSQLite::InitializeDatabase();
    try
    {
        std::string path = Files::ToSystemPath(std::wstring_view(m_path.c_str(), m_path.Length()));
        m_db.open(path.c_str());
        int version = m_db.execScalar("PRAGMA user_version;");
        std::string problem = SchemaProblem(m_db, version);
        if (!problem.empty())
        {
            Log(NOT_SPECIFIED, "SettingsDB::InitializeDatabase %s", problem.c_str());
            m_db.close();
            String text = FromUTF8(problem.c_str());
            ErrorString(DATABASE_ERROR, String::Format(L"%s %s", m_path.c_str(), text.c_str()));
            return false;
        }
    }
    catch (const CppSQLite3Exception& e)
    {
        Log(ERRORS, "VersionedSQLite::Open CppSQLite3Exception: %s", e.errorMessage());
        m_db.close();
        String message = FromUTF8(e.errorMessage());
        ErrorString(DATABASE_ERROR, String::Format(L"%s: %s", m_path.c_str(), message.c_str()));
        return false;
    }
    return VersionedSQLite::InitializeDatabase();
}

VersionedDatabase::DatabaseVersion SettingsDB::GetLatestVersion()
{
    return 1;
}

bool SettingsDB::MigrateUp(DatabaseVersion from)
{
    if (from == DATABASE_VERSION_NEW)
        return MigrateUp_DATABASE_VERSION_NEW();
    return false;
}

bool SettingsDB::MigrateDown(DatabaseVersion)
{
    return false;
}

bool SettingsDB::MigrateUp_DATABASE_VERSION_NEW()
{
    try
    {
        Transaction transaction(m_db);
        for (const char* statement : kSchemaVersion1)
            m_db.execDML(statement);
        transaction.Commit();
    }
    catch (const CppSQLite3Exception& e)
    {
        Log(NOT_SPECIFIED, "SettingsDB::MigrateUp_DATABASE_VERSION_NEW exception!! %s", e.errorMessage());
        return false;
    }
    // Without its group types the views show nothing of that type, so the
    // step fails when one cannot be stored.
    if (AddGroupTypeDB(GLOBAL, L"GLOBAL") != 0 || AddGroupTypeDB(JOB, L"JOB") != 0 ||
        AddGroupTypeDB(INSTRUMENT, L"INSTRUMENT") != 0 || AddGroupTypeDB(BLUETOOTH, L"BLUETOOTH") != 0)
        return false;
    try
    {
        SetDatabaseVersion(1);
    }
    catch (const CppSQLite3Exception& e)
    {
        Log(NOT_SPECIFIED, "SettingsDB::MigrateUp_DATABASE_VERSION_NEW exception!! %s", e.errorMessage());
        return false;
    }
    return true;
}

String SettingsDB::GetSetting(GroupType type, const String& group, const String& user, const String& name,
                              const String& defaultValue, bool* found)
{
    if (found)
        *found = false;
    try
    {
        CppSQLite3Statement st = m_db.compileStatement("SELECT setting_value FROM GroupedSettingsView WHERE "
                                                       "group_type_id=? AND group_name=? AND user_name=? AND "
                                                       "setting_name=? ");
        st.bind(1, int(type));
        Bind(st, 2, group);
        Bind(st, 3, user);
        Bind(st, 4, name);
        CppSQLite3Query q = st.execQuery();
        if (!q.eof())
        {
            String value = FromUTF8(q.getStringField("setting_value"));
            if (found)
                *found = true;
            return value;
        }
    }
    catch (const CppSQLite3Exception& e)
    {
        Report("GetSetting", e);
    }
    catch (const std::exception& e)
    {
        Log(NOT_SPECIFIED, "SettingsDB::GetSetting exception!! %s", e.what());
    }
    catch (...)
    {
        Log(NOT_SPECIFIED, "SettingsDB::GetSetting exception");
    }
    return defaultValue;
}

StringList SettingsDB::GetSettings(GroupType type, const String& group, const String& user,
                                   const String& name)
{
    StringList values;
    try
    {
        CppSQLite3Statement st =
            m_db.compileStatement("SELECT setting_value FROM GroupedSettingsMultiView WHERE "
                                  "group_type_id=? AND group_name=? AND user_name=? AND "
                                  "setting_name=? ORDER BY setting_idx ASC ");
        st.bind(1, int(type));
        Bind(st, 2, group);
        Bind(st, 3, user);
        Bind(st, 4, name);
        for (CppSQLite3Query q = st.execQuery(); !q.eof(); q.nextRow())
            values.push_back(FromUTF8(q.getStringField(0)));
    }
    catch (const CppSQLite3Exception& e)
    {
        Report("GetSettings", e);
    }
    return values;
}

ErrorID SettingsDB::SetSetting(GroupType type, const String& group, const String& user, const String& name,
                               const String& value)
{
    try
    {
        Transaction transaction(m_db);
        CppSQLite3Statement st =
            m_db.compileStatement("INSERT INTO GroupedSettingsView(group_type_id, group_name, user_name, "
                                  "setting_name, setting_value)VALUES(?, ?, ?, ?, ?);");
        st.bind(1, int(type));
        Bind(st, 2, group);
        Bind(st, 3, user);
        Bind(st, 4, name);
        Bind(st, 5, value);
        st.execDML();
        st.finalize();
        transaction.Commit();
    }
    catch (const CppSQLite3Exception& e)
    {
        return Report("SetSetting", e);
    }
    return 0;
}

ErrorID SettingsDB::SetSettingMany(GroupType type, const String& group, const String& user,
                                   const std::vector<std::pair<String, String>>& nameValues)
{
    LogFunctionEntryExit scope(DRIVER, "SettingsDB::SetSettingMany");
    if (nameValues.empty())
        return 0;
    static const char kInsert[] = "INSERT INTO GroupedSettingsView (group_type_id, group_name, user_name, "
                                  "setting_name, setting_value) VALUES (?,?,?,?,?)";
    constexpr size_t kRows = 20;
    try
    {
        Transaction transaction(m_db);
        const size_t count = nameValues.size();
        auto bindRows = [&](CppSQLite3Statement& st, size_t firstPair, size_t rows)
        {
            for (size_t r = 0; r < rows; ++r)
            {
                const auto& pair = nameValues[firstPair + r];
                int p = int(5 * r);
                st.bind(p + 1, int(type));
                Bind(st, p + 2, group);
                Bind(st, p + 3, user);
                Bind(st, p + 4, pair.first);
                Bind(st, p + 5, pair.second);
            }
        };
        if (count >= kRows)
        {
            std::string sql = kInsert;
            for (size_t r = 1; r < kRows; ++r)
                sql += ",(?,?,?,?,?)";
            CppSQLite3Statement st = m_db.compileStatement(sql.c_str());
            for (size_t b = 0; b < count / kRows; ++b)
            {
                bindRows(st, b * kRows, kRows);
                st.execDML();
                st.reset();
            }
        }
        size_t k = count % kRows;
        if (k != 0)
        {
            std::string sql = kInsert;
            for (size_t r = 1; r < k; ++r)
                sql += ",(?,?,?,?,?)";
            CppSQLite3Statement st = m_db.compileStatement(sql.c_str());
            bindRows(st, count - k, k);
            st.execDML();
        }
        transaction.Commit();
    }
    catch (const CppSQLite3Exception& e)
    {
        return Report("SetSettingMany", e);
    }
    return 0;
}

ErrorID SettingsDB::SetSettings(GroupType type, const String& group, const String& user, const String& name,
                                const StringList& values)
{
    try
    {
        // The delete and the insert succeed or fail together, so a failed
        // insert leaves the old list in place.
        Savepoint savepoint(m_db, "SetSettings");
        CppSQLite3Statement del = m_db.compileStatement(
            "DELETE FROM GroupedSettingsMultiView WHERE group_type_id=? AND group_name=? "
            "AND user_name=? AND setting_name=? ");
        del.bind(1, int(type));
        Bind(del, 2, group);
        Bind(del, 3, user);
        Bind(del, 4, name);
        del.execDML();
        del.finalize();
        if (!values.empty())
        {
            std::string sql = "INSERT INTO GroupedSettingsMultiView (group_type_id, group_name, user_name, "
                              "setting_name, setting_idx, setting_value) VALUES ";
            for (size_t i = 0; i < values.size(); ++i)
                sql += i == 0 ? " (?, ?, ?, ?, ?, ?)" : ", (?, ?, ?, ?, ?, ?)";
            CppSQLite3Statement st = m_db.compileStatement(sql.c_str());
            int i = 0;
            for (const String& value : values)
            {
                int p = 6 * i;
                st.bind(p + 1, int(type));
                Bind(st, p + 2, group);
                Bind(st, p + 3, user);
                Bind(st, p + 4, name);
                st.bind(p + 5, i);
                Bind(st, p + 6, value);
                ++i;
            }
            st.execDML();
        }
        savepoint.Release();
    }
    catch (const CppSQLite3Exception& e)
    {
        return Report("SetSettings", e);
    }
    return 0;
}

void SettingsDB::RemoveGroupIfUnused(const String& group)
{
    // Only a group that no type and no user has values in goes, and with it
    // its setting names, so that no value is ever left behind that a later
    // group of the same id would show again.
    static const char kUnused[] =
        " NOT EXISTS (SELECT 1 FROM GroupedSettings gs WHERE gs.group_id=g.group_id) AND "
        "NOT EXISTS (SELECT 1 FROM GroupedSettingsMulti gm WHERE "
        "gm.group_id=g.group_id)";
    std::string settings =
        std::string("DELETE FROM Settings WHERE group_id IN (SELECT g.group_id FROM Groups g "
                    "WHERE g.group_name=? AND") +
        kUnused + ")";
    CppSQLite3Statement st = m_db.compileStatement(settings.c_str());
    Bind(st, 1, group);
    st.execDML();
    std::string groups =
        std::string(
            "DELETE FROM Groups WHERE group_id IN (SELECT g.group_id FROM Groups g WHERE g.group_name=? "
            "AND") +
        kUnused + ")";
    CppSQLite3Statement gst = m_db.compileStatement(groups.c_str());
    Bind(gst, 1, group);
    gst.execDML();
}

ErrorID SettingsDB::DeleteSetting(GroupType type, const String& group, const String& user, const String& name)
{
    try
    {
        // Not through the view: its delete trigger removes the whole group,
        // which would hide every other setting of the group.
        Savepoint savepoint(m_db, "DeleteSetting");
        CppSQLite3Statement st =
            m_db.compileStatement("DELETE FROM GroupedSettings WHERE group_type_id=? "
                                  "AND group_id IN (SELECT group_id FROM Groups WHERE group_name=?) "
                                  "AND user_id IN (SELECT user_id FROM Users WHERE user_name=?) "
                                  "AND setting_id IN (SELECT setting_id FROM Settings s WHERE "
                                  "s.group_type_id=? AND s.setting_name=? "
                                  "AND s.group_id IN (SELECT group_id FROM Groups WHERE group_name=?))");
        st.bind(1, int(type));
        Bind(st, 2, group);
        Bind(st, 3, user);
        st.bind(4, int(type));
        Bind(st, 5, name);
        Bind(st, 6, group);
        st.execDML();
        st.finalize();
        RemoveGroupIfUnused(group);
        savepoint.Release();
    }
    catch (const CppSQLite3Exception& e)
    {
        return Report("DeleteSetting", e);
    }
    return 0;
}

ErrorID SettingsDB::DeleteSettings(GroupType type, const String& group, const String& user,
                                   const String& name)
{
    try
    {
        CppSQLite3Statement st = m_db.compileStatement(
            "DELETE FROM GroupedSettingsMultiView WHERE group_type_id=? AND group_name=? "
            "AND user_name=? AND setting_name=? ");
        st.bind(1, int(type));
        Bind(st, 2, group);
        Bind(st, 3, user);
        Bind(st, 4, name);
        st.execDML();
    }
    catch (const CppSQLite3Exception& e)
    {
        return Report("DeleteSettings", e);
    }
    return 0;
}

ErrorID SettingsDB::DeleteGroup(GroupType type, const String& group, const String& user)
{
    try
    {
        // The group's values of this type and user go; the group itself only
        // when nothing else is left in it.
        Savepoint savepoint(m_db, "DeleteGroup");
        for (const char* table : {"GroupedSettings", "GroupedSettingsMulti"})
        {
            std::string sql = std::string("DELETE FROM ") + table +
                              " WHERE group_type_id=? "
                              "AND group_id IN (SELECT group_id FROM Groups WHERE group_name=?) "
                              "AND user_id IN (SELECT user_id FROM Users WHERE user_name=?)";
            CppSQLite3Statement st = m_db.compileStatement(sql.c_str());
            st.bind(1, int(type));
            Bind(st, 2, group);
            Bind(st, 3, user);
            st.execDML();
        }
        RemoveGroupIfUnused(group);
        savepoint.Release();
    }
    catch (const CppSQLite3Exception& e)
    {
        return Report("DeleteGroup", e);
    }
    return 0;
}

StringList SettingsDB::GetGroupNames(GroupType type, const String& user, const String& prefix,
                                     const String& contains)
{
    StringList names;
    try
    {
        CppSQLite3Statement st = m_db.compileStatement(
            "SELECT DISTINCT group_name FROM GroupedSettingsView WHERE group_type_id=? AND "
            "user_name=? AND group_name LIKE ?||'%' ESCAPE '\\' AND group_name LIKE '%'||?||'%' ESCAPE '\\'");
        // "_" and "%" in the user's text are letters, not LIKE wildcards.
        auto literal = [](const String& text)
        {
            String out;
            for (unsigned i = 0; i < text.Length(); ++i)
            {
                const wchar_t c = text[i];
                if (c == L'\\' || c == L'_' || c == L'%')
                    out += L'\\';
                out += c;
            }
            return out;
        };
        st.bind(1, int(type));
        Bind(st, 2, user);
        Bind(st, 3, literal(prefix));
        Bind(st, 4, literal(contains));
        for (CppSQLite3Query q = st.execQuery(); !q.eof(); q.nextRow())
            names.push_back(FromUTF8(q.getStringField("group_name")));
    }
    catch (const CppSQLite3Exception& e)
    {
        Report("GetGroupNames", e);
    }
    return names;
}

ErrorID SettingsDB::RenameSettingDB(GroupType type, const String& group, const String& oldName,
                                    const String& newName)
{
    try
    {
        CppSQLite3Statement st = m_db.compileStatement(
            "UPDATE Settings SET setting_name=? WHERE EXISTS ( SELECT * FROM SettingsView v WHERE "
            "v.setting_name=? "
            "AND v.group_name=? AND v.group_type_id=? AND Settings.setting_id=v.setting_id ) ");
        Bind(st, 1, newName);
        Bind(st, 2, oldName);
        Bind(st, 3, group);
        st.bind(4, int(type));
        st.execDML();
    }
    catch (const CppSQLite3Exception& e)
    {
        return Report("RenameSettingDB", e);
    }
    return 0;
}

ErrorID SettingsDB::AddGroupTypeDB(GroupType type, const String& name)
{
    try
    {
        CppSQLite3Statement st = m_db.compileStatement(
            "INSERT OR IGNORE INTO GroupTypes (group_type_id, group_type_name) VALUES (?, ?)");
        st.bind(1, int(type));
        Bind(st, 2, name);
        st.execDML();
    }
    catch (const CppSQLite3Exception& e)
    {
        return Report("AddGroupTypeDB", e);
    }
    return 0;
}

void SettingsDB::DeleteSettingDB(GroupType, const String&, const String&) {}

void SettingsDB::Export(const String&) {}
void SettingsDB::Export(const String&, GroupType) {}
void SettingsDB::Export(const String&, GroupType, const String&) {}
void SettingsDB::Export(const String&, GroupType, const String&, const String&) {}

std::pair<String, String> SettingsDB::GetMatchingSettings(GroupType, const String&, const String&)
{
    return {String(), String()};
}

std::map<String, String> SettingsDB::GetGroupMap(const String&, const String&, const String&)
{
    return {};
}

// ---------------------------------------------------------------------------
// DBVariables

DBVariables::DBVariables() : m_db(nullptr), m_type(SettingsDB::GLOBAL) {}

DBVariables::DBVariables(SettingsDB* db, SettingsDB::GroupType type, const String& group, const String& user)
    : m_db(db), m_type(type), m_group(group), m_user(user)
{
}

DBVariables::~DBVariables() = default;

void DBVariables::Add(IDBVariable* v)
{
    if (v)
        m_variables.push_back(v);
}

ErrorID DBVariables::Load()
{
    if (!m_db)
        return ErrorString(21, L"SettingsDB");
    for (IDBVariable* v : m_variables)
    {
        try
        {
            String defaultText = v->GetDefaultText();
            String text = m_db->GetSetting(m_type, m_group, m_user, v->GetName(), defaultText, nullptr);
            v->SetValueText(text);
        }
        catch (const CppSQLite3Exception& e)
        {
            return ErrorString(25, FromUTF8(e.errorMessage()));
        }
        catch (const std::exception& e)
        {
            return ErrorString(25, FromUTF8(e.what()));
        }
        catch (...)
        {
            return ErrorString(1);
        }
    }
    return 0;
}

ErrorID DBVariables::Write(const IDBVariable* v)
{
    if (!m_db || !v)
        return 20;
    try
    {
        return m_db->SetSetting(m_type, m_group, m_user, v->GetName(), v->GetValueText());
    }
    catch (const CppSQLite3Exception& e)
    {
        return ErrorString(38, FromUTF8(e.errorMessage()));
    }
    catch (const std::exception& e)
    {
        return ErrorString(25, FromUTF8(e.what()));
    }
    catch (...)
    {
        return ErrorString(1);
    }
}

ErrorID DBVariables::Flush()
{
    if (!m_db)
        return ErrorString(21, L"SettingsDB");
    for (IDBVariable* v : m_variables)
    {
        ErrorID result = v->Write();
        if (result != 0)
            return result;
    }
    return 0;
}
} // namespace SettingsManagement

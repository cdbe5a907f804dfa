// The settings database: grouped, named, text-valued settings in an SQLite
// file ("ZyvantSettings.sqlite3" for the program).
//
// A setting is addressed by a group type, a group name, a user name and a
// setting name, and holds either one value or an ordered list of values. All
// texts are stored as UTF-8 and every text reaches SQL as a bound parameter.
// Reads return the caller's default on failure; writes and deletes return 0 or
// the recorded error (38), and a failed write leaves no transaction open and
// nothing half-stored.
//
// DBVariables loads and writes a set of program variables that live in one
// group.
#pragma once

#include <basekit/Errors.h>
#include <basekit/String.h>
#include <basekit/StringList.h>
#include <basekit/VersionedSQLite.h>
#include <map>
#include <utility>
#include <vector>

namespace SettingsManagement
{
class SettingsDB : public VersionedSQLite
{
public:
    enum GroupType
    {
        GLOBAL = 1,
        JOB = 2,
        INSTRUMENT = 3,
        BLUETOOTH = 4,
    };

    // The user names that callers pass; the program keeps its groups under "All".
    static const String USER_ID_DEFAULT;
    static const String USER_ID_ALL;

    explicit SettingsDB(const String& path);
    ~SettingsDB() override;

    // Opens and migrates the file, then checks that it holds the settings
    // schema; a file of another program is refused and left untouched.
    bool InitializeDatabase() override;
    bool MigrateUp(DatabaseVersion from) override;
    bool MigrateDown(DatabaseVersion from) override;
    DatabaseVersion GetLatestVersion() override;

    String GetPath() const { return m_path; }

    // The single value, or defaultValue when there is none or it cannot be read;
    // *found (when given) tells which.
    String GetSetting(GroupType type, const String& group, const String& user, const String& name,
                      const String& defaultValue, bool* found = nullptr);
    // The list values in index order.
    StringList GetSettings(GroupType type, const String& group, const String& user, const String& name);
    // Creates or replaces the single value.
    ErrorID SetSetting(GroupType type, const String& group, const String& user, const String& name,
                       const String& value);
    // Creates or replaces many single values (setting name, value) in one
    // transaction; all or none are stored.
    ErrorID SetSettingMany(GroupType type, const String& group, const String& user,
                           const std::vector<std::pair<String, String>>& nameValues);
    // Replaces the list values; on failure the old list stays.
    ErrorID SetSettings(GroupType type, const String& group, const String& user, const String& name,
                        const StringList& values);
    // Removes one single value; the group goes when its last value goes.
    ErrorID DeleteSetting(GroupType type, const String& group, const String& user, const String& name);
    // Removes all list values of a setting.
    ErrorID DeleteSettings(GroupType type, const String& group, const String& user, const String& name);
    // Removes the group's values of this type and user; the group goes when
    // no other type or user has values in it.
    ErrorID DeleteGroup(GroupType type, const String& group, const String& user);
    // Names of the groups with single values of that type and user that start
    // with prefix and contain contains (ASCII letters compared blind to case).
    StringList GetGroupNames(GroupType type, const String& user, const String& prefix,
                             const String& contains);

    void Export(const String& file);
    void Export(const String& file, GroupType type);
    void Export(const String& file, GroupType type, const String& group);
    void Export(const String& file, GroupType type, const String& group, const String& user);
    std::pair<String, String> GetMatchingSettings(GroupType type, const String& group, const String& user);
    std::map<String, String> GetGroupMap(const String& group, const String& user, const String& name);

protected:
    bool MigrateUp_DATABASE_VERSION_NEW();
    // Renames a setting for every user at once.
    ErrorID RenameSettingDB(GroupType type, const String& group, const String& oldName,
                            const String& newName);
    ErrorID AddGroupTypeDB(GroupType type, const String& name);
    void DeleteSettingDB(GroupType type, const String& group, const String& name);

private:
    void RemoveGroupIfUnused(const String& group);
};

// One program variable stored as one setting; the program implements it per
// value type.
class IDBVariable
{
public:
    virtual String GetName() const = 0;
    virtual String GetValueText() const = 0;
    // Takes a value read from the database; 1 when taken.
    virtual int SetValueText(const String& text) = 0;
    virtual String GetDefaultText() const = 0;
    // Stores the value through its DBVariables when it changed; 0 when there
    // is nothing to do.
    virtual ErrorID Write() = 0;

protected:
    ~IDBVariable() = default;
};

// A group of variables loaded from and written to one settings group. The
// database and the variables are not owned.
class DBVariables
{
public:
    DBVariables(SettingsDB* db, SettingsDB::GroupType type, const String& group, const String& user);
    DBVariables(const DBVariables& other) = default;
    DBVariables& operator=(const DBVariables& other) = default;
    virtual ~DBVariables();

    virtual void Add(IDBVariable* v);
    // Asks every variable to write itself; the first failure ends it.
    virtual ErrorID Flush();
    // Reads every variable; a missing setting gives the variable its default.
    virtual ErrorID Load();
    virtual ErrorID Write(const IDBVariable* v);

private:
    DBVariables();

    SettingsDB* m_db;
    SettingsDB::GroupType m_type;
    String m_group;
    String m_user;
    std::vector<IDBVariable*> m_variables;
};
} // namespace SettingsManagement

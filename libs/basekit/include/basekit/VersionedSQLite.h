// Databases whose schema version is stored in the file itself.
//
// VersionedDatabase holds the migration loop: from the version found in the
// file, one step at a time (MigrateUp from a lower version, MigrateDown from a
// higher one) until the stored version equals the target; each step stores its
// new version itself. VersionedSQLite keeps the version in SQLite's
// user_version, opens the file and switches it to write-ahead logging. A
// concrete database supplies its steps and its latest version.
#pragma once

#include <basekit/CppSQLite3.h>
#include <basekit/String.h>

class VersionedDatabase
{
public:
    // The schema version, equal to the file's user_version.
    typedef int DatabaseVersion;
    // A file that no step has touched, as a new file reads.
    static constexpr DatabaseVersion DATABASE_VERSION_NEW = 0;

    VersionedDatabase() = default;
    VersionedDatabase(const VersionedDatabase&) {}
    VersionedDatabase& operator=(const VersionedDatabase&) { return *this; }
    virtual ~VersionedDatabase() = default;

    virtual bool InitializeDatabase() = 0;
    virtual bool CloseDatabase() = 0;
    virtual void SetDatabaseVersion(DatabaseVersion version) = 0;
    virtual DatabaseVersion GetDatabaseVersion() = 0;
    // Steps from one version towards the other until the stored version
    // equals to; false when a step fails.
    virtual bool Migrate(DatabaseVersion from, DatabaseVersion to);
    virtual bool MigrateUp(DatabaseVersion from) = 0;
    virtual bool MigrateDown(DatabaseVersion from) = 0;
    virtual DatabaseVersion GetLatestVersion() = 0;
};

class VersionedSQLite : public VersionedDatabase
{
public:
    // Keeps the path; opens nothing.
    explicit VersionedSQLite(const String& path);
    VersionedSQLite(const VersionedSQLite&) = delete;
    VersionedSQLite& operator=(const VersionedSQLite&) = delete;
    ~VersionedSQLite() override;

    // Opens the file (creating it when missing), migrates it to the latest
    // version and turns on write-ahead logging. True when the database is
    // usable; a failure is also recorded on the error stack.
    bool InitializeDatabase() override;
    bool CloseDatabase() override;
    // Throws CppSQLite3Exception on failure.
    void SetDatabaseVersion(DatabaseVersion version) override;
    // 0 when the version cannot be read.
    DatabaseVersion GetDatabaseVersion() override;
    bool Migrate(DatabaseVersion from, DatabaseVersion to) override;

protected:
    CppSQLite3DB m_db;
    String m_path;
};

#include "SqliteTestSupport.h"

#include <algorithm>
#include <basekit/CppSQLite3.h>
#include <basekit/Errors.h>
#include <basekit/SettingsDB.h>
#include <basekit/String.h>
#include <basekit/StringList.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sstream>
#include <string>
#include <vector>

using SettingsManagement::DBVariables;
using SettingsManagement::IDBVariable;
using SettingsManagement::SettingsDB;
using sqlite_test::TempFolder;

namespace
{
std::string U8(const String& s)
{
    const char* t = s.c_utf8_str();
    return t ? t : "";
}

String W(const char* utf8)
{
    String s;
    s.AssignUTF8(utf8);
    return s;
}

std::vector<std::string> U8(const StringList& list)
{
    std::vector<std::string> v;
    for (const String& s : list)
        v.push_back(U8(s));
    return v;
}

std::string ReadBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

bool ArgumentText(ErrorID, String& text)
{
    text = L"%s";
    return true;
}

// Exposes the protected operations.
class TestSettingsDB : public SettingsDB
{
public:
    using SettingsDB::AddGroupTypeDB;
    using SettingsDB::DeleteSettingDB;
    using SettingsDB::RenameSettingDB;
    using SettingsDB::SettingsDB;
};

class SettingsDBTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(tmp.ok());
        saved = Errors::m_getStringFunction;
        g_errors->AssignGetStringFunction(ArgumentText);
        g_errors->FlushErrors();
        path = tmp.file("ZyvantSettings.sqlite3");
    }
    void TearDown() override
    {
        g_errors->FlushErrors();
        g_errors->AssignGetStringFunction(saved);
    }

    // Runs one query on a connection of its own and returns the first column
    // of every row joined by "|".
    std::string Raw(const std::string& file, const char* sql)
    {
        CppSQLite3DB db;
        db.open(file.c_str());
        std::string out;
        for (CppSQLite3Query q = db.execQuery(sql); !q.eof(); q.nextRow())
            out += (out.empty() ? "" : "|") + std::string(q.getStringField(0));
        return out;
    }

    // Makes the next insert of the value "FAIL" fail inside SQLite.
    void RefuseValueFAIL(const std::string& file)
    {
        CppSQLite3DB db;
        db.open(file.c_str());
        db.execDML(
            "CREATE TRIGGER refuse_single BEFORE INSERT ON GroupedSettings WHEN NEW.setting_value='FAIL' "
            "BEGIN SELECT RAISE(ABORT, 'value refused'); END;"
            "CREATE TRIGGER refuse_multi BEFORE INSERT ON GroupedSettingsMulti WHEN NEW.setting_value='FAIL' "
            "BEGIN SELECT RAISE(ABORT, 'value refused'); END;");
    }

    std::string LastError() { return U8(g_errors->GetLastErrorString()); }

    TempFolder tmp;
    std::string path;
    GetErrorStringFunction saved = nullptr;
};
} // namespace

TEST_F(SettingsDBTest, NewFileGetsSchemaGroupTypesAndVersion)
{
    {
        SettingsDB db(String(path.c_str()));
        EXPECT_EQ(U8(db.GetPath()), path);
        ASSERT_TRUE(db.InitializeDatabase());
        EXPECT_EQ(db.GetDatabaseVersion(), 1);
        EXPECT_EQ(db.GetLatestVersion(), 1);
        EXPECT_EQ(
            db.SetSetting(SettingsDB::GLOBAL, L"Units", SettingsDB::USER_ID_ALL, L"Distance", L"Metres"), 0);
        // A second open finds version 1 and runs no step (which would drop
        // the tables).
        ASSERT_TRUE(db.InitializeDatabase());
        EXPECT_EQ(U8(db.GetSetting(SettingsDB::GLOBAL, L"Units", L"All", L"Distance", L"")), "Metres");
        EXPECT_TRUE(db.CloseDatabase());
    }
    EXPECT_EQ(Raw(path, "PRAGMA user_version;"), "1");
    EXPECT_EQ(Raw(path, "SELECT group_type_id || '=' || group_type_name FROM GroupTypes ORDER BY 1"),
              "1=GLOBAL|2=JOB|3=INSTRUMENT|4=BLUETOOTH");
    EXPECT_EQ(Raw(path, "PRAGMA journal_mode;"), "wal");
    EXPECT_EQ(U8(SettingsDB::USER_ID_DEFAULT), "Default");
    EXPECT_EQ(U8(SettingsDB::USER_ID_ALL), "All");
    EXPECT_EQ(g_errors->GetLastErrorCode(), 0);
}

TEST_F(SettingsDBTest, SingleValuesByTypeGroupUserAndName)
{
    SettingsDB db(String(path.c_str()));
    ASSERT_TRUE(db.InitializeDatabase());
    bool found = true;
    EXPECT_EQ(U8(db.GetSetting(SettingsDB::JOB, L"G", L"All", L"missing", L"dflt", &found)), "dflt");
    EXPECT_FALSE(found);
    EXPECT_EQ(U8(db.GetSetting(SettingsDB::JOB, L"G", L"All", L"missing", L"dflt")), "dflt");

    db.SetSetting(SettingsDB::JOB, L"G", L"All", L"k", L"first");
    db.SetSetting(SettingsDB::JOB, L"G", L"All", L"k", L"second");
    db.SetSetting(SettingsDB::INSTRUMENT, L"G", L"All", L"k", L"other type");
    db.SetSetting(SettingsDB::JOB, L"G", L"Default", L"k", L"other user");
    EXPECT_EQ(U8(db.GetSetting(SettingsDB::JOB, L"G", L"All", L"k", L"", &found)), "second");
    EXPECT_TRUE(found);
    EXPECT_EQ(U8(db.GetSetting(SettingsDB::INSTRUMENT, L"G", L"All", L"k", L"")), "other type");
    EXPECT_EQ(U8(db.GetSetting(SettingsDB::JOB, L"G", L"Default", L"k", L"")), "other user");
    EXPECT_EQ(Raw(path, "SELECT count(*) FROM GroupedSettings"), "3");

    // Non-ASCII and hostile texts travel as bound UTF-8 and come back unchanged.
    const char* texts[] = {"Gr\xC3\xB6\xC3\x9F"
                           "e \xE2\x82\xAC",
                           "\xE6\x97\xA5\xE6\x9C\xAC",
                           "\xF0\x9F\x98\x80",
                           "O'Brien\"; DROP TABLE Settings; --",
                           "%q%s%n",
                           ""};
    for (const char* t : texts)
    {
        SCOPED_TRACE(t);
        EXPECT_EQ(db.SetSetting(SettingsDB::GLOBAL, W(t), W(t), W(t), W(t)), 0);
        EXPECT_EQ(U8(db.GetSetting(SettingsDB::GLOBAL, W(t), W(t), W(t), L"none", &found)), t);
        EXPECT_TRUE(found);
    }
    EXPECT_EQ(
        Raw(path,
            "SELECT setting_value FROM GroupedSettingsView WHERE setting_name='\xE6\x97\xA5\xE6\x9C\xAC'"),
        "\xE6\x97\xA5\xE6\x9C\xAC");
}

TEST_F(SettingsDBTest, SetSettingManyInBatches)
{
    SettingsDB db(String(path.c_str()));
    ASSERT_TRUE(db.InitializeDatabase());
    for (size_t count : {size_t(0), size_t(1), size_t(19), size_t(20), size_t(21), size_t(45)})
    {
        SCOPED_TRACE(count);
        String group = String::Format(L"Batch%u", unsigned(count));
        std::vector<std::pair<String, String>> pairs;
        for (size_t i = 0; i < count; ++i)
            pairs.emplace_back(String::Format(L"n%u", unsigned(i)), String::Format(L"v%u", unsigned(i)));
        EXPECT_EQ(db.SetSettingMany(SettingsDB::GLOBAL, group, L"All", pairs), 0);
        std::string sql =
            "SELECT count(*) FROM GroupedSettingsView WHERE group_name='Batch" + std::to_string(count) + "'";
        EXPECT_EQ(Raw(path, sql.c_str()), std::to_string(count));
        for (size_t i = 0; i < count; ++i)
            EXPECT_EQ(U8(db.GetSetting(SettingsDB::GLOBAL, group, L"All", pairs[i].first, L"")),
                      "v" + std::to_string(i));
    }
    // A later pair of the same name replaces an earlier one.
    std::vector<std::pair<String, String>> twice = {{L"a", L"1"}, {L"b", L"2"}, {L"a", L"3"}};
    EXPECT_EQ(db.SetSettingMany(SettingsDB::JOB, L"Twice", L"All", twice), 0);
    EXPECT_EQ(U8(db.GetSetting(SettingsDB::JOB, L"Twice", L"All", L"a", L"")), "3");
}

TEST_F(SettingsDBTest, ListValues)
{
    SettingsDB db(String(path.c_str()));
    ASSERT_TRUE(db.InitializeDatabase());
    StringList three;
    three.push_back(L"c");
    three.push_back(W("\xC3\xA4"));
    three.push_back(L"a");
    EXPECT_EQ(db.SetSettings(SettingsDB::GLOBAL, L"L", L"All", L"list", three), 0);
    EXPECT_EQ(U8(db.GetSettings(SettingsDB::GLOBAL, L"L", L"All", L"list")),
              (std::vector<std::string>{"c", "\xC3\xA4", "a"}));

    StringList one;
    one.push_back(L"only");
    EXPECT_EQ(db.SetSettings(SettingsDB::GLOBAL, L"L", L"All", L"list", one), 0);
    EXPECT_EQ(U8(db.GetSettings(SettingsDB::GLOBAL, L"L", L"All", L"list")),
              (std::vector<std::string>{"only"}));

    EXPECT_EQ(db.SetSettings(SettingsDB::GLOBAL, L"L", L"All", L"list", StringList()), 0);
    EXPECT_TRUE(db.GetSettings(SettingsDB::GLOBAL, L"L", L"All", L"list").empty());

    db.SetSettings(SettingsDB::GLOBAL, L"L", L"All", L"list", three);
    EXPECT_EQ(db.DeleteSettings(SettingsDB::GLOBAL, L"L", L"All", L"list"), 0);
    EXPECT_TRUE(db.GetSettings(SettingsDB::GLOBAL, L"L", L"All", L"list").empty());

    // A list beyond SQLite's limit of bound parameters fails as a whole and
    // leaves the old list in place.
    db.SetSettings(SettingsDB::GLOBAL, L"L", L"All", L"list", three);
    int limit = 0;
    {
        sqlite3* raw = nullptr;
        ASSERT_EQ(sqlite3_open(":memory:", &raw), SQLITE_OK);
        limit = sqlite3_limit(raw, SQLITE_LIMIT_VARIABLE_NUMBER, -1);
        sqlite3_close(raw);
    }
    StringList huge;
    for (int i = 0; i <= limit / 6; ++i)
        huge.push_back(L"x");
    EXPECT_EQ(db.SetSettings(SettingsDB::GLOBAL, L"L", L"All", L"list", huge), 38);
    EXPECT_NE(LastError().find("SettingsDB::SetSettings"), std::string::npos) << LastError();
    EXPECT_EQ(db.GetSettings(SettingsDB::GLOBAL, L"L", L"All", L"list").size(), 3u);
    EXPECT_EQ(db.SetSetting(SettingsDB::GLOBAL, L"L", L"All", L"after", L"ok"), 0);
}

TEST_F(SettingsDBTest, DeletingOneSettingKeepsTheRestOfItsGroup)
{
    SettingsDB db(String(path.c_str()));
    ASSERT_TRUE(db.InitializeDatabase());
    StringList list;
    list.push_back(L"l1");
    db.SetSetting(SettingsDB::GLOBAL, L"G", L"All", L"a", L"1");
    db.SetSetting(SettingsDB::GLOBAL, L"G", L"All", L"b", L"2");
    db.SetSetting(SettingsDB::GLOBAL, L"G", L"Default", L"a", L"other user");
    db.SetSetting(SettingsDB::JOB, L"G", L"All", L"a", L"other type");
    db.SetSettings(SettingsDB::GLOBAL, L"G", L"All", L"list", list);

    EXPECT_EQ(db.DeleteSetting(SettingsDB::GLOBAL, L"G", L"All", L"a"), 0);
    bool found = true;
    db.GetSetting(SettingsDB::GLOBAL, L"G", L"All", L"a", L"", &found);
    EXPECT_FALSE(found);
    EXPECT_EQ(U8(db.GetSetting(SettingsDB::GLOBAL, L"G", L"All", L"b", L"")), "2");
    EXPECT_EQ(U8(db.GetSetting(SettingsDB::GLOBAL, L"G", L"Default", L"a", L"")), "other user");
    EXPECT_EQ(U8(db.GetSetting(SettingsDB::JOB, L"G", L"All", L"a", L"")), "other type");
    EXPECT_EQ(db.GetSettings(SettingsDB::GLOBAL, L"G", L"All", L"list").size(), 1u);
    EXPECT_EQ(U8(db.GetGroupNames(SettingsDB::GLOBAL, L"All", L"", L"")), (std::vector<std::string>{"G"}));
    EXPECT_EQ(db.DeleteSetting(SettingsDB::GLOBAL, L"G", L"All", L"not there"), 0);

    // The group goes with its last value, and a group made again later under
    // the same name does not show old values.
    db.DeleteSetting(SettingsDB::GLOBAL, L"G", L"All", L"b");
    db.DeleteSetting(SettingsDB::GLOBAL, L"G", L"Default", L"a");
    db.DeleteSetting(SettingsDB::JOB, L"G", L"All", L"a");
    EXPECT_EQ(Raw(path, "SELECT count(*) FROM Groups WHERE group_name='G'"), "1"); // the list holds it
    db.DeleteSettings(SettingsDB::GLOBAL, L"G", L"All", L"list");
    db.DeleteSetting(SettingsDB::GLOBAL, L"G", L"All", L"b");
    EXPECT_EQ(Raw(path, "SELECT count(*) FROM Groups WHERE group_name='G'"), "0");
    EXPECT_EQ(Raw(path, "SELECT count(*) FROM Settings"), "0");
    db.SetSetting(SettingsDB::GLOBAL, L"G", L"All", L"new", L"n");
    EXPECT_EQ(Raw(path, "SELECT count(*) FROM GroupedSettingsView"), "1");
}

TEST_F(SettingsDBTest, DeleteGroupRemovesOnlyThatTypeAndUser)
{
    SettingsDB db(String(path.c_str()));
    ASSERT_TRUE(db.InitializeDatabase());
    StringList list;
    list.push_back(L"x");
    db.SetSetting(SettingsDB::BLUETOOTH, L"Dev", L"All", L"a", L"1");
    db.SetSetting(SettingsDB::BLUETOOTH, L"Dev", L"All", L"b", L"2");
    db.SetSettings(SettingsDB::BLUETOOTH, L"Dev", L"All", L"l", list);
    db.SetSetting(SettingsDB::BLUETOOTH, L"Dev", L"Default", L"a", L"kept");
    db.SetSetting(SettingsDB::BLUETOOTH, L"Other", L"All", L"a", L"kept too");

    EXPECT_EQ(db.DeleteGroup(SettingsDB::BLUETOOTH, L"Dev", L"All"), 0);
    bool found = true;
    db.GetSetting(SettingsDB::BLUETOOTH, L"Dev", L"All", L"b", L"", &found);
    EXPECT_FALSE(found);
    EXPECT_TRUE(db.GetSettings(SettingsDB::BLUETOOTH, L"Dev", L"All", L"l").empty());
    EXPECT_EQ(U8(db.GetSetting(SettingsDB::BLUETOOTH, L"Dev", L"Default", L"a", L"")), "kept");
    EXPECT_EQ(U8(db.GetSetting(SettingsDB::BLUETOOTH, L"Other", L"All", L"a", L"")), "kept too");
    EXPECT_TRUE(db.GetGroupNames(SettingsDB::BLUETOOTH, L"All", L"D", L"").empty());

    EXPECT_EQ(db.DeleteGroup(SettingsDB::BLUETOOTH, L"Dev", L"Default"), 0);
    EXPECT_EQ(Raw(path, "SELECT group_name FROM Groups"), "Other");
    EXPECT_EQ(Raw(path, "SELECT count(*) FROM GroupedSettings") + "/" +
                  Raw(path, "SELECT count(*) FROM GroupedSettingsMulti"),
              "1/0");
}

TEST_F(SettingsDBTest, GroupNamesRenameAndInertOperations)
{
    TestSettingsDB db(String(path.c_str()));
    ASSERT_TRUE(db.InitializeDatabase());
    for (const wchar_t* g : {L"Station1", L"station2", L"Base7", L"MyStation"})
    {
        db.SetSetting(SettingsDB::INSTRUMENT, g, L"All", L"a", L"1");
        db.SetSetting(SettingsDB::INSTRUMENT, g, L"All", L"b", L"2");
    }
    db.SetSetting(SettingsDB::INSTRUMENT, L"OnlyDefault", L"Default", L"a", L"1");
    db.SetSetting(SettingsDB::JOB, L"JobGroup", L"All", L"a", L"1");
    StringList list;
    list.push_back(L"v");
    db.SetSettings(SettingsDB::INSTRUMENT, L"ListOnly", L"All", L"l", list);

    auto sorted = [](StringList l)
    {
        std::vector<std::string> v = U8(l);
        std::sort(v.begin(), v.end());
        return v;
    };
    EXPECT_EQ(sorted(db.GetGroupNames(SettingsDB::INSTRUMENT, L"All", L"", L"")),
              (std::vector<std::string>{"Base7", "MyStation", "Station1", "station2"}));
    EXPECT_EQ(sorted(db.GetGroupNames(SettingsDB::INSTRUMENT, L"All", L"STATION", L"")),
              (std::vector<std::string>{"Station1", "station2"}));
    EXPECT_EQ(sorted(db.GetGroupNames(SettingsDB::INSTRUMENT, L"All", L"", L"tion")),
              (std::vector<std::string>{"MyStation", "Station1", "station2"}));
    EXPECT_EQ(sorted(db.GetGroupNames(SettingsDB::INSTRUMENT, L"All", L"My", L"7")),
              (std::vector<std::string>{}));
    // "_", "%" and "\\" in the texts are letters, not wildcards.
    for (const wchar_t* g : {L"Rover_1", L"RoverX1", L"50%grid", L"505grid", L"a\\b"})
        db.SetSetting(SettingsDB::INSTRUMENT, g, L"All", L"a", L"1");
    EXPECT_EQ(sorted(db.GetGroupNames(SettingsDB::INSTRUMENT, L"All", L"Rover_", L"")),
              (std::vector<std::string>{"Rover_1"}));
    EXPECT_EQ(sorted(db.GetGroupNames(SettingsDB::INSTRUMENT, L"All", L"", L"0%")),
              (std::vector<std::string>{"50%grid"}));
    EXPECT_EQ(sorted(db.GetGroupNames(SettingsDB::INSTRUMENT, L"All", L"%", L"")),
              (std::vector<std::string>{}));
    EXPECT_EQ(sorted(db.GetGroupNames(SettingsDB::INSTRUMENT, L"All", L"a\\", L"")),
              (std::vector<std::string>{"a\\b"}));

    db.SetSetting(SettingsDB::INSTRUMENT, L"Base7", L"Default", L"a", L"d");
    EXPECT_EQ(db.RenameSettingDB(SettingsDB::INSTRUMENT, L"Base7", L"a", L"renamed"), 0);
    EXPECT_EQ(U8(db.GetSetting(SettingsDB::INSTRUMENT, L"Base7", L"All", L"renamed", L"")), "1");
    EXPECT_EQ(U8(db.GetSetting(SettingsDB::INSTRUMENT, L"Base7", L"Default", L"renamed", L"")), "d");
    EXPECT_EQ(U8(db.GetSetting(SettingsDB::INSTRUMENT, L"Station1", L"All", L"a", L"")), "1");
    EXPECT_EQ(db.AddGroupTypeDB(SettingsDB::GLOBAL, L"GLOBAL"), 0);

    db.CloseDatabase();
    std::string before = ReadBytes(path);
    ASSERT_TRUE(db.InitializeDatabase());
    db.Export(L"out.txt");
    db.Export(L"out.txt", SettingsDB::GLOBAL);
    db.Export(L"out.txt", SettingsDB::GLOBAL, L"g");
    db.Export(L"out.txt", SettingsDB::GLOBAL, L"g", L"u");
    db.DeleteSettingDB(SettingsDB::INSTRUMENT, L"Base7", L"renamed");
    EXPECT_TRUE(db.GetMatchingSettings(SettingsDB::GLOBAL, L"g", L"u").first.IsEmpty());
    EXPECT_TRUE(db.GetMatchingSettings(SettingsDB::GLOBAL, L"g", L"u").second.IsEmpty());
    EXPECT_TRUE(db.GetGroupMap(L"g", L"u", L"n").empty());
    db.CloseDatabase();
    EXPECT_EQ(ReadBytes(path), before);
    EXPECT_FALSE(std::filesystem::exists("out.txt"));
}

TEST_F(SettingsDBTest, FailedWritesAreReportedAndLeaveNoTransactionOpen)
{
    {
        SettingsDB db(String(path.c_str()));
        ASSERT_TRUE(db.InitializeDatabase());
        StringList old;
        old.push_back(L"old");
        db.SetSettings(SettingsDB::GLOBAL, L"G", L"All", L"list", old);
        db.SetSetting(SettingsDB::GLOBAL, L"G", L"All", L"k", L"before");
    }
    RefuseValueFAIL(path);

    SettingsDB db(String(path.c_str()));
    ASSERT_TRUE(db.InitializeDatabase());
    EXPECT_EQ(db.SetSetting(SettingsDB::GLOBAL, L"G", L"All", L"k", L"FAIL"), 38);
    EXPECT_NE(LastError().find("value refused"), std::string::npos) << LastError();
    EXPECT_EQ(U8(db.GetSetting(SettingsDB::GLOBAL, L"G", L"All", L"k", L"")), "before");

    std::vector<std::pair<String, String>> pairs;
    for (int i = 0; i < 25; ++i)
        pairs.emplace_back(String::Format(L"m%d", i), i == 22 ? String(L"FAIL") : String(L"v"));
    g_errors->FlushErrors();
    EXPECT_EQ(db.SetSettingMany(SettingsDB::GLOBAL, L"Many", L"All", pairs), 38);
    EXPECT_NE(LastError().find("SettingsDB::SetSettingMany"), std::string::npos) << LastError();
    EXPECT_TRUE(db.GetGroupNames(SettingsDB::GLOBAL, L"All", L"Many", L"").empty()); // none of the batch

    StringList bad;
    bad.push_back(L"new");
    bad.push_back(L"FAIL");
    EXPECT_EQ(db.SetSettings(SettingsDB::GLOBAL, L"G", L"All", L"list", bad), 38);
    EXPECT_EQ(U8(db.GetSettings(SettingsDB::GLOBAL, L"G", L"All", L"list")),
              (std::vector<std::string>{"old"}));

    // Nothing was left open: this connection writes, and so does another one.
    EXPECT_EQ(db.SetSetting(SettingsDB::GLOBAL, L"G", L"All", L"k", L"after"), 0);
    CppSQLite3DB other;
    other.open(path.c_str());
    other.setBusyTimeout(200);
    EXPECT_NO_THROW(other.execDML("BEGIN IMMEDIATE; COMMIT;"));

    // DBVariables passes the failure on instead of reporting success.
    struct Var : IDBVariable
    {
        DBVariables* owner = nullptr;
        String value = L"FAIL";
        String GetName() const override { return L"var"; }
        String GetValueText() const override { return value; }
        int SetValueText(const String& t) override
        {
            value = t;
            return 1;
        }
        String GetDefaultText() const override { return L"dflt"; }
        ErrorID Write() override { return owner->Write(this); }
    } var;
    DBVariables vars(&db, SettingsDB::GLOBAL, L"Vars", L"All");
    var.owner = &vars;
    vars.Add(&var);
    EXPECT_EQ(vars.Flush(), 38);
    var.value = L"fine";
    EXPECT_EQ(vars.Flush(), 0);
    var.value = L"changed";
    EXPECT_EQ(vars.Load(), 0);
    EXPECT_EQ(U8(var.value), "fine");
}

TEST_F(SettingsDBTest, DBVariablesLoadDefaultsAndWrite)
{
    SettingsDB db(String(path.c_str()));
    ASSERT_TRUE(db.InitializeDatabase());
    struct Var : IDBVariable
    {
        Var(DBVariables& o, const wchar_t* n, const wchar_t* d) : owner(o), name(n), def(d)
        {
            owner.Add(this);
        }
        DBVariables& owner;
        String name, def, value;
        bool dirty = false;
        String GetName() const override { return name; }
        String GetValueText() const override { return value; }
        int SetValueText(const String& t) override
        {
            value = t;
            dirty = false;
            return 1;
        }
        String GetDefaultText() const override { return def; }
        ErrorID Write() override
        {
            if (!dirty)
                return 0;
            ErrorID r = owner.Write(this);
            dirty = r != 0;
            return r;
        }
    };
    db.SetSetting(SettingsDB::JOB, L"Job", L"All", L"stored", L"from db");
    DBVariables vars(&db, SettingsDB::JOB, L"Job", L"All");
    Var stored(vars, L"stored", L"d1");
    Var missing(vars, L"missing", L"d2");
    EXPECT_EQ(vars.Load(), 0);
    EXPECT_EQ(U8(stored.value), "from db");
    EXPECT_EQ(U8(missing.value), "d2");

    missing.value = L"typed";
    missing.dirty = true;
    EXPECT_EQ(vars.Flush(), 0);
    EXPECT_EQ(U8(db.GetSetting(SettingsDB::JOB, L"Job", L"All", L"missing", L"")), "typed");

    DBVariables copy(vars);
    EXPECT_EQ(copy.Load(), 0);

    DBVariables none(nullptr, SettingsDB::JOB, L"Job", L"All");
    none.Add(&stored);
    EXPECT_EQ(none.Load(), 21);
    EXPECT_EQ(g_errors->GetLastErrorCode(), 21);
    EXPECT_EQ(LastError(), "SettingsDB");
    EXPECT_EQ(none.Flush(), 21);
    g_errors->FlushErrors();
    EXPECT_EQ(none.Write(&stored), 20);
    EXPECT_EQ(vars.Write(nullptr), 20);
    EXPECT_EQ(g_errors->GetLastErrorCode(), 0);
}

TEST_F(SettingsDBTest, FilesThatCannotBeSettingsDatabasesAreRefused)
{
    // A good file to take damaged copies from.
    std::string good = tmp.file("good.sqlite3");
    {
        SettingsDB db(String(good.c_str()));
        ASSERT_TRUE(db.InitializeDatabase());
        for (int i = 0; i < 200; ++i)
            db.SetSetting(SettingsDB::GLOBAL, String::Format(L"G%d", i), L"All", L"k",
                          L"a fairly long value");
    }
    std::string goodBytes = ReadBytes(good);
    ASSERT_GT(goodBytes.size(), 8192u);

    struct Case
    {
        const char* name;
        std::string bytes;    // file content, or empty to prepare with sql
        const char* sql;      // run with the wrapper to prepare the file
        const char* expected; // part of the recorded error text
        bool unchanged;       // the file must keep its bytes
    };
    const Case cases[] = {
        {"text.sqlite3", std::string(4096, 'x'), nullptr, "file is not a database", true},
        {"half-header.sqlite3", goodBytes.substr(0, 50), nullptr, "", false},
        {"truncated.sqlite3", goodBytes.substr(0, 5000), nullptr, "malformed", true},
        {"cut-short.sqlite3", goodBytes.substr(0, goodBytes.size() - 4096), nullptr, "", true},
        {"coordinates.crdb", "", "CREATE TABLE Coordinates (P TEXT, N REAL, E REAL, Z REAL, D TEXT);",
         "another program (Coordinates)", true},
        {"settings-lookalike.sqlite3", "", "CREATE TABLE Settings (x); INSERT INTO Settings VALUES (1);",
         "another program (Settings)", false},
        {"tiles.sqlite3", "", "CREATE TABLE Tiles (x); PRAGMA user_version=1;", "not a settings database",
         true},
        {"newer.sqlite3", "", "PRAGMA user_version=2;", "from version 2 to version 1", true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        std::string file = tmp.file(c.name);
        if (c.sql)
        {
            CppSQLite3DB raw;
            raw.open(file.c_str());
            raw.execDML(c.sql);
        }
        else
        {
            std::ofstream out(file, std::ios::binary);
            out << c.bytes;
        }
        std::string before = ReadBytes(file);
        g_errors->FlushErrors();
        SettingsDB db(String(file.c_str()));
        bool ok = db.InitializeDatabase();
        if (std::string(c.name) == "half-header.sqlite3")
        {
            // SQLite may take a file shorter than its header for an empty
            // database; either way nothing crashes and a failure is reported.
            if (!ok)
            {
                EXPECT_EQ(g_errors->GetLastErrorCode(), 38);
            }
            continue;
        }
        EXPECT_FALSE(ok);
        EXPECT_EQ(g_errors->GetLastErrorCode(), 38);
        EXPECT_NE(LastError().find(c.expected), std::string::npos) << LastError();
        // Every operation of a refused database fails cleanly.
        bool found = true;
        EXPECT_EQ(U8(db.GetSetting(SettingsDB::GLOBAL, L"G", L"All", L"k", L"dflt", &found)), "dflt");
        EXPECT_FALSE(found);
        EXPECT_TRUE(db.GetGroupNames(SettingsDB::GLOBAL, L"All", L"", L"").empty());
        db.CloseDatabase();
        if (c.unchanged)
        {
            EXPECT_EQ(ReadBytes(file), before);
        }
    }

    // A version 1 file lacking a view, a folder, and no name at all.
    std::string partial = tmp.file("partial.sqlite3");
    std::filesystem::copy_file(good, partial);
    {
        CppSQLite3DB raw;
        raw.open(partial.c_str());
        raw.execDML("DROP VIEW GroupedSettingsView;");
    }
    for (const std::string& file : {partial, tmp.file("")})
    {
        SCOPED_TRACE(file);
        g_errors->FlushErrors();
        SettingsDB db(String(file.c_str()));
        EXPECT_FALSE(db.InitializeDatabase());
        EXPECT_EQ(g_errors->GetLastErrorCode(), 38);
    }
    SettingsDB unnamed(L"");
    EXPECT_FALSE(unnamed.InitializeDatabase());
    EXPECT_NE(LastError().find("no database file name"), std::string::npos) << LastError();
}

TEST_F(SettingsDBTest, ReadableBothWaysWithTheSqliteShell)
{
    std::string tool = sqlite_test::FindSqlite3Tool();
    if (tool.empty())
        GTEST_SKIP() << "sqlite3 command-line tool not installed";
    std::string out = tmp.file("out.txt");

    // Written by us, read by the shell.
    {
        SettingsDB db(String(path.c_str()));
        ASSERT_TRUE(db.InitializeDatabase());
        db.SetSetting(SettingsDB::GLOBAL, W("Einstellungen"), L"All", W("Ma\xC3\x9F"), W("\xE2\x82\xAC 5"));
        db.SetSetting(SettingsDB::JOB, L"Job1", L"Default", L"scale", L"0.9996");
        StringList list;
        list.push_back(L"b");
        list.push_back(L"a");
        db.SetSettings(SettingsDB::GLOBAL, L"Lists", L"All", L"order", list);
    }
    sqlite_test::ToolResult r =
        sqlite_test::RunSqlite3(tool, path,
                                "PRAGMA user_version; SELECT group_type_name, group_name, user_name, "
                                "setting_name, setting_value FROM "
                                "GroupedSettingsView ORDER BY group_type_id; SELECT setting_value FROM "
                                "GroupedSettingsMultiView ORDER BY "
                                "setting_idx;",
                                out);
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.output, "1\n"
                        "GLOBAL|Einstellungen|All|Ma\xC3\x9F|\xE2\x82\xAC 5\n"
                        "JOB|Job1|Default|scale|0.9996\n"
                        "b\na\n");

    // Written by the shell (from a dump of our schema), read by us.
    r = sqlite_test::RunSqlite3(tool, path, ".dump", out);
    ASSERT_EQ(r.exitCode, 0);
    std::string dump = r.output;
    ASSERT_NE(dump.find("CREATE TRIGGER"), std::string::npos);
    std::string theirs = tmp.file("theirs.sqlite3");
    r = sqlite_test::RunSqlite3(
        tool, theirs,
        dump + "INSERT INTO GroupedSettingsView(group_type_id, group_name, user_name, setting_name, "
               "setting_value) "
               "VALUES (3, 'Ger\xC3\xA4t', 'All', 'Port', 'COM1: 9600');"
               "INSERT INTO GroupedSettingsMultiView(group_type_id, group_name, user_name, setting_name, "
               "setting_idx, setting_value) VALUES (3, 'Ger\xC3\xA4t', 'All', 'Bauds', 1, '19200'), "
               "(3, 'Ger\xC3\xA4t', 'All', 'Bauds', 0, '9600');"
               "PRAGMA user_version=1;",
        out);
    ASSERT_EQ(r.exitCode, 0) << r.output;
    SettingsDB db(String(theirs.c_str()));
    ASSERT_TRUE(db.InitializeDatabase());
    EXPECT_EQ(U8(db.GetSetting(SettingsDB::INSTRUMENT, W("Ger\xC3\xA4t"), L"All", L"Port", L"")),
              "COM1: 9600");
    EXPECT_EQ(U8(db.GetSettings(SettingsDB::INSTRUMENT, W("Ger\xC3\xA4t"), L"All", L"Bauds")),
              (std::vector<std::string>{"9600", "19200"}));
    EXPECT_EQ(U8(db.GetSetting(SettingsDB::GLOBAL, W("Einstellungen"), L"All", W("Ma\xC3\x9F"), L"")),
              "\xE2\x82\xAC 5");
}

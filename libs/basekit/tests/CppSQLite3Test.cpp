#include "SqliteTestSupport.h"

#include <basekit/CppSQLite3.h>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <string>

using sqlite_test::TempFolder;

namespace
{
class CppSQLite3Test : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(tmp.ok());
        path = tmp.file("wrapper.sqlite3");
        db.open(path.c_str());
    }
    TempFolder tmp;
    std::string path;
    CppSQLite3DB db;
};

// Runs f and returns the code of the CppSQLite3Exception it throws, or -1
// when it throws nothing.
template <class F> int CodeOf(F f, std::string* message = nullptr)
{
    try
    {
        f();
    }
    catch (const CppSQLite3Exception& e)
    {
        if (message)
            *message = e.errorMessage();
        return e.errorCode();
    }
    return -1;
}
} // namespace

TEST_F(CppSQLite3Test, BindsEveryKindAndReadsItBack)
{
    db.execDML(
        "CREATE TABLE t (id INTEGER PRIMARY KEY, name TEXT, big INTEGER, real REAL, data BLOB, absent);");
    CppSQLite3Statement st =
        db.compileStatement("INSERT INTO t (name, big, real, data, absent) VALUES (?,?,?,?,?)");
    const std::string name = "O'Brien \"x\"; DROP TABLE t; -- \xC3\xA9\xE2\x82\xAC";
    const unsigned char blob[] = {0, 1, 2, 0xFF, 0};
    st.bind(1, name.c_str());
    st.bind(2, int64_t(1) << 40);
    st.bind(3, 2.5);
    st.bind(4, blob, int(sizeof blob));
    st.bindNull(5);
    EXPECT_EQ(st.execDML(), 1);
    EXPECT_EQ(db.lastRowId(), 1);

    // Reuse after reset with other values.
    st.reset();
    st.bind(1, "second");
    st.bind(2, 7);
    st.bind(3, -1.0);
    st.bind(4, nullptr, 0);
    EXPECT_EQ(st.execDML(), 1);

    CppSQLite3Query q = db.execQuery("SELECT name, big, real, data, absent FROM t ORDER BY id");
    ASSERT_FALSE(q.eof());
    EXPECT_EQ(q.numFields(), 5);
    EXPECT_STREQ(q.fieldName(2), "real");
    EXPECT_EQ(q.fieldIndex("data"), 3);
    EXPECT_EQ(q.getStringField(0), name);
    EXPECT_EQ(q.getInt64Field("big"), int64_t(1) << 40);
    EXPECT_DOUBLE_EQ(q.getFloatField(2), 2.5);
    int len = -1;
    const unsigned char* bytes = q.getBlobField("data", len);
    ASSERT_EQ(len, int(sizeof blob));
    EXPECT_EQ(std::memcmp(bytes, blob, sizeof blob), 0);
    EXPECT_TRUE(q.fieldIsNull(4));
    EXPECT_EQ(q.fieldValue(4), nullptr);
    EXPECT_STREQ(q.getStringField(4, "none"), "none");
    EXPECT_EQ(q.getIntField(4, -3), -3);
    EXPECT_EQ(q.fieldDataType(1), SQLITE_INTEGER);

    q.nextRow();
    ASSERT_FALSE(q.eof());
    EXPECT_STREQ(q.fieldValue("name"), "second");
    EXPECT_EQ(q.getIntField(1), 7);
    bytes = q.getBlobField(3, len);
    EXPECT_EQ(len, 0);
    q.nextRow();
    EXPECT_TRUE(q.eof());
    q.nextRow(); // past the end stays at the end
    EXPECT_TRUE(q.eof());

    // The table survived the hostile text.
    EXPECT_TRUE(db.tableExists("t"));
    EXPECT_EQ(db.execScalar("SELECT count(*) FROM t"), 2);
}

TEST_F(CppSQLite3Test, ExecDMLRunsSeveralStatementsAndCountsTheLast)
{
    EXPECT_EQ(db.execDML("CREATE TABLE a (x); INSERT INTO a VALUES (1); INSERT INTO a VALUES (2),(3);  "), 2);
    EXPECT_EQ(db.execDML("UPDATE a SET x = x + 1;"), 3);
    EXPECT_EQ(db.execDML("-- only a comment"), 0);
    EXPECT_EQ(db.execDML("CREATE TABLE c (y);"), 0); // not the 3 of the update before
    EXPECT_EQ(db.execDML("DELETE FROM a WHERE x > 100;"), 0);
    EXPECT_EQ(db.execScalar("SELECT sum(x) FROM a"), 9);
    EXPECT_TRUE(db.tableExists("a"));
    EXPECT_FALSE(db.tableExists("b"));
    EXPECT_FALSE(db.tableExists("a' OR '1'='1"));
    EXPECT_TRUE(db.IsAutoCommitOn());
    db.execDML("BEGIN TRANSACTION;");
    EXPECT_FALSE(db.IsAutoCommitOn());
    db.execDML("ROLLBACK;");
    EXPECT_TRUE(db.IsAutoCommitOn());
}

TEST_F(CppSQLite3Test, FailuresThrowWithCodeAndText)
{
    db.execDML("CREATE TABLE u (k TEXT PRIMARY KEY);");
    db.execDML("INSERT INTO u VALUES ('a');");
    std::string message;

    EXPECT_EQ(CodeOf([&] { db.execDML("CREATE TABEL oops;"); }, &message), SQLITE_ERROR);
    EXPECT_NE(message.find("syntax error"), std::string::npos) << message;
    EXPECT_EQ(CodeOf([&] { db.execQuery("SELECT * FROM missing"); }, &message), SQLITE_ERROR);
    EXPECT_NE(message.find("no such table: missing"), std::string::npos) << message;
    EXPECT_EQ(CodeOf([&] { db.execDML("INSERT INTO u VALUES ('a');"); }, &message), SQLITE_CONSTRAINT);
    EXPECT_NE(message.find("SQLITE_CONSTRAINT[19]"), std::string::npos) << message;
    // A later statement of a batch fails after the earlier ones ran.
    EXPECT_EQ(CodeOf([&] { db.execDML("INSERT INTO u VALUES ('b'); INSERT INTO u VALUES ('a');"); }),
              SQLITE_CONSTRAINT);
    EXPECT_EQ(db.execScalar("SELECT count(*) FROM u"), 2);

    EXPECT_EQ(CodeOf([&] { db.execScalar("SELECT k FROM u WHERE k='zz'"); }), CPPSQLITE_ERROR);
    EXPECT_EQ(CodeOf([&] { db.execDML(""); }), -1);
    EXPECT_EQ(CodeOf([&] { db.execQuery(""); }), CPPSQLITE_ERROR);
    EXPECT_EQ(CodeOf([&] { db.execQuery(nullptr); }), CPPSQLITE_ERROR);

    CppSQLite3Statement st = db.compileStatement("SELECT k FROM u WHERE k=?");
    EXPECT_EQ(CodeOf([&] { st.bind(2, "x"); }), SQLITE_RANGE);
    EXPECT_EQ(CodeOf([&] { st.bind(0, 1); }), SQLITE_RANGE);
    EXPECT_EQ(CodeOf([&] { st.bind(1, nullptr, -1); }), CPPSQLITE_ERROR);

    CppSQLite3Query q = db.execQuery("SELECT k FROM u");
    EXPECT_EQ(CodeOf([&] { q.fieldValue(1); }), CPPSQLITE_ERROR);
    EXPECT_EQ(CodeOf([&] { q.fieldValue(-1); }), CPPSQLITE_ERROR);
    EXPECT_EQ(CodeOf([&] { q.fieldValue("nope"); }), CPPSQLITE_ERROR);
    EXPECT_EQ(CodeOf([&] { q.fieldName(5); }), CPPSQLITE_ERROR);
    q.nextRow();
    q.nextRow();
    ASSERT_TRUE(q.eof());
    EXPECT_EQ(CodeOf([&] { q.fieldValue(0); }), CPPSQLITE_ERROR); // no current row

    CppSQLite3Query empty;
    EXPECT_EQ(CodeOf([&] { empty.eof(); }), CPPSQLITE_ERROR);
    CppSQLite3Statement none;
    EXPECT_EQ(CodeOf([&] { none.execDML(); }), CPPSQLITE_ERROR);

    CppSQLite3DB closed;
    EXPECT_EQ(CodeOf([&] { closed.execDML("SELECT 1"); }), CPPSQLITE_ERROR);
    EXPECT_EQ(CodeOf([&] { closed.tableExists("u"); }), CPPSQLITE_ERROR);
    EXPECT_EQ(CodeOf([&] { closed.open((tmp.file("no/such/folder") + "/x.db").c_str()); }), SQLITE_CANTOPEN);
    EXPECT_FALSE(closed.isOpen());
}

TEST_F(CppSQLite3Test, ExceptionCopiesOwnTheirText)
{
    CppSQLite3Exception a(SQLITE_BUSY, "database is locked");
    CppSQLite3Exception b = a;
    CppSQLite3Exception c(0, nullptr);
    c = b;
    EXPECT_EQ(c.errorCode(), SQLITE_BUSY);
    EXPECT_STREQ(c.errorMessage(), "SQLITE_BUSY[5]: database is locked");
    EXPECT_NE(c.errorMessage(), a.errorMessage());
    EXPECT_STREQ(CppSQLite3Exception::errorCodeAsString(SQLITE_NOTADB), "SQLITE_NOTADB");
    EXPECT_STREQ(CppSQLite3Exception(CPPSQLITE_ERROR, nullptr).errorMessage(), "CPPSQLITE_ERROR[1000]: ");
}

TEST_F(CppSQLite3Test, QueriesOutliveTheirStatementAndConnection)
{
    db.execDML("CREATE TABLE n (v INTEGER); INSERT INTO n VALUES (1),(2),(3);");
    CppSQLite3Query q;
    {
        CppSQLite3Statement st = db.compileStatement("SELECT v FROM n WHERE v >= ? ORDER BY v");
        st.bind(1, 2);
        q = st.execQuery();
    }
    ASSERT_FALSE(q.eof());
    EXPECT_EQ(q.getIntField(0), 2);

    // A query of a reused statement: running the statement again restarts it.
    CppSQLite3Statement st = db.compileStatement("SELECT v FROM n WHERE v = ?");
    st.bind(1, 3);
    {
        CppSQLite3Query first = st.execQuery();
        EXPECT_EQ(first.getIntField(0), 3);
    }
    st.bind(1, 1);
    CppSQLite3Query second = st.execQuery();
    EXPECT_EQ(second.getIntField(0), 1);

    CppSQLite3Query moved = std::move(second);
    EXPECT_EQ(moved.getIntField(0), 1);
    EXPECT_EQ(CodeOf([&] { second.eof(); }), CPPSQLITE_ERROR);

    db.close();
    EXPECT_FALSE(db.isOpen());
    // The connection lives on in SQLite until its last statement is finalised.
    q.nextRow();
    EXPECT_EQ(q.getIntField(0), 3);
    q.finalize();
    st.finalize();
    moved.finalize();
}

TEST_F(CppSQLite3Test, FileThatIsNotADatabaseFailsOnFirstUse)
{
    std::string junk = tmp.file("junk.sqlite3");
    {
        std::ofstream out(junk, std::ios::binary);
        out << std::string(4096, 'x');
    }
    CppSQLite3DB other;
    other.open(junk.c_str());
    EXPECT_EQ(CodeOf([&] { other.execScalar("PRAGMA user_version;"); }), SQLITE_NOTADB);
    EXPECT_EQ(CodeOf([&] { other.tableExists("x"); }), SQLITE_NOTADB);
}

TEST_F(CppSQLite3Test, DatabasesAreReadableBothWaysWithTheSqliteShell)
{
    std::string tool = sqlite_test::FindSqlite3Tool();
    if (tool.empty())
        GTEST_SKIP() << "sqlite3 command-line tool not installed";
    std::string out = tmp.file("out.txt");

    // Written by us, read by the shell.
    db.execDML("CREATE TABLE w (k TEXT, v INTEGER);");
    CppSQLite3Statement st = db.compileStatement("INSERT INTO w VALUES (?, ?)");
    st.bind(1, "gr\xC3\xBC\xC3\x9F");
    st.bind(2, 42);
    st.execDML();
    db.close();
    sqlite_test::ToolResult r = sqlite_test::RunSqlite3(tool, path, "SELECT k || '=' || v FROM w;", out);
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.output, "gr\xC3\xBC\xC3\x9F=42\n");

    // Written by the shell, read by us.
    std::string theirs = tmp.file("theirs.sqlite3");
    r = sqlite_test::RunSqlite3(
        tool, theirs,
        "CREATE TABLE p (name TEXT, e REAL); INSERT INTO p VALUES ('\xE2\x82\xAC', 1.25);"
        "PRAGMA user_version=7;",
        out);
    ASSERT_EQ(r.exitCode, 0);
    CppSQLite3DB reader;
    reader.open(theirs.c_str());
    EXPECT_EQ(reader.execScalar("PRAGMA user_version;"), 7);
    EXPECT_TRUE(reader.tableExists("p"));
    CppSQLite3Query q = reader.execQuery("SELECT name, e FROM p");
    ASSERT_FALSE(q.eof());
    EXPECT_STREQ(q.getStringField("name"), "\xE2\x82\xAC");
    EXPECT_DOUBLE_EQ(q.getFloatField("e"), 1.25);
}

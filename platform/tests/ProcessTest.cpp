#include <cerrno>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <platform/Process.h>
#include <random>
#include <sstream>
#include <sys/wait.h>

namespace fs = std::filesystem;

namespace
{

class ProcessTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        std::random_device rd;
        m_dir = fs::temp_directory_path() / ("processtest-" + std::to_string(rd()) + std::to_string(rd()));
        fs::create_directories(m_dir);
    }
    void TearDown() override
    {
        std::error_code ec;
        fs::remove_all(m_dir, ec);
    }
    fs::path m_dir;
};

} // namespace

TEST(ProcessSplitTest, CommandLineRules)
{
    using V = std::vector<std::string>;
    struct Case
    {
        char const* line;
        V args;
    };
    Case const cases[] = {
        {"", V{}},
        {"   \t ", V{}},
        {"a b  c", V{"a", "b", "c"}},
        {"\"a b\" c", V{"a b", "c"}},
        {"a\"b c\"d", V{"ab cd"}},
        {"\"\"", V{""}},
        {"a\\\\b", V{"a\\\\b"}},
        {"a\\\"b", V{"a\"b"}},
        {"a\\\\\"b c\"", V{"a\\b c"}},
        {"\"a \"\"q\"\" b\"", V{"a \"q\" b"}},
        {"x; rm -rf / | y $(z) `w`", V{"x;", "rm", "-rf", "/", "|", "y", "$(z)", "`w`"}},
        {"\"unterminated arg", V{"unterminated arg"}},
    };
    for (Case const& c : cases)
        EXPECT_EQ(Process::SplitCommandLine(c.line), c.args) << c.line;
}

// The arguments arrive at the program as given, unexpanded.
TEST_F(ProcessTest, ArgumentsArriveUnchanged)
{
    std::string const out = (m_dir / "out.txt").string();
    Process p;
    int err = -1;
    std::vector<std::string> args = {"-c", "printf '%s\\n' \"$@\" > \"$0\"", out, "a b", "$HOME", "x;y", "*"};
    ASSERT_EQ(p.Start("/bin/sh", args, &err), Process::StartResult::Started);
    EXPECT_EQ(err, 0);
    EXPECT_TRUE(p.IsStarted());
    ASSERT_EQ(p.Wait(20000), Process::WaitResult::Exited);
    EXPECT_FALSE(p.IsStarted());
    EXPECT_TRUE(WIFEXITED(p.GetStatus()));
    std::ifstream in(out);
    std::stringstream ss;
    ss << in.rdbuf();
    EXPECT_EQ(ss.str(), "a b\n$HOME\nx;y\n*\n");
    EXPECT_EQ(p.Wait(0), Process::WaitResult::Failed); // nothing left to wait for
}

TEST_F(ProcessTest, MissingOrForbiddenProgram)
{
    Process p;
    int err = 0;
    EXPECT_EQ(p.Start((m_dir / "nothere").string(), {}, &err), Process::StartResult::NotFound);
    EXPECT_EQ(err, ENOENT);
    EXPECT_FALSE(p.IsStarted());
    EXPECT_EQ(p.Start("", {}, &err), Process::StartResult::NotFound);
    EXPECT_EQ(p.Start("no-such-program-anywhere-7f3a", {}, &err), Process::StartResult::NotFound);

    // A file without execute permission. Root may run any file with an execute bit,
    // so the file has none.
    std::string const plain = (m_dir / "plain").string();
    std::ofstream(plain) << "#!/bin/sh\n";
    fs::permissions(plain, fs::perms::owner_read | fs::perms::owner_write);
    Process::StartResult const r = p.Start(plain, {}, &err);
    EXPECT_EQ(r, Process::StartResult::AccessDenied);
    EXPECT_EQ(err, EACCES);
    EXPECT_EQ(p.Wait(0), Process::WaitResult::Failed);
    EXPECT_FALSE(p.Terminate());
}

TEST_F(ProcessTest, TimeOutAndTerminate)
{
    Process p;
    ASSERT_EQ(p.Start("sleep", {"30"}), Process::StartResult::Started);
    pid_t const pid = p.GetId();
    EXPECT_EQ(p.Wait(0), Process::WaitResult::TimedOut);
    EXPECT_EQ(p.Wait(50), Process::WaitResult::TimedOut);
    EXPECT_TRUE(p.Terminate());
    EXPECT_FALSE(p.IsStarted());
    // Reaped: the process no longer exists, not even as a zombie of ours.
    EXPECT_EQ(::waitpid(pid, nullptr, WNOHANG), -1);
}

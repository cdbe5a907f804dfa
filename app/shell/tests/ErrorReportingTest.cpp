// Error-stack reporting: queued errors reach the report function once, a
// report made during a report is swallowed, and flushing shows nothing.
#include <gtest/gtest.h>
#include <shell/ErrorReporting.h>

namespace
{
int g_reports = 0;
std::size_t g_lastCount = 0;
ErrorID g_nestedResult = 0;

ErrorID CountingReport(const String&, const StringList& errors)
{
    ++g_reports;
    g_lastCount = errors.size();
    // A failure reported from a handler while the box is up.
    g_nestedResult = ReportPendingErrors(77);
    return 0;
}
} // namespace

TEST(ErrorReporting, ReportsOnceClearsOrKeepsAndSwallowsNestedReports)
{
    g_errors->FlushErrors();
    g_errors->AssignReportFunction(&CountingReport);
    g_reports = 0;

    ErrorString(5);
    ErrorString(6);
    EXPECT_EQ(0, ReportPendingErrorsKeep(6));
    EXPECT_EQ(1, g_reports);
    EXPECT_GE(g_lastCount, 1u);
    EXPECT_EQ(77, g_nestedResult) << "the nested report returned its code unshown";
    StringList kept;
    g_errors->PeekErrors(kept);
    EXPECT_EQ(g_lastCount, kept.size()) << "the shown errors stay queued";

    EXPECT_EQ(0, ReportPendingErrors(6));
    EXPECT_EQ(2, g_reports);
    StringList left;
    g_errors->PeekErrors(left);
    EXPECT_TRUE(left.empty());

    ErrorString(5);
    FlushPendingErrors();
    EXPECT_EQ(0, ReportPendingErrorsKeep(0));
    EXPECT_EQ(2, g_reports) << "flushed errors are never shown";
    EXPECT_TRUE(HasErrorStack());
    g_errors->AssignReportFunction(nullptr);
}

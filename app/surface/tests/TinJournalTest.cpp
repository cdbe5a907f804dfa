#include "surface/TinJournal.h"

#include "surface/JournalScope.h"
#include "surface/ScTIN.h"

#include <cstring>
#include <gtest/gtest.h>
#include <memory>

using namespace zyvant::surface;

namespace
{
int CountChain(const ScUniRecord* r)
{
    int n = 0;
    for (; r; r = r->GetNext())
        ++n;
    return n;
}
} // namespace

TEST(TinJournal, SurfaceWithoutJournalRecordsNothing)
{
    ScTIN tin;
    tin.quiet = 1;
    for (const ScXYZ& p : {ScXYZ{0, 0, 1}, ScXYZ{10, 0, 2}, ScXYZ{0, 10, 3}})
        tin.AddPoint(p);
    EXPECT_EQ(tin.Triangulate(1, 0, 1, 0, 0), 1);
    tin.RemovePoint(1);
    EXPECT_FALSE(tin.HasJournalRecords());
}

TEST(TinJournal, EmptyRecordsGoAndOpaqueRecordsKeepNoChildren)
{
    ScTIN tin;
    tin.quiet = 1;
    tin.journal = std::make_unique<TinJournal>();
    tin.journal->recordAllNames = 1;
    // A point made and removed with nothing recorded leaves no record.
    tin.AddPoint({0, 0, 1});
    tin.RemovePoint(1);
    EXPECT_FALSE(tin.HasJournalRecords());

    for (const ScXYZ& p : {ScXYZ{0, 0, 1}, ScXYZ{10, 0, 2}, ScXYZ{0, 10, 3}})
        tin.AddPoint(p);
    ASSERT_EQ(tin.Triangulate(1, 0, 1, 0, 0), 1);
    ASSERT_TRUE(tin.HasJournalRecords());
    // One record: the opaque triangulation, none of the point or edge
    // operations it ran beneath it.
    const ScUniRecord* root = tin.journal->root;
    EXPECT_EQ(CountChain(root), 1);
    EXPECT_STREQ(root->GetId(), "triangulate");
    EXPECT_EQ(root->GetFirstChild(), nullptr);
    EXPECT_EQ(tin.journal->current, nullptr);
    EXPECT_TRUE(tin.journal->scopes.empty());

    tin.journal->Clear();
    EXPECT_FALSE(tin.HasJournalRecords());
}

TEST(TinJournal, NestedRecordsWithValuesStay)
{
    ScTIN tin;
    tin.journal = std::make_unique<TinJournal>();
    {
        JournalScope outer(&tin, 0, 0);
        outer.SetName("load");
        outer.AddText("file", "a.tin");
        {
            JournalScope inner(&tin, 0, 0);
            inner.SetName("step");
            inner.AddText("n", "1");
        }
        {
            JournalScope dropped(&tin, 0, 1);
            dropped.SetName("probe");
            dropped.AddText("n", "2");
        }
        EXPECT_EQ(tin.journal->current, outer.record);
    }
    const ScUniRecord* root = tin.journal->root;
    ASSERT_NE(root, nullptr);
    EXPECT_STREQ(root->GetId(), "load");
    ASSERT_EQ(CountChain(root->GetFirstChild()), 1);
    EXPECT_STREQ(root->GetFirstChild()->GetId(), "step");

    // A second top-level record joins the root chain; removing the root drops the chain.
    {
        JournalScope next(&tin, 0, 0);
        next.SetName("remove_point");
        next.AddText("id", "3");
    }
    EXPECT_EQ(CountChain(tin.journal->root), 2);
    auto* copy = new ScUniRecord();
    copy->SetId("from_file");
    tin.journal->AddTree(copy, 0);
    EXPECT_EQ(CountChain(tin.journal->root), 3);
    tin.journal->RemoveRecord(static_cast<JournalRecord*>(tin.journal->root));
    EXPECT_FALSE(tin.HasJournalRecords());
}

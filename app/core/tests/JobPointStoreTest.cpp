#include <core/job/Job.h>
#include <core/job/JobCrdFileListener.h>
#include <core/job/SettingsLineWriter.h>
#include <core/points/CrdFile.h>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <geoshift/GridParameters.h>
#include <geoshift/ProjectionParameters.h>
#include <gtest/gtest.h>
#include <map>
#include <platform/Folders.h>
#include <rastergrid/RasterGrid.h>
#include <sstream>
#include <string>
#include <unistd.h>

namespace fs = std::filesystem;

namespace
{
std::string ReadAll(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

void WriteAll(const fs::path& path, const std::string& content)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << content;
}

class JobPointStoreTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/zyvant-jobstore-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        home_ = pattern;
        setenv("ZYVANT_HOME", home_.c_str(), 1);
        ASSERT_TRUE(Folders::EnsureFolders());
        ForgetJobSettingsWorkingCopy();
        g_bUseSound = 0;
    }
    void TearDown() override
    {
        ForgetJobSettingsWorkingCopy();
        unsetenv("ZYVANT_HOME");
        fs::remove_all(home_);
    }
    // A job whose coordinate file is a new file of the name in the data root.
    std::unique_ptr<Job> MakeJob(const char* fileName)
    {
        auto job = std::make_unique<Job>(CurrentJobKind);
        const std::string path = Folders::DataRoot() + "/" + fileName;
        job->SetCoordinateFilePath(path.c_str());
        job->GetCrdFile().SetNewFileKind(std::strstr(fileName, ".crdb") ? 2 : 1);
        return job;
    }
    static CrdPoint Point(const char* name, double e, double n, double z, const char* desc)
    {
        CrdPoint p;
        if (name != nullptr)
            p.SetNameChars(name);
        p.SetCoordinates(e, n, z);
        p.SetDescChars(desc);
        return p;
    }
    std::string home_;
};
} // namespace

TEST_F(JobPointStoreTest, PointIdValidityByFileKind)
{
    auto numeric = MakeJob("Num.crd");
    numeric->GetCrdFile().SetNewFileKind(0);
    ASSERT_EQ(numeric->GetCrdFile().Open(1, 1, 1), 0);
    auto alpha = MakeJob("Alpha.crdb");
    ASSERT_EQ(alpha->GetCrdFile().Open(1, 1, 1), 0);
    ASSERT_EQ(numeric->GetCrdFormatKind(false), 0);
    ASSERT_EQ(alpha->GetCrdFormatKind(false), 2);
    EXPECT_EQ(alpha->GetCrdFormatKind(true), 1);

    struct Case
    {
        Job* job;
        const char* name;
        int reason;
    } cases[] = {
        {numeric.get(), nullptr, 1},     {numeric.get(), "", 1},  {numeric.get(), "999999998", 0},
        {numeric.get(), "999999999", 2}, {numeric.get(), "0", 2}, {numeric.get(), "-4", 2},
        {alpha.get(), "A,1", 3},         {alpha.get(), "A-1", 3}, {alpha.get(), "PT_7", 0},
        {alpha.get(), nullptr, 1},       {alpha.get(), "AB", 0},
    };
    for (const Case& c : cases)
    {
        PointId id;
        if (c.name != nullptr)
            id.SetNameChars(c.name);
        int reason = -1;
        EXPECT_EQ(c.job->IsValidPointId(&id, &reason), c.reason == 0) << (c.name ? c.name : "(none)");
        EXPECT_EQ(reason, c.reason) << (c.name ? c.name : "(none)");
    }
}

TEST_F(JobPointStoreTest, ControlFileNamesAndNextPointNames)
{
    auto job = MakeJob("Names.crd");
    job->SetControlFile("control.txt", 260);
    EXPECT_EQ(job->GetControlFile(), nullptr);
    job->SetControlFile("Data/Control.CRDB", 260);
    EXPECT_STREQ(job->GetControlFile(), "Data/Control.CRDB");
    job->SetControlFile("", 260);
    EXPECT_STREQ(job->GetControlFile(), "Data/Control.CRDB");

    job->SetNextPointId("10");
    job->SetPointIdIncrement(5);
    char text[16];
    job->GetNextPointName(text, sizeof text, false);
    EXPECT_STREQ(text, "15");
    job->GetNextPointName(text, sizeof text, true);
    EXPECT_STREQ(text, "11");
    job->AdvanceNextPointName(false);
    EXPECT_STREQ(job->GetCrdFile().GetNextName().GetNameChars(), "15");
    EXPECT_STREQ(job->pntno2.GetNameChars(), "15");

    EXPECT_STREQ(job->GetJobNameFromCrdPath().c_char_str(), "Names");
    job->SetDefaultNewJob();
    EXPECT_STREQ(job->GetJobName(), "NewJob");
    EXPECT_EQ(fs::path(job->GetCoordinateFilePath()).filename(), "NewJob.crd");
    job->FreeJobNames();
    EXPECT_EQ(job->GetJobName(), nullptr);
}

TEST_F(JobPointStoreTest, StoringThroughTheJob)
{
    auto job = MakeJob("Store.crd");
    ASSERT_EQ(job->GetCrdFile().Open(1, 1, 1), 0);

    // No point or no name stores nothing.
    CrdPoint unnamed = Point(nullptr, 1, 2, 3, "x");
    EXPECT_EQ(job->StoreCrdPoint(&unnamed, 0), -2);
    EXPECT_EQ(job->StoreCrdPoint(nullptr, 0), -2);
    int32_t kept = 7;
    EXPECT_EQ(putcrdpoint_(job.get(), &unnamed, 0, 0, &kept, 1), -2);
    EXPECT_EQ(kept, 0);
    EXPECT_EQ(job->StoreCoordinates(1, 2, 3, nullptr, 0, 0, &kept, 1), -2);

    CrdPoint named = Point("pt-1,a", 100, 200, 10, "fence");
    ASSERT_EQ(job->StoreCrdPoint(&named, 0), 1);
    EXPECT_STREQ(job->GetCrdFile().GetLastStored().GetNameChars(), "PT_1_A");

    // The interactive store keeps the point list and the job settings file in step.
    CrdPoint second = Point("B2", 5, 6, 7, "curb");
    ASSERT_EQ(putcrdpoint_(job.get(), &second, 1, 0, &kept, 1), 1);
    EXPECT_EQ(kept, 0);
    DrawListNode* found = CrdFile::FindListedPoint(job->GetCrdFile().GetPointList(), "B2", nullptr, false);
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->east, 5.0);
    EXPECT_EQ(std::strncmp(job->m_job_info.last_modified_date, "Last Modified Date: ", 20), 0);
    // The job settings (its working copy while the job is open) carry the new texts.
    bool written = false;
    for (const auto& entry : fs::recursive_directory_iterator(home_))
        if (entry.is_regular_file() && entry.path().extension() == ".inf" &&
            ReadAll(entry.path()).find(job->m_job_info.last_modified_time) != std::string::npos)
            written = true;
    EXPECT_TRUE(written);

    // The keep-description switch gives the stored point back the previous description.
    job->m_keep_description = 1;
    CrdPoint third = Point("C3", 1, 1, 1, "new text");
    ASSERT_EQ(putcrdpoint_(job.get(), &third, 0, 0, &kept, 0), 1);
    EXPECT_STREQ(job->GetCrdFile().GetLastStored().GetDescChars(), "curb");
}

TEST_F(JobPointStoreTest, DuplicateNamesAreSettledByTheUsersChoice)
{
    auto job = MakeJob("Dup.crd");
    ASSERT_EQ(job->GetCrdFile().Open(1, 1, 1), 0);
    CrdPoint first = Point("A1", 1, 1, 1, "old");
    ASSERT_EQ(job->StoreCrdPoint(&first, 0), 1);
    const std::string before = ReadAll(job->GetCoordinateFilePath());

    // Without a dialog to ask, a taken name is never overwritten behind the user's back.
    CrdPoint again = Point("A1", 9, 9, 9, "new");
    EXPECT_EQ(job->StoreCrdPoint(&again, 1), -2);
    EXPECT_EQ(ReadAll(job->GetCoordinateFilePath()), before);

    struct Case
    {
        int choice;
        const char* typed;
        const char* storedAs;
        int32_t result;
    } cases[] = {
        {12, "b7", "B7", 1},  // typed name
        {1, "c-8", "C_8", 1}, // typed name without averaging
        {11, "", "A1", 1},    // overwrite
        {2, "", nullptr, -2}, // cancel
    };
    JobCrdFileListener& listener = job->GetCrdFileListener();
    for (const Case& c : cases)
    {
        DuplicatePointQuestion asked;
        listener.m_duplicate.dialog = [&](DuplicatePointQuestion& q)
        {
            asked = q;
            q.typedId = c.typed;
            return c.choice;
        };
        EXPECT_EQ(job->StoreCrdPoint(&again, 1), c.result) << c.choice;
        EXPECT_EQ(asked.id, "A1");
        if (c.storedAs != nullptr)
            EXPECT_STREQ(job->GetCrdFile().GetLastStored().GetNameChars(), c.storedAs) << c.choice;
    }
    EXPECT_EQ(job->m_overwrite_mark, '1');

    // Apply-to-all with do-not-ask answers without the dialog.
    int32_t applyAll = 5;
    DuplicatePointHandler* handler = listener.GetDuplicateHandler(0, &applyAll, 1);
    EXPECT_EQ(applyAll, 0);
    int calls = 0;
    handler->dialog = [&](DuplicatePointQuestion&)
    {
        ++calls;
        return 14;
    };
    char text[256] = {};
    EXPECT_EQ(handler->AskDuplicate(1, "A1", "d", text, sizeof text, "n", 0), 0);
    EXPECT_EQ(applyAll, 1);
    EXPECT_EQ(handler->AskDuplicate(1, "Q5", "d", text, 3, "n", 0), 0);
    EXPECT_EQ(calls, 1);
    EXPECT_STREQ(text, "Q5");
}

TEST_F(JobPointStoreTest, NewFileStartsTheJobHeaderAndRemovedNodesAreForgotten)
{
    auto job = MakeJob("Fresh.crd");
    job->setup_points[2].SetNameChars("9");
    ASSERT_EQ(job->GetCrdFile().Open(1, 1, 0), 0);
    EXPECT_EQ(std::strncmp(job->m_job_info.start_date, "Start Date: ", 12), 0);
    EXPECT_EQ(std::strncmp(job->m_job_info.start_time, "Start Time: ", 12), 0);
    EXPECT_STREQ(job->m_job_info.occupied_pt.GetNameChars(), "1");
    EXPECT_FALSE(job->m_job_info.backsight_pt.HasName());

    job->CheckSetupBacksightInCrd(false);
    EXPECT_EQ(job->m_setup_mode, 1);
    EXPECT_STREQ(job->setup_points[2].GetNameChars(), "9");
    job->CheckSetupBacksightAvailable(nullptr);
    EXPECT_TRUE(job->m_backsight_missing);
    CrdPoint bs = Point("9", 1, 2, 3, "bs");
    ASSERT_EQ(job->StoreCrdPoint(&bs, 0), 1);
    job->CheckSetupBacksightInCrd(true);
    EXPECT_EQ(job->m_setup_mode, 0);

    auto* node = new DrawListNode;
    node->description = strdup("label");
    job->m_current_node = node;
    job->GetCrdFileListener().GetRemovalHandler()->PointRemoved(node);
    EXPECT_EQ(job->m_current_node, nullptr);
    EXPECT_EQ(job->m_rebuild_mark, '1');
}

TEST_F(JobPointStoreTest, PointLinksOfRemovedPoints)
{
    auto job = MakeJob("Links.crd");
    const fs::path vtt = fs::path(Folders::DataRoot()) / "links.vtt";
    const std::string content = "HEAD\n"
                                "PT_ID:7 a\n"
                                "  line of 7\n"
                                "PT_ID:8 b\n"
                                "  line of 8\n"
                                "PT_ID:7 again\n"
                                "PT_ID:1234567890 long\n"
                                "PT_ID:RANGEPTS 1-9\n";
    WriteAll(vtt, content);
    job->RemovePointLinks("7", 2, 1);
    EXPECT_EQ(ReadAll(vtt), "HEAD\n"
                            "PT_ID:8 b\n"
                            "  line of 8\n"
                            "PT_ID:7 again\n"
                            "PT_ID:1234567890 long\n"
                            "PT_ID:RANGEPTS 1-9\n");

    // Nothing matching: the file stays as it is and no copy is left beside it.
    const std::string kept = ReadAll(vtt);
    job->RemovePointLinks("55", 3, 1);
    EXPECT_EQ(ReadAll(vtt), kept);
    EXPECT_FALSE(fs::exists(fs::path(Folders::DataRoot()) / "links$.vtt"));
    for (const auto& entry : fs::directory_iterator(Folders::DataRoot()))
        EXPECT_EQ(entry.path().filename().string().find('$'), std::string::npos);

    // A list removes every record it names; long names are never removed.
    ASSERT_EQ(job->GetCrdFile().Open(1, 1, 1), 0);
    job->RemovePointLinks("7-8,1234567890", 64, 0);
    EXPECT_EQ(ReadAll(vtt), "HEAD\n"
                            "PT_ID:1234567890 long\n"
                            "PT_ID:RANGEPTS 1-9\n");
}

TEST_F(JobPointStoreTest, PointNotesThroughTheJob)
{
    auto job = MakeJob("Notes.crd");
    EXPECT_EQ(job->HasNotesFile(), 0);
    PointId p101;
    p101.SetNameChars("101");
    int opened = 7;
    EXPECT_EQ(job->ReadPointNotes(&p101, 0, &opened), nullptr);
    EXPECT_EQ(opened, 0);

    // Without a note dialog nothing is written and the user is told why.
    EXPECT_EQ(job->EditPointNotes(&p101, String(L"x"), nullptr, 0), 0);
    EXPECT_EQ(job->HasNotesFile(), 0);

    job->m_note_dialog = [](String& text, int, const String&)
    {
        text = String(L"Fence corner\r\nOld pin");
        return 1;
    };
    ASSERT_EQ(job->EditPointNotes(&p101, String(L""), nullptr, 0), 1);
    EXPECT_EQ(job->HasNotesFile(), 1);
    EXPECT_EQ(ReadAll(job->GetPointNotesPath()), "PT_ID:101\nNOTE1,Fence corner\nNOTE2,Old pin\n");
    job->m_note_dialog = [](String&, int, const String&) { return 2; };
    EXPECT_EQ(job->EditPointNotes(&p101, String(L""), nullptr, 0), 0);

    PointId p7;
    p7.SetNameChars("7");
    ASSERT_EQ(job->EditPointNotes(&p7, String(L"a\r\nb\r\nc"), nullptr, 1), 1);
    auto notes = job->ReadPointNotes(&p101, 0, &opened);
    ASSERT_NE(notes, nullptr);
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(notes->texts, (std::vector<std::string>{"Fence corner", "Old pin"}));

    PointId points[3];
    points[0].SetNameChars("7");
    points[1].SetNameChars("101");
    points[2].SetNameChars("55");
    char summaries[3][80] = {"", "", "untouched"};
    EXPECT_EQ(job->GetPointNoteSummaries(points, summaries, 3), 1);
    EXPECT_STREQ(summaries[0], "a | b | c");
    EXPECT_STREQ(summaries[1], "Fence corner | Old pin");
    EXPECT_STREQ(summaries[2], "untouched");
    EXPECT_EQ(job->GetPointNoteSummaries(points, summaries, 0), 0);

    job->DeletePointNotes(&p101);
    EXPECT_EQ(ReadAll(job->GetPointNotesPath()), "PT_ID:7\nNOTE1,a\nNOTE2,b\nNOTE3,c\n");
}

TEST_F(JobPointStoreTest, CodeGroupsAndSymbolTables)
{
    auto job = MakeJob("Codes.crd");
    EXPECT_EQ(job->FindOrAddCodeGroup("", nullptr), nullptr);
    int created = 0;
    CodeGroup* fence = job->FindOrAddCodeGroup("Fence", &created);
    ASSERT_NE(fence, nullptr);
    EXPECT_EQ(created, 1);
    EXPECT_EQ(job->FindOrAddCodeGroup("FENCE", &created), fence);
    EXPECT_EQ(created, 0);

    int added = 0;
    EXPECT_EQ(job->AddCodeToGroup("FP", "fence", &added), 1);
    EXPECT_EQ(job->AddCodeToGroup("FC", "fence", &added), 1);
    EXPECT_EQ(added, 1);
    // A group of one member takes the new code first and keeps the old one last.
    ASSERT_EQ(fence->count, 2);
    EXPECT_STREQ(fence->first->name, "FC");
    EXPECT_STREQ(fence->first->next->name, "FP");
    EXPECT_EQ(job->AddCodeToGroup("fc", "fence", &added), 1);
    EXPECT_EQ(fence->count, 2);
    EXPECT_EQ(job->AddCodeToGroup("X", "nogroup", &added), 1);
    EXPECT_EQ(added, 0);

    EXPECT_EQ(job->RenameCodeGroup("fence", "Fences"), 1);
    EXPECT_EQ(job->RenameCodeGroup("missing", "Other"), 0);
    job->FindOrAddCodeGroup("Bad\nGroup", nullptr);

    const fs::path groups = fs::path(Folders::DataRoot()) / "Codes.fgr";
    ASSERT_EQ(job->WriteCodeGroupsFile((fs::path(Folders::DataRoot()) / "Codes.fcl").c_str()), 1);
    // A name holding a line break cannot start a group of its own.
    EXPECT_EQ(ReadAll(groups), "##Fences\nFC\nFP\n");
    EXPECT_EQ(job->WriteCodeGroupsFile(""), 0);

    job->m_job_attributes = {{"Client", "Smith"}, {"Empty", ""}, {"Fake|Key", "x"}, {"Note", "a\nb=c"}};
    ASSERT_EQ(job->WriteJobAttributes(0), 1);
    EXPECT_EQ(ReadAll(Folders::SystemFolder() + "/$jobattr$.ini"), "Client|Smith\nEmpty\n");
    ASSERT_EQ(job->WriteJobAttributes(1), 1);
    EXPECT_EQ(ReadAll(Folders::SystemFolder() + "/$jobattr$.ini"), "Client\nEmpty\n");

    EXPECT_EQ(job->GetCodeNameIndex(String(L"TREE")), 0);
    EXPECT_EQ(job->GetCodeNameIndex(String(L"POLE")), 1);
    EXPECT_EQ(job->GetCodeNameIndex(String(L"TREE")), 0);
    for (int i = 2; i < 512; ++i)
        ASSERT_EQ(job->GetCodeNameIndex(String::Format(L"C%d", i)), i);
    EXPECT_EQ(job->GetCodeNameIndex(String(L"FULL")), -1);
    job->FreeCodeNames(false);
    EXPECT_EQ(job->GetCodeName(1), nullptr);
    EXPECT_EQ(job->GetCodeNameIndex(String(L"POLE")), 0);
    job->FreeCodeNames(true);
    EXPECT_EQ(job->GetCodeName(0), nullptr);
}

TEST_F(JobPointStoreTest, ResidualGridsAreSavedNodeByNode)
{
    auto job = MakeJob("Grid.crd");
    GridParameters record;
    record.m_gridKind = 1;
    record.m_dCenterY = 100.0;
    record.m_dCenterX = 200.0;
    record.m_dSpacingY = 10.0;
    record.m_dSpacingX = 20.0;
    record.m_countY = 3;
    record.m_countX = 3;
    for (int i = 0; i < GridParameters::POINT_COUNT; ++i)
        for (int c = 0; c < 3; ++c)
            record.m_gridPoints[i][c] = (c + 1) * 100.0 + i;

    GridSet set;
    set.base = Folders::DataRoot() + "/rtcm";
    ASSERT_EQ(job->SaveHorizontalGrids(set, record), 1);
    // Saving again replaces the grids in their slots.
    ASSERT_EQ(job->SaveHorizontalGrids(set, record), 1);
    EXPECT_EQ(set.kind, 1);
    ASSERT_NE(set.north, nullptr);
    EXPECT_DOUBLE_EQ(set.north->x0, 170.0);
    EXPECT_DOUBLE_EQ(set.north->y0, 85.0);

    for (const auto& [suffix, component] : {std::pair{"_n.grd", 0}, std::pair{"_e.grd", 1}})
    {
        RasterGrid* read = ReadGridFile((set.base + suffix).c_str(), nullptr, 1, nullptr, 0);
        ASSERT_NE(read, nullptr) << suffix;
        EXPECT_EQ(RasterGrid::NodeCount(read), 16);
        for (int i = 0; i < 16; ++i)
            EXPECT_DOUBLE_EQ(RasterGrid::GetCell(read, i).z, record.m_gridPoints[i][component])
                << suffix << i;
        RasterGrid::Release(&read);
    }

    RasterGrid* height = nullptr;
    String path;
    path.AssignUTF8((set.base + "_h.grd").c_str());
    ASSERT_EQ(job->SaveRTCMResidualGrid(&height, 2, record, path, true), 1);
    EXPECT_DOUBLE_EQ(RasterGrid::GetCell(height, 5).z, -305.0);
    RasterGrid::Release(&height);

    // Geodetic grids take the latitude and longitude names; a grid that is not 4 x 4 is refused.
    record.m_gridKind = 0;
    ASSERT_EQ(job->SaveHorizontalGrids(set, record), 1);
    EXPECT_TRUE(fs::exists(set.base + "_lat.grd"));
    EXPECT_TRUE(fs::exists(set.base + "_lon.grd"));
    record.m_countX = 40;
    EXPECT_EQ(job->SaveHorizontalGrids(set, record), 0);
    RestartProjectionTimer();
}

TEST_F(JobPointStoreTest, FeatureCodeLines)
{
    auto job = MakeJob("Lines.crd");
    job->m_attribute_table_names = {"TREES", "POLES"};
    auto base = []
    {
        FeatureCodeRecord r;
        r.code = "FP";
        r.description = "fence post";
        return r;
    };
    struct Case
    {
        FeatureCodeRecord record;
        const char* line;
    };
    std::vector<Case> cases;
    cases.push_back({base(), "FP, N, N, fence post, \n"});
    {
        auto r = base();
        r.firstLink = "A";
        r.secondLink = "B";
        r.linkActivity = 1;
        cases.push_back({r, "FP, $A|\\B, N, N, fence post, \n"});
    }
    {
        auto r = base();
        r.secondLink = "B";
        r.linkActivity = 0;
        cases.push_back({r, "FP, $\\|\\B, N, N, fence post, \n"});
    }
    {
        auto r = base();
        r.lineSwitch = true;
        r.value = 0.25;
        r.number = 2;
        cases.push_back({r, "FP, Y, N, fence post, 2|0.25, \n"});
        r.value = 0.0;
        cases.push_back({r, "FP, Y, N, fence post, 2, \n"});
        r.value = 0.25;
        r.number = -1;
        cases.push_back({r, "FP, Y, N, fence post, -1|0.25, \n"});
    }
    {
        auto r = base();
        r.prefixText = "LOT";
        r.prefixCount = 1;
        r.firstLink = "A";
        r.secondLink = "B";
        r.attributeIndex = 1;
        r.extraText = "x";
        r.extraSwitch = true;
        r.trailingText = "end";
        cases.push_back({r, "$LOT ,FP, $A|B, N, N, fence post, POLES, x, end\n"});
        r.attributeIndex = 7;
        r.extraSwitch = false;
        cases.push_back({r, "$LOT ,FP, $A|B, N, N, fence post, end\n"});
    }
    for (const Case& c : cases)
    {
        const fs::path path = fs::path(home_) / "line.txt";
        FILE* file = std::fopen(path.c_str(), "wb");
        ASSERT_NE(file, nullptr);
        job->WriteFeatureCodeLine(file, &c.record);
        std::fclose(file);
        EXPECT_EQ(ReadAll(path), c.line);
    }
}

TEST_F(JobPointStoreTest, SystemGridsLoadOncePerDatum)
{
    EXPECT_TRUE(GridLoadShowsWaitWindow(189, 189));
    EXPECT_FALSE(GridLoadShowsWaitWindow(188, 188));

    auto job = MakeJob("Grids.crd");
    ProjectionParameters* parameters = job->GetOrCreateProjectionParameters();
    std::strcpy(parameters->m_szDatumName, "DATUM A");
    // Grid names are relative to the program folder.
    const std::string name = "test-grid-" + std::to_string(getpid()) + ".grd";
    const fs::path file = fs::path(Folders::ProgramFolder()) / name;
    RasterGrid* grid = RasterGrid::Create(0, 0, 1, 1, 2, 2, 1, 1);
    ASSERT_EQ(WriteBinaryGrid(grid, file.c_str(), nullptr, 1, 0), 1);
    RasterGrid::Release(&grid);

    g_GridsSeen = 0;
    job->CheckGridFileLoad(name.c_str(), "", nullptr, "test");
    RasterGrid* loaded = job->GetSystemGrid(0);
    ASSERT_NE(loaded, nullptr);
    job->CheckGridFileLoad(name.c_str(), "", nullptr, "test");
    EXPECT_EQ(job->GetSystemGrid(0), loaded);

    // A new datum drops the grids; a file that cannot be read leaves none loaded.
    std::strcpy(parameters->m_szDatumName, "DATUM B");
    job->CheckGridFileLoad(name.c_str(), "missing.grd", nullptr, "test");
    EXPECT_EQ(job->GetSystemGrid(0), nullptr);
    EXPECT_EQ(job->GetSystemGrid(1), nullptr);
    // Names that leave the program folder are not loaded.
    std::strcpy(parameters->m_szDatumName, "DATUM C");
    const std::string outside = "../" + fs::path(Folders::ProgramFolder()).filename().string() + "/" + name;
    job->CheckGridFileLoad(outside.c_str(), nullptr, nullptr, "test");
    EXPECT_EQ(job->GetSystemGrid(0), nullptr);
    fs::remove(file);
    EXPECT_EQ(read_grid_file(file.c_str()), nullptr);
}

TEST_F(JobPointStoreTest, JobMessagesPutTheirArgumentInPlace)
{
    auto job = MakeJob("Messages.crd");
    EXPECT_STREQ(
        job->ShowMessage(String(L"Grid %s missing"), String(L"geoid"), String(L"Zyvant")).c_char_str(),
        "Grid geoid missing");
    EXPECT_STREQ(job->ShowMessage(String(L""), String(L"alone"), String()).c_char_str(), "alone");
    // A conversion other than the argument's is shown as it stands, never formatted.
    EXPECT_STREQ(job->ShowMessage(String(L"%d %n %s"), String(L"x"), String()).c_char_str(), "%d %n x");
    EXPECT_STREQ(job->ShowMessageOnce(String(L"Low %s"), String(L"battery")).c_char_str(), "Low battery");
    EXPECT_STREQ(job->ShowMessageOnce(String(L"Low %s"), String(L"battery")).c_char_str(), "Low battery");
    g_MessagesSilenced = 1;
    EXPECT_TRUE(job->ShowMessageOnce(String(L"Low %s"), String(L"memory")).IsEmpty());
    g_MessagesSilenced = 0;
}

namespace
{
// Feeds every key=value line of a block to the coordinate-system reader; the keys it refused.
std::vector<std::string> ReadBlock(Job& job, const std::string& block)
{
    std::vector<std::string> refused;
    std::stringstream in(block);
    for (std::string line; std::getline(in, line);)
    {
        const std::size_t eq = line.find('=');
        std::string key = line.substr(0, eq);
        std::string value = eq == std::string::npos ? "" : line.substr(eq + 1);
        if (job.ReadCoordinateSystemSetting(value.data(), 1024, key.c_str()) == 0)
            refused.push_back(key);
    }
    return refused;
}
} // namespace

TEST_F(JobPointStoreTest, CoordinateSystemBlockCarriesProjectionHelmertAndCachedSystem)
{
    auto job = MakeJob("Block.crd");
    std::string plain;
    job->WriteCoordinateSystemSettings(plain);
    EXPECT_EQ(plain.find("Helmert_Params"), std::string::npos);
    EXPECT_EQ(plain.find("cached_"), std::string::npos);

    ProjectionParameters* p = job->GetOrCreateProjectionParameters();
    std::strcpy(p->m_szDatumName, "ETRS89");
    p->m_dCentralMeridian = 9.0;
    p->m_T11 = 1.25;
    p->m_trans_method = 3;
    p->m_grid_params.m_gridKind = 1;
    p->SetProjectionType("Transverse_Mercator");
    job->rigid_on = 2;
    job->EnsureHelmertParameters()->rotZ = 0.5;
    CachedCoordinateSystem* cached = job->EnsureCachedCoordinateSystem();
    cached->crdsys_name = String(L"Own system");
    cached->is_sp27 = 7;
    cached->project_scale_gps = 0.9996;
    cached->gsf_file = String(L"shift.gsf");

    std::string block;
    job->WriteCoordinateSystemSettings(block);
    EXPECT_NE(block.find("m_szDatumName=ETRS89\n"), std::string::npos);
    EXPECT_NE(block.find("m_dCentralMeridian=9.000000000000000\n"), std::string::npos);
    EXPECT_NE(block.find("m_T11=1.25000000\n"), std::string::npos);
    EXPECT_NE(block.find("m_trans_method=Molodenski Badekas\n"), std::string::npos);
    EXPECT_NE(block.find("Helmert_Params.rotZ=0.5000000000\n"), std::string::npos);
    // Projection rows sit between the RTCM projection switches and the circuit; cached rows last.
    EXPECT_LT(block.find("m_show_rtcm_projection_popups="), block.find("m_szDatumName="));
    EXPECT_LT(block.find("m_adjustment_type="), block.find("nz_circuit="));
    EXPECT_LT(block.find("sim_elv="), block.find("cached_crdsys_name="));

    // A new job reads the block back to the same lines.
    auto again = MakeJob("Again.crd");
    EXPECT_TRUE(ReadBlock(*again, block).empty());
    std::string reread;
    again->WriteCoordinateSystemSettings(reread);
    EXPECT_EQ(reread, block);

    // Cached keys other than the name and datum wait for the record; unknown Helmert keys are refused.
    auto third = MakeJob("Third.crd");
    EXPECT_EQ(ReadBlock(*third, "cached_is_sp27=4\nHelmert_Params.other=1\nHelmert_Params.rotZ=2\n"),
              (std::vector<std::string>{"cached_is_sp27", "Helmert_Params.other"}));
    ASSERT_NE(third->GetHelmertParameters(), nullptr);
    EXPECT_EQ(third->GetHelmertParameters()->dX, 0.0);
    EXPECT_EQ(third->GetHelmertParameters()->rotZ, 2.0);
    EXPECT_EQ(third->GetCachedCoordinateSystem(), nullptr);

    // Grid-adjustment paths naming one grid file keep only their base.
    struct
    {
        const char* in;
        const char* out;
    } paths[] = {
        {"/g/base_lat.grd", "/g/base"}, {"/g/my_base_z.grd", "/g/my_base"}, {"/g/a_b.txt", "/g/a_b.txt"}};
    for (const auto& c : paths)
    {
        char target[260];
        SetGridAdjustmentPath(target, sizeof target, c.in);
        EXPECT_STREQ(target, c.out);
    }

    // Stopping the received projection puts the job's own system back (and rebuilds it from its name).
    auto restored = MakeJob("Restored.crd");
    restored->RestoreCachedCoordinateSystem(*cached);
    EXPECT_EQ(restored->is_sp27, 7);
    job->SetUsingRTCM3Projection(true);
    job->StopUsingRTCM3Projection();
    EXPECT_FALSE(job->IsUsingRTCM3Projection());
    EXPECT_EQ(job->GetCachedCoordinateSystem(), nullptr);
    EXPECT_STREQ(job->crdsys_name, "Own system");
    EXPECT_DOUBLE_EQ(job->project_scale_gps, 0.9996);
    EXPECT_STREQ(job->gsf_file, "shift.gsf");
    EXPECT_NE(job->GetProjectionParameters()->m_grid_params.m_gridKind, 1);
}

TEST_F(JobPointStoreTest, MagneticDeclinationMatchesTheModelsPublishedTestValues)
{
    const String folder(String((std::string(ZYVANT_TEST_DATA) + "/../../data/").c_str()));
    std::ifstream in(std::string(ZYVANT_TEST_DATA) + "/wmm/wmm2020-test-values.csv");
    std::string line;
    std::getline(in, line);
    int rows = 0;
    while (std::getline(in, line))
    {
        double year, altKm, lat, lon, published;
        ASSERT_EQ(std::sscanf(line.c_str(), "%lf,%lf,%lf,%lf,%lf", &year, &altKm, &lat, &lon, &published), 5);
        double declination = 0;
        ASSERT_EQ(ComputeMagneticDeclinationAt(folder, year, lat, lon, altKm * 1000.0, &declination), 0)
            << line;
        // The published values are rounded to hundredths of a degree.
        EXPECT_NEAR(declination, published, 0.0051) << line;
        ++rows;
    }
    EXPECT_EQ(rows, 100);

    double value = 7;
    EXPECT_EQ(ComputeMagneticDeclinationAt(folder, 2020.0, 0, 0, 0, &value), 43);
    EXPECT_EQ(ComputeMagneticDeclinationAt(folder, 2020.0, 10, 20, 98765432.1, &value), 43);
    // A real place whose latitude, longitude and height add up to 0 is not empty.
    EXPECT_EQ(ComputeMagneticDeclinationAt(folder, 2020.0, 10, -10, 0, &value), 0);
    EXPECT_EQ(ComputeMagneticDeclinationAt(String(L"/nonexistent/"), 2020.0, 10, 20, 0, &value), 23);

    auto job = MakeJob("Compass.crd");
    job->m_dc_compass_use_auto_magnetic_declination = 0;
    job->m_dc_compass_user_magnetic_declination_deg = 3.5;
    EXPECT_EQ(job->GetCompassDeclination(45, 10, 0, 0.25), 3.5);
    job->m_dc_compass_use_auto_magnetic_declination = 1;
    double today = 0;
    ASSERT_EQ(ComputeMagneticDeclination(45, 10, 0, &today), 0);
    EXPECT_DOUBLE_EQ(job->GetCompassDeclination(45, 10, 0, 0.25), today);
    // A small move keeps the cached value; a larger one renews it.
    EXPECT_DOUBLE_EQ(job->GetCompassDeclination(45.3, 10.3, 0, 0.25), today);
    double moved = 0;
    ASSERT_EQ(ComputeMagneticDeclination(46, 12, 0, &moved), 0);
    EXPECT_DOUBLE_EQ(job->GetCompassDeclination(46, 12, 0, 0.25), moved);
}

TEST_F(JobPointStoreTest, CombinedScaleAlongALine)
{
    Job job;
    job.is_metric = 1;
    job.is_sp27 = 2;
    job.CurrentZone = 13;
    job.ApplyProjectionParameters();
    ASSERT_EQ(job.InitGeodetic(), 0);
    const int savedMode = InstrumentSelection::Current().mode;
    InstrumentSelection::Current().mode = 2; // a total station: heights are taken as they stand
    job.apply_gnd2grd = 0;
    job.apply_ts_auto_scale = 0;
    const double e = 500000.0, n = 4427757.2187;
    const double atPoint = job.GetCombinedScaleAtPoint(e, n, 1600.0);
    EXPECT_NEAR(atPoint, 0.9996 * job.GetHeightFactor(1600.0), 1e-7);
    EXPECT_DOUBLE_EQ(job.GetMeanCombinedScale(e, n, 1600.0, e, n, 1600.0), atPoint);
    // Due north (90 degrees from east) the end point stays on the central meridian.
    EXPECT_NEAR(job.GetLineCombinedScale(e, n, 1600.0, 90.0, 1000.0, 0.0), atPoint, 1e-9);
    EXPECT_DOUBLE_EQ(job.GetTSAutoScaleFactor(e, n, 1600.0, 0.0, 1000.0, 90.0), 1.0);
    job.apply_ts_auto_scale = 1;
    const double east = job.GetTSAutoScaleFactor(e, n, 1600.0, 0.0, 2000.0, 90.0);
    EXPECT_NEAR(east, job.GetLineCombinedScale(e, n, 1600.0, 0.0, 2000.0, 0.0), 1e-12);
    EXPECT_GT(east, atPoint);
    // An absurd height gives no absurd factor.
    job.apply_ts_auto_scale = 0;
    EXPECT_EQ(job.GetCombinedScaleAtPoint(e, n, -6.0e6), 1.0);
    InstrumentSelection::Current().mode = savedMode;
}

TEST_F(JobPointStoreTest, JobIsCreatedChangedSavedClosedAndReopenedByteForByte)
{
    const std::string crd = Folders::DataRoot() + "/Site.crd";
    auto snapshot = [&]
    {
        std::map<std::string, std::string> files;
        for (const auto& entry : fs::directory_iterator(Folders::DataRoot()))
            if (entry.is_regular_file())
                files[entry.path().filename().string()] = ReadAll(entry.path());
        return files;
    };
    {
        Job job(CurrentJobKind);
        ASSERT_TRUE(job.SetCoordinateFilePath(crd.c_str(), 1024));
        job.GetCrdFile().SetNewFileKind(1);
        ASSERT_EQ(job.GetCrdFile().Open(1, 1, 0), 0);
        int32_t kept = 0;
        for (const CrdPoint& p : {Point("B2", 2, 20, 200, "curb"), Point("a1", 1, 10, 100, "iron pin"),
                                  Point("C-3", 3, 30, 300, "fence")})
            ASSERT_EQ(putcrdpoint_(&job, &p, 0, 0, &kept, 1), 1);
        PointId a1;
        a1.SetNameChars("A1");
        ASSERT_EQ(job.EditPointNotes(&a1, String(L"Found, bent"), nullptr, 1), 1);
        write_ini(&job, 0, 0);
        job.GetCrdFile().Close();
    }
    RestoreSettingsFromTemp(0);
    ForgetJobSettingsWorkingCopy();
    const auto saved = snapshot();
    for (const char* name : {"Site.crd", "Site.inf", "Site.not", "zyvant.ini"})
        ASSERT_EQ(saved.count(name), 1u) << name;
    // A sorted alphanumeric file: the header and three records in name order.
    const std::string& bytes = saved.at("Site.crd");
    ASSERT_EQ(bytes.size(), 104u + 3 * 66);
    EXPECT_EQ(bytes.compare(72, 14, "New CRD Format"), 0);
    const char* names[] = {"A1", "B2", "C_3"};
    for (int i = 0; i < 3; ++i)
        EXPECT_STREQ(bytes.c_str() + 104 + 66 * i + 56, names[i]);

    Job job(CurrentJobKind);
    EXPECT_STREQ(job.GetJobName(), "Site");
    ASSERT_EQ(job.GetCrdFile().Open(1, 0, 1), 0);
    CrdPoint pin;
    pin.SetNameChars("a1");
    ASSERT_EQ(job.GetCrdFile().GetPoint(pin, 1), CRD_READ_OK);
    EXPECT_EQ(pin.GetNorth(), 10.0);
    EXPECT_STREQ(pin.GetDescChars(), "iron pin");
    PointId a1;
    a1.SetNameChars("A1");
    auto notes = job.ReadPointNotes(&a1, 0, nullptr);
    ASSERT_NE(notes, nullptr);
    EXPECT_EQ(notes->texts, std::vector<std::string>{"Found, bent"});
    write_ini(&job, 0, 0);
    job.GetCrdFile().Close();
    RestoreSettingsFromTemp(0);
    EXPECT_EQ(snapshot(), saved);
}

// tests/data/settings/factory-keys.txt is the output of the independent reader
// tests/data/settings/read-settings.py on the settings files of a factory-default job; the files
// the program writes keep that key order and spelling.
TEST_F(JobPointStoreTest, SettingsFilesKeepTheKeyOrderOfTheIndependentReader)
{
    const std::string expected = ReadAll(std::string(ZYVANT_TEST_DATA) + "/settings/factory-keys.txt");
    ASSERT_FALSE(expected.empty());
    Job job(CurrentJobKind);
    auto keysOf = [](const std::string& text, bool header)
    {
        std::string keys;
        std::stringstream in(text);
        std::string line;
        if (header)
            while (std::getline(in, line) && !line.empty())
            {
            }
        while (std::getline(in, line))
            keys += line.substr(0, line.find('=')) + "\n";
        return keys;
    };
    const std::string written = "# program settings\n" + keysOf(FormatProgramSettings(job, 0), false) +
                                "# job settings\n" + keysOf(FormatJobSettings(job), true);
    EXPECT_EQ(written, expected);
}

TEST_F(JobPointStoreTest, InverseNextNameAndSingleControlPoint)
{
    auto job = MakeJob("Inverse.crd");
    struct Case
    {
        double end[3];
        double horizontal, slope, height, ratio, grade;
    } cases[] = {
        {{3, 4, 1}, 5, std::sqrt(26.0), 1, 5, 20},
        {{3, 4, 0.0000005}, 5, std::sqrt(25.0 + 0.0000005 * 0.0000005), 0, 0, 0},
        {{0, 0, 2}, 0, 0, 2, 0, 0},
        {{-3, -4, -1}, 5, std::sqrt(26.0), -1, -5, -20}, // ratio and grade take the sign of the rise
    };
    const double start[3] = {0, 0, 0};
    for (const Case& c : cases)
    {
        double azimuth = -1, h = -1, s = -1, d = -1, r = -1, g = -1;
        EXPECT_EQ(job->InversePoints(c.end, start, &azimuth, &h, &s, &d, &r, &g), 1);
        EXPECT_DOUBLE_EQ(h, c.horizontal);
        EXPECT_DOUBLE_EQ(s, c.slope);
        EXPECT_DOUBLE_EQ(d, c.height);
        EXPECT_DOUBLE_EQ(r, c.ratio);
        EXPECT_DOUBLE_EQ(g, c.grade);
    }
    double azimuth = 0, h = 0;
    const double north[3] = {0, 10, 0}, east[3] = {10, 0, 0};
    job->InversePoints(north, start, &azimuth, &h);
    EXPECT_NEAR(azimuth, 0.0, 1e-12);
    job->InversePoints(east, start, &azimuth, &h);
    EXPECT_NEAR(azimuth, M_PI / 2, 1e-12);

    job->SetNextPointId("7");
    PointId id;
    job->AssignNextPointName(&id, true);
    EXPECT_STREQ(id.GetNameChars(), "8");
    EXPECT_STREQ(job->GetCrdFile().GetNextName().GetNameChars(), "7");

    CrdPoint control;
    int method = 0;
    EXPECT_EQ(job->GetSingleControlPoint(&control, &method), 0);
    job->AllocLocalizationPoints(2);
    job->GetLocalizationPoint(1)->use_horizontal = 'Y';
    job->GetLocalizationPoint(1)->local_x = 11;
    job->rotate_only = 0;
    EXPECT_EQ(job->GetSingleControlPoint(&control, &method), 0);
    job->rotate_only = 1;
    ASSERT_EQ(job->GetSingleControlPoint(&control, &method), 1);
    EXPECT_EQ(method, 5);
    EXPECT_EQ(control.GetEast(), 11.0);
}

TEST_F(JobPointStoreTest, ReceivedGridsReplaceTheSystemsGridFiles)
{
    auto job = MakeJob("Rtcm.crd");
    std::snprintf(job->crdsys_name, sizeof job->crdsys_name, "%s", "RTCM/../Base 1");
    GridParameters record;
    record.m_gridKind = 1;
    record.m_dCenterY = 100.0;
    record.m_dCenterX = 200.0;
    record.m_dSpacingY = 10.0;
    record.m_dSpacingX = 20.0;
    record.m_countY = 3;
    record.m_countX = 3;
    for (int i = 0; i < GridParameters::POINT_COUNT; ++i)
        record.m_gridPoints[i][2] = 0.01 * i;

    GridSet set;
    ASSERT_EQ(job->SaveRTCMGrids(set, record, record, true, true), 1);
    // The grids stay in the data folder whatever the system's name holds.
    EXPECT_EQ(fs::path(set.base).parent_path(), fs::path(Folders::DataRoot()));
    EXPECT_STREQ(job->grid_adjustment_path, set.base.c_str());
    for (const char* suffix : {"_n.grd", "_e.grd", "_z.grd"})
        EXPECT_TRUE(fs::exists(set.base + suffix)) << suffix;
    ASSERT_NE(set.z, nullptr);
    EXPECT_DOUBLE_EQ(RasterGrid::GetCell(set.z, 15).z, 0.15);

    // A geodetic vertical grid replaces the plane files of the earlier one.
    record.m_gridKind = 0;
    ASSERT_EQ(job->SaveRTCMGrids(set, record, record, false, true), 1);
    EXPECT_FALSE(fs::exists(set.base + "_z.grd"));
    EXPECT_FALSE(fs::exists(set.base + "_n.grd"));
    EXPECT_TRUE(fs::exists(set.base + "_h.grd"));
    EXPECT_EQ(set.kind, 0);
}

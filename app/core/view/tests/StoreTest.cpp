// Storing a measured point from the main view: the newcomer's first point
// with the simulated receiver, the raw records it leaves, the checks a reading
// passes and the small records of a store.
#include "ViewTestSupport.h"

#include <basekit/Format.h>
#include <core/data/Data.h>
#include <core/entry/PointRecords.h>
#include <core/instruments/DeviceManager.h>
#include <core/instruments/GPSDriverController.h>
#include <core/instruments/InstrumentSelection.h>
#include <core/instruments/TSDriverController.h>
#include <core/job/Job.h>
#include <core/points/CrdFile.h>
#include <core/raw/GpsTimeNote.h>
#include <core/raw/RawRecordBuffer.h>
#include <core/util/Conversions.h>
#include <cstdarg>
#include <cstring>
#include <fstream>
#include <geoshift/ProjectionParameters.h>
#include <platform/Folders.h>
#include <platform/harness/ScreenHarness.h>
#include <shell/InstrumentMessages.h>
#include <view/AutoByIntervalState.h>
#include <view/CloudPointRecord.h>
#include <view/ErrorAndBlunderDetection.h>
#include <view/MenuTabCtrl.h>
#include <view/SlopeStakeStoreDlg.h>
#include <view/StoreValues.h>
#include <view/TSShotCheckDlg.h>

namespace
{
std::string ReadWhole(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string Printed(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string Printed(const char* format, ...)
{
    char text[512];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    return text;
}

std::string NextId(Job* job)
{
    const char* name = job->GetCrdFile().GetNextName().GetNameChars();
    return name != nullptr ? name : "";
}

bool EndsWith(const std::string& text, const std::string& tail)
{
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}
} // namespace

class StoreOnMainView : public RunningProgram
{
protected:
    // Runs the program's loop until the condition holds (or the loop ends).
    template <class F> void PumpUntil(F done)
    {
        MSG msg{};
        while (!done() && GetMessageW(&msg, nullptr, 0, 0) > 0)
            if (!app_.PreTranslateMessage(&msg))
                DispatchMessageW(&msg);
    }
    // The reading the view stores: one taken from the simulated receiver.
    void TakeReading()
    {
        ASSERT_EQ(1, view_->m_data->TakeGPSReading(1, 2));
        view_->CopyReadingToSecondHub();
    }
};

// The newcomer's measurement: a fresh program, the main menu, "Store points"
// with the receiver's live position, Enter stores point 1 with its GPS and GS
// records, and the next id becomes 2.
TEST_F(StoreOnMainView, TheFirstPointOfANewJobWithTheSimulatedReceiver)
{
    Job* job = view_->m_job;
    ASSERT_NE(nullptr, job);
    EXPECT_TRUE(IsWindowVisible(view_->GetMenuControl()->m_hWnd));
    EXPECT_EQ(0, view_->m_routine);
    EXPECT_EQ("1", NextId(job));

    // "Store points" on the survey tab.
    MenuTabCtrl* menu = view_->GetMenuControl();
    menu->SelectTab(2);
    int item = -1;
    for (int b = 0; b < 10; ++b)
        if (menu->CommandAt(b) == 32776)
            item = b;
    ASSERT_GE(item, 0);
    EXPECT_TRUE(view_->RunMenuItemAt(2, item));
    EXPECT_EQ(1, view_->m_routine);
    EXPECT_FALSE(IsWindowVisible(view_->GetMenuControl()->m_hWnd));

    // The live position reaches the strip at the receiver's rate.
    const unsigned long before = view_->PositionUpdates();
    PumpUntil([&] { return view_->PositionUpdates() >= before + 2; });
    EXPECT_NE(std::wstring::npos, std::wstring(view_->PositionText().c_str()).find(L"Latitude "));

    // Enter stores.
    const std::string raw = job->GetRawFilePath();
    PostMessageW(view_->m_hWnd, WM_KEYDOWN, VK_RETURN, 0);
    PumpUntil([&] { return NextId(job) != "1"; });
    EXPECT_EQ(0, BoxAnswers::Instance().Unexpected());
    EXPECT_EQ("2", NextId(job));

    // Point 1 in the coordinate file at the store position.
    PointId one;
    one.SetNameChars("1");
    double east = 0, north = 0, elevation = 0;
    ASSERT_TRUE(job->GetCrdFile().GetPointCoordinates(one, east, north, elevation));
    EXPECT_DOUBLE_EQ(view_->m_store_east, east);
    EXPECT_DOUBLE_EQ(view_->m_store_north, north);
    EXPECT_DOUBLE_EQ(view_->m_store_elevation, elevation);
    const Point grid = view_->m_data_aux->GetForPointStorage_xyz(true);
    EXPECT_NEAR(grid.y, east, 1e-4);
    EXPECT_NEAR(grid.x, north, 1e-4);

    // Its records, byte for byte: the entered antenna height, the GPS record
    // with packed latitude and longitude, the grid note and the time tag.
    const GPSAntennaHeight& antenna =
        DeviceManager::Instance().GetGPSController()->GetGPSControllerSettings().m_antenna;
    const char* unit = job->is_metric == 1 ? "m" : (job->is_metric == 2 ? "ift" : "ft");
    double latitude = 0, longitude = 0, height = 0;
    view_->m_data_aux->GetStoragePosition(latitude, longitude, height);
    long week = 0, seconds = 0, ms = 0;
    view_->m_data_aux->m_reading_time.GetGPSTime(week, seconds, ms);
    std::string expected = Printed("\n--Entered Rover HR: %.4f %s, %s\nLS,HR%.4f",
                                   MetersToFeet(antenna.UserEnteredARPToGround(), job->is_metric), unit,
                                   antenna.GetSlant() ? "Slant" : "Vertical",
                                   MetersToFeet(antenna.APCToGround(), job->is_metric));
    expected += Printed("\nGPS,PN1,LA%.12f,LN%.12f,EL%.6f,--", Format::r2dms(latitude),
                        Format::r2dms(longitude), height);
    expected += Printed("\n--GS,PN1,N %.4f,E %.4f,EL%.4f,--", north, east, elevation);
    expected += Printed("\n--GT,PN1,SW%ld,ST%ld,EW%ld,ET%ld", week, seconds, week, seconds);
    const std::string written = ReadWhole(raw);
    EXPECT_TRUE(EndsWith(written, expected)) << written;
    EXPECT_EQ(0u, written.find("JB,NM"));

    // A second store takes a fresh reading and stores point 2 without noting
    // the unchanged antenna height again.
    PostMessageW(view_->m_hWnd, WM_KEYDOWN, VK_RETURN, 0);
    PumpUntil([&] { return NextId(job) != "2"; });
    EXPECT_EQ("3", NextId(job));
    const std::string second = ReadWhole(raw).substr(written.size());
    EXPECT_EQ(0u, second.find("\nGPS,PN2,")) << second;
    EXPECT_EQ(std::string::npos, second.find("Entered"));

    // Escape gives the screen back to the menu.
    PostMessageW(view_->m_hWnd, WM_KEYDOWN, VK_ESCAPE, 0);
    PumpUntil([&] { return view_->m_routine == 0; });
    EXPECT_TRUE(IsWindowVisible(view_->GetMenuControl()->m_hWnd));
}

TEST_F(StoreOnMainView, AStoreThatFailsKeepsTheNextIdAndLeavesNoPointWithoutItsRecords)
{
    Job* job = view_->m_job;
    TakeReading();
    view_->SetRoutine(1);

    // A raw file that cannot be written: the point is not stored.
    const std::string raw = job->GetRawFilePath();
    std::filesystem::remove(raw);
    std::filesystem::create_directory(raw);
    Answering({VK_RETURN}, [&] { return view_->OnStoreStore(true); });
    ASSERT_EQ(1u, BoxAnswers::Instance().Texts().size());
    EXPECT_NE(std::wstring::npos, BoxAnswers::Instance().Texts()[0].find(L"raw data file"));
    EXPECT_EQ("1", NextId(job));
    PointId one;
    one.SetNameChars("1");
    double e = 0, n = 0, z = 0;
    EXPECT_FALSE(job->GetCrdFile().GetPointCoordinates(one, e, n, z));
    std::filesystem::remove(raw);

    // With the height and description prompt asked for, the store says that
    // the prompt is not in this build and stores nothing.
    job->hgtdsc_prompt_on_save = 1;
    Answering({VK_RETURN}, [&] { return view_->OnStoreStore(true); });
    ASSERT_EQ(1u, BoxAnswers::Instance().Texts().size());
    EXPECT_NE(std::wstring::npos, BoxAnswers::Instance().Texts()[0].find(L"not in this build"));
    EXPECT_EQ("1", NextId(job));
    job->hgtdsc_prompt_on_save = 0;

    // A store without a point record does nothing and says nothing.
    CZyvantView::StoreOutcome outcome;
    outcome.result = 9;
    Answering({}, [&] { view_->StoreActual(CZyvantView::StoreRequest(), nullptr, outcome); });
    EXPECT_EQ(-2, outcome.result);
    EXPECT_TRUE(BoxAnswers::Instance().Texts().empty());

    // Without a point id the store is refused with a message.
    job->SetNextPointId("");
    Answering({VK_RETURN}, [&] { return view_->OnStoreStore(true); });
    ASSERT_EQ(1u, BoxAnswers::Instance().Texts().size());
    EXPECT_NE(std::wstring::npos, BoxAnswers::Instance().Texts()[0].find(L"point id"));

    // Store by interval without point id refuses silently; after a point
    // write failed it refuses every store until the routine starts again.
    view_->SetRoutine(7);
    EXPECT_EQ(-1, Answering({}, [&] { return view_->OnStoreStore(true); }));
    EXPECT_TRUE(BoxAnswers::Instance().Texts().empty());
    StoreFailureLatch = 1;
    EXPECT_EQ(-55, view_->OnStoreStore(true));
    StoreFailureLatch = 0;
    view_->SetRoutine(0);
}

TEST_F(StoreOnMainView, ReadingsWithoutAUsablePositionAreRefused)
{
    TakeReading();
    Data* hub = view_->m_data_aux;
    int result = 9;
    char note[16] = "";

    // A good reading passes; the receiver's note goes with offset points only.
    ReceiverNote = "--offset note";
    EXPECT_TRUE(ErrorAndBlunderDetection(view_, true, &result, note, sizeof note, hub, false, false));
    EXPECT_EQ(1, result);
    EXPECT_STREQ("", note);
    GNSSStoreKind = 2;
    EXPECT_TRUE(ErrorAndBlunderDetection(view_, true, &result, note, sizeof note, hub, false, false));
    EXPECT_STREQ("--offset note", note);
    // A note longer than the buffer is dropped; the reading still passes.
    ReceiverNote = std::string(40, 'x');
    note[0] = '\0';
    EXPECT_TRUE(ErrorAndBlunderDetection(view_, true, &result, note, sizeof note, hub, false, false));
    EXPECT_STREQ("", note);
    GNSSStoreKind = 1;
    ReceiverNote.clear();

    struct Case
    {
        double north, east, elevation;
    };
    const Case bad[] = {{0.0, 0.0, 0.0}, {NAN, 1.0, 1.0}, {1.0, INFINITY, 1.0}, {1e12, 1.0, 1.0}};
    for (const Case& c : bad)
    {
        hub->SetForGPSPointStorage_xyz(c.north, c.east, c.elevation);
        result = 9;
        EXPECT_FALSE(ErrorAndBlunderDetection(view_, true, &result, nullptr, 0, hub, false, false))
            << c.north;
        EXPECT_EQ(0, result);
    }

    // A precision beyond the receiver's tolerance is refused without
    // messages, where every question counts as No.
    TakeReading();
    GPSControllerSettings settings = DeviceManager::Instance().GetGPSController()->GetGPSControllerSettings();
    settings.tol_cep = 0.001;
    DeviceManager::Instance().GetGPSController()->ApplyGPSControllerSettings(settings);
    EXPECT_FALSE(ErrorAndBlunderDetection(view_, true, &result, nullptr, 0, hub, false, false));
    // Averaged readings skip the precision tests.
    GNSSStoreKind = 4;
    EXPECT_TRUE(ErrorAndBlunderDetection(view_, true, &result, nullptr, 0, hub, false, false));
    GNSSStoreKind = 1;

    // A pole leaning beyond the receiver's tilt tolerance is refused without
    // messages; held level it passes.
    settings.tol_cep = 1.0;
    settings.m_antenna.SetGroundToARPHeight(2.0, false);
    DeviceManager::Instance().GetGPSController()->ApplyGPSControllerSettings(settings);
    GPSReading& block = hub->m_raw_point.m_reading;
    block.m_words[2] = 0;
    block.m_tilt[0] = 0.3;
    block.m_tilt[1] = 0.0;
    EXPECT_FALSE(ErrorAndBlunderDetection(view_, true, &result, nullptr, 0, hub, false, false));
    block.m_tilt[0] = 0.0;
    EXPECT_TRUE(ErrorAndBlunderDetection(view_, true, &result, nullptr, 0, hub, false, false));

    // Store by interval after a failed point write.
    view_->m_routine = 7;
    PointWriteFailed = 1;
    EXPECT_FALSE(ErrorAndBlunderDetection(view_, true, &result, nullptr, 0, hub, false, true));
    EXPECT_EQ(-55, result);
    PointWriteFailed = 0;
    view_->m_routine = 0;

    // Total-station shots: no distance is refused, an angle-only shot passes.
    hub->TSBlock().slopeDistance = 0.0;
    TSShotKind = 1;
    EXPECT_FALSE(ErrorAndBlunderDetection(view_, false, &result, nullptr, 0, hub, false, false));
    TSShotKind = 10;
    EXPECT_TRUE(ErrorAndBlunderDetection(view_, false, &result, nullptr, 0, hub, false, false));
    EXPECT_EQ(1, result);
    TSShotKind = 1;
}

TEST_F(StoreOnMainView, ReadoutsShowThePositionAndTheStatusLine)
{
    view_->SetRoutine(1);
    ASSERT_EQ(1, view_->UpdateInstrumentStatus(1, true, false));
    const Point point = view_->m_data->GetCurrentPoint();
    EXPECT_EQ(Printed("N: %.4f", point.x), std::string(view_->CoordinateText(0).c_char_str()));
    EXPECT_EQ(Printed("E: %.4f", point.y), std::string(view_->CoordinateText(1).c_char_str()));
    const std::string line = view_->StatusLine().c_char_str();
    EXPECT_EQ(0u, line.find("HRMS:")) << line;
    EXPECT_NE(std::string::npos, line.find(" VRMS:")) << line;
    EXPECT_NE(std::string::npos, line.find(" PDOP:")) << line;
    // A stakeout's refresh shows no status line of its own.
    view_->SetRoutine(0);
}

using StoreRecords = ::testing::Test;

TEST_F(StoreRecords, PendingNotesTakeTheIdAsTextAndNeverAsAFormat)
{
    struct Case
    {
        const char* note;
        const char* id;
        bool written;
        const char* record;
    };
    const Case cases[] = {
        {"\n--Offset of %s", "12", true, "\n--Offset of 12"},
        {"\n--%d%% of %s %n", "7", true, "\n--%d%% of 7 %n"},
        {"\n--%s and %s", "7", true, "\n--%s and %s"},
        {"\n--no id", "7", true, "\n--no id"},
        {"\n--%s", "A\nGPS,PN9", true, "\n--A GPS,PN9"},
        {"", "7", false, ""},
    };
    for (const Case& c : cases)
    {
        RawRecordBuffer().clear();
        EXPECT_EQ(c.written, PreparePendingNote(c.note, c.id)) << c.note;
        EXPECT_EQ(c.record, RawRecordBuffer()) << c.note;
    }
    // A note and id that do not stay below 499 characters are not written.
    const std::string longNote = "\n--" + std::string(490, 'n') + "%s";
    RawRecordBuffer().clear();
    EXPECT_FALSE(FormatPendingNoteWithPointId(longNote.c_str(), "1234567890"));
    EXPECT_TRUE(RawRecordBuffer().empty());
}

TEST_F(StoreRecords, RoutineClassesGroupTheRoutines)
{
    const int32_t routines[] = {1, 7, 21, 2, 23, 4, 26, 8, 35, 12, 22, 0, 99};
    const int32_t classes[] = {1, 1, 1, 2, 2, 31, 31, 8, 8, 12, 22, 0, 0};
    for (std::size_t i = 0; i < std::size(routines); ++i)
    {
        EXPECT_EQ(classes[i], GetRoutineClass(routines[i])) << routines[i];
        EXPECT_EQ(classes[i], RoutineClass);
    }
}

TEST_F(StoreRecords, CloudPointRecordLaysOutItsFieldsAndCutsLongTexts)
{
    CloudPointRecord record;
    record.jobName = u"Survey";
    record.installation = u"ID";
    record.pointId = std::u16string(40, u'P');
    record.east = 1000.5;
    record.description = u"Fence";
    record.seconds = 0x01020304;
    const auto bytes = record.Serialize();
    ASSERT_EQ(712u, bytes.size());
    EXPECT_EQ(712, bytes[0] | bytes[1] << 8);
    EXPECT_EQ('S', bytes[8]);
    EXPECT_EQ(0, bytes[9]);
    // 31 characters of the id, then the terminator.
    EXPECT_EQ('P', bytes[200 + 2 * 30]);
    EXPECT_EQ(0, bytes[200 + 2 * 31]);
    double east = 0;
    std::memcpy(&east, &bytes[264], 8);
    EXPECT_DOUBLE_EQ(1000.5, east);
    EXPECT_EQ('F', bytes[288]);
    EXPECT_EQ(0x04, bytes[352]);
    EXPECT_EQ(0x01, bytes[355]);
    EXPECT_FALSE(CloudPointRecord::InstallationId().empty());
    EXPECT_EQ(CloudPointRecord::InstallationId(), CloudPointRecord::InstallationId());
}

TEST_F(StoreOnMainView, SideFilesOfAStoredPoint)
{
    Job* job = view_->m_job;
    const std::string folder = std::filesystem::path(job->GetCoordinateFilePath()).parent_path().string();

    // A point stored at a picked map position fills the id of that pick.
    view_->m_picked[0][0] = 100.0;
    view_->m_picked[0][1] = 200.0;
    EXPECT_EQ(1, view_->StorePointAtPosition(100.0, 200.0));
    EXPECT_EQ("1", std::string(view_->m_picked_ids[0].c_char_str()));
    EXPECT_EQ(1, view_->StorePointAtPosition(100.0002, 200.0));
    EXPECT_EQ("2", std::string(view_->m_picked_ids[1].c_char_str()));
    EXPECT_EQ("3", NextId(job));
    EXPECT_TRUE(EndsWith(ReadWhole(job->GetRawFilePath()), "\nSP,PN2,N 200.0000,E 100.0002,EL0.0000,--"));

    // The cross-section point file: its header, then one line per point.
    const std::string sections = folder + "/sections.csv";
    job->xs_cutsheet_file = strdup(sections.c_str());
    view_->m_section_point_text = "10+00.00,R2.500,101.250";
    job->store_sct_crd = 1;
    view_->AppendCrossSectionPointFile();
    job->store_sct_crd = 0;
    view_->AppendCrossSectionPointFile();
    EXPECT_EQ("#Point ID,Station,Offset,Elevation,Description\n2,10+00.00,R2.500,101.250,"
              "\n ,10+00.00,R2.500,101.250,",
              ReadWhole(sections));
    // A file the job names outside the data folders is never written.
    char pattern[] = "/tmp/zyvant-outside-XXXXXX";
    ASSERT_NE(nullptr, mkdtemp(pattern));
    const std::string outside = std::string(pattern) + "/sections.csv";
    for (const std::string& name : {outside, std::string("../../sections.csv")})
    {
        std::free(job->xs_cutsheet_file);
        job->xs_cutsheet_file = strdup(name.c_str());
        view_->AppendCrossSectionPointFile();
    }
    EXPECT_FALSE(std::filesystem::exists(outside));
    std::filesystem::remove_all(pattern);
    // A relative name lies beside the job's files.
    std::free(job->xs_cutsheet_file);
    job->xs_cutsheet_file = strdup("beside.csv");
    view_->AppendCrossSectionPointFile();
    EXPECT_TRUE(std::filesystem::exists(folder + "/beside.csv"));

    // The averaging log takes the listing of the last average, once.
    const std::string listing = Folders::DataRoot() + "/GPSPointsAvg.avr";
    view_->AppendPointAveragingLog(); // no listing: nothing
    const std::string log = folder + "/" + std::string(job->GetJobName()) + ".avr";
    EXPECT_FALSE(std::filesystem::exists(log));
    {
        std::ofstream out(listing, std::ios::binary);
        out << "reading 1\n" << std::string(100, 'x') << "\n";
    }
    view_->AppendPointAveragingLog();
    const std::string written = ReadWhole(log);
    EXPECT_EQ(0u, written.find("Pt Id: 2,Desc: ,Date: ")) << written;
    EXPECT_NE(std::string::npos, written.find("\nreading 1\n" + std::string(100, 'x') + "\n"));
    EXPECT_FALSE(std::filesystem::exists(listing));
}

TEST(StoreByInterval, PoleInclineFromItsTwoTilts)
{
    EXPECT_NEAR(0.0, PoleIncline(0.0, 0.0), 1e-12);
    EXPECT_NEAR(0.1, PoleIncline(0.1, 0.0), 1e-12);
    EXPECT_NEAR(0.1, PoleIncline(0.0, -0.1), 1e-12);
    EXPECT_NEAR(std::acos(std::cos(0.1) * std::cos(0.2)), PoleIncline(0.1, 0.2), 1e-12);
}

TEST_F(StoreOnMainView, StoreByIntervalWithoutTheTopBarOnlyRefreshes)
{
    Job* job = view_->m_job;
    job->auto_type = 1;
    job->auto_valTime = 1.0;
    view_->StartAutoByInterval();
    EXPECT_EQ(7, view_->m_routine);
    EXPECT_EQ(5, GNSSStoreKind);
    EXPECT_EQ(1, view_->m_auto_type);
    for (int tick = 0; tick < 5; ++tick)
        EXPECT_EQ(1, view_->AutoByInterval(true, true));
    EXPECT_EQ(1, AutoByIntervalState.refreshCounter); // 0 .. 4, then back to 0
    EXPECT_EQ("1", NextId(job));
    EXPECT_EQ(0, AutoByIntervalState.pointsStored);
    GNSSStoreKind = 1;
    view_->SetRoutine(0);
}

TEST_F(StoreOnMainView, ShotCheckShowsTheShotAndTakesTheRodHeight)
{
    struct Case
    {
        int cancelMode;
        std::wstring typed;
        int button;
        INT_PTR result;
        double rodHeight;
    };
    const Case cases[] = {
        {0, L"1.8500", IDOK, IDOK, 1.85},     // a corrected height
        {0, L"", IDCANCEL, IDOK, 0.0},        // an emptied field is 0; Cancel accepts the shot
        {1, L"2.0", IDCANCEL, IDCANCEL, 1.5}, // Cancel ends the reading, the height stays
    };
    for (const Case& c : cases)
    {
        TSShotCheckDlg dialog(view_, view_->m_job);
        dialog.rodHeight = 1.5;
        dialog.slopeDistance = 123.4567;
        dialog.horizontalAngle = M_PI / 2.0;
        dialog.cancelMode = c.cancelMode;
        dialog.reflectorless = true;
        ScreenHarness harness;
        std::wstring shownDistance, shownAngle, shownHeight;
        bool noteShown = false, cancelShotShown = false;
        harness
            .Then(
                [&](ScreenHarness& h)
                {
                    shownDistance = h.Text(1024);
                    shownAngle = h.Text(1022);
                    shownHeight = h.Text(1001);
                    noteShown = h.IsVisible(1070);
                    cancelShotShown = h.IsVisible(5013);
                    SetWindowTextW(h.Control(1001), c.typed.c_str());
                })
            .Then([&](ScreenHarness& h) { h.Click(c.button); });
        EXPECT_EQ(c.result, harness.RunModal(dialog));
        EXPECT_DOUBLE_EQ(c.rodHeight, dialog.rodHeight) << c.cancelMode;
        EXPECT_EQ(L"123.457", shownDistance);
        EXPECT_EQ(L"90\u00B000'00.0\"", shownAngle);
        EXPECT_EQ(L"1.5000", shownHeight);
        EXPECT_TRUE(noteShown);
        EXPECT_EQ(c.cancelMode == 1, cancelShotShown);
    }
}

TEST(SlopeStakeTexts, SlopeAndCutFillTexts)
{
    struct Case
    {
        double h, v;
        const wchar_t* percent;
        const wchar_t* ratio;
    };
    const Case cases[] = {
        {8.0, 1.0, L"12.5%", L"@ 8:1"},
        {10.0, 0.0, L"0.01%", L"@ 999.9:1"}, // no rise: the smallest slope
        {0.0, 0.0, L"0.01%", L"@ 999.9:1"},  // the same as no rise
        {0.0, 0.1, L"999.9%", L"@ 0.001:1"}, // no run: the percentage is capped
        {-2.0, -4.0, L"200%", L"@ 0.5:1"},
    };
    for (const Case& c : cases)
    {
        String percent, ratio;
        SlopeStakeStoreDlg::FormatSlope(c.h, c.v, percent, ratio);
        EXPECT_EQ(std::wstring(c.percent), percent.c_str()) << c.h << " " << c.v;
        EXPECT_EQ(std::wstring(c.ratio), ratio.c_str()) << c.h << " " << c.v;
    }
}

TEST(SlopeStakeTexts, CatchDistanceOnEitherSide)
{
    // Same side: the catch point lies inside the stake; opposite sides add.
    EXPECT_DOUBLE_EQ(2.0, SlopeStakeStoreDlg::CatchDistance(-12.0, -10.0));
    EXPECT_DOUBLE_EQ(2.0, SlopeStakeStoreDlg::CatchDistance(12.0, 10.0));
    EXPECT_DOUBLE_EQ(22.0, SlopeStakeStoreDlg::CatchDistance(12.0, -10.0));
    EXPECT_DOUBLE_EQ(-2.0, SlopeStakeStoreDlg::CatchDistance(-10.0, 12.0));
}

TEST_F(StoreOnMainView, SlopeStakeStoreScreenKeepsHeightElevationAndCutFillInStep)
{
    const std::wstring above = String::FromResource(5903).c_str();
    const std::wstring below = String::FromResource(5904).c_str();
    EXPECT_EQ(above + L"to hinge: 1.250",
              std::wstring(SlopeStakeStoreDlg::FormatCutFill(101.25, 100.0, false, 3).c_str()));
    EXPECT_EQ(below + L"to ground: 0.50",
              std::wstring(SlopeStakeStoreDlg::FormatCutFill(99.5, 100.0, true, 2).c_str()));

    SlopeStakeStoreDlg dialog(view_, view_->m_job);
    dialog.catchElevation = 100.0;
    dialog.hingeElevation = 101.0;
    dialog.stakeHeight = 0.5;
    dialog.pointId = "7";
    dialog.hingePresent = true;
    dialog.hingeDistance = 8.0;
    dialog.hingeHeightDifference = 1.0;
    std::wstring cutFill, elevation, slope;
    bool centerlineShown = true;
    bool groupShown = true;
    bool slopeGroupShown = false;
    dialog.onSlope = true;
    ScreenHarness harness;
    harness
        .Then(
            [&](ScreenHarness& h)
            {
                // The saved height of an earlier store is not there: the
                // caller's height shows with its elevation.
                elevation = h.Text(1004);
                slope = h.Text(1022);
                centerlineShown = h.IsVisible(1179);
                // The catch reference is the default: no slope group.
                groupShown = h.IsVisible(1193);
                h.Click(1014);
            })
        .Then(
            [&](ScreenHarness& h)
            {
                slopeGroupShown = h.IsVisible(1193);
                SetWindowTextW(h.Control(1004), L"102.000");
            })
        .Then(
            [&](ScreenHarness& h)
            {
                cutFill = h.Text(576);
                h.Click(IDOK);
            });
    EXPECT_EQ(IDOK, harness.RunModal(dialog));
    EXPECT_EQ(L"100.500", elevation);
    EXPECT_EQ(L"12.5%", slope);
    EXPECT_FALSE(centerlineShown);
    EXPECT_FALSE(groupShown);
    EXPECT_TRUE(slopeGroupShown);
    EXPECT_EQ(above + L"to hinge: 1.000", cutFill);
    EXPECT_DOUBLE_EQ(2.0, dialog.stakeHeight);
    EXPECT_DOUBLE_EQ(1.0, dialog.aboveDifference);
    EXPECT_DOUBLE_EQ(-1.0, dialog.belowDifference);
    EXPECT_EQ("7", dialog.pointId);
}

// Keys in any order while readings arrive: messages and refusals, never a
// crash, and never a stored point without its GPS record.
TEST_F(StoreOnMainView, KeysInAnyOrderNeverLeaveAPointWithoutItsRecords)
{
    Job* job = view_->m_job;
    const WPARAM keys[] = {VK_RETURN, VK_ESCAPE, VK_DOWN, VK_UP, VK_TAB, VK_LEFT, VK_RIGHT, VK_F1};
    unsigned seed = 12345;
    BoxAnswers::Instance().Start({});
    for (int step = 0; step < 60; ++step)
    {
        seed = seed * 1103515245u + 12345u;
        const WPARAM key = keys[(seed >> 16) % std::size(keys)];
        // Every few steps the survey tab's "Store points" starts the routine.
        if (step % 10 == 0 && view_->m_routine == 0)
        {
            view_->GetMenuControl()->SelectTab(2);
            for (int b = 0; b < 10; ++b)
                if (view_->GetMenuControl()->CommandAt(b) == 32776)
                    view_->RunMenuItemAt(2, b);
        }
        if (key == VK_RETURN && view_->m_routine == 0)
            continue; // Enter on the menu opens screens of other parts
        PostMessageW(view_->m_hWnd, WM_KEYDOWN, key, 0);
        MSG msg{};
        for (int n = 0; n < 20 && PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE); ++n)
            if (!app_.PreTranslateMessage(&msg))
                DispatchMessageW(&msg);
    }
    const std::string raw = ReadWhole(job->GetRawFilePath());
    int records = 0;
    for (std::size_t at = raw.find("\nGPS,PN"); at != std::string::npos; at = raw.find("\nGPS,PN", at + 1))
        ++records;
    int points = 0;
    for (int id = 1; id < 100; ++id)
    {
        PointId point;
        point.SetNameChars(std::to_string(id).c_str());
        double e = 0, n = 0, z = 0;
        if (job->GetCrdFile().GetPointCoordinates(point, e, n, z))
            ++points;
    }
    EXPECT_EQ(points, records);
    EXPECT_GT(points, 0);
    view_->SetRoutine(0);
}

TEST_F(StoreOnMainView, CorrectionsInITRFAreNotedWithTheGPSRecord)
{
    TakeReading();
    Data* reading = view_->m_data_aux;
    GPSReading& block = reading->m_raw_point.m_reading;
    block.m_solution_type = GPS_SOLUTION_DGPS;
    block.m_first_word = 9;
    PointIdDesc point;
    point.SetNameChars("5");
    const std::string raw = view_->m_job->GetRawFilePath();
    const std::size_t before = ReadWhole(raw).size();
    view_->WriteGNSSStoreRecords(CZyvantView::StoreRequest(), point, "5");
    const std::string written = ReadWhole(raw).substr(before);
    const ProjectionParameters* parameters = view_->m_job->GetProjectionParameters();
    if (reading->UsesITRFDatumTransformation() && parameters != nullptr)
        EXPECT_NE(std::string::npos,
                  written.find(std::string("\n--Current selected projection ") + parameters->m_szDatumName))
            << written;
    else
        EXPECT_NE(std::string::npos, written.find("\n--ITRF2000\n--GS,PN5,")) << written;

    // Another correction source writes no datum note.
    block.m_first_word = 4;
    const std::size_t second = ReadWhole(raw).size();
    view_->WriteGNSSStoreRecords(CZyvantView::StoreRequest(), point, "5");
    EXPECT_EQ(std::string::npos, ReadWhole(raw).substr(second).find("ITRF"));
}

// The job's files vanish mid-session: a store either writes the point with
// its records or refuses with a message, and never crashes.
TEST_F(StoreOnMainView, AJobWhoseFilesVanishStoresWithRecordsOrRefuses)
{
    Job* job = view_->m_job;
    TakeReading();
    view_->SetRoutine(1);
    std::filesystem::remove(job->GetCoordinateFilePath());
    std::filesystem::remove(job->GetRawFilePath());
    const int result =
        Answering({VK_RETURN, VK_RETURN, VK_RETURN}, [&] { return view_->OnStoreStore(true); });
    PointId one;
    one.SetNameChars("1");
    double e = 0, n = 0, z = 0;
    const bool stored = job->GetCrdFile().GetPointCoordinates(one, e, n, z);
    const std::string raw = ReadWhole(job->GetRawFilePath());
    if (result == 1)
    {
        EXPECT_TRUE(stored);
        EXPECT_NE(std::string::npos, raw.find("\nGPS,PN1,"));
    }
    else
        EXPECT_EQ(std::string::npos, raw.find("\nGPS,PN1,")) << result;
    view_->SetRoutine(0);
}

TEST_F(StoreOnMainView, AnAveragedPointCarriesItsListingIntoTheRawFile)
{
    TakeReading();
    {
        std::ofstream out(Folders::DataRoot() + "/gpsavgtmp.txt", std::ios::binary);
        out << "\n--Averaged 3 readings"
            << "\n--" << std::string(150, 'r');
    }
    PointIdDesc point;
    point.SetNameChars("8");
    const std::string raw = view_->m_job->GetRawFilePath();
    const std::size_t before = ReadWhole(raw).size();
    GNSSStoreKind = 4;
    view_->WriteGNSSStoreRecords(CZyvantView::StoreRequest(), point, "8");
    GNSSStoreKind = 1;
    // Every line once and unchanged, long ones in pieces.
    const std::string written = ReadWhole(raw).substr(before);
    EXPECT_TRUE(EndsWith(written, "\n--Averaged 3 readings\n--" + std::string(150, 'r'))) << written;
}

TEST_F(StoreOnMainView, TotalStationRecordsByShotKind)
{
    Job* job = view_->m_job;
    Data* reading = view_->m_data_aux;
    TSReadingBlock& shot = reading->TSBlock();
    shot.horizontalAngle = 45.3030;
    shot.zenithAngle = 90.1500;
    shot.slopeDistance = 25.5;
    job->setup_points[0].SetNameChars("100");
    job->insthgt = 1.5;
    view_->m_store_east = 1000.0;
    view_->m_store_north = 2000.0;
    view_->m_store_elevation = 10.0;
    PointIdDesc point;
    point.SetNameChars("7");
    point.SetDescChars("FENCE");
    const std::string raw = job->GetRawFilePath();
    struct Case
    {
        int kind;
        const char* record;
    };
    const Case cases[] = {
        {1, "\nSS,OP100,FP7,AR45.3030,ZE90.1500,SD25.500000,--FENCE"},
        {10, "\nSS,OP100,FP7,AR45.3030,ZE90.1500,SD,--FENCE"}, // angle only: nothing after SD
        {3, "\nSP,PN7,N 2000.0000,E 1000.0000,EL10.0000,--FENCE"},
    };
    bool first = true;
    for (const Case& c : cases)
    {
        TSShotKind = c.kind;
        const std::size_t before = ReadWhole(raw).size();
        view_->WriteTSStoreRecords(CZyvantView::StoreRequest(), point, "7");
        const std::string written = ReadWhole(raw).substr(before);
        EXPECT_TRUE(EndsWith(written, c.record)) << written;
        // The heights are noted once, before the first shot.
        EXPECT_EQ(first, written.find("\nLS,HI1.5000,HR") != std::string::npos) << written;
        first = false;
    }
    TSShotKind = 1;
}

// The station set-up goes into the raw file with the first shot from it and
// again whenever the backsight circle moves; otherwise only changed heights
// are noted.
TEST_F(StoreOnMainView, ANewStationOrBacksightCircleIsNotedBeforeTheShot)
{
    Job* job = view_->m_job;
    TSReadingBlock& shot = view_->m_data_aux->TSBlock();
    shot.horizontalAngle = 45.3030;
    shot.zenithAngle = 90.1500;
    shot.slopeDistance = 25.5;
    job->setup_points[0].SetNameChars("100");
    job->m_job_info.occupied_pt.SetNameChars("100");
    job->m_job_info.backsight_pt.SetNameChars("200");
    PointIdDesc point;
    point.SetNameChars("7");
    point.SetDescChars("FENCE");
    DeviceManager& devices = DeviceManager::Instance();
    const double rod = devices.HasTSController()
                           ? MetersToFeet(devices.GetTSController()->GetTSRodHeight(), job->is_metric)
                           : 0.0;
    const std::string ss = "\nSS,OP100,FP7,AR45.3030,ZE90.1500,SD25.500000,--FENCE";
    struct Case
    {
        double circle;
        double instrumentHeight;
        const char* heights;    // the heights record, or "" for none
        const char* circleText; // the backsight record's circle, or "" for none
    };
    const Case cases[] = {
        {12.3000, 1.5, "1.5000", "12.3000"}, // a station not noted yet
        {12.3000, 1.5, "", ""},              // nothing changed
        {12.3001, 1.5, "", "12.3001"},       // the circle moved
        {12.300105, 1.5, "", ""},            // less than the circle's last digit
        {12.3001, 1.6, "1.6000", ""},        // a new instrument height only
    };
    const std::string raw = job->GetRawFilePath();
    // The file's opening records come first, so each store below writes its
    // own records only.
    RawRecordBuffer() = "\n--Station set up";
    ASSERT_EQ(ERR_OK, job->WriteRawRecord(0));
    TSShotKind = 1;
    for (const Case& c : cases)
    {
        shot.backsightReference = c.circle;
        job->insthgt = c.instrumentHeight;
        const std::size_t before = ReadWhole(raw).size();
        view_->WriteTSStoreRecords(CZyvantView::StoreRequest(), point, "7");
        const std::string written = ReadWhole(raw).substr(before);
        std::string expected;
        if (*c.heights != '\0')
            expected += Printed("\nLS,HI%s,HR%.4f", c.heights, rod);
        if (*c.circleText != '\0')
        {
            const std::size_t bk = written.find("\nBK,OP100,BP200,BS");
            ASSERT_NE(std::string::npos, bk) << written;
            const std::size_t end = written.find('\n', bk + 1);
            const std::string record = written.substr(bk, end - bk);
            EXPECT_TRUE(EndsWith(record, std::string(",BC") + c.circleText)) << record;
            expected += record;
        }
        EXPECT_EQ(expected + ss, written) << c.circle;
    }
}

// A receiver that measures the lean of the pole notes it after the grid
// note; an averaged point only says that the lean was corrected.
TEST_F(StoreOnMainView, TheLeanOfThePoleIsNotedWithAGNSSPoint)
{
    TakeReading();
    Job* job = view_->m_job;
    GPSReading& block = view_->m_data_aux->m_raw_point.m_reading;
    block.m_tilt[0] = 0.01;
    block.m_tilt[1] = -0.02;
    block.m_tilt_companion = 98765432.1;
    block.m_words[2] = 0;
    job->m_raw_writer.m_ReceiverAllowsTilt = true;
    PointIdDesc point;
    point.SetNameChars("5");
    const std::string lean =
        Printed("\n--GSRD,TXD%.3f,TYD%.3f,THD,", RadiansToPackedDMS(0.01), RadiansToPackedDMS(-0.02));
    const std::string corrected = "\n--Average result with Tilted Pole Correction";
    struct Case
    {
        int sensor;
        int count;
        int correct;
        bool leanNoted;
        bool correctionNoted;
    };
    const Case cases[] = {
        {1, 1, 0, true, false},  // a single reading
        {0, 1, 0, false, false}, // no tilt sensor in use
        {1, 3, 1, false, true},  // averaged and corrected
        {1, 3, 0, false, false}, // averaged, not corrected
    };
    const std::string raw = job->GetRawFilePath();
    const int count = job->stake_ave;
    for (const Case& c : cases)
    {
        job->bUseInternalGNSSTiltSensor = c.sensor;
        job->stake_ave = c.count;
        job->uCorrectForTilt = c.correct;
        const std::size_t before = ReadWhole(raw).size();
        view_->WriteGNSSStoreRecords(CZyvantView::StoreRequest(), point, "5");
        const std::string written = ReadWhole(raw).substr(before);
        const std::size_t grid = written.find("\n--GS,PN5,");
        ASSERT_NE(std::string::npos, grid) << written;
        const std::size_t at = written.find(lean);
        EXPECT_EQ(c.leanNoted, at != std::string::npos && at > grid) << written;
        EXPECT_EQ(c.correctionNoted, written.find(corrected) != std::string::npos) << written;
    }
    job->stake_ave = count;
    job->bUseInternalGNSSTiltSensor = 0;
    job->uCorrectForTilt = 0;
}

// A rod height typed in the bar reaches the total station and recomputes the
// shot, except where the rod does not enter the point.
TEST_F(StoreOnMainView, ABarRodHeightRecomputesTheShotOnlyWhereTheRodCounts)
{
    Job* job = view_->m_job;
    DeviceManager& devices = DeviceManager::Instance();
    ControllerSettings settings;
    settings.instrument_type = MAKE_TS_SIMULATION;
    ASSERT_EQ(0, devices.GetTSController()->Select(settings));
    TSDriverController* ts = devices.GetTSController();
    auto rodInJobUnits = [&] { return MetersToFeet(ts->GetTSRodHeight(), job->is_metric); };
    devices.SetTSRodHeight(FeetToMeters(1.0, job->is_metric));
    TSReadingBlock& shot = view_->m_data_aux->TSBlock();
    shot.horizontalAngle = 0.5;
    shot.zenithAngle = 1.4;
    shot.slopeDistance = 30.0;
    struct Case
    {
        int routine;
        int kind;
        double height;
        bool applied;
    };
    const Case cases[] = {
        {1, 1, 2.0, true},                       // a new height
        {1, 1, 2.0, false},                      // the controller's own height: nothing to do
        {14, 1, 1.5, false},                     // remote elevation
        {11, 1, 1.5, false}, {1, 3, 1.5, false}, // a stored position
        {1, 9, 1.5, false},  {1, 1, 1.5, true},
    };
    double appliedElevation = 0.0;
    for (const Case& c : cases)
    {
        view_->SetRoutine(c.routine);
        TSShotKind = c.kind;
        const double rodBefore = rodInJobUnits();
        view_->m_store_east = view_->m_store_north = view_->m_store_elevation = -1.0;
        view_->ApplyRodHeightToStorePosition(c.height, false);
        if (c.applied)
        {
            EXPECT_NEAR(c.height, rodInJobUnits(), 1e-9);
            EXPECT_NE(-1.0, view_->m_store_elevation);
            // Half a unit less rod leaves the point half a unit higher.
            if (c.height == 1.5)
                EXPECT_NEAR(appliedElevation + 0.5, view_->m_store_elevation, 1e-9);
            appliedElevation = view_->m_store_elevation;
        }
        else
        {
            EXPECT_EQ(rodBefore, rodInJobUnits()) << c.routine << " " << c.kind;
            EXPECT_EQ(-1.0, view_->m_store_elevation) << c.routine << " " << c.kind;
        }
    }
    TSShotKind = 1;
    view_->SetRoutine(0);

    // After a store the typed height stays for the next shot; an abandoned
    // store changes nothing.
    job->m_keep_description = 1;
    view_->AfterStoreUpdate(false, 1.75, false);
    EXPECT_NEAR(1.5, rodInJobUnits(), 1e-9);
    EXPECT_EQ(1, job->m_keep_description);
    view_->AfterStoreUpdate(false, 1.75, true);
    EXPECT_NEAR(1.75, rodInJobUnits(), 1e-9);
    EXPECT_EQ(1, job->m_keep_description);
}

// A GNSS reading takes a new rod height and gives the store its prepared
// elevation; a height it already has leaves the store position alone.
TEST_F(StoreOnMainView, ABarRodHeightForAGNSSReadingSetsTheStoreElevation)
{
    TakeReading();
    Data* reading = view_->m_data_aux;
    const double prepared = reading->GetForPointStorage_xyz(true).z;
    view_->m_store_elevation = -1.0;
    view_->ApplyRodHeightToStorePosition(2.25, true);
    EXPECT_EQ(prepared, view_->m_store_elevation);
    view_->m_store_elevation = -1.0;
    view_->ApplyRodHeightToStorePosition(2.25, true);
    EXPECT_EQ(-1.0, view_->m_store_elevation);
    // No height typed: nothing to apply.
    view_->ApplyRodHeightToStorePosition(98765432.1, true);
    EXPECT_EQ(-1.0, view_->m_store_elevation);
}

// The bottom bar's entries at storing: the height applied to the position
// about to be stored, the refresh after a store, and a point stored at a
// position picked on the map.
#include <cmath>
#include <core/data/Data.h>
#include <core/entry/PointRecords.h>
#include <core/instruments/DeviceManager.h>
#include <core/instruments/GPSDriverController.h>
#include <core/instruments/TSDriverController.h>
#include <core/job/Job.h>
#include <core/points/CrdFile.h>
#include <core/util/Conversions.h>
#include <platform/WindowMessages.h>
#include <view/StoreValues.h>
#include <view/ZyvantView.h>

namespace
{
constexpr double kNoHeight = 98765432.1;
}

void CZyvantView::ApplyRodHeightToStorePosition(double rodHeight, bool gnss)
{
    Job* job = m_job;
    if (job == nullptr || m_data_aux == nullptr || rodHeight == kNoHeight)
        return;
    Data& reading = *m_data_aux;
    if (gnss)
    {
        // A reading that keeps its height keeps its position too.
        if (!reading.SetGNSSRodHeight(rodHeight))
            return;
        m_store_elevation = reading.GetForPointStorage_xyz(true).z;
        return;
    }
    DeviceManager& devices = DeviceManager::Instance();
    if (!devices.HasTSController())
        return;
    TSDriverController* controller = devices.GetTSController();
    const double current = MetersToFeet(controller->GetTSRodHeight(), job->is_metric);
    const bool robotic3D = job->isEnv3D != 0 && controller->IsRoboticType();
    // The remote-elevation and the routine-11 shots, stored positions and
    // shots without a rod are not computed from the rod height.
    if ((rodHeight == current && !robotic3D) || m_routine == 14 || m_routine == 11 || TSShotKind == 3 ||
        TSShotKind == 9)
        return;
    devices.SetTSRodHeight(FeetToMeters(rodHeight, job->is_metric));
    const TSReadingBlock& shot = reading.TSBlock();
    reading.ComputeTSReading(shot.zenithAngle, shot.horizontalAngle, shot.slopeDistance);
    const Point prepared = reading.GetForPointStorage_xyz(false);
    // Storage points hold the northing in x and the easting in y.
    m_store_north = prepared.x;
    m_store_east = prepared.y;
    m_store_elevation = prepared.z;
}

void CZyvantView::AfterStoreUpdate(bool gnss, double enteredHeight, bool stored)
{
    if (m_job == nullptr)
        return;
    if (!stored)
        return;
    m_saved_description_mode = static_cast<uint8_t>(m_job->m_keep_description);
    // The height typed for this point stays for the next one.
    if (enteredHeight != kNoHeight)
    {
        DeviceManager& devices = DeviceManager::Instance();
        const double metres = FeetToMeters(enteredHeight, m_job->is_metric);
        if (gnss && devices.HasGPSController())
            devices.SetGPSRodHeight(
                metres, devices.GetGPSController()->GetGPSControllerSettings().m_antenna.GetSlant());
        else if (!gnss && devices.HasTSController())
            devices.SetTSRodHeight(metres);
    }
    m_job->m_keep_description = m_saved_description_mode;
    // The slope distances of the two hubs belong to the stored shot.
    if (m_data != nullptr)
        m_data->m_ts.slopeDistance = 0.0;
    if (m_data_aux != nullptr)
        m_data_aux->m_ts.slopeDistance = 0.0;
    Invalidate();
}

int CZyvantView::StorePointAtPosition(double east, double north)
{
    Job* job = m_job;
    if (job == nullptr)
        return 0;
    PointIdDesc entry;
    double height = kNoHeight;
    GetPointFromBar(&entry, &height, 0, 0);
    if (!entry.HasName() || entry.IsNameEmpty())
    {
        ShowResourceMessage(1398, 141);
        return 0;
    }
    const double elevation = (job->isEnv3D != 0 && height != kNoHeight) ? height : 0.0;
    job->GetCrdFile().SetNextName(entry.GetNameChars());
    int32_t kept = 0;
    const int result = job->StoreCoordinates(east, north, elevation, &entry, 1, 1, &kept, 1);
    if (result == 0)
    {
        ShowResourceMessage(129, 141);
        return 1;
    }
    if (result == -1)
    {
        ShowResourceMessage(130, 141);
        return 1;
    }
    if (result != 1)
        return 1;
    const CrdPoint& current = job->GetCrdFile().GetLastStored();
    if (job->WriteStorePointRecord(&current) != ERR_OK)
        ReportRawWriteFailure();
    // Only a point that went into the file moves the next id on.
    job->FindNextFreePointName();
    const int slot =
        (std::fabs(east - m_picked[0][0]) <= 0.0001 && std::fabs(north - m_picked[0][1]) <= 0.0001) ? 0 : 1;
    m_picked_ids[slot] = String(current.GetNameChars() != nullptr ? current.GetNameChars() : "");
    Invalidate();
    return 1;
}

BOOL CZyvantView::OnStoreRoutineKey(UINT key)
{
    if (m_routine != 1)
        return FALSE;
    if (key == VK_RETURN)
    {
        OnStoreStore(InstrumentSelection::Current().IsGNSSMode());
        DrawNow();
        return TRUE;
    }
    if (key == VK_ESCAPE)
    {
        ReturnToMainMenu();
        return TRUE;
    }
    return FALSE;
}

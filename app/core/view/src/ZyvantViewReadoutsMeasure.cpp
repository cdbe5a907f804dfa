// Measuring and showing a reading on request, the rod height typed in the
// bar, and the direction in which the rover walks.
#include <basekit/DebugLog.h>
#include <cmath>
#include <core/data/Data.h>
#include <core/entry/PointRecords.h>
#include <core/instruments/DeviceManager.h>
#include <core/instruments/GPSDriverController.h>
#include <core/instruments/InstrumentSelection.h>
#include <core/instruments/TSDriverController.h>
#include <core/job/Job.h>
#include <core/util/Conversions.h>
#include <view/StoreValues.h>
#include <view/ZyvantView.h>

namespace
{
constexpr double kNoHeight = 98765432.1;

// The unit vector from (n, e) towards the target; (0, 1) when they meet.
void UnitDirectionTo(double n, double e, double targetN, double targetE, double vector[2])
{
    const double dn = targetN - n;
    const double de = targetE - e;
    const double length = std::hypot(dn, de);
    if (length <= 0.0)
    {
        vector[0] = 0.0;
        vector[1] = 1.0;
        return;
    }
    vector[0] = dn / length;
    vector[1] = de / length;
}
} // namespace

double GetTravelMinimumMove(int status, bool gnss)
{
    double move = !gnss ? 0.7 : (status == 4 ? 2.0 : 25.0);
    if (g_GlobalUnitSystem == 1)
        move *= 0.3048780487804878;
    return move;
}

void CZyvantView::UseTravelDirection(bool on)
{
    if (on && !m_travel_direction)
        m_travel_direction = std::make_unique<TravelDirection>();
    else if (!on)
        m_travel_direction.reset();
}

void CZyvantView::TrackTravelDirection(TravelDirection& record, double northing, double easting, int status,
                                       bool gnss, bool flag)
{
    if (!gnss && !flag)
    {
        UnitDirectionTo(northing, easting, record.anchor[0], record.anchor[1], record.vector);
        return;
    }
    bool moved = true;
    if (record.state != 0)
    {
        const double dn = northing - record.previous[0];
        const double de = easting - record.previous[1];
        moved = dn * dn + de * de >= 1e-12;
    }
    if (record.state == 0)
    {
        // The anchor starts a millimetre behind in northing.
        record.anchor[0] = northing - 0.001;
        record.anchor[1] = easting;
        record.latest[0] = northing;
        record.latest[1] = easting;
        UnitDirectionTo(northing, easting, record.anchor[0], record.anchor[1], record.vector);
        record.state = 2;
    }
    if (moved)
    {
        const double minimum = GetTravelMinimumMove(status, gnss);
        const double dn = northing - record.anchor[0];
        const double de = easting - record.anchor[1];
        if (dn * dn + de * de <= minimum * minimum)
        {
            record.latest[0] = northing;
            record.latest[1] = easting;
        }
        else
        {
            record.anchor[0] = (record.anchor[0] + record.latest[0]) / 2.0;
            record.anchor[1] = (record.anchor[1] + record.latest[1]) / 2.0;
            record.latest[0] = northing;
            record.latest[1] = easting;
            UnitDirectionTo(record.anchor[0], record.anchor[1], northing, easting, record.vector);
        }
        record.previous[0] = northing;
        record.previous[1] = easting;
    }
}

void CZyvantView::CopyReadingToSecondHub()
{
    if (m_data == nullptr || m_data_aux == nullptr)
        return;
    m_data_aux->CopyGPSPart(*m_data);
    m_data_aux->CopyTSPart(*m_data);
}

void CZyvantView::CheckRodHeightChange(double height)
{
    if (height == kNoHeight || m_job == nullptr)
        return;
    const bool changed = height != m_bar_rod_height;
    m_bar_rod_height = height;
    if (!changed)
        return;
    if (!InstrumentSelection::Current().IsGNSSMode())
    {
        if (g_debug->IsDebugLoggingOn(1))
            g_debug->WriteDebugComment(static_cast<DebugFilter>(1),
                                       "TS Rod height changed.  Clearing TS Position Data");
        if (CZyvantView* first = GetFirstView(); first != nullptr && first->m_data != nullptr)
            first->m_data->ClearTSPositionData();
        return;
    }
    if (g_debug->IsDebugLoggingOn(1))
        g_debug->WriteDebugComment(static_cast<DebugFilter>(1),
                                   "GPS Rod height changed.  Clearing GPS Position Data");
    if (CZyvantView* first = GetFirstView(); first != nullptr && first->m_data != nullptr)
        first->m_data->m_gps_storage_set = 0;
}

int CZyvantView::ReadBarAndMeasure(bool gnss, PointIdDesc* point, bool force)
{
    PointIdDesc entry;
    double height = kNoHeight;
    GetPointFromBar(point != nullptr ? point : &entry, &height, 0, 0);
    CheckRodHeightChange(height);
    if (gnss)
    {
        GPSDriverController* controller = DeviceManager::Instance().GetGPSController();
        (void)force;
        return controller != nullptr ? controller->GetLastResult() : 0;
    }
    TSDriverController* controller = DeviceManager::Instance().GetTSController();
    if (controller == nullptr)
        return 0;
    const int result = controller->GetLastResult();
    const double distance = m_data != nullptr ? m_data->m_ts.slopeDistance : 0.0;
    if (result == 1 && (distance == 0.0 || distance == kNoHeight))
        return -1;
    return result;
}

int CZyvantView::MeasureAndShowReading(bool gnss, const int* taken, bool force)
{
    int result = 0;
    if (taken != nullptr && *taken == 1)
        result = 1;
    else
    {
        ResetReferencePoints(2);
        result = ReadBarAndMeasure(gnss, nullptr, force);
    }
    if (result != 1)
    {
        ShowNoReading(gnss, result);
        return result;
    }
    CopyReadingToSecondHub();
    GetPrecisionDisplayMode(nullptr);
    PointIdDesc entry;
    double height = kNoHeight;
    GetPointFromBar(&entry, &height, 0, 0);
    CheckRodHeightChange(height);
    FormatHubPointTexts(*m_data_aux, m_coordinate_texts);
    if (gnss)
        UpdateLevelBubble(gnss);
    if (m_travel_direction)
    {
        const Point position = m_data_aux->GetForPointStorage_xyz(gnss);
        const bool flag = gnss ? InstrumentSelection::Current().IsGNSSMode() : false;
        TrackTravelDirection(*m_travel_direction, position.x, position.y, m_data_aux->GetSolutionStatus(),
                             gnss, flag);
    }
    Invalidate();
    return result;
}

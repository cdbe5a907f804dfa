// The read-outs of the main screen while a measuring routine runs: the
// coordinates of the current reading and the GNSS status line with the
// precisions and the dilution of precision or the figure of merit.
#include <algorithm>
#include <cmath>
#include <core/data/Data.h>
#include <core/entry/PointRecords.h>
#include <core/instruments/DeviceManager.h>
#include <core/instruments/GPSDriverController.h>
#include <core/instruments/InstrumentSelection.h>
#include <core/job/Job.h>
#include <core/points/CrdFile.h>
#include <core/util/Conversions.h>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <platform/framework/FrameWnd.h>
#include <view/StoreValues.h>
#include <view/ZyvantView.h>

namespace
{
String Printed(const wchar_t* format, ...)
{
    wchar_t text[256];
    va_list args;
    va_start(args, format);
    std::vswprintf(text, 256, format, args);
    va_end(args);
    return String(text);
}

} // namespace

String CZyvantView::LoadPDOPLabel()
{
    return String::FromResource(326);
}

void CZyvantView::FormatPDOPText(const Data& hub, int decimals, char* text, int size)
{
    if (text == nullptr || size <= 0)
        return;
    const String label = LoadPDOPLabel();
    const double pdop = hub.PDOP;
    std::string out = String(label).c_char_str();
    if (pdop != 0.0)
    {
        char number[64];
        std::snprintf(number, sizeof number, "%.*f", std::clamp(decimals, 0, 9), pdop);
        out += number;
    }
    std::snprintf(text, static_cast<std::size_t>(size), "%s", out.c_str());
}

void CZyvantView::GetPrecisionDisplayMode(int* out)
{
    const bool applies =
        m_job != nullptr && m_job->uIncrVisStkGps != 0 && InstrumentSelection::Current().IsGNSSMode();
    if (!applies)
    {
        if (out != nullptr)
            *out = -1;
        else
            m_precision_display_mode = -1;
        return;
    }
    if (out != nullptr)
        *out = m_data->GetSolutionStatus() == 4 ? 0 : 1;
    else
        m_precision_display_mode = m_data_aux->GetSolutionStatus() != 4 ? 1 : 0;
}

void CZyvantView::FormatHubPointTexts(const Data& hub, String texts[3]) const
{
    const Point point = hub.GetCurrentPoint();
    const double values[3] = {point.x, point.y, point.z};
    const wchar_t* labels[3] = {L"N", L"E", L"Z"};
    for (int i = 0; i < 3; ++i)
        texts[i] = std::isfinite(values[i]) ? Printed(L"%ls: %.4f", labels[i], values[i])
                                            : Printed(L"%ls: . . . .", labels[i]);
}

String CZyvantView::FormatGNSSStatusLine(const Data& hub) const
{
    const GPSReading& block = hub.PositionBlock();
    const int unit = m_job != nullptr ? m_job->is_metric : 1;
    const int order = 0;
    const String horizontal = Printed(L"%ls%.3f", String::FromResource(25508 + order).c_str(),
                                      MetersToFeet(block.m_horizontal_precision, unit));
    const String vertical = Printed(L"%ls%.3f", String::FromResource(25515 + order).c_str(),
                                    MetersToFeet(block.m_vertical_precision, unit));
    std::wstring dop;
    const double fom = hub.FigureOfMerit;
    if (fom != 0.0 && hub.HasFOMOnly())
        dop = Printed(L" FOM:%d", static_cast<int>(fom)).c_str();
    else
    {
        char pdop[64];
        FormatPDOPText(hub, 2, pdop, sizeof pdop);
        dop = L" ";
        dop += String(pdop).c_str();
        const bool byDistance = m_routine == 7 && (m_auto_type == 0 || m_auto_type == 2);
        if (!byDistance)
        {
            const double gdop = hub.GDOP;
            const double tdop = hub.TDOP;
            if (gdop != 0.0)
                dop += Printed(L" GDOP:%.2f", gdop).c_str();
            if (tdop != 0.0)
                dop += Printed(L" TDOP:%.2f", tdop).c_str();
        }
    }
    std::wstring line = horizontal.c_str();
    line += L" ";
    line += vertical.c_str();
    line += dop;
    return String(line.c_str());
}

int CZyvantView::GetPointFromBar(PointIdDesc* point, double* height, int flag, int mode)
{
    (void)flag;
    (void)mode;
    if (height != nullptr)
        *height = 98765432.1;
    if (point == nullptr || m_job == nullptr)
        return 1;
    point->Clear(true);
    // The bottom bar's entry: without a bar the job's next point id and its
    // description are the entry.
    Job* job = m_job;
    const PointId& next = job->GetCrdFile().GetNextName();
    if (job->pntno2.HasName() && !job->pntno2.IsNameEmpty())
        point->SetNameChars(job->pntno2.GetNameChars());
    else if (next.HasName())
        point->SetNameChars(next.GetNameChars());
    if (job->pntno2.GetDescChars() != nullptr)
        point->SetDescChars(job->pntno2.GetDescChars());
    return 1;
}

int CZyvantView::TakeStatusGNSSReading(int purpose, bool takeNoReading)
{
    (void)purpose;
    GPSDriverController* gps = DeviceManager::Instance().GetGPSController();
    if (gps == nullptr)
        return 0;
    if (!takeNoReading)
    {
        Job* job = m_job;
        if (GNSSStoreKind == 4 && job != nullptr && job->stake_ave > 1)
            TakeAveragedGNSSReading(job->stake_ave);
        else if (m_data->TakeGPSReading(1, 2) == 1)
            m_data->MarkGPSPointSet();
    }
    return gps->GetLastResult();
}

int CZyvantView::TakeAveragedGNSSReading(int count)
{
    Job* job = m_job;
    CWnd* frame = GetParentFrame();
    const int result = m_data->TakeAveragedGPSReading(
        frame != nullptr ? frame->m_hWnd : nullptr, count, job->advavg_isincrementonlyvalidreading != 0,
        job->advavg_isbeepon != 0, job->advavg_islogaverage != 0);
    if (GPSDriverController* gps = DeviceManager::Instance().GetGPSController())
        gps->SetLastResult(result);
    return result;
}

int CZyvantView::UpdateInstrumentStatus(int purpose, bool gnss, bool takeNoReading)
{
    PointIdDesc entry;
    double height = 98765432.1;
    GetPointFromBar(&entry, &height, 0, 0);
    // The total station's read-outs come with its measuring screens.
    const int result = gnss ? TakeStatusGNSSReading(purpose, takeNoReading) : 0;
    if (result != 1)
    {
        ShowNoReading(gnss, result);
        return result;
    }
    FormatHubPointTexts(*m_data, m_coordinate_texts);
    if (gnss)
        UpdateLevelBubble(gnss);
    if (purpose != 2 && gnss)
        m_status_line = FormatGNSSStatusLine(*m_data);
    return result;
}

void CZyvantView::ShowNoReading(bool gnss, int result)
{
    for (String& text : m_coordinate_texts)
        text = L". . . .";
    m_status_line = gnss && m_data != nullptr ? m_data->FormatResultText(result) : String::FromResource(2379);
    // A reading that failed is not there to be stored.
    if (m_data != nullptr && gnss && GNSSStoreKind != 5)
        m_data->m_gps_storage_set = 0;
}

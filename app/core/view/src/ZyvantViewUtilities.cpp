// Small operations of the main view that other screens call.
#include <cmath>
#include <core/instruments/InstrumentSelection.h>
#include <core/job/Job.h>
#include <cstring>
#include <new>
#include <platform/Window.h>
#include <view/ZyvantView.h>

bool IsPositionUnset(const ViewPosition& position)
{
    return position.east == -98765432.1 && position.north == -98765432.1;
}

bool IsPositionDifferent(const ViewPosition& position, double east, double north)
{
    return position.east != east || position.north != north;
}

int CZyvantView::EnsureSinCosTables()
{
    if (m_cos_table != nullptr && m_sin_table != nullptr)
        return 1;
    m_cos_table = new (std::nothrow) double[360];
    if (m_cos_table == nullptr)
        return 0;
    m_sin_table = new (std::nothrow) double[360];
    if (m_sin_table == nullptr)
    {
        delete[] m_cos_table;
        m_cos_table = nullptr;
        return 0;
    }
    for (int degree = 0; degree < 360; ++degree)
    {
        const double radians = degree * 3.14159265358979323846 / 180.0;
        m_cos_table[degree] = std::cos(radians);
        m_sin_table[degree] = std::sin(radians);
    }
    return 1;
}

int CZyvantView::RedrawWithMapRoutine()
{
    const int32_t routine = m_routine;
    m_routine = 12;
    int result = 0;
    if (m_hWnd != nullptr)
    {
        Invalidate(TRUE);
        result = ::UpdateWindow(m_hWnd);
    }
    m_routine = routine;
    return result;
}

void CZyvantView::AppendDistanceUnitMark(String& text) const
{
    if (m_job == nullptr)
        return;
    if (m_job->is_metric == 1)
        text += L"m";
    else if (m_job->DistanceUnit != 2)
        text += L"'";
}

namespace
{
void AppendKeys(char* buffer, int size, const char* keys)
{
    if (buffer == nullptr || size <= 0)
        return;
    const std::size_t used = strnlen(buffer, static_cast<std::size_t>(size));
    if (used >= static_cast<std::size_t>(size))
        return;
    const std::size_t comma = used > 0 ? 1 : 0;
    if (used + comma + std::strlen(keys) + 1 > static_cast<std::size_t>(size))
        return;
    if (comma)
        buffer[used] = ',';
    std::memcpy(buffer + used + comma, keys, std::strlen(keys) + 1);
}
} // namespace

void CZyvantView::GetJobFileFilterKeys(char* buffer, int size, void*, int* option)
{
    AppendKeys(buffer, size, "IDS_STRING5294;IDS_STRING14907");
    if (option != nullptr)
        *option = 0;
}

void CZyvantView::GetJobFileTypeKeys(char* buffer, int size)
{
    AppendKeys(buffer, size, "IDS_STRING14906");
}

int CZyvantView::GetBluetoothWakeupMs(int portKind)
{
    int delay = 0;
    switch (portKind)
    {
    case 6:
        delay = 3000;
        break;
    case 12:
        delay = 10000;
        break;
    case 4:
    case 9:
    case 13:
    case 15:
    case 16:
        // The hand-held's own Bluetooth stack: no model here needs less.
        delay = 6000;
        break;
    default:
        return 0;
    }
    const InstrumentSelection& selection = InstrumentSelection::Current();
    const int32_t make = selection.GetInstrumentType();
    const int32_t model = selection.GetSubType();
    if ((make == '5' && model == 22) || (make == '#' && (model == 3 || model == 4)) || make == 'T')
        delay = 20000;
    return delay;
}

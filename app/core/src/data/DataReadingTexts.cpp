// Short texts about the kept GNSS reading: its solution status, satellite
// count, and why a reading is refused. Resource texts used as formats go
// through the counted formatter, so a translated text with other conversions
// cannot read arguments it was not given.

#include <cmath>
#include <core/data/Data.h>
#include <core/instruments/DeviceManager.h>
#include <core/instruments/GPSDriverController.h>
#include <core/instruments/InstrumentSelection.h>
#include <core/job/Job.h>
#include <core/util/Conversions.h>
#include <platform/CheckedFormat.h>

namespace
{
String Resource(unsigned id)
{
    String text;
    text.LoadStringW(id);
    return text;
}

String FormatResource(unsigned id, std::initializer_list<FormatArgument> args)
{
    const String format = Resource(id);
    return String(FormatArguments(format.c_str(), args).c_str());
}

// The label without its last character (the labels end in a colon).
String LabelWithoutLast(const String& label)
{
    return label.Length() > 0 ? label.Left(label.Length() - 1) : label;
}

bool GNSSSimulationSelected()
{
    return InstrumentSelection::Current().mode == InstrumentSelection::MODE_GNSS_SIMULATION;
}

const GPSControllerSettings& ReceiverTolerances()
{
    return DeviceManager::Instance().GetGPSController()->GetGPSControllerSettings();
}
} // namespace

String LoadCoordLabelA()
{
    return String(L"HRMS:");
}

String LoadCoordLabelB()
{
    return String(L"VRMS:");
}

void Data::FormatSolutionStatus(int32_t status, int32_t mode, String& text, bool shortForm)
{
    text = String();
    if (status == 4)
    {
        text = Resource(shortForm ? 272u : 1725u);
        switch (mode)
        {
        case 6:
            text += L" ";
            text += Resource(25321);
            break;
        case 7:
            text += L" ";
            text += Resource(25322);
            break;
        case 21:
        case 22:
            text += L"*";
            break;
        case 26:
            text = String(L"RTK L1 Fixed");
            break;
        case 27:
            text = String(L"RTK WL Fixed");
            break;
        case 29:
            text = String(L"RTK Dual Fixed");
            break;
        case 35:
            text += L"+";
            break;
        case 36:
            text += L"(aRTK)";
            break;
        case 37:
            text += L"(aRTK-Atlas)";
            break;
        case 38:
            text = String(L"Atlas(Converged)");
            break;
        default:
            break;
        }
    }
    else if (status == 3)
    {
        text = Resource(shortForm ? 273u : 1724u);
        if (mode == 6 || mode == 7)
        {
            text += L" ";
            text += Resource(mode == 6 ? 25321u : 25322u);
        }
        else if (mode == 36)
            text += L"(aRTK)";
        else if (mode == 37)
            text += L"(aRTK-Atlas)";
        else if (mode == 38)
            text = String(L"Atlas(Converging)");
    }
    else if (status == 2)
    {
        text = Resource(26161);
        text += String::Format(L"%d", static_cast<int>(mode));
        if (mode == 34)
        {
            // A receiver that does not shift the datum reports its
            // corrections in their own frame.
            if (!DeviceManager::Instance().GetGPSController()->GetGPSSettings().m_rcvr_datum_shift)
                text += L" (ITRF2008CE)";
            else if (GetJob())
            {
                const GPSControllerSettings& tolerances = ReceiverTolerances();
                const GPSReading& block = PositionBlock();
                if (block.m_horizontal_precision > tolerances.tol_cep ||
                    block.m_vertical_precision > tolerances.tol_sep)
                {
                    m_precision_within_tolerance = 0;
                    text += L"*";
                }
                else
                    m_precision_within_tolerance = 1;
            }
        }
    }
    else
        text = Resource(shortForm ? 274u : 1726u);

    const bool simulation = GNSSSimulationSelected();
    if (simulation && text.Length() > 5)
        text = text.Left(4);
    const Job* job = GetJob();
    if (job && job->m_apply_base_translation)
        text += L"^";
    if (mode == 20 || mode == 22)
        text += L"+INS";
    if (simulation)
    {
        text += L"(";
        text += Resource(3822).Left(3);
        text += L")";
    }
}

void Data::GetSolutionStatusText(String& text, bool shortForm)
{
    FormatSolutionStatus(GetSolutionStatus(), static_cast<int32_t>(PositionMode()), text, shortForm);
}

void Data::FormatSatelliteCount(String& text) const
{
    const int used = GetSatellitesUsed();
    const int tracked = GetSatellitesTracked();
    if (used > 0 && tracked > 0)
        text = String::Format(L"%d/%d", used, tracked);
    else if (used > 0)
        text = String::Format(L"%d", used);
    else if (tracked > 0)
        text = String::Format(L"%d", tracked);
    else
        text = Resource(2031);
}

String Data::FormatSatelliteCounts() const
{
    String text;
    FormatSatelliteCount(text);
    return text;
}

int Data::PrecisionExceedsTolerance(String* text) const
{
    const GPSControllerSettings& tolerances = ReceiverTolerances();
    const GPSReading& block = PositionBlock();
    if (block.m_horizontal_precision > tolerances.tol_cep)
    {
        if (text)
            FormatToleranceText(*text, block.m_horizontal_precision, LabelWithoutLast(LoadCoordLabelA()),
                                tolerances.tol_cep, GetJob() ? GetJob()->is_metric : 1);
        return 1;
    }
    if (block.m_vertical_precision > tolerances.tol_sep)
    {
        if (text)
            FormatToleranceText(*text, block.m_vertical_precision, LabelWithoutLast(LoadCoordLabelB()),
                                tolerances.tol_sep, GetJob() ? GetJob()->is_metric : 1);
        return 1;
    }
    return 0;
}

void Data::FormatToleranceText(String& text, double value, const String& label, double tolerance,
                               int unitKind) const
{
    String valueText, toleranceText;
    if (unitKind == 1)
    {
        const String unit = Resource(9877);
        valueText = String(FormatArguments(L"%.0lf %s", {value * 1000.0, unit.c_str()}).c_str());
        toleranceText = String(FormatArguments(L"%.0lf %s", {tolerance * 1000.0, unit.c_str()}).c_str());
    }
    else
    {
        valueText = String::Format(L"%.3lf", MetersToFeet(value, unitKind));
        toleranceText = String::Format(L"%.3lf", MetersToFeet(tolerance, unitKind));
    }
    text = FormatResource(8795, {valueText.c_str(), label.c_str(), toleranceText.c_str()});
}

int Data::MissingPrecisionText(String& text) const
{
    if (IsGPSType60Or85())
        return 0;
    const GPSReading& block = PositionBlock();
    String label;
    if (block.m_horizontal_precision == 0.0)
        label = LabelWithoutLast(LoadCoordLabelA());
    else if (block.m_vertical_precision == 0.0)
        label = LabelWithoutLast(LoadCoordLabelB());
    else
        return 0;
    if (block.m_error_type == GPS_ERROR_NONE)
        return 0;
    const String reason = Resource(2304);
    text = FormatResource(2374, {label.c_str(), reason.c_str()});
    return 1;
}

void Data::BothPrecisionLabelsText(String& text) const
{
    const String a = LabelWithoutLast(LoadCoordLabelA());
    const String b = LabelWithoutLast(LoadCoordLabelB());
    text = FormatResource(2060, {a.c_str(), b.c_str()});
}

void Data::GetReadingFailureText(String& text, int code, bool flag) const
{
    if (!m_message_text.IsEmpty())
    {
        text = m_message_text;
        return;
    }
    unsigned id = 995;
    switch (code)
    {
    case -5:
        id = flag ? 535u : 991u;
        break;
    case -6:
        id = 992;
        break;
    case -7:
        id = 993;
        break;
    case -8:
        id = 994;
        break;
    case -9:
        id = 1019;
        break;
    default:
        break;
    }
    text = Resource(id);
}

String Data::FormatResultText(int code) const
{
    String text;
    GetReadingFailureText(text, code, false);
    return text;
}

void Data::GetReadingStateText(int state, int code, String& text) const
{
    switch (state)
    {
    case 0:
        text = Resource(6245);
        break;
    case 2:
        text = Resource(15350);
        break;
    case 3:
    {
        const bool verifying = InstrumentSelection::Current().IsGNSSMode() &&
                               DeviceManager::Instance().GetGPSController()->GetGPSSettings().m_use_SureFix;
        text = Resource(verifying ? 3970u : 8613u);
        break;
    }
    case 4:
        BothPrecisionLabelsText(text);
        break;
    case 5:
        if (!MissingPrecisionText(text))
            text = String();
        break;
    case 6:
        text = Resource(2355);
        break;
    case 7:
        text = Resource(6756);
        break;
    default:
        GetReadingFailureText(text, code, false);
        break;
    }
}

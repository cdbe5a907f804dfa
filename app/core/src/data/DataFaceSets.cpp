// Measuring a point in both faces of the telescope: the mean of face one and
// face two removes the instrument's collimation and index errors. The faces
// are checked against the job's tolerances before they are averaged, and a
// raw note keeps both.

#include <chrono>
#include <cmath>
#include <core/data/Data.h>
#include <core/instruments/DeviceManager.h>
#include <core/instruments/TSDriverController.h>
#include <core/job/Job.h>
#include <core/points/CrdFile.h>
#include <core/raw/RawRecordBuffer.h>
#include <core/shell/ShellServices.h>
#include <core/util/Conversions.h>
#include <cstdio>
#include <platform/CheckedFormat.h>
#include <platform/MessageBox.h>
#include <platform/WindowMessages.h>
#include <thread>

namespace
{
constexpr double kUnobserved = 98765432.1;

String Resource(unsigned id)
{
    String text;
    text.LoadStringW(id);
    return text;
}

double Reduced(double degrees)
{
    ReduceAngleInPlace(degrees);
    return degrees;
}

double Packed(double degrees)
{
    ToPackedDMSInPlace(degrees);
    return degrees;
}

// A tolerance question: Yes (measure again), No (accept) or Cancel. Without
// a message box nothing can be accepted, and the faces are given up.
int AskTolerance(unsigned id, double difference, double tolerance)
{
    char differenceText[64], toleranceText[64];
    FormatAngleAsDMSText(difference, differenceText);
    FormatAngleAsDMSText(tolerance, toleranceText);
    const String text(FormatArguments(Resource(id).c_str(), {differenceText, toleranceText}).c_str());
    return ShellMessageBox(ShellMainWindow(), text, nullptr, MB_YESNOCANCEL | MB_ICONWARNING);
}

bool AskYesNo(unsigned id)
{
    return ShellMessageBox(ShellMainWindow(), Resource(id), nullptr, MB_YESNO | MB_ICONQUESTION) == IDYES;
}

// Whole seconds of an angle; a difference that is 5" in packed DMS must not
// become 4.99999" through the decimal conversion.
long WholeSeconds(double degrees)
{
    return static_cast<long>(degrees * 3600.0 + 1e-6);
}
} // namespace

double MeanFaceAngle(double foresight1, double foresight2, double backsight1, double backsight2)
{
    const double a = Reduced(foresight1 - backsight1);
    double b = Reduced(foresight2 - backsight2);
    if (a - b > 180.0)
        b += 360.0;
    else if (a - b < -180.0)
        b -= 360.0;
    return Reduced((a + b) / 2.0);
}

int ReduceDirectionSetRound(const double in[12], double out[24])
{
    // Inputs: backsight face one, foresight face one, backsight face two,
    // foresight face two, each (H, Z, S); angles packed DMS.
    const double bH1 = in[0], bZ1 = in[1], bS1 = in[2], fH1 = in[3], fZ1 = in[4], fS1 = in[5];
    const double bH2 = in[6], bZ2 = in[7], bS2 = in[8], fH2 = in[9], fZ2 = in[10], fS2 = in[11];
    const bool foresightOne = fH1 != kUnobserved;
    const bool faceTwo = bH2 != kUnobserved;

    // 1. Horizontal.
    if (!foresightOne)
        out[0] = out[7] = out[12] = out[17] = 0.0;
    else if (!faceTwo)
    {
        const double turned = Reduced(DMSToDecimalDegrees(fH1) - DMSToDecimalDegrees(bH1));
        out[0] = out[7] = out[12] = Packed(turned);
        out[17] = 0.0;
    }
    else
    {
        const double a = Reduced(DMSToDecimalDegrees(fH1) - DMSToDecimalDegrees(bH1));
        const double b = Reduced(DMSToDecimalDegrees(fH2) - DMSToDecimalDegrees(bH2));
        out[0] = Packed(MeanFaceAngle(DMSToDecimalDegrees(fH1), DMSToDecimalDegrees(fH2),
                                      DMSToDecimalDegrees(bH1), DMSToDecimalDegrees(bH2)));
        out[7] = Packed(std::max(a, b));
        out[12] = Packed(std::min(a, b));
        double spread = std::max(a, b) - std::min(a, b);
        if (spread > 180.0)
            spread = 360.0 - spread;
        out[17] = Packed(spread);
    }

    // 2. Slope distances.
    out[5] = (bS1 + bS2) / 2.0;
    if (foresightOne)
        out[6] = (fS1 + fS2) / 2.0;

    // 3 and 4. Horizontal distances per face.
    auto horizontalDistances = [](double s1, double z1, double s2, double z2, bool guard, double& mean,
                                  double& larger, double& smaller, double& spread)
    {
        const bool has1 = !guard || s1 > 0.0, has2 = !guard || s2 > 0.0;
        const double h1 = has1 ? std::fabs(s1 * std::sin(DMSToDecimalDegrees(z1) * M_PI / 180.0)) : 0.0;
        const double h2 = has2 ? std::fabs(s2 * std::sin(DMSToDecimalDegrees(z2) * M_PI / 180.0)) : 0.0;
        if (has1 && has2)
        {
            mean = (h1 + h2) / 2.0;
            larger = std::max(h1, h2);
            smaller = std::min(h1, h2);
            spread = larger - smaller;
        }
        else if (has1 || has2)
        {
            mean = larger = smaller = has1 ? h1 : h2;
            spread = 0.0;
        }
        else
            mean = larger = smaller = spread = 0.0;
    };
    horizontalDistances(bS1, bZ1, bS2, bZ2, true, out[3], out[10], out[15], out[22]);
    if (foresightOne)
        horizontalDistances(fS1, fZ1, fS2, fZ2, false, out[4], out[11], out[16], out[23]);

    // 5 and 6. Zenith angles of both faces, the second turned back.
    auto zeniths = [](double z1, double z2, double horizontal, double& mean, double& larger, double& smaller,
                      double& spread, double& heightSpread)
    {
        const double a = DMSToDecimalDegrees(z1);
        const double b = 360.0 - DMSToDecimalDegrees(z2);
        mean = Packed((a + b) / 2.0);
        larger = Packed(std::max(a, b));
        smaller = Packed(std::min(a, b));
        const double s = std::max(a, b) - std::min(a, b);
        spread = Packed(s);
        heightSpread = (std::fabs(s - 90.0) < 1e-17 || std::fabs(s - 270.0) < 1e-17)
                           ? kUnobserved
                           : horizontal * std::tan(s * M_PI / 180.0);
    };
    zeniths(bZ1, bZ2, out[3], out[1], out[8], out[13], out[18], out[20]);
    if (foresightOne)
        zeniths(fZ1, fZ2, out[4], out[2], out[9], out[14], out[19], out[21]);
    return 0;
}

int Data::MeasureFaceOne()
{
    TSDriverController* ts = DeviceManager::Instance().GetTSController();
    const Job* job = GetJob();
    for (;;)
    {
        TakeTSReadingChecked(0, job ? job->num_rdgs : 1, 0, 1);
        if (ts->GetLastResult() == 1)
            break;
        if (!AskYesNo(488))
            return 0;
        std::this_thread::sleep_for(std::chrono::milliseconds(1000));
    }
    ShellAlertSound(1);
    return 1;
}

int Data::MeasureFaceTwo(const char* pointId)
{
    (void)pointId; // names the results sheet, which this build does not show
    TSDriverController* ts = DeviceManager::Instance().GetTSController();
    Job* job = GetJob();
    const double h1 = m_ts.horizontalAngle, z1 = m_ts.zenithAngle, s1 = m_ts.slopeDistance;
    auto restore = [&]
    {
        m_ts.horizontalAngle = h1;
        m_ts.zenithAngle = z1;
        m_ts.slopeDistance = s1;
    };
    LoadOccupiedAndBacksight();
    for (;;)
    {
        TakeTSReadingChecked(0, job ? job->num_rdgs : 1, 1, 3);
        if (ts->GetLastResult() == 1)
            break;
        if (!AskYesNo(488))
        {
            restore();
            return -2;
        }
    }
    const double h2 = m_ts.horizontalAngle;
    double z2 = m_ts.zenithAngle;
    double s2 = m_ts.slopeDistance;
    if (ts->GetTSControllerSettings().angle_only_f2)
        s2 = s1;
    if (z2 < 0.0)
        z2 += 360.0;

    char note[200];
    std::snprintf(note, sizeof note, "\n--F1 AR %.4lf ZE %.4lf SD %.4lf\n--F2 AR %.4lf ZE %.4lf SD %.4lf", h1,
                  z1, s1, h2, z2, s2);
    RawRecordBuffer() += note;

    const double scale = job ? job->project_scale_ts : 1.0;
    const int curvature = job ? job->c_and_r : 0;
    const int metric = job ? job->is_metric : 1;
    double hd1 = 0, dz1 = 0, hd2 = 0, dz2 = 0;
    SlopeToHorizontalVertical(scale, curvature, metric, s1, DMSToDecimalDegrees(z1), hd1, dz1);
    SlopeToHorizontalVertical(scale, curvature, metric, s2, DMSToDecimalDegrees(z2), hd2, dz2);

    int result = 1;
    // Horizontal: face two turned back by 180 degrees, next to face one.
    const double H1 = DMSToDecimalDegrees(h1);
    double u = DMSToDecimalDegrees(h2) + 180.0;
    if (H1 - u > 180.0)
        u += 360.0;
    else if (H1 - u < -180.0)
        u -= 360.0;
    const double horizontalDifference = std::fabs(H1 - u);
    const double horizontalTolerance = job ? DMSToDecimalDegrees(job->tol_hobs) : 0.0;
    // Faces that disagree beyond the tolerance are asked about in every
    // reading state, so that no averaged angle hides them.
    if (WholeSeconds(horizontalDifference) >= WholeSeconds(horizontalTolerance))
    {
        const int answer = AskTolerance(2353, horizontalDifference, horizontalTolerance);
        if (answer == IDYES)
            result = 0;
        else if (answer != IDNO)
            result = -1;
    }
    const double horizontal = ReadingState == 8 ? Packed(Reduced((H1 + u) / 2.0)) : h1;

    // Vertical: the sum of the zenith angles is twice the index error.
    double zenith = z1;
    if (result == 1)
    {
        double zz2 = DMSToDecimalDegrees(z2);
        if (zz2 >= 180.0)
            zz2 -= 360.0;
        else if (zz2 <= -180.0)
            zz2 += 360.0;
        const double Z1 = DMSToDecimalDegrees(z1);
        const double verticalDifference =
            job && job->vobs_type == 2 ? std::fabs(Z1 - DMSToDecimalDegrees(z2)) : std::fabs(zz2 + Z1);
        const double verticalTolerance = job ? DMSToDecimalDegrees(job->tol_vobs) : 0.0;
        if (!ts->IsRoboticType() && WholeSeconds(verticalDifference) >= WholeSeconds(verticalTolerance))
        {
            const int answer = AskTolerance(2354, verticalDifference, verticalTolerance);
            if (answer == IDYES)
                result = 0;
            else if (answer != IDNO)
                result = -1;
        }
        zenith = Packed(Reduced(Z1 - (zz2 + Z1) / 2.0));
    }

    // Distance.
    if (result == 1 && job)
    {
        const double differenceMm = FeetToMeters(std::fabs(hd1 - hd2), job->is_metric) * 1000.0;
        if (differenceMm > job->tol_mm)
        {
            char text[160];
            std::snprintf(text, sizeof text, "%.4lf / %.4lf", std::fabs(hd1 - hd2),
                          MetersToFeet(job->tol_mm / 1000.0, job->is_metric));
            const String question(FormatArguments(Resource(2356).c_str(), {text}).c_str());
            if (ShellMessageBox(ShellMainWindow(), question, nullptr, MB_YESNOCANCEL | MB_ICONWARNING) ==
                IDYES)
                result = 0;
        }
    }

    if (result != 1)
    {
        restore();
        return result;
    }
    m_ts.horizontalAngle = horizontal;
    m_ts.zenithAngle = zenith;
    m_ts.slopeDistance = (s1 + s2) / 2.0;
    return 1;
}

int Data::TurnAndMeasureFaceTwo()
{
    TSDriverController* ts = DeviceManager::Instance().GetTSController();
    // Turning the instrument to face two belongs to the robotic routines;
    // here the user turns it and confirms.
    if (ts->IsRoboticType() && ts->AcceptsCommand(CMD_GOTO_STANDBY))
        ts->ProcessCommand(CMD_GOTO_STANDBY, static_cast<StatusReport*>(nullptr));
    if (ShellMessageBox(ShellMainWindow(), Resource(640), nullptr, MB_OKCANCEL | MB_ICONINFORMATION) != IDOK)
        return 0;
    Job* job = GetJob();
    char pointId[64] = {};
    if (job)
    {
        const char* name = job->GetCrdFile().GetNextName().GetNameChars();
        std::snprintf(pointId, sizeof pointId, "%s", name ? name : "");
    }
    int result = 0;
    while ((result = MeasureFaceTwo(pointId)) == 0)
    {
    }
    if (result == 1)
        ComputeTSReading(m_ts.zenithAngle, m_ts.horizontalAngle, m_ts.slopeDistance);
    else
        m_ts.slopeDistance = 0.0;
    return result;
}

int Data::MeasureDirectAndReverse()
{
    const int first = MeasureFaceOne();
    if (first != 1)
        return first;
    return TurnAndMeasureFaceTwo();
}

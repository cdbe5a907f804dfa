// One processing run over the job's raw file: read the records, reduce the sets, compute the
// points, find the traverse, report its closure and adjust it, all written into the report
// file the calling screen shows afterwards.

#include <basekit/DebugLog.h>
#include <cmath>
#include <core/job/Job.h>
#include <core/raw/RawDataProcessor.h>
#include <core/raw/RawEditSettings.h>
#include <core/raw/TraverseComputation.h>
#include <cstdio>
#include <filesystem>
#include <platform/CheckedFormat.h>
#include <strings.h>

namespace
{
// A typed coordinate left empty.
constexpr double kEmptyField = 9999999999.0;

// The resource text of the id used as a format with checked arguments; the fallback when the
// program module does not supply the text.
std::string FormatText(unsigned id, const wchar_t* fallback, std::initializer_list<FormatArgument> args)
{
    String format = String::FromResource(id);
    if (format.IsEmpty())
        format = fallback;
    return String(FormatArguments(format.c_str(), args).c_str()).c_char_str();
}

// A line of the report: the text with its line end.
std::string ReportText(unsigned id, const wchar_t* fallback, std::initializer_list<FormatArgument> args)
{
    std::string text = FormatText(id, fallback, args);
    if (text.empty() || text.back() != '\n')
        text += '\n';
    return text;
}

void CutTrailingControls(std::string& name)
{
    while (!name.empty() && static_cast<unsigned char>(name.back()) < '!')
        name.pop_back();
}

double Typed(double value)
{
    return value == kEmptyField ? 0.0 : value;
}
} // namespace

bool RawDataProcessor::ShowProcessSettings(unsigned captionId, bool coordinateReport)
{
    if (!m_SettingsScreen)
        return true;
    return m_SettingsScreen(captionId == 0 ? 474 : captionId, coordinateReport);
}

ErrorID RawDataProcessor::ShowEditor()
{
    if (!m_EditorScreen)
        return ErrorString(30, L"The raw data editor is not in this build");
    m_EditorScreen(*this);
    return ERR_OK;
}

int RawDataProcessor::Process(int mode, int ask, unsigned captionId, int passThrough)
{
    const auto message =
        [this](unsigned id, const wchar_t* fallback, std::initializer_list<FormatArgument> args)
    {
        const std::string text = FormatText(id, fallback, args);
        LogAndOutputDebugString(String(text.c_str()).c_char_str());
        if (m_ShowMessage)
            m_ShowMessage(String(text.c_str()));
    };
    const auto freeRecords = [this]()
    {
        RawRecord::FreeList(m_ProcessingList);
        m_ProcessingList = nullptr;
    };

    if (mode == 12)
    {
        if (ShowEditor() != ERR_OK)
        {
            message(0, L"%s", {L"The raw data editor is not in this build"});
            return -1;
        }
        return 1;
    }

    // The records, their point names without trailing blanks or control characters.
    m_StartPoint.clear();
    m_ClosingPoint.clear();
    ProcessRawFile(mode, !m_PointIdAliases.empty(), true, nullptr);
    std::string lastClosed;
    for (RawRecord* r = m_ProcessingList; r; r = r->m_Next)
    {
        if (r->m_StorePoint)
            CutTrailingControls(r->m_StorePoint->m_PointId);
        if (r->m_Backsight)
        {
            CutTrailingControls(r->m_Backsight->m_OccupiedId);
            CutTrailingControls(r->m_Backsight->m_BacksightId);
        }
        if (RawObservation* o = r->m_Observation.get())
        {
            CutTrailingControls(o->m_FromId);
            CutTrailingControls(o->m_ToId);
            if (m_StartPoint.empty())
                m_StartPoint = o->m_FromId;
            if (!o->m_BD && !o->m_BR)
                m_ClosingPoint = o->m_ToId;
            if (o->m_CL)
                lastClosed = o->m_ToId;
        }
    }
    if (!lastClosed.empty())
        m_ClosingPoint = lastClosed;

    const bool reductionOnly = mode == 5 || mode == 6 || mode == 7;
    if (!reductionOnly && (ask == 0 || ask == -1) && !ShowProcessSettings(captionId, mode == 13))
    {
        freeRecords();
        return 0;
    }
    RawEditSettings& settings = *m_Settings;
    const double angleTolerance = settings.dnr_ang_tol_sec.Get();
    const double distanceTolerance = settings.dnr_dist_tol.Get();

    if (mode == 13)
    {
        const int result = ComputeCoordinates(true, true, ask == -1, passThrough != 0);
        if (ask != -1)
            freeRecords();
        return ask == -1 && result == 2 ? 2 : 1;
    }
    if (mode == 7 || mode == 8 || mode == 9 || mode == 11)
    {
        message(0, L"%s", {L"This kind of processing is not offered"});
        freeRecords();
        return -1;
    }

    const auto lookUp = [this](const std::string& id, double& e, double& n, double& z)
    {
        if (!LookUpPoint(id.c_str()))
            return false;
        e = m_CachedPoint.GetEast();
        n = m_CachedPoint.GetNorth();
        z = m_CachedPoint.GetElevation();
        return true;
    };

    // The closing point's known coordinates, as the coordinate file holds them before this run
    // computes it again.
    double knownEast = 0.0, knownNorth = 0.0, knownElevation = 0.0;
    const auto knownPoint = [this, &lookUp](const std::string& id, double& e, double& n, double& z)
    {
        if (lookUp(id, e, n, z))
            return true;
        // A point the file itself stores before observing it.
        for (const RawRecord* r = m_ProcessingList; r; r = r->m_Next)
            if (r->m_StorePoint && strcasecmp(r->m_StorePoint->m_PointId.c_str(), id.c_str()) == 0)
            {
                e = r->m_StorePoint->m_EastOrLongitude;
                n = r->m_StorePoint->m_NorthOrLatitude;
                z = r->m_StorePoint->m_Elevation;
                return true;
            }
        return false;
    };
    bool closingKnown = knownPoint(m_ClosingPoint, knownEast, knownNorth, knownElevation);

    std::FILE* report = nullptr;
    // Opened before any point is stored, so a report that cannot be written changes nothing.
    if (mode != 10 && m_ReportEnabled)
    {
        report = m_ReportPath.empty() ? nullptr : std::fopen(m_ReportPath.c_str(), "w");
        if (!report)
        {
            message(9966, L"The report file %s cannot be created.", {m_ReportPath.c_str()});
            freeRecords();
            return -1;
        }
    }
    if (!reductionOnly && mode != 10)
    {
        const bool reporting = m_ReportEnabled;
        m_ReportEnabled = false;
        ComputeCoordinates(true, true, true, true);
        m_ReportEnabled = reporting;
    }

    if (mode != 10)
    {
        if (report && mode == 6)
            std::fputs(ReportText(15513, L"Set Reduction", {}).c_str(), report);
        RawRecord* taken = ReduceDirectReverseSets(
            m_ProcessingList, mode, 1, settings.balance_foresight_backsight.Get(),
            settings.balance_direct_reverse.Get(), 0, angleTolerance, distanceTolerance, report);
        RawRecord::FreeList(taken);
        m_ProcessingList = RemoveZeroDistanceObservations(m_ProcessingList);
        if (reductionOnly)
        {
            if (report)
                std::fclose(report);
            freeRecords();
            return 1;
        }
    }

    if (mode == 10 && !m_DrawMapLine)
    {
        message(0, L"%s", {L"Drawing on the map is not in this build"});
        if (report)
            std::fclose(report);
        freeRecords();
        return -1;
    }
    if (mode == 10)
    {
        struct Line
        {
            double e1, n1, e2, n2;
        };
        std::vector<Line> lines;
        for (RawRecord* r = m_ProcessingList; r; r = r->m_Next)
        {
            const RawObservation* o = r->m_Observation.get();
            if (!o)
                continue;
            Line line{};
            double z = 0.0;
            for (const std::string* id : {&o->m_FromId, &o->m_ToId})
                if (!lookUp(*id, id == &o->m_FromId ? line.e1 : line.e2,
                            id == &o->m_FromId ? line.n1 : line.n2, z))
                {
                    message(9964, L"The point %s is not in the coordinate file.", {id->c_str()});
                    freeRecords();
                    return -1;
                }
            lines.push_back(line);
        }
        // The traverse chain: back from the last observation to the closing point, through the
        // earlier legs that end where the current one starts, to the start point.
        std::vector<const RawObservation*> observations;
        for (RawRecord* r = m_ProcessingList; r; r = r->m_Next)
            if (r->m_Observation)
                observations.push_back(r->m_Observation.get());
        std::vector<bool> inChain(observations.size(), false);
        std::size_t at = observations.size();
        for (std::size_t i = observations.size(); i-- > 0;)
            if (strcasecmp(observations[i]->m_ToId.c_str(), m_ClosingPoint.c_str()) == 0)
            {
                at = i;
                break;
            }
        if (at == observations.size())
            message(9965, L"No observation reaches the closing point %s.", {m_ClosingPoint.c_str()});
        else
        {
            inChain[at] = true;
            while (strcasecmp(observations[at]->m_FromId.c_str(), m_StartPoint.c_str()) != 0)
            {
                std::size_t previous = at;
                for (std::size_t i = at; i-- > 0;)
                    if (!observations[i]->m_SideShot && !inChain[i] &&
                        strcasecmp(observations[i]->m_ToId.c_str(), observations[at]->m_FromId.c_str()) == 0)
                    {
                        previous = i;
                        break;
                    }
                if (previous == at)
                    break;
                inChain[previous] = true;
                at = previous;
            }
            for (std::size_t i = 0; i < lines.size(); ++i)
                m_DrawMapLine(lines[i].e1, lines[i].n1, lines[i].e2, lines[i].n2,
                              observations[i]->m_SideShot ? 1
                              : inChain[i]                ? 2
                                                          : 0);
        }
        freeRecords();
        return 1;
    }

    // The closing observation: marked "CL", else the first to the closing point, else picked.
    bool closure = mode != 0 || settings.report_closure.Get();
    if (closure && mode != 1)
    {
        RawObservation* closing = nullptr;
        for (RawRecord* r = m_ProcessingList; r && !closing; r = r->m_Next)
            if (r->m_Observation && r->m_Observation->m_CL)
                closing = r->m_Observation.get();
        for (RawRecord* r = m_ProcessingList; r && !closing; r = r->m_Next)
            if (r->m_Observation && strcasecmp(r->m_Observation->m_ToId.c_str(), m_ClosingPoint.c_str()) == 0)
            {
                closing = r->m_Observation.get();
                closing->m_CL = 1;
            }
        if (!closing)
        {
            const int picked = m_ObservationScreen ? m_ObservationScreen(m_ProcessingList, true) : -1;
            if (picked < 0)
            {
                if (report)
                    std::fclose(report);
                freeRecords();
                return -1;
            }
            int position = 0;
            for (RawRecord* r = m_ProcessingList; r && !closing; r = r->m_Next)
                if (r->m_Observation && ++position == picked)
                    closing = r->m_Observation.get();
            if (closing)
            {
                closing->m_CL = 1;
                m_ClosingPoint = closing->m_ToId;
                closingKnown = knownPoint(m_ClosingPoint, knownEast, knownNorth, knownElevation);
            }
            else
            {
                if (report)
                    std::fputs(ReportText(15507, L"No closing observation: the points are computed only.", {})
                                   .c_str(),
                               report);
                mode = 0;
                closure = false;
            }
        }
    }
    double closingEast = knownEast, closingNorth = knownNorth, closingElevation = knownElevation;
    bool closingFound = closingKnown;

    if (mode >= 0 && mode <= 4 && (ask == 0 || ask == -1))
    {
        ProcessOptions options;
        options.m_DoAngleBalance = settings.do_angbal.Get();
        options.m_DoVertical = settings.do_vert.Get();
        options.m_ReportAdjusted = settings.report_adj.Get();
        options.m_ReportOriginal = settings.report_org.Get();
        options.m_ReportSideShots = settings.report_ss.Get();
        options.m_ReportClosure = settings.report_closure.Get();
        if (m_OptionsScreen)
        {
            if (!m_OptionsScreen(mode, options))
            {
                if (report)
                    std::fclose(report);
                freeRecords();
                return -1;
            }
            settings.do_angbal.Set(options.m_DoAngleBalance);
            settings.do_vert.Set(options.m_DoVertical);
            settings.report_adj.Set(options.m_ReportAdjusted);
            settings.report_org.Set(options.m_ReportOriginal);
            settings.report_ss.Set(options.m_ReportSideShots);
            settings.report_closure.Set(options.m_ReportClosure);
            if ((mode != 0 || options.m_ReportClosure) && !options.m_ClosingPoint.empty())
            {
                closingEast = Typed(options.m_East);
                closingNorth = Typed(options.m_North);
                closingElevation = Typed(options.m_Elevation);
                closingFound = true;
            }
        }
    }
    else if (mode < 0 || mode > 4)
    {
        settings.report_org.Set(true);
        settings.report_ss.Set(true);
    }
    settings.Flush();
    closure = mode != 0 || settings.report_closure.Get();

    if (report)
    {
        std::string rawName = std::filesystem::path(m_RawFile).filename().string();
        std::string crdPath = m_Job && m_Job->GetCoordinateFilePath() ? m_Job->GetCoordinateFilePath() : "";
        ToForwardSlashes(crdPath);
        std::fputs(ReportText(15500, L"Raw Data Processing", {}).c_str(), report);
        std::fputs(ReportText(15501, L"Raw file: %s  Coordinate file: %s", {rawName.c_str(), crdPath.c_str()})
                       .c_str(),
                   report);
        if (mode >= 0 && mode <= 4)
        {
            std::fputs("\n", report);
            if (settings.reduce_ts_to_grid.Get())
                std::fputs(ReportText(15502, L"Distances reduced to grid", {}).c_str(), report);
            else
                std::fputs(ReportText(15503, L"Scale factor: %.8f", {m_TSScale}).c_str(), report);
            std::fputs(settings.apply_curvature_refraction.Get()
                           ? ReportText(15504, L"Curvature and refraction applied", {}).c_str()
                           : ReportText(15505, L"Curvature and refraction not applied", {}).c_str(),
                       report);
        }
        std::fputs("\n\n", report);
        if (settings.report_org.Get())
            WriteListingHeading(report);
    }

    TraverseComputation traverse;
    traverse.m_ScaleFactor = settings.reduce_ts_to_grid.Get() ? m_TSScale : 1.0;
    traverse.m_LookUpPoint = lookUp;
    traverse.m_StorePoint = [this, report](const std::string& id, double e, double n, double z)
    {
        CrdPoint point;
        point.SetNameChars(id.c_str());
        if (LookUpPoint(id.c_str()))
            point.SetDescChars(m_CachedPoint.GetDescChars());
        point.SetCoordinates(e, n, z);
        if (report && m_Settings->report_org.Get())
            std::fprintf(report, "%-10s %14.4f %14.4f %12.4f\n", id.c_str(), e, n, z);
        return StorePoint(&point) == 1;
    };
    const ErrorID forward = traverse.ComputeForward(m_ProcessingList);
    if (forward != ERR_OK)
    {
        const std::string& name = traverse.m_StoppedAt;
        const int row = traverse.m_StoppedRow;
        switch (forward)
        {
        case kErrRawStore:
            message(9967, L"The point %s could not be stored.", {name.c_str()});
            break;
        case kErrRawOccupiedMissing:
            message(9968, L"The occupied point %s (line %d) is not in the coordinate file.",
                    {name.c_str(), row});
            break;
        case kErrRawBacksightSame:
            message(9969, L"The backsight point %s (line %d) is the occupied point.", {name.c_str(), row});
            break;
        case kErrRawBacksightMissing:
            message(
                9970,
                L"The backsight point %s (line %d) is not in the coordinate file and no azimuth is given.",
                {name.c_str(), row});
            break;
        case kErrRawStationMissing:
            message(9971, L"The occupied point %s (line %d) is not in the coordinate file.",
                    {name.c_str(), row});
            break;
        case kErrRawNoBacksight:
            message(9972, L"An angle is observed at line %d while no backsight is known.", {row});
            break;
        default:
            message(9973, L"An angle is observed from %s while %s is occupied (line %d).",
                    {name.c_str(), traverse.m_StoppedOccupied.c_str(), row});
            break;
        }
    }

    // The later walks (balanced, adjusted) pass over what they cannot compute and say so.
    const auto passOver = [&](ErrorID code, const std::string& name)
    {
        switch (code)
        {
        case kErrRawBacksightSame:
            message(9977, L"The backsight point %s is the occupied point.", {name.c_str()});
            if (report)
                std::fputs(
                    ReportText(15524, L"Backsight point equals occupied point: %s", {name.c_str()}).c_str(),
                    report);
            break;
        case kErrRawBacksightMissing:
            message(9978, L"The backsight point %s is not in the coordinate file and no azimuth is given.",
                    {name.c_str()});
            if (report)
                std::fputs(ReportText(15525, L"Backsight point not found: %s", {name.c_str()}).c_str(),
                           report);
            break;
        case kErrRawNoBacksight:
        case kErrRawNotOccupied:
            message(9979, L"An angle is observed while no backsight is known.", {});
            break;
        default:
            message(9976, L"The point %s is not in the coordinate file.", {name.c_str()});
            if (report)
                std::fputs(ReportText(15526, L"Point not found: %s", {name.c_str()}).c_str(), report);
            break;
        }
    };
    const auto reportClosure = [&](const TraverseClosure& result)
    {
        if (report && settings.report_org.Get())
        {
            const auto line =
                [report](unsigned id, const wchar_t* fallback, std::initializer_list<FormatArgument> args)
            { std::fputs(ReportText(id, fallback, args).c_str(), report); };
            line(15558, L"Northing misclosure: %.4f", {result.m_NorthError});
            line(15557, L"Easting misclosure: %.4f", {result.m_EastError});
            if (m_VertErrAdj != 0)
                line(15559, L"Elevation misclosure: %.4f", {result.m_ElevationError});
            line(15560, L"Horizontal misclosure: %.4f", {result.m_Horizontal});
            if (m_VertErrAdj != 0)
                line(15561, L"3D misclosure: %.4f",
                     {std::hypot(result.m_Horizontal, result.m_ElevationError)});
            line(15536, L"Traverse legs: %d", {result.m_Legs});
            line(15539, L"Horizontal length: %.4f", {result.m_HorizontalLength});
            line(15540, L"Slope length: %.4f", {result.m_SlopeLength});
            if (result.m_Horizontal == 0.0)
                line(15541, L"Precision: perfect closure", {});
            else
                line(15542, L"Precision: 1 in %.0f", {result.m_HorizontalLength / result.m_Horizontal});
        }
    };
    // Angle balance: the angular misclosure of the chain to the angle-balance observation,
    // spread evenly over its angles. 1 balanced (result recomputed), 0 skipped, -1 cancelled.
    const auto balanceAngles = [&](TraverseClosure& result) -> int
    {
        if (mode != 1 && !(mode >= 2 && mode <= 4 && settings.do_angbal.Get()))
            return 0;
        std::vector<RawObservation*> observations;
        for (RawRecord* r = m_ProcessingList; r; r = r->m_Next)
            if (r->m_Observation)
                observations.push_back(r->m_Observation.get());
        std::size_t at = observations.size();
        for (std::size_t i = 0; i < observations.size() && at == observations.size(); ++i)
            if (observations[i]->m_AB == 1)
                at = i;
        if (at == observations.size())
        {
            const int picked = m_ObservationScreen ? m_ObservationScreen(m_ProcessingList, false) : -1;
            if (picked < 0)
                return -1;
            if (picked == 0 || picked > static_cast<int>(observations.size()))
            {
                if (report)
                    std::fputs(
                        ReportText(15543, L"No angle-balance observation: the angles are not balanced", {})
                            .c_str(),
                        report);
                return 0;
            }
            at = static_cast<std::size_t>(picked - 1);
        }
        // The chain back from it to the start point.
        std::vector<std::size_t> chain{at};
        std::vector<bool> linked(observations.size(), false);
        linked[at] = true;
        while (strcasecmp(observations[chain.back()]->m_FromId.c_str(), m_StartPoint.c_str()) != 0)
        {
            std::size_t previous = observations.size();
            for (std::size_t i = chain.back(); i-- > 0;)
                if (!observations[i]->m_SideShot && !linked[i] &&
                    observations[i]->m_ToId == observations[chain.back()]->m_FromId)
                {
                    previous = i;
                    break;
                }
            if (previous == observations.size())
                break;
            linked[previous] = true;
            chain.push_back(previous);
        }
        if (chain.size() < 2)
        {
            if (report)
                std::fputs(
                    ReportText(15544, L"Too few angles to balance: %d", {static_cast<int>(chain.size())})
                        .c_str(),
                    report);
            return 0;
        }
        const RawObservation& ab = *observations[at];
        double e1 = 0, n1 = 0, z1 = 0, e2 = 0, n2 = 0, z2 = 0;
        for (const std::string* id : {&ab.m_FromId, &ab.m_ToId})
            if (!lookUp(*id, id == &ab.m_FromId ? e1 : e2, id == &ab.m_FromId ? n1 : n2, z1))
            {
                message(9975, L"The point %s is not in the coordinate file.", {id->c_str()});
                if (report)
                    std::fputs(ReportText(15545, L"Point not found: %s", {id->c_str()}).c_str(), report);
                return -1;
            }
        (void)z2;
        const double computed = std::atan2(n2 - n1, e2 - e1);
        double known = computed;
        if (!m_DirectionScreen || !m_DirectionScreen(ab.m_FromId, ab.m_ToId, computed, known))
            return -1;
        double misclosure = known - computed;
        if (misclosure > M_PI)
            misclosure -= 2.0 * M_PI;
        else if (misclosure <= -M_PI)
            misclosure += 2.0 * M_PI;
        misclosure *= 180.0 / M_PI;
        const double correction = misclosure / static_cast<double>(chain.size());
        if (report)
        {
            std::fputs(ReportText(15546, L"Angle Balance", {}).c_str(), report);
            std::fputs(ReportText(15547, L"Angular misclosure: %.6f degrees over %d angles",
                                  {misclosure, static_cast<int>(chain.size())})
                           .c_str(),
                       report);
            std::fputs(ReportText(15548, L"Correction per angle: %.6f degrees", {correction}).c_str(),
                       report);
        }
        // From the start on: an angle turned from the backsight carries the earlier corrections
        // with it, a bearing or azimuth takes them all at once.
        traverse.m_DirectionCorrections.clear();
        double accumulated = correction;
        for (std::size_t k = chain.size(); k-- > 0;)
        {
            const RawObservation* o = observations[chain[k]];
            if (o->m_HorizontalType >= 6 && o->m_HorizontalType <= 9)
                traverse.m_DirectionCorrections[o] = correction;
            else
            {
                traverse.m_DirectionCorrections[o] = accumulated;
                accumulated += correction;
            }
        }
        traverse.m_PassOver = passOver;
        const ErrorID again = traverse.ComputeForward(m_ProcessingList);
        traverse.m_PassOver = nullptr;
        traverse.m_DirectionCorrections.clear();
        if (again != ERR_OK)
            return 0;
        if (traverse.ComputeClosure(m_StartPoint, m_ClosingPoint, closingEast, closingNorth, closingElevation,
                                    result) != ERR_OK)
            return 0;
        if (report)
            std::fputs(ReportText(15550, L"Closure after angle balance", {}).c_str(), report);
        reportClosure(result);
        return 1;
    };
    if (forward == ERR_OK && closure)
    {
        TraverseClosure result;
        if (!closingFound || traverse.ComputeClosure(m_StartPoint, m_ClosingPoint, closingEast, closingNorth,
                                                     closingElevation, result) != ERR_OK)
            message(9974, L"No observation reaches the closing point %s.", {m_ClosingPoint.c_str()});
        else
        {
            reportClosure(result);
            const int balanced = balanceAngles(result);
            if (balanced < 0)
            {
                if (report)
                    std::fclose(report);
                freeRecords();
                return -1;
            }
            if (mode >= 2 && mode <= 4)
            {
                if (result.m_Legs < 2)
                {
                    if (report)
                        std::fputs(ReportText(15523, L"Too few legs to adjust: %d", {result.m_Legs}).c_str(),
                                   report);
                }
                else
                {
                    const TraverseRule rule = mode == 2   ? TraverseRule::Transit
                                              : mode == 3 ? TraverseRule::Compass
                                                          : TraverseRule::Crandall;
                    if (report)
                        std::fputs(mode == 2   ? ReportText(15530, L"Transit rule adjustment", {}).c_str()
                                   : mode == 3 ? ReportText(15509, L"Compass rule adjustment", {}).c_str()
                                               : ReportText(15551, L"Crandall rule adjustment", {}).c_str(),
                                   report);
                    std::vector<AdjustedTraversePoint> adjusted;
                    if (traverse.Adjust(rule, result, settings.do_vert.Get(), adjusted) != ERR_OK)
                    {
                        const String text = g_errors->GetLastErrorString();
                        message(0, L"%s", {text.c_str()});
                    }
                    else
                    {
                        double largest = 0.0;
                        for (const AdjustedTraversePoint& point : adjusted)
                        {
                            largest = std::max(largest, point.m_Shift);
                            if (report && settings.report_adj.Get())
                                std::fprintf(report, "%-10s %14.4f %14.4f %10.4f\n", point.m_Name.c_str(),
                                             point.m_AdjustedEast, point.m_AdjustedNorth, point.m_Shift);
                        }
                        if (report)
                            std::fputs(ReportText(0, L"Max adjustment: %.4f", {largest}).c_str(), report);
                        // The side shots again, from the adjusted stations.
                        if (report)
                            std::fputs("\n", report);
                        traverse.m_KeepStations = true;
                        traverse.m_PassOver = passOver;
                        traverse.ComputeForward(m_ProcessingList);
                        traverse.m_PassOver = nullptr;
                        if (TraverseAdjustment::IsShiftSuspicious(largest, result.m_Horizontal))
                            message(9980,
                                    L"The largest adjustment is larger than the misclosure warrants. Check "
                                    L"the traverse.",
                                    {});
                    }
                }
            }
        }
    }

    if (report)
        std::fclose(report);
    freeRecords();
    return 1;
}

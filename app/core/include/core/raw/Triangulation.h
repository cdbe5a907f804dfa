#pragma once

// Triangulation from the raw file: points observed by angle-only side shots from two or more
// known total-station setups. The candidate list, the collection of every observation of a
// chosen point for the solver, and the store of an accepted point together with its raw record
// in the pending file of the processing run.

#include <array>
#include <basekit/Errors.h>
#include <core/entry/PointRecords.h>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

struct RawRecord;

constexpr double kTriangulationNoValue = -99999999.0;
constexpr int kTriangulationMaxObservations = 50;
// Results of the collection and of the solver.
constexpr int kTriangulationTooFewObservations = 519;

struct TriangulationData
{
    static constexpr int N = kTriangulationMaxObservations;
    double m_ScaleFactor = 1.0;
    int32_t m_Count = 0;
    int32_t m_Elevation = 1;
    std::array<CrdPoint, N> m_Backsights{};
    std::array<CrdPoint, N> m_Stations{};
    std::array<double, N> m_InstrumentHeights{};
    std::array<double, N> m_RodHeights{};
    std::array<double, N> m_Distances{};
    std::array<double, N> m_Directions{}; // decimal degrees from the backsight, 0 to 360
    std::array<double, N> m_Zeniths{};    // decimal degrees, face 1
    std::array<double, N> m_InstrumentErrors{};
    std::array<double, N> m_TargetErrors{};
    std::array<double, N> m_DistanceErrors{};
    std::array<double, N> m_AngleErrors{}; // arc seconds
    std::array<double, N> m_AngularResiduals{};
    std::array<double, N> m_DistanceResiduals{};
    std::array<double, N> m_ElevationResiduals{};
    std::array<std::array<int32_t, N>, 2> m_Exclusions{};
    double m_AngularRms = 0.0;
    double m_DistanceRms = 0.0;
    double m_ElevationRms = 0.0;
    double m_StdDevEast = 0.0;
    double m_StdDevNorth = 0.0;
    CrdPoint m_Target;
};

// The standard errors the collection gives every observation (program settings).
struct TriangulationErrors
{
    double m_AnglePointing = 0.0;        // "angSE_point", arc seconds
    double m_AngleReading = 0.0;         // "angSE_read", arc seconds
    double m_InstrumentCentring = 0.005; // "IPSE"
    double m_TargetCentring = 0.005;     // "rodSE"
    double m_DistanceConstant = 0.01;    // "distSE_cnstnt"
    double m_DistancePpm = 0.0;          // "distSE_PPM"
};

// Entries "P (From: S1, S2)" of the points that have angle-only side shots from at least two
// stations, in the order they first appear; gives the number of entries.
int BuildTriangulationList(const RawRecord* head, std::vector<std::string>& list);
// The same, reading the raw file for processing.
int BuildTriangulationList(const std::string& rawFile, std::vector<std::string>& list);

// Resets the record for the point id of the entry (the text up to the first blank).
void PrepareTriangulationData(TriangulationData& data, const std::string& entry, int elevationFlag);

using TriangulationPointLookup = std::function<bool(const std::string& id, CrdPoint& point)>;
using TriangulationSolver = std::function<int(TriangulationData& data)>;

// Collects the observations of the target from the parsed raw list and runs the solver: 0 on
// success, 519 with fewer than two observations, else the solver's result.
int CollectTriangulationObservations(const RawRecord* head, TriangulationData& data, double projectScaleTS,
                                     const TriangulationErrors& errors,
                                     const TriangulationPointLookup& lookup,
                                     const TriangulationSolver& solver);
int CollectTriangulationObservations(const std::string& rawFile, TriangulationData& data,
                                     double projectScaleTS, const TriangulationErrors& errors,
                                     const TriangulationPointLookup& lookup,
                                     const TriangulationSolver& solver);

// Solves the target of the record by least squares from its directions (and distances where
// given), then its elevation from the trigonometric heights: 0, or 519 fewer than two usable
// observations, 520 the first two directions do not intersect, 521 no convergence. Fills the
// target, its standard deviations, the residuals and their RMS (angles in arc seconds).
int SolveTriangulation(TriangulationData& data);

// The lines of the result report of a computed point; tabs separate the columns.
std::vector<std::string> TriangulationReportLines(const TriangulationData& data);

// The pending file of triangulated points in the job folder (the folder of the coordinate
// file, or dataFolder when that path has no folder).
std::string TriangulationPendingFilePath(const std::string& coordinateFile, const std::string& dataFolder);
// The raw text of an accepted point: its note and its "SP" record.
std::string FormatTriangulatedPoint(const CrdPoint& point);

// Stores an accepted point: its raw text is appended to the pending file and the point is
// stored through store. Both happen or neither: when the pending file cannot be written nothing
// is stored, and when the store fails the pending file is cut back to what it held before.
ErrorID StoreTriangulatedPoint(const std::string& pendingFile, const CrdPoint& point,
                               const std::function<bool(const CrdPoint&)>& store);

struct TriangulationRunServices
{
    // Collects the observations of the prepared point and solves it (0 on success).
    std::function<int(TriangulationData& data)> m_Collect;
    // Shows a message to the user.
    std::function<void(const std::string& text)> m_Message;
    // Shows the result report titled with the entry; true when the user accepts it.
    std::function<bool(const std::string& entry, const std::vector<std::string>& lines)> m_ShowReport;
    std::function<bool(const CrdPoint& point)> m_Store;
};

// Computes the selected entries (every entry with all set) in list order: a failure is told
// as "entry: reason" and the run goes on; an accepted result is stored with its raw text.
// Returns the number of points stored.
int RunTriangulation(const std::vector<std::string>& entries, const std::vector<bool>& selected, bool all,
                     const std::string& pendingFile, const TriangulationRunServices& services);

#pragma once
// The station table of the table-file editor: rows of a station and a
// slope, written as text lines "station,grade" (grade in percent, eight
// decimals). Saving puts the rows in station order first and tells whether
// it had to sort and whether two stations coincide.
#include <string>
#include <vector>

// A station that was never entered.
constexpr double kUnsetStation = 9999999999.0;
constexpr double kStationTolerance = 0.001;

struct StationTableRow
{
    double station = kUnsetStation;
    double slope = 0.0; // radians; the file holds tan(slope) x 100
    bool slopeSet = false;
};

struct StationTableSaveResult
{
    bool written = false;
    bool sorted = false;
    bool duplicates = false;
};

// Sorts rows by station when they are out of order; returns whether it did.
bool SortStationRows(std::vector<StationTableRow>& rows);
bool HasDuplicateStations(const std::vector<StationTableRow>& rows);
// The file's text for the rows (unset stations are left out).
std::string FormatStationTable(const std::vector<StationTableRow>& rows);
// Reads a station table file; false when it cannot be read.
bool ReadStationTable(const std::string& path, std::vector<StationTableRow>& rows);
// Orders, checks and writes the rows through a temporary file; written is
// false when the file could not be replaced (the rows, sorted, stay with
// the caller, who keeps them marked as changed).
StationTableSaveResult SaveStationTable(const std::string& path, std::vector<StationTableRow>& rows);
// The message shown after a save: texts 10926 (sorted), 10927 (duplicates)
// and 10928 (saved), or 2504 alone when the file was not written.
std::wstring StationTableSaveMessage(const StationTableSaveResult& result);

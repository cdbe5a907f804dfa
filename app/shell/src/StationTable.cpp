#include <algorithm>
#include <basekit/String.h>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <platform/Files.h>
#include <shell/StationTable.h>
#include <sstream>

bool SortStationRows(std::vector<StationTableRow>& rows)
{
    bool needed = false;
    for (std::size_t i = 1; i < rows.size() && !needed; ++i)
    {
        double step = rows[i].station - rows[i - 1].station;
        if (std::fabs(step) <= kStationTolerance)
            continue;
        needed = step < 0;
    }
    if (needed)
        std::stable_sort(rows.begin(), rows.end(),
                         [](const StationTableRow& a, const StationTableRow& b)
                         { return a.station < b.station; });
    return needed;
}

bool HasDuplicateStations(const std::vector<StationTableRow>& rows)
{
    for (std::size_t i = 1; i < rows.size(); ++i)
        if (rows[i].station != kUnsetStation &&
            std::fabs(rows[i].station - rows[i - 1].station) <= kStationTolerance)
            return true;
    return false;
}

std::string FormatStationTable(const std::vector<StationTableRow>& rows)
{
    std::string text;
    char line[128];
    for (const StationTableRow& row : rows)
    {
        if (row.station == kUnsetStation)
            continue;
        double grade = row.slopeSet ? std::tan(row.slope) * 100.0 : 0.0;
        std::snprintf(line, sizeof line, "%.8lf,%.8lf\n", row.station, grade);
        text += line;
    }
    return text;
}

bool ReadStationTable(const std::string& path, std::vector<StationTableRow>& rows)
{
    std::ifstream in(path);
    if (!in)
        return false;
    rows.clear();
    std::string line;
    while (std::getline(in, line))
    {
        double station = 0, grade = 0;
        if (std::sscanf(line.c_str(), "%lf,%lf", &station, &grade) != 2 || !std::isfinite(station) ||
            !std::isfinite(grade))
            continue;
        StationTableRow row;
        row.station = station;
        row.slope = std::atan(grade / 100.0);
        row.slopeSet = true;
        rows.push_back(row);
    }
    return true;
}

StationTableSaveResult SaveStationTable(const std::string& path, std::vector<StationTableRow>& rows)
{
    StationTableSaveResult result;
    result.sorted = SortStationRows(rows);
    result.duplicates = HasDuplicateStations(rows);
    result.written = !path.empty() && Files::ReplaceFileContents(path, FormatStationTable(rows));
    return result;
}

std::wstring StationTableSaveMessage(const StationTableSaveResult& result)
{
    if (!result.written)
        return String::FromResource(2504).c_str();
    std::wstring text;
    if (result.sorted)
        text += std::wstring(String::FromResource(10926).c_str()) + L"\n";
    if (result.duplicates)
        text += std::wstring(String::FromResource(10927).c_str()) + L"\n";
    return text + String::FromResource(10928).c_str();
}

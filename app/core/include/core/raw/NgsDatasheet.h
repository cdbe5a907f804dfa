#pragma once

// Reading of US National Geodetic Survey control station data: the station lines of the NGS
// station list ("PID,designation,latitude,longitude,vertical marker"), the NGS angle texts
// ("N390512.34567" is 39°05'12.34567" north) and the station's ellipsoid height from its
// datasheet (the "ELLIP HT" line, or "ORTHO HEIGHT" plus "GEOID HEIGHT", in metres).

#include <string>

struct NgsStation
{
    std::string m_Pid;
    std::string m_Designation;
    double m_Latitude = 0.0;  // radians
    double m_Longitude = 0.0; // radians
    bool m_HasPublishedHeight = false;
};

// Radians; 0 for a text that does not begin with "N", "S", "E" or "W".
double ParseNgsAngle(const char* text);

// Splits a station line; false when it has fewer than four fields. publishedMarker is the text
// the list gives stations with a published height.
bool ParseNgsStationLine(const std::string& line, const std::string& publishedMarker, NgsStation& station);

// The station's ellipsoid height in metres from a datasheet file. found is cleared when the
// file cannot be read or holds no usable height for the PID; height is written only when one
// was read.
void ReadNgsDatasheetHeight(const std::string& path, const std::string& pid, double& height, bool& found);

// The file a station's datasheet is kept in: the station list's folder, the PID and ".htm". Empty
// when the PID is not a plain NGS identifier (letters and digits), so a list line cannot name a
// file elsewhere.
std::string NgsDatasheetPath(const std::string& stationListPath, const std::string& pid);

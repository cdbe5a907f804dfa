#pragma once

// Checks the job's coordinate system against a file of known points: each line holds latitude and
// longitude (packed dd.mmssssss), ellipsoid height, north, east and elevation. Both directions are
// computed and a report is written beside the input as "<input without extension>_out.txt".

#include <string>

class Job;

// The report path for an input path: everything from the last "." of the file name dropped.
std::string TransformationReportPath(const std::string& inputPath);

// 0 when the report was written (its path in reportPath); 1 when the input cannot be read or the
// report cannot be written ("Error opening files!" is the message for both).
int RunTransformationTestReport(Job& job, const std::string& inputPath, std::string* reportPath);

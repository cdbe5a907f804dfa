#pragma once

// Failures of the observation analysis are recorded on the error stack under
// one code, with a text that names the function and what was wrong.

#include <basekit/Errors.h>
#include <basekit/String.h>

constexpr ErrorID ANALYSIS_ERROR = 21;

// Records ANALYSIS_ERROR with the given text and returns the code.
inline ErrorID RecordAnalysisError(const String& text)
{
    return ErrorString(ANALYSIS_ERROR, text);
}

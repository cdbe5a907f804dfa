#pragma once
// The creation record that every driver constructor takes by constant
// reference. The creator builds a fresh record for each driver (texts empty,
// numbers 0), fills it, passes it to the constructor and destroys it when the
// constructor returns; the driver keeps copies of what it needs.

#include <basekit/String.h>
#include <cstdint>

struct DoDynObjectInfo
{
    String name;        // the model's display name; the driver's GetName
    String second_text; // left empty by the creators
    int32_t first_value = 0;
    String folder; // the data folder, ending with the path separator
    int32_t second_value = 0;
};

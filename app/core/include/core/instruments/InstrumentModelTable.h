#pragma once
// The instruments the program can drive: for every make code and model index,
// the wire protocol class with its constructor argument, the driver class and
// the resource id of the model's display name. Held as data, one row per
// listed model and one row per make for any other model index; the driver
// factory turns a row into objects through the classes the driver libraries
// register.

#include <cstdint>

struct InstrumentModelRow
{
    int32_t make;
    int32_t index;           // -1: any index the make does not list
    const char* driver;      // empty: no driver for this row
    uint32_t name_id;        // resource text of the display name
    const char* protocol;    // empty: the driver takes the creation record only
    const wchar_t* argument; // the protocol's constructor argument as text
};

// The row for a make code and model index: the listed one, else the make's
// row for any other index. Null when the make is not in the table. The row
// may have no driver (empty driver class).
const InstrumentModelRow* FindInstrumentModel(int32_t make, uint32_t index);

// Every row, for the checks of the driver libraries' registrations.
const InstrumentModelRow* GetInstrumentModelRows(unsigned& count);

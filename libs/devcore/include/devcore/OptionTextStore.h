#pragma once
// The process-wide store of option texts.
//
// Every option that a driver or the main program exchanges is a small integer
// enumeration whose values have a display text (choice lists, status lines)
// and a settings text (written to and read back from settings files). The
// texts live in option lists, one sorted map from value to text per list,
// owned by one store that is created on first use by any list getter and
// destroyed by ClearAllLists. The getters, text functions and parsers of the
// individual enumerations are declared in PortOptionTexts.h, GPSOptionTexts.h
// and TSOptionTexts.h.
//
// The store takes no lock: a list must be filled (its getter called once)
// before several threads use it, and ClearAllLists must not overlap any other
// use of the lists.

#include <basekit/String.h>
#include <map>

// An option list: value -> text, in ascending value order.
typedef std::map<int, String> OptionStringMap;

// Destroys the store and every list in it; references returned by the getters
// before this call must no longer be used. A later getter call creates a
// fresh store and fills its lists again.
void ClearAllLists();

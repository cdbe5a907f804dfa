#pragma once
// Bringing the selected instrument up and switching between instruments and
// working modes: the controller that the selection's mode names, making it
// drive the selected instrument, the working-mode switches (with a question
// when hybrid work would end), the saved configurations of one kind, and the
// short texts shown for a GNSS reading.

#include <basekit/Errors.h>
#include <basekit/String.h>
#include <core/data/ListEntries.h>
#include <cstdint>
#include <string>
#include <vector>

class Data;
class InstrumentSelection;
class PositionDriverController;
class StatusReport;

// ---- the current instrument ----
// The GNSS or the total-station controller, as the selection's mode names.
PositionDriverController* GetCurrentInstrumentController();
// Makes the controller drive the selected instrument in its role (selects it
// when it drives another one); the selection's result.
ErrorID MatchControllerToSelection(PositionDriverController& controller,
                                   const InstrumentSelection& selection);
// Opens the link and starts the position stream.
ErrorID EnsureControllerReady(PositionDriverController& controller, StatusReport* report);

// ---- working modes ----
// Asks whether to leave hybrid work; true when the user refused.
bool ConfirmLeaveHybrid();
int SwitchToMode4(Data* hub, bool connect);
int SwitchToBase(Data* hub, bool connect);
int SwitchToRawOnly(Data* hub, bool connect);
int SwitchToMode3(Data* hub, bool connect);
int SwitchToRover(Data* hub, bool connect, bool keep_current);

// ---- saved configurations ----
// The configuration files ("<name>_<role>.cnf" in the data folder's
// "InstConfig") whose instrument fits the kind (0 total station, 1 rover,
// 2 base), newest first.
ErrorID ListInstrumentConfigurations(std::vector<InstrumentConfigEntry>& list, const std::string& folder,
                                     int kind);

// ---- reading texts ----
// "FIXED", "FLOAT", the differential kind's name or "AUTONOMOUS", with the
// marks of the correction service.
void GetSolutionTypeText(int32_t solution_type, int32_t differential_kind, String& text);
// "used/tracked", one of them, or "No satellites".
void GetSatellitesText(const Data& hub, String& text, char* buffer, unsigned size);

// ---- the driver library's paths ----
void SetDriverConfigPath(const char* path);
void SetDriverDataPath(const char* path);
void SetDriverJobName(const char* name);

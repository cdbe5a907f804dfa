#pragma once
// Services of the cloud client that the shell calls before that client is
// part of the program. Each gives the one honest answer it has now: the
// feature is not in this build.
#include <basekit/Errors.h>
#include <basekit/String.h>

// Whether the internet is reachable through the address (tries once more
// than retries, a second apart). Not in this build: false, with the reason
// on the error stack.
bool PingForInternet(const String& address, int retries, StatusReport* status);

// The maps between the code words of a language module and their default
// forms. Not in this build: the error, with the reason on the error stack;
// code words then stay untranslated.
ErrorID PrepareTranslatedWordMaps();

class CWnd;
class Data;
class GPSDriverController;
// Connects the receiver's correction link to the job's RTK network. Not in
// this build: the error, with the reason on the error stack.
ErrorID ConnectToRTKNetwork(CWnd* window, Data* hub, int option, StatusReport* status,
                            GPSDriverController* controller);

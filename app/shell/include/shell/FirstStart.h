#pragma once
// The first start on a machine: with no data root yet, the program makes it
// with the factory defaults, so a fresh installation comes up working.

#include <basekit/Errors.h>

class Job;

// True while the data root does not exist.
bool IsFirstStart();

// Gives the job its factory settings and the default coordinate file, and
// writes the program settings, the job settings and the coordinate file
// through the job's own writers. 0 when every file is in place.
ErrorID CreateFactoryDefaults(Job& job);

// The job of the run (the default job after a first start), or null.
Job* GetOpenJob();
void SetOpenJob(Job* job);

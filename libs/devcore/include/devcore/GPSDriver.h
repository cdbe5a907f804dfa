#pragma once
// The GNSS driver base lives with the other driver bases.
#include <devcore/drivers/GPSDriver.h>

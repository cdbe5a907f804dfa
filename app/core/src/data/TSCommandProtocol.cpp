#include <cmath>
#include <core/data/TSCommandProtocol.h>
#include <core/instruments/DeviceManager.h>
#include <core/instruments/TSDriverController.h>
#include <core/util/Conversions.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace
{
constexpr double kTwoPi = 2.0 * M_PI;
constexpr int kMaxCommandLength = 100;
constexpr unsigned long kAnswerTimeoutMs = 1000;
constexpr char kETX = 3;
constexpr int kACK = 6;
constexpr int kNAK = 21;

// A decimal angle reduced below 360 degrees, as packed DMS.
double DecimalToPacked(double degrees)
{
    ToPackedDMSInPlace(degrees);
    return degrees;
}

bool IsMetres(int unitKind)
{
    return unitKind != 0 && unitKind != 2;
}
} // namespace

double PackedDMSToUnitAngle(double angle, int unit)
{
    const double d = DMSToDecimalDegrees(angle);
    switch (unit)
    {
    case 0:
        return angle;
    case 1:
        return d * 1.1111111111111112;
    case 2:
        return d * 3600.0;
    case 3:
    {
        double radians = d * M_PI / 180.0;
        if (radians > kTwoPi)
            radians -= kTwoPi;
        return radians;
    }
    case 4:
        return d;
    default:
        return d * 6400.0 * 0.002777777777777778;
    }
}

double UnitAngleToPackedDMS(double angle, int unit)
{
    switch (unit)
    {
    case 0:
        return angle;
    case 1:
        return DecimalToPacked(angle * 0.9);
    case 2:
        return DecimalToPacked(angle * 0.0002777777777777778);
    case 3:
        return RadiansToPackedDMS(angle);
    case 4:
        return DecimalToPacked(angle);
    default:
        return DecimalToPacked(angle * 360.0 * 0.00015625);
    }
}

double ConvertAngleUnits(double angle, int fromUnit, int toUnit)
{
    return PackedDMSToUnitAngle(UnitAngleToPackedDMS(angle, fromUnit), toUnit);
}

double DecodeGSIWordValue(const char* word, bool tenfold, int unitKind)
{
    if (!word || std::strlen(word) < 7)
        return 0.0;
    const char unitDigit = word[5];
    double value = std::atof(word + 6);
    if (tenfold && unitDigit == '1')
        value *= 10.0;
    switch (unitDigit)
    {
    case '0':
    case '1':
        value *= 0.001;
        break;
    case '2':
    case '3':
    case '4':
    case '8':
        value *= 0.00001;
        break;
    default:
        value *= 0.0001;
        break;
    }
    switch (unitDigit)
    {
    case '1':
    case '7':
        return IsMetres(unitKind) ? value * 0.3048 : value;
    case '4':
        return value;
    case '2':
        return DecimalToPacked(value * 0.9);
    case '3':
        return DecimalToPacked(value);
    case '5':
        return DecimalToPacked(value * 0.5625);
    default:
        return MetersToFeet(value, unitKind);
    }
}

int XorChecksum(const char* text)
{
    int sum = 0;
    for (const char* c = text; c && *c; ++c)
        sum ^= static_cast<unsigned char>(*c);
    return sum;
}

void BuildChecksummedFrame(const char* text, char* frame, unsigned size)
{
    if (!frame || size == 0)
        return;
    std::snprintf(frame, size, "%s%03d%c", text ? text : "", XorChecksum(text), kETX);
}

int SendChecksummedCommand(const char* text, TSDriverController& controller)
{
    char frame[kMaxCommandLength + 8];
    BuildChecksummedFrame(text, frame, sizeof frame);
    controller.ClearReceiveBuffer();
    return controller.SendLine(frame, kAnswerTimeoutMs);
}

int WaitForAckOrNak(TSDriverController& controller, int mode, int reads)
{
    if (mode == 1)
        return 1;
    for (int i = 0; i < reads; ++i)
    {
        char line[kMaxCommandLength + 1];
        const int result = controller.ReadLine(line, kAnswerTimeoutMs, sizeof line);
        // -1 is the controller's time-out; -1001 a reply whose checksum does
        // not match, which is read past like any other bad reply.
        if (result == -1)
            return -2;
        if (result < 0)
        {
            if (controller.IsRoboticType())
                return 0;
            continue;
        }
        if (mode != 0)
            return 0;
        const int afterFirst = line[0] ? std::atoi(line + 1) : 0;
        const int whole = std::atoi(line);
        if (afterFirst == kACK || whole == kACK)
            return 1;
        if (afterFirst == kNAK || whole == kNAK)
            return -1;
    }
    return 0;
}

int SendCommandWithRetries(const char* text, TSDriverController& controller, int tries, int mode)
{
    if (!text || std::strlen(text) > static_cast<std::size_t>(kMaxCommandLength))
        return 0;
    int answer = 0;
    for (int i = 0; i < tries; ++i)
    {
        SendChecksummedCommand(text, controller);
        answer = WaitForAckOrNak(controller, mode, 3);
        if (answer == 1 || answer == -1 || answer == -2)
            break;
    }
    return answer;
}

bool AcceptsLaserPointer()
{
    return DeviceManager::Instance().GetTSController()->AcceptsCommand(CMD_SET_LASER_POINTER);
}

bool AcceptsAutoFocus()
{
    return DeviceManager::Instance().GetTSController()->AcceptsCommand(CMD_AUTO_FOCUS);
}

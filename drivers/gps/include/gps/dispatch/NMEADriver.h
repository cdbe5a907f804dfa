#pragma once
// Plain NMEA receiver models on NMEABase, which polls its port and parses the
// standard sentences itself. Each model only states which commands it takes,
// which correction input, ports and rates it offers and which antenna it has
// built in.

#include <devcore/drivers/NMEABase.h>

class NMEADriver : public NMEABase
{
public:
    NMEADriver(const DoDynObjectInfo& info, IProtocol* protocol);
    ~NMEADriver() override;
    bool AcceptsCommand(CommandType type) override;
};

// A receiver that takes RTCM corrections on its data port.
class NMEADGPSDriver : public NMEABase
{
public:
    NMEADGPSDriver(const DoDynObjectInfo& info, IProtocol* protocol);
    ~NMEADGPSDriver() override;
    bool AcceptsCommand(CommandType type) override;
};

class EmlidReach : public NMEADGPSDriver
{
public:
    EmlidReach(const DoDynObjectInfo& info, IProtocol* protocol);
    ~EmlidReach() override;
};

class EmlidRS2 : public EmlidReach
{
public:
    EmlidRS2(const DoDynObjectInfo& info, IProtocol* protocol);
    ~EmlidRS2() override;
};

class MarxActUni : public NMEADGPSDriver
{
public:
    MarxActUni(const DoDynObjectInfo& info, IProtocol* protocol);
    ~MarxActUni() override;
};

class NMEADriverWithHeading : public NMEABase
{
public:
    NMEADriverWithHeading(const DoDynObjectInfo& info, IProtocol* protocol);
    ~NMEADriverWithHeading() override;
    bool AcceptsCommand(CommandType type) override;
};

class SIMComSIM68Driver : public NMEABase
{
public:
    SIMComSIM68Driver(const DoDynObjectInfo& info, IProtocol* protocol);
    ~SIMComSIM68Driver() override;
    bool AcceptsCommand(CommandType type) override;
};

class QMiniM3Driver : public SIMComSIM68Driver
{
public:
    QMiniM3Driver(const DoDynObjectInfo& info, IProtocol* protocol);
    ~QMiniM3Driver() override;
    bool AcceptsCommand(CommandType type) override;
};

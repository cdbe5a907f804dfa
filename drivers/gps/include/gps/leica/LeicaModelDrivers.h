#pragma once
// The Leica and GeoMax receiver models. A model changes no protocol: it names
// its built-in antenna, its ports, the radios and modems it carries, and for
// some its correction formats and position rates.

#include <gps/leica/LeicaGPSDriver.h>

namespace LeicaGPS
{
class LeicaGPSViva : public LeicaGPSDriver
{
public:
    explicit LeicaGPSViva(const DoDynObjectInfo& info);
    ~LeicaGPSViva() override;
};

class LeicaGPSGS10 : public LeicaGPSDriver
{
public:
    explicit LeicaGPSGS10(const DoDynObjectInfo& info);
    ~LeicaGPSGS10() override;
};

class LeicaGPSGS14 : public LeicaGPSDriver
{
public:
    explicit LeicaGPSGS14(const DoDynObjectInfo& info);
    ~LeicaGPSGS14() override;
    bool AcceptsCommand(CommandType type) override;
    ErrorID CreateInternalRadio(IRadioDriver*& out, InternalRadio radio) override;
    int GetInternalRadioPortNumber() override;
    int GetInternalModemPortNumber() override;
};

class LeicaGPSGS15 : public LeicaGPSDriver
{
public:
    explicit LeicaGPSGS15(const DoDynObjectInfo& info);
    ~LeicaGPSGS15() override;
    bool AcceptsCommand(CommandType type) override;
    ErrorID CreateInternalRadio(IRadioDriver*& out, InternalRadio radio) override;
    int GetInternalRadioPortNumber() override;
    int GetInternalModemPortNumber() override;
};

class LeicaGPSGS16 : public LeicaGPSGS14
{
public:
    explicit LeicaGPSGS16(const DoDynObjectInfo& info);
    ~LeicaGPSGS16() override;
};

class GeomaxZenith25 : public LeicaGPSGS14
{
public:
    explicit GeomaxZenith25(const DoDynObjectInfo& info);
    ~GeomaxZenith25() override;
    ErrorID CreateInternalRadio(IRadioDriver*& out, InternalRadio radio) override;
};

class GeomaxZenith25Pro : public GeomaxZenith25
{
public:
    explicit GeomaxZenith25Pro(const DoDynObjectInfo& info);
    ~GeomaxZenith25Pro() override;
    ErrorID CreateInternalRadio(IRadioDriver*& out, InternalRadio radio) override;
};

class GeomaxZenith15 : public GeomaxZenith25Pro
{
public:
    explicit GeomaxZenith15(const DoDynObjectInfo& info);
    ~GeomaxZenith15() override;
    ErrorID CreateInternalRadio(IRadioDriver*& out, InternalRadio radio) override;
};

class GeomaxZenith40 : public LeicaGPSGS16
{
public:
    explicit GeomaxZenith40(const DoDynObjectInfo& info);
    ~GeomaxZenith40() override;
};

class GeomaxZenith16 : public GeomaxZenith40
{
public:
    explicit GeomaxZenith16(const DoDynObjectInfo& info);
    ~GeomaxZenith16() override;
};
} // namespace LeicaGPS

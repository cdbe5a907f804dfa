#pragma once
// The database of GNSS antenna models, grouped by manufacturer, with its three
// file forms: the XML antenna list ("antinfo.xml" and the user's own antenna
// files), the older six-line text form, and the NGS antenna calibration file
// of the US National Geodetic Survey, from which the L1 and L2 vertical
// phase-centre offsets of every antenna in it are taken.
//
// Manufacturers that differ only in letter case share one entry; records are
// found by manufacturer and model compared blind to case unless said
// otherwise. The database takes no lock: one thread uses it at a time.

#include <basekit/Errors.h>
#include <basekit/String.h>
#include <basekit/StringList.h>
#include <devcore/GPSAntennaInfo.h>
#include <list>
#include <map>

class GPSAntennas
{
public:
    // Orders manufacturers by upper-case copies of their names.
    struct ManufacturerLess
    {
        bool operator()(const String& a, const String& b) const;
    };
    typedef std::list<GPSAntennaInfo> AntennaList;
    typedef std::map<String, AntennaList, ManufacturerLess> ManufacturerMap;

    GPSAntennas();
    GPSAntennas(const GPSAntennas& other);
    GPSAntennas& operator=(const GPSAntennas& other);
    virtual ~GPSAntennas();

    bool IsEmpty() const;
    void GetAntennaManufacturers(StringList& manufacturers) const;
    ErrorID GetAntennaModels(const String& manufacturer, StringList& models) const;
    void GetAllAntennas(std::list<GPSAntennaInfo>& antennas, bool clear) const;
    ErrorID GetAntennasByManufacturer(std::list<GPSAntennaInfo>& antennas, const String& manufacturer,
                                      bool clear) const;
    ErrorID GetAntennasByManufacturer(std::list<GPSAntennaInfo>& antennas, const StringList& manufacturers,
                                      bool clear) const;
    // The first record whose model equals model exactly (case-sensitive).
    ErrorID GetAntenna(const String& model, GPSAntennaInfo& antenna) const;
    // Completes antenna from the record of the same manufacturer and model.
    ErrorID GetAntenna(GPSAntennaInfo& antenna) const;

    void AddAntenna(const GPSAntennaInfo& antenna);
    void MergeAntenna(const GPSAntennaInfo& antenna);
    ErrorID RemoveAntenna(const GPSAntennaInfo& antenna);
    ErrorID RemoveAntenna(const String& manufacturer, const String& model);
    void Clear();
    ErrorID Sort();

    // The older text form; user marks the offsets read as the user's own.
    ErrorID Load(const wchar_t* path, bool user);
    ErrorID Save(const wchar_t* path) const;
    // The XML form; resolve fills in aliased records and applies extra offsets.
    ErrorID LoadXML(const wchar_t* path, bool resolve);
    ErrorID SaveXML(const wchar_t* path) const;
    // An NGS calibration file; relative tells which kind of offsets it holds.
    ErrorID LoadNGS(const wchar_t* path, bool relative);

    // The manufacturer of an NGS antenna name, from its first three characters.
    static String NGSManufacturer(const String& name);

private:
    const GPSAntennaInfo* FindModel(const String& model) const;
    void ResolveAliases();
    void ApplyExtraOffsets();
    // The path to use for a save: path, or the stored file name.
    bool SavePath(const wchar_t* path, String& out) const;

    String m_file_name;
    ManufacturerMap m_by_manufacturer;
};

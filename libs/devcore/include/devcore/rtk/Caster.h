// NTRIP casters, their mount points and the caster file.
//
// An NTRIP caster (NTRIP 1.0 / 2.0, RTCM 10410) describes the correction
// streams it offers in a source table of CAS (caster), NET (network) and STR
// (stream) records, fields separated by ';'. The user's casters are kept as
// Caster records, each owning the list of its mount points (NTRIPBase records
// in an NTRIPBaseList), and all casters in a CasterList stored in one file of
// CAS and STR lines: the source-table records followed by a few fields of our
// own (label, user name, password, selected flag, and for a mount point its
// network solution type).
//
//   CAS;host;port;identifier;operator;nmea;country;lat;lon;misc;label;user;password;selected
//   STR;mountpoint;identifier;format;details;carrier;navsystem;network;country;lat;lon;
//       nmea;solution;generator;compression;auth;fee;bitrate;misc;label;user;password;
//       selected;solutiontype
//
// The field rules (escaping of ';', sealed passwords) are those of RtkBase.
#pragma once

#include <devcore/rtk/RtkBase.h>

class Caster;

// One mount point of a caster.
class NTRIPBase : public RtkBase
{
public:
    NTRIPBase();
    NTRIPBase(const NTRIPBase& other) = default;
    NTRIPBase& operator=(const NTRIPBase& other) = default;
    ~NTRIPBase() override;

    SimpleElement* NewCopy() const override;
    // The mount point's position when both values passed in are non-zero;
    // false (both unchanged) when either is exactly 0.
    bool GetLatLon(double& latitude, double& longitude) override;
    // Reads an STR line: ErrorID 20 for null, 33 for a line not beginning "STR".
    ErrorID Parse(const char* line, bool& selected) override;
    ErrorID FormatLine(bool selected, std::string& line) override;
    // The label, or the mount point when there is no label.
    ErrorID GetLabel(char* buffer, int size) override;
    // The user name and password of the caster (empty without caster).
    ErrorID GetUserName(char* buffer, int size) override;
    ErrorID GetPassword(char* buffer, int size) override;
    // 'N' none, 'B' basic, 'D' digest (NUL when the table gave none).
    virtual char GetAuthentication();

    Caster* GetCaster() const { return m_caster; }
    void SetCaster(Caster* caster) { m_caster = caster; }
    ErrorID GetMountpoint(char* buffer, int size);
    ErrorID SetMountpoint(const char* text);
    ErrorID GetIdentifier(char* buffer, int size);
    ErrorID SetIdentifier(const char* text);
    ErrorID GetMisc(char* buffer, int size);
    ErrorID SetMisc(const char* text);
    ErrorID SetNavSystem(const char* text);
    // Sets the format and the correction type derived from it.
    ErrorID SetFormatAndDetails(const char* text);
    // "format details".
    String GetFormatAndDetails() const;
    // "navsystem carrier generator network"; carrier "DGPS", "L1" or "L1L2".
    String GetType() const;
    // "33.50S 151.25E AUS".
    String GetPosition() const;
    bool SameMountpoint(const NTRIPBase& other) const;
    // The RtkBase copy, then every mount-point field except the caster link.
    void Copy(const NTRIPBase& other);

    // The record's own user name and password (those of the line).
    const std::string& OwnUserName() const { return m_user_name; }
    const std::string& OwnPassword() const { return m_password; }
    const std::string& Mountpoint() const { return m_mountpoint; }
    bool HasFee() const { return m_fee; }
    void SetFee(bool fee) { m_fee = fee; }
    void SetAuthentication(char authentication) { m_authentication = authentication; }
    void SetPosition(double latitude, double longitude)
    {
        m_latitude = latitude;
        m_longitude = longitude;
    }
    void SetCountry(const char* text);

    // The correction type of a source-table format text.
    static RtkType CorrectionTypeFromFormat(const std::string& format);

private:
    Caster* m_caster;
    std::string m_mountpoint;
    std::string m_identifier;
    std::string m_format;
    std::string m_format_details;
    int m_carrier;
    std::string m_nav_system;
    std::string m_network;
    std::string m_country;
    double m_latitude;
    double m_longitude;
    bool m_solution;
    std::string m_generator;
    std::string m_compression;
    char m_authentication;
    bool m_fee;
    int m_bitrate;
    std::string m_misc;
};

class NTRIPBaseList : public RtkBaseList
{
public:
    NTRIPBaseList();
    bool ShowHostAndPort() override { return true; }
    RtkBase* NewBase() override;
    NTRIPBase* FirstNTRIPBase();
    NTRIPBase* NextNTRIPBase();
    NTRIPBase* FindNTRIPBase(const char* label);
    // Updates the record with the same mount point from record (keeping its
    // label and credentials) and deletes record, or appends record. Gives the
    // record kept in the list; null for null.
    NTRIPBase* Merge(NTRIPBase* record);
};

class Caster : public SimpleElement
{
public:
    Caster();
    // A copy has the caster's fields and no mount points.
    Caster(const Caster& other);
    Caster& operator=(const Caster&) = delete;
    ~Caster() override;

    SimpleElement* NewCopy() const override;
    // Reads a CAS line: ErrorID 20 for null, 33 for a line not beginning
    // "CAS", 40 without host or port. With source_table_only the fields of our
    // own are not read.
    ErrorID Parse(const char* line, bool& selected, bool source_table_only);
    ErrorID Write(char* buffer, int size, bool selected);
    // The line as stored (password sealed); ErrorID 24 when it cannot be sealed.
    ErrorID FormatLine(bool selected, std::string& line);
    // Every field except the mount points.
    void Copy(const Caster& other);
    bool SameHostAndPort(const Caster& other) const;

    // The label, or the host when there is no label.
    ErrorID GetLabel(char* buffer, int size);
    ErrorID SetLabel(const char* text);
    // The 8-bit form of the host.
    ErrorID GetHost(char* buffer, int size);
    ErrorID SetHost(const String& host);
    ErrorID GetHostPort(char* buffer, int size);
    ErrorID SetHostPort(const char* text);
    ErrorID GetUserName(char* buffer, int size);
    ErrorID SetUserName(const char* text);
    ErrorID GetPassword(char* buffer, int size);
    ErrorID SetPassword(const char* text);
    ErrorID GetIdentifier(char* buffer, int size);
    ErrorID GetOperator(char* buffer, int size);
    ErrorID GetMisc(char* buffer, int size);
    // "33.50S 151.25E identifier, country".
    String GetPosition() const;
    bool RequiresNMEA() const { return m_requires_nmea; }

    NTRIPBaseList& MountPoints() { return m_mountpoints; }

private:
    NTRIPBaseList m_mountpoints;
    String m_host;
    std::string m_port;
    std::string m_identifier;
    std::string m_operator;
    bool m_requires_nmea;
    std::string m_country;
    double m_latitude;
    double m_longitude;
    std::string m_misc;
    std::string m_label;
    std::string m_user_name;
    std::string m_password;
};

class CasterList : public SimpleList
{
public:
    CasterList();
    ~CasterList() override;

    // Writes the caster file; ErrorID 25 with the path when it cannot be
    // written.
    virtual ErrorID Save(const String& folder, const String& name, const String& ext);
    // Reads the caster file. Without merge the list is replaced by the file's
    // casters (a missing file is first created holding the default caster);
    // with merge the file's records are merged in (a missing file is ErrorID
    // 25). STR lines go to owner when one is given, else to the caster of the
    // CAS line before them. A name holding "tmp_source" is a downloaded
    // source table, whose CAS lines are skipped.
    virtual ErrorID Load(const String& folder, const String& name, const String& ext, bool merge,
                         Caster* owner);

    Caster* FirstCaster();
    Caster* NextCaster();
    Caster* FindCaster(const char* label);
    Caster* SelectedCaster();
    void SetRoverPosition(double latitude, double longitude);
    // Updates the caster with the same host and port from caster (keeping
    // its label, credentials and mount points) and deletes caster, or appends
    // caster. Gives the caster kept in the list; null for null.
    Caster* Merge(Caster* caster);

    // The host of the public information caster written into a new caster
    // file.
    static void SetInfoCasterHost(const String& host);
    static String InfoCasterHost();
};

// The caster list of the RTX service, kept in "rtxcaster" instead of "caster".
class RTXCasterList : public CasterList
{
public:
    ErrorID Save(const String& folder, const String& name, const String& ext) override;
    ErrorID Load(const String& folder, const String& name, const String& ext, bool merge,
                 Caster* owner) override;
};

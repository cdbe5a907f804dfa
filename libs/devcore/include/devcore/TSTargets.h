#pragma once
// The collection of total-station targets that the user chooses from,
// grouped by target type in ascending type order, kept in the target file
// ("targetinfo.txt" by default) and seeded with the 25 predefined targets.
// Targets are identified by name, compared blind to case. The collection
// takes no lock: one thread uses it at a time.

#include <basekit/Errors.h>
#include <basekit/String.h>
#include <basekit/StringList.h>
#include <devcore/TSTargetInfo.h>
#include <list>
#include <map>

class TSTargets
{
public:
    typedef std::list<TSTargetInfo> TargetList;

    TSTargets();
    TSTargets(const std::list<TSTargetInfo>& targets);
    TSTargets(const TSTargets& other);
    TSTargets& operator=(const TSTargets& other);
    ~TSTargets();

    // A name that ends within its 64 bytes and holds only printable ASCII.
    static bool IsTargetValid(const TSTargetInfo& target);

    void AddTarget(const TSTargetInfo& target);
    void MergeTarget(const TSTargetInfo& target);
    ErrorID RemoveTarget(const TSTargetInfo& target);
    void Clear();
    bool IsEmpty() const;

    ErrorID GetTarget(TSTarget& target) const;
    void GetTargetTypes(unsigned int& types) const;
    ErrorID GetTargetsByType(std::list<TSTargetInfo>& targets, unsigned int types, bool clear) const;
    ErrorID GetTargetsByID(std::list<TSTargetInfo>& targets, unsigned int ids, bool clear) const;
    ErrorID GetTargetNamesByType(StringList& names, unsigned int types, bool clear) const;
    ErrorID GetTargetNamesByID(StringList& names, unsigned int ids, bool clear) const;
    void GetAllTargets(std::list<TSTargetInfo>& targets, bool clear) const;
    void GetAllTargetNames(StringList& names, bool clear) const;

    ErrorID Load(const wchar_t* path);
    ErrorID Save(const wchar_t* path) const;

private:
    String m_file_name;
    std::map<TargetType, TargetList> m_by_type;
};

// Empties targets and adds the predefined targets in their fixed order.
void GetPredefinedTSTargets(TSTargets& targets);
// Saves the predefined targets to path, or to "targetinfo.txt" when path is null.
ErrorID WriteDefaultTargetsFile(const wchar_t* path);

// The predefined targets, in their fixed order.
extern const TSTargetInfo TARGET_LEICA_360;
extern const TSTargetInfo TARGET_LEICA_MINI360;
extern const TSTargetInfo TARGET_LEICA_0MM;
extern const TSTargetInfo TARGET_LEICA_CIRCLE;
extern const TSTargetInfo TARGET_LEICA_MINI;
extern const TSTargetInfo TARGET_REFLTAPE;
extern const TSTargetInfo TARGET_STANDARD_NEG30;
extern const TSTargetInfo TARGET_STANDARD_NEG40;
extern const TSTargetInfo TARGET_STANDARD_0MM;
extern const TSTargetInfo TARGET_LEICAROBUST;
extern const TSTargetInfo TARGET_SOKKIA_NEG7_360;
extern const TSTargetInfo TARGET_LEICA_GRZ121;
extern const TSTargetInfo TARGET_TRIMBLE_MT900;
extern const TSTargetInfo TARGET_TOPCON_A6_360_0;
extern const TSTargetInfo TARGET_TOPCON_A7_NEG2;
extern const TSTargetInfo TARGET_PRISM_USER;
extern const TSTargetInfo TARGET_SOKKIA_NEG7;
extern const TSTargetInfo TARGET_GENERIC_PRISM;
extern const TSTargetInfo TARGET_TRIMBLE_360_W_SRID;
extern const TSTargetInfo TARGET_TRIMBLE_MT1000;
extern const TSTargetInfo TARGET_KORVANE_360_7MM;
extern const TSTargetInfo TARGET_TARGET_SHEET;
extern const TSTargetInfo TARGET_REFLECTORLESS;
extern const TSTargetInfo TARGET_LR_REFLECTORLESS;
extern const TSTargetInfo TARGET_LR_PRISM;

#include "TextLineFile.h"

#include <cstdio>
#include <devcore/TSTargets.h>
#include <platform/Files.h>

TSTargets::TSTargets() = default;

TSTargets::TSTargets(const std::list<TSTargetInfo>& targets)
{
    for (const auto& target : targets)
        AddTarget(target);
}

TSTargets::TSTargets(const TSTargets& other) = default;
TSTargets& TSTargets::operator=(const TSTargets& other) = default;
TSTargets::~TSTargets() = default;

bool TSTargets::IsTargetValid(const TSTargetInfo& target)
{
    for (char const c : target.m_target.m_name)
    {
        if (c == '\0')
            return true;
        if (c < 0x20 || c > 0x7E)
            return false;
    }
    return false; // no terminator within the record
}

void TSTargets::AddTarget(const TSTargetInfo& target)
{
    if (!IsTargetValid(target))
        return;
    m_by_type[target.m_target.m_type].push_back(target);
}

void TSTargets::MergeTarget(const TSTargetInfo& target)
{
    for (auto& entry : m_by_type)
        for (auto& candidate : entry.second)
            if (candidate == target)
            {
                candidate = target;
                return;
            }
    AddTarget(target);
}

ErrorID TSTargets::RemoveTarget(const TSTargetInfo& target)
{
    auto const found = m_by_type.find(target.m_target.m_type);
    if (found == m_by_type.end())
        return ErrorString(30, L"Unknown TargetType");
    auto const before = found->second.size();
    found->second.remove_if([&target](const TSTargetInfo& candidate) { return candidate == target; });
    if (found->second.empty())
    {
        m_by_type.erase(found);
        return 0;
    }
    if (found->second.size() == before)
        return ErrorString(30, L"Unknown Target Name");
    return 0;
}

void TSTargets::Clear()
{
    m_by_type.clear();
}

bool TSTargets::IsEmpty() const
{
    return m_by_type.empty();
}

ErrorID TSTargets::GetTarget(TSTarget& target) const
{
    TSTargetInfo const wanted(target);
    for (const auto& entry : m_by_type)
        for (const auto& candidate : entry.second)
            if (candidate == wanted)
            {
                target = candidate.m_target;
                return 0;
            }
    return ErrorString(30, L"Unknown Target Name");
}

void TSTargets::GetTargetTypes(unsigned int& types) const
{
    types = 0;
    for (const auto& entry : m_by_type)
        types |= static_cast<unsigned int>(entry.first);
}

ErrorID TSTargets::GetTargetsByType(std::list<TSTargetInfo>& targets, unsigned int types, bool clear) const
{
    if (clear)
        targets.clear();
    auto const before = targets.size();
    for (const auto& entry : m_by_type)
        if ((static_cast<unsigned int>(entry.first) & types) != 0)
            targets.insert(targets.end(), entry.second.begin(), entry.second.end());
    if (targets.size() == before)
        return ErrorString(30, L"Unknown TargetType(s).");
    return 0;
}

ErrorID TSTargets::GetTargetsByID(std::list<TSTargetInfo>& targets, unsigned int ids, bool clear) const
{
    if (clear)
        targets.clear();
    auto const before = targets.size();
    for (const auto& entry : m_by_type)
        for (const auto& candidate : entry.second)
            if ((static_cast<unsigned int>(candidate.m_target.m_id) & ids) != 0)
                targets.push_back(candidate);
    if (targets.size() == before)
        return ErrorString(30, L"Unknown ID(s).");
    return 0;
}

ErrorID TSTargets::GetTargetNamesByType(StringList& names, unsigned int types, bool clear) const
{
    if (clear)
        names.clear();
    std::list<TSTargetInfo> targets;
    ErrorID const e = GetTargetsByType(targets, types, true);
    if (e != 0)
        return e;
    for (const auto& target : targets)
        names.push_back(target.GetName());
    return 0;
}

ErrorID TSTargets::GetTargetNamesByID(StringList& names, unsigned int ids, bool clear) const
{
    if (clear)
        names.clear();
    std::list<TSTargetInfo> targets;
    ErrorID const e = GetTargetsByID(targets, ids, true);
    if (e != 0)
        return e;
    for (const auto& target : targets)
        names.push_back(target.GetName());
    return 0;
}

void TSTargets::GetAllTargets(std::list<TSTargetInfo>& targets, bool clear) const
{
    if (clear)
        targets.clear();
    for (const auto& entry : m_by_type)
        targets.insert(targets.end(), entry.second.begin(), entry.second.end());
}

void TSTargets::GetAllTargetNames(StringList& names, bool clear) const
{
    if (clear)
        names.clear();
    for (const auto& entry : m_by_type)
        for (const auto& target : entry.second)
            names.push_back(target.GetName());
}

ErrorID TSTargets::Load(const wchar_t* path)
{
    if (path == nullptr || path[0] == L'\0')
        return ErrorString(90);
    m_file_name = path;
    bool const merge = !IsEmpty();
    return TextLineFile::ReadSections(
        m_file_name,
        []
        {
            TSTarget fresh;
            Initialize(fresh);
            return TSTargetInfo(fresh);
        },
        [](TSTargetInfo& target, void*& handle) { return target.ReadTargetInfoSection(handle); },
        [this, merge](const TSTargetInfo& target)
        {
            if (merge)
                MergeTarget(target);
            else
                AddTarget(target);
        });
}

ErrorID TSTargets::Save(const wchar_t* path) const
{
    String const target = (path != nullptr) ? String(path) : m_file_name;
    if (target.IsEmpty())
        return ErrorString(90);
    ReplacingFile output(target);
    FILE* file = output.Open();
    if (file == nullptr)
        return ErrorString(92, target);
    void* handle = file;
    for (const auto& entry : m_by_type)
        for (const auto& info : entry.second)
            info.WriteTargetInfoSection(handle);
    if (!output.Commit())
        return ErrorString(92, target);
    return 0;
}

void GetPredefinedTSTargets(TSTargets& targets)
{
    static const TSTargetInfo* const predefined[] = {
        &TARGET_LEICA_360,          &TARGET_LEICA_MINI360,   &TARGET_LEICA_0MM,
        &TARGET_LEICA_CIRCLE,       &TARGET_LEICA_MINI,      &TARGET_REFLTAPE,
        &TARGET_STANDARD_NEG30,     &TARGET_STANDARD_NEG40,  &TARGET_STANDARD_0MM,
        &TARGET_LEICAROBUST,        &TARGET_SOKKIA_NEG7_360, &TARGET_LEICA_GRZ121,
        &TARGET_TRIMBLE_MT900,      &TARGET_TOPCON_A6_360_0, &TARGET_TOPCON_A7_NEG2,
        &TARGET_PRISM_USER,         &TARGET_SOKKIA_NEG7,     &TARGET_GENERIC_PRISM,
        &TARGET_TRIMBLE_360_W_SRID, &TARGET_TRIMBLE_MT1000,  &TARGET_KORVANE_360_7MM,
        &TARGET_TARGET_SHEET,       &TARGET_REFLECTORLESS,   &TARGET_LR_REFLECTORLESS,
        &TARGET_LR_PRISM,
    };
    targets.Clear();
    for (const TSTargetInfo* target : predefined)
        targets.AddTarget(*target);
}

ErrorID WriteDefaultTargetsFile(const wchar_t* path)
{
    TSTargets targets;
    GetPredefinedTSTargets(targets);
    return targets.Save(path != nullptr ? path : L"targetinfo.txt");
}

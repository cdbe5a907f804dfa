#include <core/job/Job.h>
#include <core/job/SettingsLineWriter.h>
#include <core/sidefiles/CodeRecord.h>
#include <core/util/TextHelpers.h>
#include <cstring>
#include <new>
#include <platform/Folders.h>
#include <string>
#include <strings.h>

namespace
{
constexpr std::size_t kCodeNameSlots = 512;

bool Empty(const char* text)
{
    return text == nullptr || *text == '\0';
}

bool SameNoCase(const char* a, const char* b)
{
    return a != nullptr && b != nullptr && strcasecmp(a, b) == 0;
}

CodeRecord* FindCode(CodeRecord* list, const char* name)
{
    for (CodeRecord* record = list; record != nullptr; record = record->next)
        if (strcasecmp(record->code.c_str(), name) == 0)
            return record;
    return nullptr;
}

// A line of a bar- or line-separated settings file must stay one record.
bool FitsOneRecord(const std::string& text, bool barSeparated)
{
    return text.find_first_of(barSeparated ? "|\r\n" : "\r\n") == std::string::npos;
}
} // namespace

CodeGroup* Job::FindOrAddCodeGroup(const char* name, int* created)
{
    if (created != nullptr)
        *created = 0;
    if (Empty(name))
        return nullptr;
    for (CodeGroup* group = m_code_groups; group != nullptr; group = group->next)
        if (SameNoCase(group->name, name))
            return group;
    auto* group = new (std::nothrow) CodeGroup;
    if (group == nullptr)
        return nullptr;
    SetHeapString(&group->name, name, false);
    if (m_code_groups_tail != nullptr)
        m_code_groups_tail->next = group;
    else
        m_code_groups = group;
    m_code_groups_tail = group;
    if (created != nullptr)
    {
        *created = 1;
        m_code_groups_modified = true;
    }
    return group;
}

int Job::RenameCodeGroup(const char* oldName, const char* newName)
{
    if (Empty(oldName) || Empty(newName))
        return 0;
    for (CodeGroup* group = m_code_groups; group != nullptr; group = group->next)
        if (SameNoCase(group->name, oldName))
        {
            SetHeapString(&group->name, newName, true);
            m_code_groups_modified = true;
            return 1;
        }
    return 0;
}

int Job::AddCodeToGroup(const char* codeName, const char* groupName, int* added)
{
    if (added != nullptr)
        *added = 0;
    if (Empty(groupName))
        return 1;
    CodeGroup* group = m_code_groups;
    while (group != nullptr && !SameNoCase(group->name, groupName))
        group = group->next;
    if (group == nullptr)
        return 1;
    const char* code = codeName != nullptr ? codeName : "";
    for (CodeGroupMember* member = group->first; member != nullptr; member = member->next)
        if (member->name != nullptr && strcasecmp(member->name, code) == 0)
        {
            if (added != nullptr)
                *added = 1;
            m_code_groups_modified = true;
            return 1;
        }
    auto* member = new (std::nothrow) CodeGroupMember;
    if (member == nullptr)
        return 0;
    SetHeapString(&member->name, code, false);
    // The new member goes before the group's last one.
    if (group->first == nullptr || group->first->next == nullptr)
    {
        member->next = group->first;
        group->first = member;
    }
    else
    {
        CodeGroupMember* beforeLast = group->first;
        while (beforeLast->next->next != nullptr)
            beforeLast = beforeLast->next;
        member->next = beforeLast->next;
        beforeLast->next = member;
    }
    ++group->count;
    if (CodeRecord* record = FindCode(m_code_list, code))
    {
        member->record = record;
        member->linked = 1;
    }
    if (added != nullptr)
        *added = 1;
    m_code_groups_modified = true;
    return 1;
}

void Job::LinkGroupMembers(const char* codeName, CodeRecord* record)
{
    if (Empty(codeName))
        return;
    for (CodeGroup* group = m_code_groups; group != nullptr; group = group->next)
        if (SameNoCase(group->name, codeName))
            for (CodeGroupMember* member = group->first; member != nullptr; member = member->next)
            {
                member->record = record;
                member->linked = 1;
            }
}

int Job::WriteCodeGroupsFile(const char* path) const
{
    if (Empty(path))
        return 0;
    std::string target = path;
    const std::size_t slash = target.find_last_of("/\\");
    const std::size_t dot = target.rfind('.');
    if (dot != std::string::npos && (slash == std::string::npos || dot > slash))
        target.erase(dot);
    target += ".fgr";
    std::string content;
    for (const CodeGroup* group = m_code_groups; group != nullptr; group = group->next)
    {
        if (Empty(group->name) || !FitsOneRecord(group->name, false))
            continue;
        content += "##";
        content += group->name;
        content += '\n';
        for (const CodeGroupMember* member = group->first; member != nullptr; member = member->next)
            if (!Empty(member->name) && FitsOneRecord(member->name, false))
            {
                content += member->name;
                content += '\n';
            }
    }
    return WriteSettingsFileAtomically(target, content) ? 1 : 0;
}

void Job::FreeCodeGroups()
{
    while (m_code_groups != nullptr)
    {
        CodeGroup* group = m_code_groups;
        m_code_groups = group->next;
        while (group->first != nullptr)
        {
            CodeGroupMember* member = group->first;
            group->first = member->next;
            FreeHeapString(&member->name);
            delete member;
        }
        FreeHeapString(&group->name);
        delete group;
    }
    m_code_groups_tail = nullptr;
}

int Job::WriteJobAttributes(int namesOnly) const
{
    // The working copy in the system folder while that folder exists, else the file itself.
    const std::string folder = Folders::SystemFolder();
    const std::string path = folder + "/$jobattr$.ini";
    std::string content;
    for (const JobAttribute& attribute : m_job_attributes)
    {
        // A "|" in the name or a line break anywhere would split or forge a record.
        if (attribute.name.empty() || !FitsOneRecord(attribute.name, true) ||
            !FitsOneRecord(attribute.value, false))
            continue;
        content += attribute.name;
        if (namesOnly == 0 && !attribute.value.empty())
        {
            content += '|';
            content += attribute.value;
        }
        content += '\n';
    }
    return WriteSettingsFileAtomically(path, content) ? 1 : 0;
}

int Job::GetCodeNameIndex(const String& name)
{
    char text[260];
    CStringToChars(name, text, sizeof text);
    if (!m_code_names)
    {
        m_code_names.reset(new (std::nothrow) std::vector<std::string>(kCodeNameSlots));
        if (!m_code_names)
            return -1;
    }
    std::vector<std::string>& slots = *m_code_names;
    for (std::size_t i = 0; i < slots.size(); ++i)
    {
        if (slots[i].empty())
        {
            slots[i] = text;
            return static_cast<int>(i);
        }
        if (slots[i] == text)
            return static_cast<int>(i);
    }
    return -1;
}

const char* Job::GetCodeName(int index) const
{
    if (!m_code_names || index < 0 || static_cast<std::size_t>(index) >= m_code_names->size())
        return nullptr;
    const std::string& slot = (*m_code_names)[static_cast<std::size_t>(index)];
    return slot.empty() ? nullptr : slot.c_str();
}

void Job::FreeCodeNames(bool freeTable)
{
    if (!m_code_names)
        return;
    if (freeTable)
        m_code_names.reset();
    else
        for (std::string& slot : *m_code_names)
            slot.clear();
}

void Job::FreeCodePictures(bool freeTable)
{
    if (!m_code_pictures)
        return;
    if (freeTable)
        m_code_pictures.reset();
    else
        for (auto& picture : *m_code_pictures)
            picture.reset();
}

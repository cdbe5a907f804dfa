#include <cmath>
#include <core/job/Job.h>
#include <core/util/DisplayFormatting.h>
#include <cstdio>
#include <string>

namespace
{
bool HasText(const char* text)
{
    return text != nullptr && *text != '\0';
}
} // namespace

void Job::WriteFeatureCodeLine(FILE* file, const FeatureCodeRecord* record) const
{
    if (file == nullptr || record == nullptr)
        return;
    const FeatureCodeRecord& r = *record;
    std::string line;
    if (r.prefixCount > 0 && HasText(r.prefixText))
    {
        line += '$';
        line += r.prefixText;
        line += " ,";
    }
    line += r.code;
    line += ", ";
    if (HasText(r.firstLink) || HasText(r.secondLink))
    {
        const bool firstActive = r.linkActivity != 0 && r.linkActivity != 2;
        const bool secondActive = r.linkActivity != 0 && r.linkActivity != 1;
        line += '$';
        if (!firstActive)
            line += '\\';
        if (HasText(r.firstLink))
            line += r.firstLink;
        line += '|';
        if (!secondActive)
            line += '\\';
        if (HasText(r.secondLink))
            line += r.secondLink;
        line += ", ";
    }
    line += r.lineSwitch ? 'Y' : 'N';
    line += ", ";
    line += r.secondSwitch ? 'Y' : 'N';
    line += ", ";
    line += r.description;

    char number[64];
    if (!r.lineSwitch || r.secondSwitch || std::fabs(r.value) <= 1e-6)
    {
        if (r.number != -1)
        {
            std::snprintf(number, sizeof number, ", %d", r.number);
            line += number;
        }
    }
    else
    {
        char value[400];
        std::snprintf(value, sizeof value, "%.16lf", r.value);
        TrimTrailingZeros(value);
        std::snprintf(number, sizeof number, ", %d|", r.number);
        line += number;
        line += value;
    }
    if (r.attributeIndex != -1 && r.attributeIndex >= 0 &&
        static_cast<std::size_t>(r.attributeIndex) < m_attribute_table_names.size())
    {
        line += ", ";
        line += m_attribute_table_names[static_cast<std::size_t>(r.attributeIndex)];
    }
    if (r.extraText != nullptr && r.extraSwitch)
    {
        line += ", ";
        line += r.extraText;
    }
    line += ", ";
    if (r.trailingText != nullptr)
        line += r.trailingText;
    line += '\n';
    std::fwrite(line.data(), 1, line.size(), file);
}

#include "surface/ScUniRecordFile.h"

#include "basekit/CStringHelpers.h"
#include "basekit/TextEncoding.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>
#include <unistd.h>

namespace zyvant::surface
{

namespace
{

std::string Escaped(const char* text)
{
    qxString s(text ? text : "");
    EncodeXMLStr(s);
    return s.Get();
}

std::string Unescaped(const std::string& text)
{
    qxString s(text.c_str());
    DecodeXMLStr(s);
    return s.Get();
}

std::string ElementName(const char* tag)
{
    const char* end = tag;
    while (*end && *end != ' ')
        ++end;
    return std::string(tag, end);
}

std::string Trimmed(const std::string& text)
{
    size_t a = 0, b = text.size();
    while (a < b && text[a] == ' ')
        ++a;
    while (b > a && (text[b - 1] == ' ' || text[b - 1] == '\r' || text[b - 1] == '\n'))
        --b;
    return text.substr(a, b - a);
}

void WriteRecordElement(std::string& out, const ScUniRecord* record, bool stream)
{
    const char* close = stream ? "\" " : "\" ";
    out += "<record ";
    if (record->GetId())
        out += "id=\"" + Escaped(record->GetId()) + close;
    if (record->GetType())
        out += "type=\"" + Escaped(record->GetType()) + close;
    out += ">\n";
    for (const ScUniRecord* c = record->GetFirstChild(); c; c = c->GetNext())
        WriteRecordElement(out, c, stream);
    for (const ScUniValue* v = record->GetFirstValue(); v; v = v->GetNext())
    {
        out += "<value name=\"" + Escaped(v->GetName()) + "\" ";
        if (v->GetType())
            out += "type=\"" + Escaped(v->GetType()) + "\" ";
        out += "value=\"" + Escaped(v->GetText()) + (stream ? "\" " : "\"");
        out += "></value>\n";
    }
    out += "</record>\n";
}

bool ParseRecordXmlAt(FILE* file, ScUniRecord* record, const char* openingTag, size_t& position,
                      std::string& line, int depth)
{
    if (!record || depth > kMaxRecordNesting)
        return false;
    qxString id, type;
    GetXmlAttribute(openingTag, "id", id);
    GetXmlAttribute(openingTag, "type", type);
    if (id.Get()[0])
        record->SetId(id.Get());
    if (type.Get()[0])
        record->SetType(type.Get());
    ScUniRecord* lastChild = nullptr;
    qxString tag;
    while (ReadXmlTag(file, tag, position, line))
    {
        const std::string name = ElementName(tag.Get());
        if (name == "record")
        {
            auto* child = new ScUniRecord;
            const std::string childTag = tag.Get();
            if (!ParseRecordXmlAt(file, child, childTag.c_str(), position, line, depth + 1))
            {
                delete child;
                return false;
            }
            if (lastChild)
                lastChild->SetNext(child);
            else
                record->SetFirstChild(child);
            lastChild = child;
        }
        else if (name == "value")
        {
            qxString valueName, text, valueType;
            GetXmlAttribute(tag.Get(), "name", valueName);
            GetXmlAttribute(tag.Get(), "value", text);
            GetXmlAttribute(tag.Get(), "type", valueType);
            if (valueName.Get()[0])
                record->SetValue(valueName.Get(), text.Get(), 0,
                                 valueType.Get()[0] ? valueType.Get() : nullptr);
        }
        else if (name == "/record")
        {
            return true;
        }
    }
    return false;
}

// Reads one item header at `offset`; false when the header or its text would
// reach past the end of the data.
bool ItemAt(const char* data, uint32_t length, uint32_t offset, uint8_t* tag, uint32_t* size)
{
    if (uint64_t(offset) + 5 > length)
        return false;
    const auto* p = reinterpret_cast<const unsigned char*>(data + offset);
    *tag = p[0];
    *size = uint32_t(p[1]) | uint32_t(p[2]) << 8 | uint32_t(p[3]) << 16 | uint32_t(p[4]) << 24;
    return uint64_t(offset) + 5 + *size <= length;
}

// Reads items into `record` from `offset` up to its closing tag 2; returns the
// offset after that tag, or 0 when the stream ends or is malformed first.
uint32_t ParseBinary(const char* data, uint32_t length, ScUniRecord* record, uint32_t offset, int depth)
{
    if (depth > kMaxRecordNesting)
        return 0;
    std::string valueName, valueText, valueType;
    ScUniRecord* lastChild = nullptr;
    for (;;)
    {
        uint8_t tag = 0;
        uint32_t size = 0;
        if (!ItemAt(data, length, offset, &tag, &size))
            return 0;
        const std::string text(data + offset + 5, size);
        offset += 5 + size;
        switch (tag)
        {
        case 1:
        {
            auto* child = new ScUniRecord;
            const uint32_t after = ParseBinary(data, length, child, offset, depth + 1);
            if (after == 0)
            {
                delete child;
                return 0;
            }
            if (lastChild)
                lastChild->SetNext(child);
            else
                record->SetFirstChild(child);
            lastChild = child;
            offset = after;
            break;
        }
        case 2:
            return offset;
        case 3:
            valueName = text;
            valueText.clear();
            valueType.clear();
            break;
        case 4:
        {
            const std::string type = Unescaped(valueType);
            record->SetValue(Unescaped(valueName).c_str(), Unescaped(valueText).c_str(), 0,
                             type.empty() ? nullptr : type.c_str());
            break;
        }
        case 5:
            record->SetId(Unescaped(text).c_str());
            break;
        case 6:
            valueType = text;
            break;
        case 7:
            valueText = text;
            break;
        case 8:
            record->SetType(Unescaped(text).c_str());
            break;
        default:
            break;
        }
    }
}

} // namespace

void GetXmlAttribute(const char* tag, const char* name, qxString& out)
{
    out = "";
    if (!tag || !name)
        return;
    // Walk the attributes one by one, so that a key is matched whole and never
    // inside another key or inside a quoted value.
    const char* p = tag;
    while (*p && *p != ' ')
        ++p;
    const size_t nameLength = std::strlen(name);
    while (*p)
    {
        while (*p == ' ' || *p == '\t' || *p == '\r' || *p == '\n')
            ++p;
        const char* key = p;
        while (*p && *p != '=' && *p != ' ')
            ++p;
        const size_t keyLength = size_t(p - key);
        if (*p != '=')
        {
            if (keyLength == 0 && *p)
                ++p;
            continue;
        }
        ++p; // '='
        std::string value;
        bool complete = true;
        if (*p == '"')
        {
            const char* end = std::strchr(p + 1, '"');
            if (!end)
            {
                complete = false;
                value.clear();
                p += std::strlen(p);
            }
            else
            {
                value.assign(p + 1, end);
                p = end + 1;
            }
        }
        else
        {
            const char* end = p;
            while (*end && *end != ' ')
                ++end;
            complete = false; // a value must be quoted
            p = end;
        }
        if (keyLength == nameLength && std::strncmp(key, name, nameLength) == 0)
        {
            if (complete)
                out = Unescaped(value).c_str();
            return;
        }
    }
}

bool ReadXmlTag(FILE* file, qxString& tag, size_t& position, std::string& line)
{
    for (;;)
    {
        const size_t open = line.find('<', position);
        const size_t close = line.find('>', position);
        if (open != std::string::npos && close != std::string::npos)
        {
            if (close < open)
                return false;
            const std::string text = line.substr(open + 1, close - open - 1);
            position = close + 1;
            if (text.find('<') != std::string::npos)
            {
                tag = "";
                return false;
            }
            tag = text.c_str();
            return true;
        }
        char chunk[256];
        if (!file || !std::fgets(chunk, 255, file))
            return false;
        line = line.substr(std::min(position, line.size())) + chunk;
        position = 0;
    }
}

bool ParseRecordXml(FILE* file, ScUniRecord* record, const char* openingTag, size_t& position,
                    std::string& line)
{
    return ParseRecordXmlAt(file, record, openingTag, position, line, 0);
}

void WriteRecordXml(FILE* file, const ScUniRecord* record)
{
    if (!file || !record)
        return;
    std::string out;
    WriteRecordElement(out, record, false);
    std::fwrite(out.data(), 1, out.size(), file);
}

int WriteRecordFile(const char* path, const ScUniRecord* first)
{
    if (!path)
        return 0;
    // The old file stays until the new one is complete.
    const std::string temporary = std::string(path) + ".tmp";
    FILE* file = std::fopen(temporary.c_str(), "w");
    if (!file)
        return 0;
    std::string out =
        "<?xml version=\"1.0\" encoding=\"us-ascii\" ?>\n<korvane_xml version=\"1.0\">\n<table>\n";
    for (const ScUniRecord* r = first; r; r = r->GetNext())
        WriteRecordElement(out, r, false);
    out += "</table>\n</korvane_xml>\n";
    const bool written = std::fwrite(out.data(), 1, out.size(), file) == out.size();
    const bool flushed = std::fflush(file) == 0 && fsync(fileno(file)) == 0;
    const bool closed = std::fclose(file) == 0;
    if (!written || !flushed || !closed || std::rename(temporary.c_str(), path) != 0)
    {
        std::remove(temporary.c_str());
        return 0;
    }
    return 1;
}

ScUniTable* ReadRecordFile(const char* path)
{
    FILE* file = path ? std::fopen(path, "r") : nullptr;
    if (!file)
        return nullptr;
    char first[1024];
    if (!std::fgets(first, sizeof first, file))
    {
        std::fclose(file);
        return nullptr;
    }
    ScUniTable* tables = nullptr;
    if (stricmp(Trimmed(first).c_str(), "<ScUniRecord") == 0)
    {
        tables = new ScUniTable;
        ScUniRecord* current = new ScUniRecord;
        ScUniRecord* last = current;
        tables->SetFirstRecord(current);
        char text[1024];
        while (std::fgets(text, sizeof text, file))
        {
            const std::string line = Trimmed(text);
            if (stricmp(line.c_str(), "<ScUniRecord") == 0)
            {
                current = new ScUniRecord;
                last->SetNext(current);
                last = current;
                continue;
            }
            if (line == "/>")
            {
                current = nullptr;
                continue;
            }
            const size_t eq = line.find('=');
            if (!current || eq == std::string::npos || eq == 0 || eq + 1 >= line.size())
                continue;
            const std::string name = Trimmed(line.substr(0, eq));
            std::string value = line.substr(eq + 1);
            const size_t second = value.find('=');
            if (second != std::string::npos)
                value = value.substr(0, second);
            value = Trimmed(value);
            if (!value.empty() && value.front() == '"')
            {
                value.erase(0, 1);
                if (!value.empty() && value.back() == '"')
                    value.pop_back();
            }
            value = Unescaped(value);
            if (stricmp(name.c_str(), "id") == 0)
                current->SetId(value.c_str());
            else
                current->SetValue(name.c_str(), value.c_str(), 0, nullptr);
        }
        std::fclose(file);
        return tables;
    }

    std::string line = first;
    size_t position = 0;
    ScUniTable* table = nullptr;
    ScUniRecord* lastRecord = nullptr;
    auto appendTable = [&](ScUniTable* t)
    {
        if (tables)
            tables->AppendTable(t);
        else
            tables = t;
        table = t;
        lastRecord = nullptr;
    };
    qxString tag;
    while (ReadXmlTag(file, tag, position, line))
    {
        const std::string name = ElementName(tag.Get());
        if (name == "table")
        {
            auto* t = new ScUniTable;
            qxString value;
            GetXmlAttribute(tag.Get(), "id", value);
            t->SetId(value.Get());
            GetXmlAttribute(tag.Get(), "desc", value);
            t->SetDesc(value.Get());
            GetXmlAttribute(tag.Get(), "type", value);
            t->SetType(value.Get());
            appendTable(t);
        }
        else if (name == "record")
        {
            if (!table)
                appendTable(new ScUniTable);
            auto* record = new ScUniRecord;
            if (lastRecord)
                lastRecord->SetNext(record);
            else
                table->SetFirstRecord(record);
            lastRecord = record;
            const std::string opening = tag.Get();
            ParseRecordXml(file, record, opening.c_str(), position, line);
        }
        else if (name == "/table")
        {
            table = nullptr;
        }
    }
    std::fclose(file);
    return tables;
}

void SerializeRecord(ScUniBuffer& buffer, const ScUniRecord* record, int binary)
{
    if (!record)
        return;
    if (!binary)
    {
        std::string out;
        WriteRecordElement(out, record, true);
        buffer.Append(out.data(), static_cast<uint32_t>(out.size()));
        return;
    }
    buffer.AppendTag(1);
    if (record->GetId())
        buffer.AppendField(5, Escaped(record->GetId()).c_str());
    if (record->GetType())
        buffer.AppendField(8, Escaped(record->GetType()).c_str());
    for (const ScUniRecord* c = record->GetFirstChild(); c; c = c->GetNext())
        SerializeRecord(buffer, c, 1);
    for (const ScUniValue* v = record->GetFirstValue(); v; v = v->GetNext())
    {
        buffer.AppendField(3, Escaped(v->GetName()).c_str());
        if (v->GetType())
            buffer.AppendField(6, Escaped(v->GetType()).c_str());
        if (v->GetText())
            buffer.AppendField(7, Escaped(v->GetText()).c_str());
        buffer.AppendTag(4);
    }
    buffer.AppendTag(2);
}

int ParseRecord(ScUniBuffer& buffer, ScUniRecord* record, uint32_t start, int consume)
{
    const char* data = buffer.GetData();
    const uint32_t length = buffer.GetLength();
    if (!record || !data || length == 0)
        return 0;
    if (data[0] == 1)
    {
        uint32_t offset = start;
        uint8_t tag = 0;
        uint32_t size = 0;
        if (offset == 0)
        {
            if (!ItemAt(data, length, 0, &tag, &size) || tag != 1)
                return 0;
            offset = 5 + size;
        }
        const uint32_t after = ParseBinary(data, length, record, offset, 0);
        if (after == 0)
            return 0;
        const int result = after < length ? 2 : 1;
        if (consume)
            buffer.DropFront(after);
        return result;
    }
    const std::string text(data, length);
    const size_t open = text.find('<');
    const size_t close = text.find('>');
    if (open == std::string::npos || close == std::string::npos)
        return 0;
    if (close < open)
    {
        buffer.DropFront(static_cast<uint32_t>(open));
        return 3;
    }
    std::string line = text;
    size_t position = 0;
    qxString tag;
    if (!ReadXmlTag(nullptr, tag, position, line) || ElementName(tag.Get()) != "record")
        return 0;
    const std::string opening = tag.Get();
    if (!ParseRecordXml(nullptr, record, opening.c_str(), position, line))
        return 0;
    const std::string rest = Trimmed(line.substr(position));
    size_t lead = 0;
    while (lead < rest.size() && rest[lead] == ' ')
        ++lead;
    const bool more = !rest.substr(lead).empty();
    if (consume)
    {
        buffer.Clear();
        buffer.AppendString(rest.substr(lead).c_str());
    }
    return more ? 2 : 1;
}

} // namespace zyvant::surface

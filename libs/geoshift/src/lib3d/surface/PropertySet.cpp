#include "FileBytes.h"

#include <cstring>
#include <geoshift/lib3d/surface/NamedItem.h>
#include <geoshift/lib3d/surface/PropertySet.h>
#include <geoshift/lib3d/surface/ValueProperties.h>
#include <geoshift/lib3d/utilities/ApplicationException.h>
#include <geoshift/lib3d/utilities/NumberFormat.h>
#include <geoshift/lib3d/utilities/StatusLog.h>

namespace Korvane::Lib3D::Surface
{

using Utilities::NarrowText;
using namespace FileBytes;

namespace
{

// The record header of every kind: the 32-bit length of the value.
bool WriteLength(FILE* file, uint32_t length)
{
    uint8_t bytes[4];
    PutU32(bytes, length);
    return WriteBytes(file, bytes, 4);
}

} // namespace

// ---------------------------------------------------------------- accessors

PropertyAccessor::PropertyAccessor(const WideText& name) : name(name) {}

PropertyAccessor::PropertyAccessor(const PropertyAccessor& other) : name(other.name), modified(other.modified)
{
}

PropertyAccessor::PropertyAccessor(uint64_t key) : name(Utilities::FormatUnsigned64(key)) {}

PropertyAccessor::~PropertyAccessor() = default;

TextProperty::TextProperty(const WideText& name, ObservableText* value) : PropertyAccessor(name)
{
    boundValue = value;
}

TextProperty::TextProperty(uint64_t key, WideText* text) : PropertyAccessor(key)
{
    storage = text;
}

TextProperty::TextProperty(const TextProperty& other) : PropertyAccessor(other)
{
    boundValue = other.boundValue;
    storage = other.storage;
}

int TextProperty::SetFromText(const WideText& text)
{
    if (boundValue != nullptr)
        static_cast<ObservableText*>(boundValue)->Set(text, true);
    else if (storage != nullptr)
        *static_cast<WideText*>(storage) = text;
    modified = 1;
    return 1;
}

WideText TextProperty::ToText() const
{
    if (boundValue != nullptr)
        return static_cast<ObservableText*>(boundValue)->Get();
    if (storage != nullptr)
        return *static_cast<WideText*>(storage);
    return WideText();
}

bool TextProperty::WriteBinary(FILE* file) const
{
    const NarrowText bytes = ToText().ToNarrow();
    uint32_t length = bytes.Length();
    if (length > MaxPropertyRecord)
        length = MaxPropertyRecord;
    return WriteLength(file, length) && WriteBytes(file, bytes.Data(), length);
}

void TextProperty::SetRaw(const uint8_t* bytes)
{
    SetFromText(WideText(reinterpret_cast<const char*>(bytes)));
}

PropertyAccessor* TextProperty::Clone() const
{
    return new TextProperty(*this);
}

ColourProperty::ColourProperty(const WideText& name, ObservableColour* value) : PropertyAccessor(name)
{
    boundValue = value;
}

ColourProperty::ColourProperty(const ColourProperty& other) : PropertyAccessor(other)
{
    boundValue = other.boundValue;
    storage = other.storage;
}

namespace
{
void StoreColour(ObservableValue* bound, void* storage, const Colour& colour)
{
    if (bound != nullptr)
        static_cast<ObservableColour*>(bound)->Set(colour, true);
    else if (storage != nullptr)
        *static_cast<Colour*>(storage) = colour;
}

Colour ReadColour(const ObservableValue* bound, const void* storage)
{
    if (bound != nullptr)
        return static_cast<const ObservableColour*>(bound)->Get();
    if (storage != nullptr)
        return *static_cast<const Colour*>(storage);
    return DefaultColour;
}
} // namespace

int ColourProperty::SetFromText(const WideText& text)
{
    StoreColour(boundValue, storage, ParseColour(text));
    modified = 1;
    return 1;
}

WideText ColourProperty::ToText() const
{
    return FormatColour(ReadColour(boundValue, storage));
}

bool ColourProperty::WriteBinary(FILE* file) const
{
    const Colour c = ReadColour(boundValue, storage);
    const uint8_t bytes[4] = {c.red, c.green, c.blue, c.alpha};
    return WriteLength(file, 4) && WriteBytes(file, bytes, 4);
}

void ColourProperty::SetRaw(const uint8_t* bytes)
{
    StoreColour(boundValue, storage, Colour{bytes[0], bytes[1], bytes[2], bytes[3]});
    modified = 1;
}

PropertyAccessor* ColourProperty::Clone() const
{
    return new ColourProperty(*this);
}

// ---------------------------------------------------------------- the set

PropertySet::PropertySet() = default;

PropertySet::~PropertySet() = default;

uint64_t PropertySet::KeyOf(const WideText& name)
{
    return name.ToNarrow().Hash64();
}

void PropertySet::Store(uint64_t key, std::unique_ptr<PropertyAccessor> accessor)
{
    entries[key] = std::move(accessor); // a replaced accessor is destroyed here
}

void PropertySet::AddText(const WideText& name, ObservableText* value)
{
    Store(KeyOf(name), std::make_unique<TextProperty>(name, value));
}

void PropertySet::AddColour(const WideText& name, ObservableColour* value)
{
    Store(KeyOf(name), std::make_unique<ColourProperty>(name, value));
}

void PropertySet::AddAttribute(uint64_t key, WideText* text)
{
    Store(key, std::make_unique<TextProperty>(key, text));
}

void PropertySet::AddVector3(const WideText& name, ObservableVec3* value)
{
    Store(KeyOf(name), std::make_unique<Vector3Property>(name, value));
}

void PropertySet::AddShort3(const WideText& name, ObservableShort3* value)
{
    Store(KeyOf(name), std::make_unique<Short3Property>(name, value));
}

void PropertySet::AddPair(const WideText& name, ObservableVec2* value)
{
    Store(KeyOf(name), std::make_unique<PairProperty>(name, value));
}

void PropertySet::AddFlag(const WideText& name, ObservableFlag* value)
{
    Store(KeyOf(name), std::make_unique<FlagProperty>(name, value));
}

bool PropertySet::Contains(uint64_t key) const
{
    return entries.count(key) != 0;
}

PropertySet::EntryMap::iterator PropertySet::Find(uint64_t key)
{
    return entries.find(key);
}

void PropertySet::WriteSection(FilePath& path)
{
    PathStream section(path, "wb");
    FILE* file = section.Get();
    bool ok = entries.size() <= UINT32_MAX;
    uint8_t bytes[8];
    PutU32(bytes, uint32_t(entries.size()));
    ok = ok && WriteBytes(file, bytes, 4);
    for (const auto& [key, accessor] : entries)
    {
        if (!ok)
            break;
        PutU64(bytes, key);
        ok = WriteBytes(file, bytes, 8) && accessor->WriteBinary(file);
    }
    if (ok && section.Opened())
        ok = std::fflush(file) == 0;
    if (!ok || std::ferror(file))
        ThrowInvalidFile(path, WriteFailedText);
}

void PropertySet::ReadSection(FilePath& path)
{
    PathStream section(path, "rb");
    FILE* file = section.Get();
    uint8_t head[12];
    if (std::fread(head, 1, 4, file) != 4)
        return;
    const uint32_t count = GetU32(head);
    uint8_t buffer[MaxPropertyRecord + 1];
    for (uint32_t n = 0; n < count; ++n)
    {
        if (std::fread(head, 1, 12, file) != 12)
            return;
        const uint64_t key = GetU64(head);
        const uint32_t length = GetU32(head + 8);
        if (length > MaxPropertyRecord)
            return;
        // Cleared, so that a record shorter than its kind's value reads
        // zeros rather than what an earlier entry left behind.
        std::memset(buffer, 0, sizeof buffer);
        if (length > 0 && std::fread(buffer, 1, length, file) != length)
            return;
        auto entry = entries.find(key);
        if (entry != entries.end())
            entry->second->SetRaw(buffer);
    }
}

} // namespace Korvane::Lib3D::Surface

#pragma once

// Property sets: an item's watchable values exposed by name. Each entry is an
// accessor that renders its value as text, parses it from text, writes it as
// a length-prefixed binary record and sets it from such a record. An accessor
// bound to an observable value writes through the value's Set (only when the
// value changes), so the value's observers hear of values read from a file.
//
// The set is keyed by the 64-bit djb2 hash of the property name (bytes taken
// as signed, see NarrowText::Hash64); attributes are keyed by their own key.
// Its binary form, the property section of a grid file, is little-endian: a
// 32-bit entry count, then per entry in ascending key order the 64-bit key,
// a 32-bit byte length L and the L bytes of the value.
//
// A set refers to, but does not own, the values that filled it: it must not
// outlive the item that exported it.

#include <cstdint>
#include <cstdio>
#include <geoshift/lib3d/utilities/FilePath.h>
#include <geoshift/lib3d/utilities/ObservableValue.h>
#include <geoshift/lib3d/utilities/WideText.h>
#include <map>
#include <memory>

namespace Korvane::Lib3D::Surface
{

using Utilities::FilePath;
using Utilities::WideText;

// Longest value record that a property section reader accepts.
inline constexpr uint32_t MaxPropertyRecord = 1024;

class PropertyAccessor
{
public:
    explicit PropertyAccessor(const WideText& name);
    // Copies the name and the modified flag.
    PropertyAccessor(const PropertyAccessor& other);
    // Named by the key in decimal.
    explicit PropertyAccessor(uint64_t key);
    virtual ~PropertyAccessor();
    PropertyAccessor& operator=(const PropertyAccessor&) = delete;

    // Parses the text and stores the value; always returns 1.
    virtual int SetFromText(const WideText& text) = 0;
    virtual WideText ToText() const = 0;
    // Writes the 32-bit length and the value bytes at the current position;
    // false when the record could not be written whole.
    virtual bool WriteBinary(FILE* file) const = 0;
    // Stores the value held in a record's bytes. bytes holds the record
    // followed by a zero byte, within a buffer of MaxPropertyRecord + 1 bytes
    // (cleared past the record).
    virtual void SetRaw(const uint8_t* bytes) = 0;
    // A new accessor of the same kind on the same value.
    virtual PropertyAccessor* Clone() const = 0;

    const WideText& GetName() const noexcept { return name; }
    bool IsModified() const noexcept { return modified != 0; }

protected:
    WideText name;
    uint8_t modified = 0;
    ObservableValue* boundValue = nullptr;
    void* storage = nullptr;
};

// A text. Its record holds the text as single-byte characters (characters
// beyond U+00FF become '?'), without a terminator, cut to MaxPropertyRecord
// bytes so that every record written can be read back.
class TextProperty : public PropertyAccessor
{
public:
    TextProperty(const WideText& name, ObservableText* value);
    // An attribute: plain text storage, named by its key.
    TextProperty(uint64_t key, WideText* text);
    TextProperty(const TextProperty& other);

    int SetFromText(const WideText& text) override;
    WideText ToText() const override;
    bool WriteBinary(FILE* file) const override;
    void SetRaw(const uint8_t* bytes) override;
    PropertyAccessor* Clone() const override;
};

// A colour: text form FormatColour, record of 4 bytes red, green, blue, alpha.
class ColourProperty : public PropertyAccessor
{
public:
    ColourProperty(const WideText& name, ObservableColour* value);
    ColourProperty(const ColourProperty& other);

    int SetFromText(const WideText& text) override;
    WideText ToText() const override;
    bool WriteBinary(FILE* file) const override;
    void SetRaw(const uint8_t* bytes) override;
    PropertyAccessor* Clone() const override;
};

class PropertySet
{
public:
    using EntryMap = std::map<uint64_t, std::unique_ptr<PropertyAccessor>>;

    PropertySet();
    virtual ~PropertySet();
    PropertySet(const PropertySet&) = delete;
    PropertySet& operator=(const PropertySet&) = delete;

    // The key of a property name: NarrowText::Hash64 of the name.
    static uint64_t KeyOf(const WideText& name);

    // Each add replaces an entry of the same key.
    void AddText(const WideText& name, ObservableText* value);
    void AddColour(const WideText& name, ObservableColour* value);
    void AddAttribute(uint64_t key, WideText* text);
    void AddVector3(const WideText& name, ObservableVec3* value);
    void AddShort3(const WideText& name, ObservableShort3* value);
    void AddPair(const WideText& name, ObservableVec2* value);
    void AddFlag(const WideText& name, ObservableFlag* value);

    bool Contains(uint64_t key) const;
    EntryMap::iterator Find(uint64_t key);
    EntryMap::iterator End() noexcept { return entries.end(); }
    const EntryMap& Entries() const noexcept { return entries; }
    size_t Count() const noexcept { return entries.size(); }

    // Writes the property section at the current position of the path's open
    // stream, or into the file opened (and closed again) here. Throws
    // InvalidFileException from FilePath::Open, and with reason 4 when the
    // section could not be written whole.
    void WriteSection(FilePath& path);
    // Reads a property section at the current position of the path's open
    // stream, or from the file opened (and closed again) here, and applies
    // every stored entry whose key the set holds; other entries are passed
    // over. A truncated or damaged section ends the reading at the damaged
    // entry (an entry longer than MaxPropertyRecord counts as damaged).
    void ReadSection(FilePath& path);

private:
    void Store(uint64_t key, std::unique_ptr<PropertyAccessor> accessor);

    EntryMap entries;
};

} // namespace Korvane::Lib3D::Surface

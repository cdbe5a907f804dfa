#pragma once
// What every instrument driver offers: the link, its name and kind,
// initialization, the command channel, raw sending and receiving, and the
// pass-through channel that hands the instrument's traffic through unparsed.
//
// Drivers are created by their exported constructors and freed only through
// Release, which destroys the whole object.
//
// The command argument list. A command is a CommandType followed by the
// command's own arguments. The arguments travel as one array of
// pointer-sized words (intptr_t), one word per argument whatever its type:
// pointers, integers, enumerations and bools are widened to a word, a double
// is stored bit for bit in one word. The same list format serves every driver
// and is carried unchanged from ProcessCommand to DoProcessCommand and across
// threads by queued commands. A packed list always ends in a few zero words,
// so that a command that reads past what its caller gave finds null pointers
// and zeros rather than stray memory.
//
//     driver->ProcessCommand(CMD_SET_BAUD, 9600UL);
//     ...
//     ErrorID MyDriver::DoProcessCommand(CommandType type, const intptr_t* list)
//     {
//         CommandArgumentReader args(list);
//         unsigned long baud = args.Next<unsigned long>();

#include <basekit/Errors.h>
#include <basekit/String.h>
#include <bit>
#include <cstdint>
#include <cstring>
#include <devcore/CommandType.h>
#include <type_traits>

class IConnection;
class SensorMessage;

static_assert(sizeof(intptr_t) >= sizeof(void*), "a command argument word must hold a pointer");
static_assert(sizeof(intptr_t) >= sizeof(double), "a command argument word must hold a double");

// One word of a command's argument list.
typedef intptr_t CommandArgument;

// Zero words appended behind every packed argument list.
constexpr unsigned COMMAND_ARGUMENT_PADDING = 4;

// Turns one argument into its word.
template <class T> inline CommandArgument ToCommandArgument(T value)
{
    using V = std::remove_cv_t<T>;
    if constexpr (std::is_pointer_v<V>)
        return reinterpret_cast<CommandArgument>(value);
    else if constexpr (std::is_same_v<V, std::nullptr_t>)
        return 0;
    else if constexpr (std::is_floating_point_v<V>)
    {
        const double d = static_cast<double>(value);
        CommandArgument word = 0;
        std::memcpy(&word, &d, sizeof d);
        return word;
    }
    else
    {
        static_assert(std::is_integral_v<V> || std::is_enum_v<V>,
                      "command arguments are pointers, integers, enumerations, bools or doubles");
        return static_cast<CommandArgument>(value);
    }
}

// Turns a word back into the argument type that the command gave.
template <class T> inline T FromCommandArgument(CommandArgument word)
{
    using V = std::remove_cv_t<T>;
    if constexpr (std::is_pointer_v<V>)
        return reinterpret_cast<V>(word);
    else if constexpr (std::is_floating_point_v<V>)
    {
        double d = 0.0;
        std::memcpy(&d, &word, sizeof d);
        return static_cast<V>(d);
    }
    else if constexpr (std::is_same_v<V, bool>)
        return word != 0;
    else
        return static_cast<V>(word);
}

// Reads a command's arguments in their order, as a command body does. A null
// list reads as zeros.
class CommandArgumentReader
{
public:
    explicit CommandArgumentReader(const CommandArgument* list) : m_list(list) {}

    template <class T> T Next()
    {
        const CommandArgument word = m_list ? m_list[m_index] : 0;
        ++m_index;
        return FromCommandArgument<T>(word);
    }
    // Steps over an argument that the command does not use.
    void Skip() { ++m_index; }
    // The list from the next unread argument on.
    const CommandArgument* Rest() const { return m_list ? m_list + m_index : nullptr; }

private:
    const CommandArgument* m_list;
    unsigned m_index = 0;
};

// A packed argument list that lives as long as this object.
template <unsigned N> struct PackedCommandArguments
{
    CommandArgument words[N + COMMAND_ARGUMENT_PADDING];
    const CommandArgument* data() const { return words; }
};

template <class... Args> inline PackedCommandArguments<sizeof...(Args)> PackCommandArguments(Args... args)
{
    return PackedCommandArguments<sizeof...(Args)>{{ToCommandArgument(args)...}};
}

// A message stream's callback, called on the driver's worker thread with the
// stream-list lock held: the context given when the stream was started, the
// latest message (not owned by the callee) and its age in milliseconds. A
// null message tells that the stream was stopped.
typedef void (*StreamCallback)(void* context, const SensorMessage* message, unsigned long age);
// A periodic tick from the driver's worker thread; the context is the thread
// object.
typedef void (*StatusCallback)(void* context);
// Data for a radio selected on a driver: a value of the caller's, the bytes and
// their count.
typedef void (*PortDataCallback)(unsigned int value, const unsigned char* data, unsigned int length);

class IDriver
{
public:
    IDriver() = default;
    IDriver(const IDriver&) = default;
    IDriver& operator=(const IDriver&) = default;

    // Destroys the driver; the only way to free one.
    virtual void Release() = 0;
    // Hands the connection to the driver's protocol.
    virtual ErrorID Assign(IConnection*& connection) = 0;
    // Finds the instrument on the connection (baud search, wake-up,
    // identification).
    virtual ErrorID EstablishLink(StatusReport* report) = 0;
    // One short exchange that proves the instrument answers.
    virtual ErrorID Ping(StatusReport* report) = 0;
    virtual String GetName() = 0;
    // "GPS" for GNSS drivers, "TPS" for total-station drivers.
    virtual String GetType() = 0;
    virtual ErrorID Initialize(StatusReport* report) = 0;
    // Whether this driver offers the command (screens show or hide features
    // by it); independent of what DoProcessCommand carries out.
    virtual bool AcceptsCommand(CommandType type) = 0;

    // Runs one command with its arguments; see the argument list above. A
    // driver class changes what happens through ProcessCommandArguments and
    // DoProcessCommand and declares no member of this name, which would hide
    // this one.
    template <class... Args> ErrorID ProcessCommand(CommandType type, Args... args)
    {
        const auto list = PackCommandArguments(args...);
        return ProcessCommandArguments(type, list.data());
    }
    // What ProcessCommand reaches with the packed list. When debug logging is
    // on, logs the command's name and the tick count, then the milliseconds
    // spent, around DoProcessCommand, whose result it returns unchanged. It
    // takes no lock.
    virtual ErrorID ProcessCommandArguments(CommandType type, const CommandArgument* list);
    // The command dispatcher that each driver level extends; a level passes
    // the commands it does not handle to the level below.
    virtual ErrorID DoProcessCommand(CommandType type, const CommandArgument* list) = 0;

    virtual ErrorID Send(const void* data, unsigned int length, unsigned long timeout,
                         StatusReport* report) = 0;
    virtual ErrorID Receive(void* buffer, unsigned int size, unsigned int& received, unsigned long timeout,
                            StatusReport* report) = 0;
    virtual ErrorID GetPassThruData(void* buffer, unsigned int wanted, unsigned int& received,
                                    unsigned long timeout, StatusReport* report) = 0;
    virtual ErrorID SendPassThruData(const void* data, unsigned int length, unsigned long timeout,
                                     StatusReport* report) = 0;
    virtual ErrorID InitPassThru(StatusReport* report) = 0;
    virtual ErrorID StopPassThru(StatusReport* report) = 0;
    virtual ErrorID ClearPassThru() = 0;

protected:
    // Not deleted through the interface: Release frees a driver.
    ~IDriver() = default;
};

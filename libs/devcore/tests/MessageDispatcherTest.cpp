// Message dispatchers: identifiers, receive-once waits with their deadlines,
// callbacks, and the dispatcher list changed while it is walked.

#include <atomic>
#include <basekit/Thread.h>
#include <devcore/protocols/MessageDescriptionBySize.h>
#include <devcore/protocols/MessageDispatcher.h>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace
{
BinaryBuffer Bytes(const std::string& text)
{
    return BinaryBuffer(reinterpret_cast<const unsigned char*>(text.data()),
                        static_cast<unsigned int>(text.size()));
}

std::string Text(const BinaryBuffer& buffer)
{
    return std::string(buffer.c_char_str(), buffer.Size());
}

MessageDescription NMEA()
{
    MessageDescription description;
    ConfigureNMEAMessage(description);
    return description;
}

ParsedMessage Frame(const std::string& id, const std::string& payload)
{
    MessageDescription description = NMEA();
    const BinaryBuffer bytes = description.CreateMessage(Bytes(id), Bytes(payload));
    ParsedMessage message(0ul);
    EXPECT_EQ(0, description.ValidateMessage(bytes.const_U08_ptr(), bytes.Size(), message));
    return message;
}

// Collects what a callback dispatcher hands over.
struct Received
{
    std::vector<std::string> ids;
    bool answer = true;

    static bool Callback(void* context, const ParsedMessage& message)
    {
        Received* self = static_cast<Received*>(context);
        self->ids.push_back(Text(message.Id()));
        return self->answer;
    }
};
} // namespace

TEST(MessageDispatcher, IdentifiersFollowEachOtherAndCopiesKeepTheirs)
{
    Received received;
    MessageCallbackDispatcher first(NMEA(), &received, &Received::Callback);
    MessageCallbackDispatcher second(NMEA(), &received, &Received::Callback);
    EXPECT_GE(first.GetId(), 1u);
    EXPECT_EQ(first.GetId() + 1, second.GetId());
    MessageCallbackDispatcher copy(first);
    EXPECT_EQ(first.GetId(), copy.GetId());
    copy = second;
    EXPECT_EQ(second.GetId(), copy.GetId());

    // A derived description is kept as its plain description part.
    MessageDescription dynamic = NMEA();
    dynamic.SetNeedsDynamicSizing(true);
    EXPECT_TRUE(MessageCallbackDispatcher(dynamic, nullptr, &Received::Callback).NeedsDynamicSizing());
    EXPECT_FALSE(first.NeedsDynamicSizing());
}

TEST(MessageEventDispatcher, FramesDispatchedBeforeTheWaitAreNotLost)
{
    ParsedMessage target;
    MessageEventDispatcher dispatcher(NMEA(), &target, 60000);
    EXPECT_FALSE(dispatcher.IsReadyForRemoval());
    EXPECT_TRUE(dispatcher.Dispatch(Frame("GPGGA", "1,2")));
    EXPECT_TRUE(dispatcher.Dispatch(Frame("GPRMC", "3,4")));
    // The second frame is the one kept; the wait returns at once.
    EXPECT_EQ(0, dispatcher.WaitForCompletion(60000));
    EXPECT_EQ("GPRMC", Text(target.Id()));
    EXPECT_TRUE(dispatcher.IsReadyForRemoval());
    // Once the registration has ended the registrant's target is left alone.
    EXPECT_FALSE(dispatcher.Dispatch(Frame("GPZDA", "5,6")));
    EXPECT_EQ("GPRMC", Text(target.Id()));
}

TEST(MessageEventDispatcher, OwnTimeOutKeepsTheRegistrationUntilItsDeadline)
{
    ParsedMessage target;
    MessageEventDispatcher dispatcher(NMEA(), &target, 60000);
    EXPECT_EQ(4, dispatcher.WaitForCompletion(10));
    EXPECT_FALSE(dispatcher.IsReadyForRemoval());
    std::thread sender(
        [&dispatcher]
        {
            Usleep(20);
            dispatcher.Dispatch(Frame("GPHDT", "1,T"));
        });
    EXPECT_EQ(0, dispatcher.WaitForCompletion(60000));
    sender.join();
    EXPECT_EQ("GPHDT", Text(target.Id()));
    EXPECT_TRUE(dispatcher.IsReadyForRemoval());
}

TEST(MessageEventDispatcher, DeadlineEndsTheWaitAndTheRegistration)
{
    // A wait longer than the deadline ends at the deadline.
    MessageEventDispatcher short_lived(NMEA(), nullptr, 30);
    EXPECT_EQ(4, short_lived.WaitForCompletion(60000));
    // After the deadline a wait returns at once, and the registration ends.
    Usleep(2);
    EXPECT_EQ(4, short_lived.WaitForCompletion(60000));
    EXPECT_TRUE(short_lived.IsReadyForRemoval());

    // A frame dispatched in time keeps its result after the deadline.
    ParsedMessage target;
    MessageEventDispatcher in_time(NMEA(), &target, 20);
    EXPECT_TRUE(in_time.Dispatch(Frame("GPGST", "1")));
    Usleep(40);
    EXPECT_TRUE(in_time.IsReadyForRemoval());
    EXPECT_EQ(0, in_time.WaitForCompletion(60000));
    EXPECT_EQ("GPGST", Text(target.Id()));

    // The expiry found by the dispatch thread wakes a waiter with 4.
    MessageEventDispatcher expiring(NMEA(), nullptr, 50);
    std::atomic<ErrorID> result{-1};
    std::thread waiter([&] { result = expiring.WaitForCompletion(INFINITE); });
    while (!expiring.IsReadyForRemoval())
        Usleep(5);
    waiter.join();
    EXPECT_EQ(4, result);
}

TEST(MessageEventDispatcher, DestructionWakesAWaiterFirst)
{
    auto dispatcher = std::make_unique<MessageEventDispatcher>(NMEA(), nullptr, INFINITE);
    std::atomic<ErrorID> result{-1};
    std::atomic<bool> started{false};
    MessageEventDispatcher* raw = dispatcher.get();
    std::thread waiter(
        [&]
        {
            started = true;
            result = raw->WaitForCompletion(INFINITE);
        });
    // Ended but still waited in: not ready until the waiter leaves.
    dispatcher->SetShouldRemove();
    while (!started || dispatcher->IsReadyForRemoval())
        Usleep(1);
    dispatcher.reset();
    waiter.join();
    // Nothing was dispatched: no such registration any more.
    EXPECT_EQ(48, result);
}

TEST(MessageCallbackDispatcher, EveryMatchingFrameReachesTheCallbackInOrder)
{
    Received received;
    MessageCallbackDispatcher dispatcher(NMEA(), &received, &Received::Callback);
    for (const char* id : {"GPGGA", "GPGSA", "GPGSV"})
        EXPECT_TRUE(dispatcher.Dispatch(Frame(id, "1")));
    received.answer = false;
    EXPECT_FALSE(dispatcher.Dispatch(Frame("GPZDA", "1")));
    EXPECT_EQ((std::vector<std::string>{"GPGGA", "GPGSA", "GPGSV", "GPZDA"}), received.ids);
    EXPECT_FALSE(dispatcher.IsReadyForRemoval());
    dispatcher.SetShouldRemove();
    EXPECT_TRUE(dispatcher.IsReadyForRemoval());

    // Found through the description's own tests.
    const std::string junk_and_frame = "junk" + Text(*Frame("GPVTG", "1").MessagePtr());
    ParsedMessage out;
    unsigned int skipped = 0;
    EXPECT_EQ(0, dispatcher.FindValidMessage(reinterpret_cast<const unsigned char*>(junk_and_frame.data()),
                                             static_cast<unsigned int>(junk_and_frame.size()), out, skipped));
    EXPECT_EQ(4u, skipped);
}

TEST(MessageCallbackDispatcher, RawDataDescriptionTakesEveryRunWhole)
{
    // The dispatcher keeps only the plain description part, whose members are
    // all at their defaults: any non-empty run is one message, whatever the
    // fixed size of the description it was given.
    Received received;
    MessageCallbackDispatcher dispatcher(MessageDescriptionByTime(512, 1000), &received, &Received::Callback);
    for (const std::string& run : {std::string("\x01"), std::string(700, '\xA5'), std::string("abc\r\n")})
    {
        ParsedMessage out;
        unsigned int skipped = 99;
        ASSERT_EQ(0, dispatcher.FindValidMessage(reinterpret_cast<const unsigned char*>(run.data()),
                                                 static_cast<unsigned int>(run.size()), out, skipped));
        EXPECT_EQ(0u, skipped);
        EXPECT_EQ(run, Text(*out.MessagePtr()));
        EXPECT_EQ(0u, out.IdLength());
        EXPECT_EQ(0u, out.PayloadLength());
    }
    ParsedMessage out;
    const unsigned char none = 0;
    EXPECT_NE(0, dispatcher.ValidateMessage(&none, 0, out));
}

namespace
{
// A callback that changes the list it is called from: it registers a new
// dispatcher, ends its own registration and removes what is ready, all while
// the list is walked.
struct ListChanger
{
    MessageDispatcherList* list = nullptr;
    int calls = 0;

    static bool Callback(void* context, const ParsedMessage&)
    {
        ListChanger* self = static_cast<ListChanger*>(context);
        ++self->calls;
        for (const auto& entry : self->list->Snapshot())
            entry->SetShouldRemove();
        self->list->RemoveOldDispatchers();
        self->list->Add(new MessageCallbackDispatcher(NMEA(), context, &ListChanger::Callback));
        return true;
    }
};
} // namespace

TEST(MessageDispatcherList, CallbacksMayChangeTheListWhileItIsWalked)
{
    MessageDispatcherList list;
    ListChanger changer;
    changer.list = &list;
    for (int i = 0; i < 3; ++i)
        list.Add(new MessageCallbackDispatcher(NMEA(), &changer, &ListChanger::Callback));
    const ParsedMessage frame = Frame("GPGGA", "1");

    std::vector<std::weak_ptr<MessageDispatcher>> walked;
    for (const auto& entry : list.Snapshot())
    {
        walked.push_back(entry);
        entry->Dispatch(frame);
    }
    // The walk went over the three it started with; each registered one more
    // and removed everything before it.
    EXPECT_EQ(3, changer.calls);
    EXPECT_EQ(1u, list.Count());
    for (const auto& gone : walked)
        EXPECT_TRUE(gone.expired());
    // The one added last is walked next time.
    for (const auto& entry : list.Snapshot())
        entry->Dispatch(frame);
    EXPECT_EQ(4, changer.calls);
}

TEST(MessageDispatcherList, ConcurrentChangesAndWalksStaySound)
{
    MessageDispatcherList list;
    std::atomic<int> delivered{0};
    auto count = [](void* context, const ParsedMessage&)
    {
        ++*static_cast<std::atomic<int>*>(context);
        return true;
    };
    const ParsedMessage frame = Frame("GPGGA", "1");
    std::atomic<bool> done{false};
    std::thread walker(
        [&]
        {
            while (!done)
            {
                for (const auto& entry : list.Snapshot())
                    if (!entry->IsReadyForRemoval())
                        entry->Dispatch(frame);
                list.RemoveOldDispatchers();
            }
        });
    std::vector<unsigned long> ids;
    for (int i = 0; i < 400; ++i)
    {
        auto* dispatcher = new MessageCallbackDispatcher(NMEA(), &delivered, count);
        ids.push_back(dispatcher->GetId());
        list.Add(dispatcher);
        if (i % 3 == 0)
            list.MarkForRemoval(ids[ids.size() / 2]);
        if (i % 7 == 0)
            list.RemoveOldDispatchers();
    }
    done = true;
    walker.join();
    EXPECT_FALSE(list.MarkForRemoval(0));
    EXPECT_LE(list.Count(), 400u);
    list.Clear();
    EXPECT_EQ(0u, list.Count());
}

TEST(MessageDispatcherList, AWaiterKeepsItsDispatcherAliveUntilItLeaves)
{
    MessageDispatcherList list;
    auto* dispatcher = new MessageEventDispatcher(NMEA(), nullptr, 50);
    const unsigned long id = dispatcher->GetId();
    list.Add(dispatcher);
    std::atomic<ErrorID> result{-1};
    std::atomic<bool> found{false};
    std::thread waiter(
        [&]
        {
            const MessageDispatcherList::Entry entry = list.Find(id);
            found = true;
            ASSERT_TRUE(entry);
            result = static_cast<MessageEventDispatcher*>(entry.get())->WaitForCompletion(INFINITE);
        });
    while (!found)
        Usleep(1);
    // The dispatch thread's settings point: the expired registration goes
    // once its waiter has left.
    while (list.Count() != 0)
    {
        list.RemoveOldDispatchers();
        Usleep(5);
    }
    waiter.join();
    EXPECT_EQ(4, result);
    EXPECT_FALSE(list.Find(id));
}

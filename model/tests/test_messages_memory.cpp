/*
 * Checks how model code reaches the host for message boxes and memory, and what it does when the
 * host refuses or offers no function. Recorded calls and the allocation limit are reached through
 * static functions of FakeHost, so tests clear or reset them themselves.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <new>

#include "FakeHost.h"
#include "model/HostMemory.h"
#include "model/ModelMessages.h"
#include "platform/MessageBox.h"

using testhost::FakeHost;

TEST(ModelMessages, GoThroughTheHostsBoxWithTheMainWindowAsOwner)
{
    FakeHost host;
    HOSTSERVICES& services = host.Model().services;
    for (const char* language : {"EN", "DE"}) {
        std::strcpy(services.languageCode, language);
        // Makes the count of 1 below stand for this round's call alone.
        FakeHost::MessageBoxCalls().clear();
        EXPECT_EQ(drift::ShowModelMessage(services, "Continue?", "Question", drift::kQuestionBox),
                  platform::answer::No);
        ASSERT_EQ(FakeHost::MessageBoxCalls().size(), 1u);
        const testhost::MessageBoxCall& call = FakeHost::MessageBoxCalls()[0];
        EXPECT_EQ(call.owner, services.hMainWnd);
        EXPECT_EQ(call.text, "Continue?");
        EXPECT_EQ(call.caption, "Question");
        EXPECT_EQ(call.style, 0x34u);
    }
}

TEST(ModelMessages, WithoutAHostBoxTheLibrarysOwnBoxAnswers)
{
    FakeHost host;
    HOSTSERVICES& services = host.Model().services;
    services.pfnMessageBox = nullptr;
    platform::MessageBoxRequest seen;
    // The handler writes to a local variable, so the previous one must be put back before this
    // test returns.
    auto previous = platform::setMessageBoxHandler([&](const platform::MessageBoxRequest& request) {
        seen = request;
        return platform::answer::Ok;
    });
    EXPECT_EQ(drift::ShowModelMessage(services, "Broken", "Error", drift::kErrorBox), platform::answer::Ok);
    EXPECT_EQ(seen.text, "Broken");
    EXPECT_EQ(seen.type, 0x10u);
    platform::setMessageBoxHandler(previous);
}

TEST(HostMemory, SizesThatDoNotFitAreRefusedBeforeTheHostIsAsked)
{
    FakeHost host;
    HOSTSERVICES& services = host.Model().services;
    drift::HostMemory memory(services);
    // 2^28 doubles of 8 bytes make 2^31 bytes, one more than a signed 32-bit size can hold.
    EXPECT_THROW(memory.Doubles(size_t(1) << 28), std::bad_alloc);
    EXPECT_THROW(memory.Descriptors(size_t(1) << 26), std::bad_alloc);
    EXPECT_THROW(memory.Bytes(size_t(1) << 31), std::bad_alloc);
    EXPECT_EQ(FakeHost::LiveBlocks().size(), 0u);

    // A refusal of the host, and a missing allocator, are refusals too.
    FakeHost::FailAllocationsAfter(0);
    EXPECT_THROW(memory.Ints(1), std::bad_alloc);
    // Lifts the limit, so that the missing allocator alone causes the next refusal.
    FakeHost::FailAllocationsAfter(-1);
    services.pfnAllocText = nullptr;
    EXPECT_THROW(memory.Text("x"), std::bad_alloc);
}

TEST(HostMemory, TextValuesAreBoundedZeroedBlocks)
{
    FakeHost host;
    drift::HostMemory memory(host.Model().services);
    char* block = static_cast<char*>(memory.NewValue(-3, 0, std::string(5000, 'x')));
    // The 5000 characters are cut to leave room for the terminating zero.
    EXPECT_EQ(std::strlen(block), size_t(kParameterTextSize - 1));
    char* shortText = memory.TextBlock("ab", 8);
    // Compares all 8 bytes, including the zeros behind the text.
    EXPECT_EQ(std::string(shortText, 8), std::string("ab\0\0\0\0\0\0", 8));
    EXPECT_EQ(memory.NewValue(7, 1.0, ""), nullptr);
    memory.Release(block);
    EXPECT_EQ(block, nullptr);
}

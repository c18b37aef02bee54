// SCSI pass-through: sense data, INQUIRY replies, the drive lock and the system's bus.
#include <gtest/gtest.h>

#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <thread>
#include <vector>

#include "CdDriveScan.h"
#include "DriveLock.h"
#include "ScsiBus.h"
#include "SenseData.h"
#include "SystemScsiBus.h"

namespace {

// Response codes 0x70 and 0x71 are fixed format and 0x72 and 0x73 are descriptor format, the odd
// code of each pair being deferred; the first case's 0xF0 is still read as 0x70. In fixed format
// the ASC at byte 12 counts only when the additional length in byte 7 reaches it: length 4 covers
// bytes 8 to 11 only, so ASC stays 0.
TEST(SenseData, FixedAndDescriptorFormats)
{
    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
        bool valid;
        std::uint8_t key, asc, ascq;
        bool deferred;
    } cases[] = {
        {"fixed, illegal request", {0xF0, 0, 0x05, 0, 0, 0, 0, 10, 0, 0, 0, 0, 0x24, 0x01}, true, 5, 0x24, 1, false},
        {"fixed, deferred", {0x71, 0, 0x03, 0, 0, 0, 0, 10, 0, 0, 0, 0, 0x11, 0x05}, true, 3, 0x11, 5, true},
        {"fixed, too short for ASC", {0x70, 0, 0x02, 0, 0, 0, 0, 10}, true, 2, 0, 0, false},
        {"fixed, additional length too small", {0x70, 0, 0x06, 0, 0, 0, 0, 4, 0, 0, 0, 0, 0x28, 0}, true, 6, 0, 0,
            false},
        {"descriptor", {0x72, 0x02, 0x3A, 0x01}, true, 2, 0x3A, 1, false},
        {"descriptor, deferred", {0x73, 0x0B, 0x47, 0}, true, 0xB, 0x47, 0, true},
        {"fixed, 2 bytes", {0x70, 0}, false, 0, 0, 0, false},
        {"descriptor, 3 bytes", {0x72, 0x02, 0x3A}, false, 0, 0, 0, false},
        {"unknown code", {0x7F, 0x05, 0x24, 0, 0, 0, 0, 10, 0, 0, 0, 0, 0x24, 0}, false, 0, 0, 0, false},
        {"empty", {}, false, 0, 0, 0, false},
    };
    for (const Case& c : cases) {
        tna::SenseData sense;
        const FileResult result = tna::ParseSenseData(c.bytes.data(), c.bytes.size(), sense);
        EXPECT_EQ(result.ok, c.valid) << c.what;
        // A rejected buffer must give an error message and leave the key at 0.
        if (!c.valid) {
            EXPECT_FALSE(result.error.empty()) << c.what;
            EXPECT_EQ(sense.key, 0) << c.what;
            continue;
        }
        EXPECT_EQ(sense.key, c.key) << c.what;
        EXPECT_EQ(sense.asc, c.asc) << c.what;
        EXPECT_EQ(sense.ascq, c.ascq) << c.what;
        EXPECT_EQ(sense.deferred, c.deferred) << c.what;
    }
    // The key is printed in decimal, while the ASC and ASCQ are two-digit hex.
    const std::uint8_t notReady[] = {0x72, 0x02, 0x3A, 0x00};
    tna::SenseData sense;
    tna::ParseSenseData(notReady, 4, sense);
    EXPECT_EQ(sense.Describe(), "sense key 2, ASC 0x3A, ASCQ 0x00");
    const std::uint8_t unknown[] = {0x7E};
    EXPECT_EQ(tna::ParseSenseData(unknown, 1, sense).error, "sense data of unknown response code 0x7E at offset 0");
}

// Vendor, product and revision sit at bytes 8, 16 and 32 with trailing spaces trimmed. The 28-byte
// text puts "DVDRAM GH24NSD1 " in the 16-byte product field and "A100" in the revision.
TEST(Inquiry, TypeAndNamesAsFarAsTheReplyReaches)
{
    std::vector<std::uint8_t> reply(36, ' ');
    reply[0] = 0x05;
    const char* text = "HL-DT-STDVDRAM GH24NSD1 A100";
    std::copy(text, text + 28, reply.begin() + 8);
    tna::InquiryData inquiry;
    ASSERT_TRUE(tna::ParseInquiry(reply.data(), reply.size(), inquiry));
    EXPECT_EQ(inquiry.deviceType, 5);
    EXPECT_EQ(inquiry.vendor, "HL-DT-ST");
    EXPECT_EQ(inquiry.product, "DVDRAM GH24NSD1");
    EXPECT_EQ(inquiry.revision, "A100");

    // With 20 bytes the product field holds only bytes 16 to 19, so it is cut to "DVDR", and the
    // revision is absent and empty.
    ASSERT_TRUE(tna::ParseInquiry(reply.data(), 20, inquiry));
    EXPECT_EQ(inquiry.vendor, "HL-DT-ST");
    EXPECT_EQ(inquiry.product, "DVDR");
    EXPECT_EQ(inquiry.revision, "");

    // Byte 9 is the vendor's second character; the 0x07 control byte written there comes back as
    // '?'.
    reply[9] = 0x07;
    tna::ParseInquiry(reply.data(), reply.size(), inquiry);
    EXPECT_EQ(inquiry.vendor, "H?-DT-ST") << "control bytes are masked";
    // The top three bits 011 are peripheral qualifier 3, so the reply is refused, as is a
    // zero-length reply.
    reply[0] = 0x7F;  // qualifier 3: no device
    EXPECT_FALSE(tna::ParseInquiry(reply.data(), reply.size(), inquiry));
    EXPECT_FALSE(tna::ParseInquiry(reply.data(), 0, inquiry));
}

class DriveLockTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        path_ = (std::filesystem::temp_directory_path() / ("tintonia-drivelock-" + std::to_string(getpid()))).string();
    }
    void TearDown() override { std::filesystem::remove(path_); }
    std::string path_;
};

// Lock waits up to the given milliseconds. The owning thread may take it again, and it stays held
// until the outermost Unlock, so one Unlock after two Locks still makes another thread time out.
TEST_F(DriveLockTest, TheSameThreadMayTakeItAgainOthersWait)
{
    tna::DriveLock lock;
    ASSERT_TRUE(lock.Bind(path_));
    ASSERT_TRUE(lock.Lock(100));
    ASSERT_TRUE(lock.Lock(100)) << "recursive";

    std::atomic<int> got{-1};
    std::thread other([&] { got = lock.Lock(50) ? 1 : 0; });
    other.join();
    EXPECT_EQ(got.load(), 0) << "another thread times out";

    lock.Unlock();
    std::thread still([&] { got = lock.Lock(50) ? 1 : 0; });
    still.join();
    EXPECT_EQ(got.load(), 0) << "held until the outermost unlock";
    lock.Unlock();
    // This thread unlocks only if it got the lock, so the lock is not left held after the thread
    // ends.
    std::thread free([&] {
        got = lock.Lock(50) ? 1 : 0;
        if (got)
            lock.Unlock();
    });
    free.join();
    EXPECT_EQ(got.load(), 1);
}

TEST_F(DriveLockTest, TheLockFileKeepsOtherHoldersOfTheDriveOut)
{
    // Two locks on one file stand for two processes: flock separates open files.
    tna::DriveLock first, second;
    ASSERT_TRUE(first.Bind(path_));
    ASSERT_TRUE(second.Bind(path_));
    ASSERT_TRUE(first.Lock(100));
    const auto start = std::chrono::steady_clock::now();
    // Checks both that the second lock fails and that it waited the full timeout before giving up.
    EXPECT_FALSE(second.Lock(60));
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(60));
    first.Unlock();
    EXPECT_TRUE(second.Lock(60));
    second.Unlock();

    // Bind fails for a folder that does not exist, yet Lock still excludes other threads of the
    // process.
    tna::DriveLock unbound;
    EXPECT_FALSE(unbound.Bind("/nonexistent-folder/drive.lock"));
    EXPECT_TRUE(unbound.Lock(10)) << "without its file the lock still works in the process";
    unbound.Unlock();
}

// With no bus installed, the current bus is the system bus. Any listed name must start with
// /dev/sr, and the lock file is named from the device's base name.
TEST(SystemScsiBus, ListsOnlySrDevicesAndRefusesWhatDoesNotOpen)
{
    tna::ScsiBus& bus = tna::SystemScsiBus();
    EXPECT_EQ(&tna::CurrentScsiBus(), &bus);
    for (const std::string& name : bus.ListDevices()) EXPECT_EQ(name.rfind("/dev/sr", 0), 0u) << name;
    EXPECT_EQ(bus.OpenDevice("/nonexistent/sr9"), nullptr);
    EXPECT_EQ(bus.OpenDevice("/dev/null"), nullptr) << "not a SCSI device";
    EXPECT_NE(bus.LockFilePath("/dev/sr0").find("tintonia-cd-sr0.lock"), std::string::npos);
}

}  // namespace

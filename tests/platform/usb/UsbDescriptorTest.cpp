/*
 * Checks how CTUCheckUSBDescriptor recognises the guitar interface, in two layers. The walk tests
 * feed it raw descriptor bytes built by UsbDescriptors and look at the counts and the verdict of
 * IsInterface. The folder tests write device entries into a temporary folder that stands in for
 * sysfs and ask CheckUSBDevice whether one of them matches.
 */
#include "UsbFixture.h"

#include "platform/usb/TUCheckUSBDescriptor.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

namespace
{
using tumbra::test::UsbDescriptors;

CTUCheckUSBDescriptor::SCounts count(const UsbDescriptors& fixture)
{
    const auto bytes = fixture.bytes();
    return CTUCheckUSBDescriptor::CountDescriptors(bytes.data(), bytes.size());
}

// The devices folder is a static setting shared by the whole process, so each test points it at
// its own temporary folder and TearDown sets the sysfs path again for whatever runs next.
class UsbDevices : public testing::Test
{
protected:
    void SetUp() override { CTUCheckUSBDescriptor::SetDevicesFolder(folder.path().toStdString()); }
    void TearDown() override { CTUCheckUSBDescriptor::SetDevicesFolder("/sys/bus/usb/devices"); }

    std::filesystem::path root() const { return folder.path().toStdString(); }

    tumbra::test::TempFolder folder;
};
} // namespace

TEST(UsbDescriptorWalk, CountsTheInterfacesOwnSet)
{
    const CTUCheckUSBDescriptor::SCounts c = count({});
    // One control interface plus six streaming ones make 7; the channel sum of 4 is two input
    // terminals of two channels each.
    EXPECT_EQ(c.audioInterfaces, 7);
    EXPECT_EQ(c.streaming, 6);
    EXPECT_EQ(c.control, 1);
    EXPECT_EQ(c.hidInterfaces, 1);
    EXPECT_EQ(c.hidSubclassZero, 1);
    EXPECT_EQ(c.endpoints, 5);
    EXPECT_EQ(c.inputChannelSum, 4);
    EXPECT_TRUE(CTUCheckUSBDescriptor::IsInterface(c));
}

TEST(UsbDescriptorWalk, AnyOtherSetIsNotTheInterface)
{
    UsbDescriptors eightAudio;
    eightAudio.extraStreaming = 1;
    UsbDescriptors sixEndpoints;
    sixEndpoints.endpoints = 6;
    UsbDescriptors monoTerminals;
    monoTerminals.terminalChannels = 1;
    UsbDescriptors truncated;
    truncated.truncated = true;
    for (const UsbDescriptors* fixture : { &eightAudio, &sixEndpoints, &monoTerminals, &truncated })
        EXPECT_FALSE(CTUCheckUSBDescriptor::IsInterface(count(*fixture)));
    EXPECT_EQ(count(eightAudio).audioInterfaces, 8);
    EXPECT_EQ(count(monoTerminals).inputChannelSum, 2);
}

TEST(UsbDescriptorWalk, DamagedDescriptorsEndTheWalkWithinTheBytes)
{
    std::vector<std::uint8_t> bytes = UsbDescriptors {}.bytes();
    // Offset 18 skips the device descriptor and 9 more the configuration header, so this is the
    // length byte of the first interface. The walk stops there, before anything is counted.
    bytes[18 + 9] = 0; // a zero-length descriptor would never advance
    EXPECT_EQ(CTUCheckUSBDescriptor::CountDescriptors(bytes.data(), bytes.size()).audioInterfaces, 0);

    bytes = UsbDescriptors {}.bytes();
    bytes[18 + 2] = 0xFF; // a total length past the end of the file
    bytes[18 + 3] = 0xFF;
    EXPECT_TRUE(CTUCheckUSBDescriptor::IsInterface(CTUCheckUSBDescriptor::CountDescriptors(bytes.data(), bytes.size())));

    // The bytes still claim a total of 65535, so every prefix from empty to one byte short
    // promises more than it holds.
    for (std::size_t size = 0; size < bytes.size(); ++size)
        CTUCheckUSBDescriptor::CountDescriptors(bytes.data(), size); // every prefix stays within its bytes
    EXPECT_EQ(CTUCheckUSBDescriptor::CountDescriptors(nullptr, 10).audioInterfaces, 0);
}

TEST_F(UsbDevices, OnlyTheInterfacesVendorAndProductAreExamined)
{
    EXPECT_FALSE(CTUCheckUSBDescriptor::CheckUSBDevice()) << "no devices";
    // Both entries hold descriptors that would match, and whose own bytes even carry the right
    // vendor and product. The answer must stay false because the idVendor and idProduct files say
    // otherwise.
    tumbra::test::writeUsbDevice(root(), "usb1", "1d6b", "0002", UsbDescriptors {}.bytes());
    tumbra::test::writeUsbDevice(root(), "1-2", "5c1d", "0301", UsbDescriptors {}.bytes());
    EXPECT_FALSE(CTUCheckUSBDescriptor::CheckUSBDevice()) << "other vendors and products do not count";

    UsbDescriptors eightAudio;
    eightAudio.extraStreaming = 1;
    tumbra::test::writeUsbDevice(root(), "1-3", "5c1d", "0300", eightAudio.bytes());
    EXPECT_FALSE(CTUCheckUSBDescriptor::CheckUSBDevice());

    // Upper case hex must match as well, and the non-matching entries written earlier must not end
    // the search.
    tumbra::test::writeUsbDevice(root(), "1-4", "5C1D", "0300", UsbDescriptors {}.bytes());
    EXPECT_TRUE(CTUCheckUSBDescriptor::CheckUSBDevice());
}

TEST_F(UsbDevices, AMissingFolderOrUnreadableEntryIsSkipped)
{
    std::filesystem::create_directories(root() / "1-1");
    std::ofstream(root() / "1-1" / "idVendor") << "zzzz\n";
    EXPECT_FALSE(CTUCheckUSBDescriptor::CheckUSBDevice());
    CTUCheckUSBDescriptor::SetDevicesFolder((root() / "absent").string());
    EXPECT_FALSE(CTUCheckUSBDescriptor::CheckUSBDevice());
}

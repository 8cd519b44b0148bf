/*
 * Scans a folder of USB device entries, filters them by vendor and product id, and tallies the raw
 * descriptors of those that match until one has exactly the expected counts. The ids are read
 * first, so the descriptors are loaded only for a matching device. Counting and judging work on
 * plain data without file access. The folder path is shared state behind a mutex, and a scan works
 * on its own copy of it.
 */
#include "platform/usb/TUCheckUSBDescriptor.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <optional>
#include <vector>

namespace
{
namespace fs = std::filesystem;

constexpr unsigned char kTypeDevice = 1;
constexpr unsigned char kTypeConfiguration = 2;
constexpr unsigned char kTypeInterface = 4;
constexpr unsigned char kTypeEndpoint = 5;
constexpr unsigned char kClassAudio = 1;
constexpr unsigned char kClassHid = 3;
constexpr unsigned char kSubclassControl = 1;
constexpr unsigned char kSubclassStreaming = 2;
// Where, behind an audio-control interface descriptor's own length, the
// interface's two input terminals keep their channel counts.
constexpr std::size_t kFirstTerminalChannels = 17;
constexpr std::size_t kSecondTerminalChannels = 29;
// A descriptors file is a few hundred bytes; anything far larger is not one.
constexpr std::size_t kMaxDescriptorBytes = 1 << 16;

std::mutex& folderLock()
{
    static std::mutex lock;
    return lock;
}

std::string& devicesFolder()
{
    static std::string folder = "/sys/bus/usb/devices";
    return folder;
}

// Gives nullopt only when the file cannot be opened; an empty file gives an empty vector.
std::optional<std::vector<unsigned char>> readBytes(const fs::path& file, std::size_t limit)
{
    std::ifstream stream(file, std::ios::binary);
    if (!stream)
        return std::nullopt;
    std::vector<unsigned char> bytes;
    char buffer[4096];
    while (stream && bytes.size() < limit)
    {
        // The last read usually comes up short and sets the fail state, which ends the loop;
        // gcount still tells how many bytes arrived.
        stream.read(buffer, sizeof buffer);
        bytes.insert(bytes.end(), buffer, buffer + stream.gcount());
    }
    // Reads come in whole buffers and can pass the limit: with a limit of 16, a 40-byte file
    // yields 40 bytes, cut to 16 here.
    bytes.resize(std::min(bytes.size(), limit));
    return bytes;
}

// A four-digit hexadecimal number as sysfs writes it ("5c1d\n").
std::optional<unsigned> readHex(const fs::path& file)
{
    const auto bytes = readBytes(file, 16);
    if (!bytes)
        return std::nullopt;
    unsigned value = 0;
    int digits = 0;
    for (const unsigned char c : *bytes)
    {
        int digit = -1;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        else if (c >= 'A' && c <= 'F')
            digit = c - 'A' + 10;
        else
            break;
        // For "5c1d" the value runs 5, 0x5c, 0x5c1, 0x5c1d; the newline then ends the loop. A
        // fifth digit rejects the text.
        value = value * 16 + static_cast<unsigned>(digit);
        if (++digits > 4)
            return std::nullopt;
    }
    if (digits == 0)
        return std::nullopt;
    return value;
}
} // namespace

void CTUCheckUSBDescriptor::SetDevicesFolder(const std::string& folder)
{
    const std::lock_guard<std::mutex> lock(folderLock());
    devicesFolder() = folder;
}

std::string CTUCheckUSBDescriptor::GetDevicesFolder()
{
    const std::lock_guard<std::mutex> lock(folderLock());
    return devicesFolder();
}

CTUCheckUSBDescriptor::SCounts CTUCheckUSBDescriptor::CountDescriptors(const unsigned char* data, std::size_t size)
{
    SCounts counts;
    if (data == nullptr)
        return counts;

    // The device descriptor comes first in the kernel's list.
    std::size_t start = 0;
    // The first byte of a descriptor is its length, so an 18-byte device descriptor puts the
    // configuration at offset 18. A list without one is read from offset 0.
    if (size >= 2 && data[1] == kTypeDevice)
        start = data[0];
    if (start + 4 > size || data[start + 1] != kTypeConfiguration || data[start] < 2)
        return counts;

    // The total length is little-endian: bytes 0x09, 0x01 mean 265. It keeps the walk out of any
    // following configuration, and the minimum with size covers a list that was cut short.
    const std::size_t total = static_cast<std::size_t>(data[start + 2]) | (static_cast<std::size_t>(data[start + 3]) << 8);
    const std::size_t end = std::min(start + total, size);
    const auto byteAt = [&](std::size_t offset) -> int { return offset < end ? data[offset] : 0; };

    for (std::size_t at = start + data[start]; at + 2 <= end;)
    {
        const std::size_t length = data[at];
        // A length of 0 would leave the walk on the same spot forever. What was counted up to here
        // is still returned.
        if (length < 2 || at + length > end)
            break; // a descriptor that cannot be whole ends the walk
        const unsigned char type = data[at + 1];
        // Class and subclass sit at offsets 5 and 6, hence at least 7 bytes.
        if (type == kTypeInterface && length >= 7)
        {
            const unsigned char interfaceClass = data[at + 5];
            const unsigned char subclass = data[at + 6];
            if (interfaceClass == kClassAudio)
            {
                ++counts.audioInterfaces;
                if (subclass == kSubclassStreaming)
                    ++counts.streaming;
                else if (subclass == kSubclassControl)
                {
                    ++counts.control;
                    // Offsets count from the end of the interface descriptor: one of 9 bytes at
                    // 100 has its counts read at 126 and 138. They hold for one fixed terminal
                    // layout; past the end byteAt gives 0.
                    counts.inputChannelSum +=
                        byteAt(at + length + kFirstTerminalChannels) + byteAt(at + length + kSecondTerminalChannels);
                }
            }
            else if (interfaceClass == kClassHid)
            {
                ++counts.hidInterfaces;
                if (subclass == 0)
                    ++counts.hidSubclassZero;
            }
        }
        else if (type == kTypeEndpoint)
            ++counts.endpoints;
        at += length;
    }
    return counts;
}

bool CTUCheckUSBDescriptor::IsInterface(const SCounts& c)
{
    // Every alternate setting has its own interface descriptor and is counted separately. The
    // match is exact, so one additional endpoint already makes it false.
    return c.audioInterfaces == 7 && c.streaming == 6 && c.control == 1 && c.hidInterfaces == 1
        && c.hidSubclassZero == 1 && c.endpoints == 5 && c.inputChannelSum == 4;
}

bool CTUCheckUSBDescriptor::CheckUSBDevice()
{
    std::error_code error;
    fs::directory_iterator devices(GetDevicesFolder(), error);
    if (error)
        return false;
    // The error_code overloads keep an unreadable folder from throwing; a failed increment ends
    // the scan with false.
    for (; !error && devices != fs::directory_iterator(); devices.increment(error))
    {
        const fs::path device = devices->path();
        const auto vendor = readHex(device / "idVendor");
        const auto product = readHex(device / "idProduct");
        // Entries without id files, such as the interface entries sysfs lists beside the devices,
        // drop out here.
        if (!vendor || !product || *vendor != kVendor || *product != kProduct)
            continue;
        const auto bytes = readBytes(device / "descriptors", kMaxDescriptorBytes);
        if (bytes && IsInterface(CountDescriptors(bytes->data(), bytes->size())))
            return true;
    }
    return false;
}

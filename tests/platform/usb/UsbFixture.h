#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace tumbra::test
{
// The raw descriptors of a USB device as the kernel lists them: the device
// descriptor, then one configuration. By default the guitar interface's set:
// one audio-control interface with two stereo input terminals, six
// audio-streaming interfaces, one HID interface and five endpoints.
struct UsbDescriptors
{
    int extraStreaming = 0;
    int endpoints = 5;
    std::uint8_t terminalChannels = 2;
    bool truncated = false; // the file ends inside the control interface's terminals

    std::vector<std::uint8_t> bytes() const
    {
        std::vector<std::uint8_t> body;
        const auto add = [&body](std::initializer_list<std::uint8_t> d) { body.insert(body.end(), d); };
        const auto interface = [&add](std::uint8_t number, std::uint8_t cls, std::uint8_t subclass) {
            add({ 9, 4, number, 0, 0, cls, subclass, 0, 0 });
        };
        interface(0, 1, 1);
        add({ 10, 0x24, 1, 0, 1, 64, 0, 2, 1, 2 });                              // class header
        add({ 12, 0x24, 2, 1, 1, 2, 0, terminalChannels, 3, 0, 0, 0 });          // input terminal
        add({ 12, 0x24, 2, 2, 1, 2, 0, terminalChannels, 3, 0, 0, 0 });          // input terminal
        for (int i = 0; i < 6 + extraStreaming; ++i)
            interface(static_cast<std::uint8_t>(1 + i), 1, 2);
        interface(9, 3, 0);
        for (int i = 0; i < endpoints; ++i)
            add({ 7, 5, static_cast<std::uint8_t>(0x81 + i), 1, 0, 1, 1 });

        const std::size_t total = 9 + body.size();
        std::vector<std::uint8_t> all = { 18, 1, 0, 2, 0, 0, 0, 64, 0x1D, 0x5C, 0x00, 0x03, 0, 1, 1, 2, 3, 1 };
        all.insert(all.end(), { 9, 2, std::uint8_t(total & 0xFF), std::uint8_t(total >> 8), 3, 1, 0, 0x80, 50 });
        all.insert(all.end(), body.begin(), body.end());
        if (truncated)
            all.resize(18 + 9 + 9 + 20);
        return all;
    }
};

// One device entry of a sysfs-like folder.
inline void writeUsbDevice(const std::filesystem::path& folder, const std::string& name, const std::string& vendor,
                           const std::string& product, const std::vector<std::uint8_t>& descriptors)
{
    const std::filesystem::path device = folder / name;
    std::filesystem::create_directories(device);
    std::ofstream(device / "idVendor") << vendor << "\n";
    std::ofstream(device / "idProduct") << product << "\n";
    std::ofstream(device / "descriptors", std::ios::binary)
        .write(reinterpret_cast<const char*>(descriptors.data()), static_cast<std::streamsize>(descriptors.size()));
}
} // namespace tumbra::test

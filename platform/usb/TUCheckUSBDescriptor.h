#pragma once

#include <cstddef>
#include <string>

// Finds the guitar interface among the USB devices: vendor 0x5C1D, product
// 0x0300, whose first configuration has the interface's exact set of
// descriptors. Reads the kernel's list of devices (idVendor, idProduct and
// the raw descriptors of every entry of /sys/bus/usb/devices); every field is
// bounded by the bytes actually present, and a device that cannot be read is
// skipped.
class CTUCheckUSBDescriptor
{
public:
    static constexpr unsigned kVendor = 0x5C1D;
    static constexpr unsigned kProduct = 0x0300;

    // What the walk of one configuration counted.
    struct SCounts
    {
        int audioInterfaces = 0;   // interface descriptors of class 1
        int streaming = 0;         // ... of subclass 2
        int control = 0;           // ... of subclass 1
        int hidInterfaces = 0;     // interface descriptors of class 3
        int hidSubclassZero = 0;
        int endpoints = 0;         // descriptors of type 5
        int inputChannelSum = 0;   // the two input terminals' channel counts of the control interfaces
    };

    // True when any listed device is the interface.
    static bool CheckUSBDevice();

    // The folder the devices are listed in; tests point it at a fixture.
    static void SetDevicesFolder(const std::string& folder);
    static std::string GetDevicesFolder();

    // Walks the first configuration in a device's raw descriptors (the
    // device descriptor, then its configurations).
    static SCounts CountDescriptors(const unsigned char* data, std::size_t size);
    static bool IsInterface(const SCounts& counts);
};

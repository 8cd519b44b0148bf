#pragma once

// The mixers' value conversions and display texts.
class CParameterEx
{
public:
    // (x − min) / (max − min) and its inverse x01 · (max − min) + min; not clamped.
    static float Regulate(float x, float min, float max);
    static float Convert(float x01, float min, float max);
    // A switch value is on unless it is below 0.5.
    static bool SwitchOn(float x);
    // The gain g · ref rounded to the nearest 0.1 dB, halves away from 0 dB; 0 stays 0.
    static float value2dB2value(float g, float ref);
    // A five-character dB text: "  0.0", "- 6.0", "-12.3", "  6.0"; "-oo" at −99.95 dB and below.
    // text holds at least 6 characters.
    static void float01toString(float x, char* text);
    // Pan position 0 (hard left) to 126 (hard right): "LEFT", "L62" … "L01", "CENTER", "R01" … "R62",
    // "RIGHT". text holds at least 7 characters.
    static void PanValueToString(int q, char* text);
};

#pragma once

// Conversions between a parameter's value in descriptor units and the normalised
// 0 to 1 position of the plug-in interface. All single precision. Values from a
// damaged program file (NaN, huge, negative) clamp to the ends instead of
// overflowing an integer conversion.
class CParameter
{
public:
    // (x − min) / (max − min); not clamped.
    static float Regulate(float x, float min, float max);
    // x01 · (max − min) + min; not clamped.
    static float Convert(float x01, float min, float max);
    // offset + clamp(trunc(steps · x01), 0, steps − 1).
    static int Quantize(float x01, int steps, int offset);
    // min + clamp(trunc(steps · x01 − 1 / (2 · steps)), 0, steps − 1); inverts RegulateFromInt.
    static int QuantizeToInt(float x01, int steps, int min);
    // clamp(v − min, 0, steps − 1) / (steps − 1); 0 for a table row with fewer than two steps.
    static float RegulateFromInt(int v, int steps, int min);
};

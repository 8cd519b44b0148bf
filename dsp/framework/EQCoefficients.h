#pragma once

// One filter section as the designers produce it:
// y[n] = b0·x[n] + b1·x[n−1] + b2·x[n−2] + a1·y[n−1] + a2·y[n−2] (feedback weights added,
// so a stable one-pole low-pass has a positive a1). First-order sections have b2 = a2 = 0.
struct SEQCoefficients
{
    float b0;
    float b1;
    float b2;
    float a1;
    float a2;
};

static_assert(sizeof(SEQCoefficients) == 5 * sizeof(float), "five packed floats");

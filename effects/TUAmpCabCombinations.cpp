/*
 * Holds the fixed table that pairs amp models with cabinet models and answers lookups by table
 * row, by model pair and by grid cell. The row number is the common key: the search by pair
 * returns it, and the name and image getters take it. Failed lookups are reported in different
 * ways: −1, an empty string, or reference arguments left as they were.
 */
#include "effects/TUEffectAttributes.h"

// Amp model, cabinet model, grid row, grid column, module image, name. The
// grid is filled column by column: row n sits in column n / 4, row n % 4.
const AmpCabCombination CTUEffectAttributes::sm_amAmpCabCombinations[kNumAmpCabCombinations] = {
    { 0, 5, 0, 0, "ModuleCombiNORBKT12", "NORB KT12" },
    { 1, 5, 1, 0, "ModuleCombiNORBKT12TB", "NORB KT12TB" },
    { 0, 6, 2, 0, "ModuleCombiNORBKT12Twin", "NORB KT12 Twin" },
    { 2, 6, 3, 0, "ModuleCombiNORBKT24", "NORB KT24" },
    { 3, 6, 0, 1, "ModuleCombiNORBKT24TB", "NORB KT24TB" },
    { 4, 9, 1, 1, "ModuleCombiUKBlues", "UK Blues" },
    { 5, 9, 2, 1, "ModuleCombiUK68P", "UK 68P" },
    { 6, 10, 3, 1, "ModuleCombiUK80S", "UK '80s" },
    { 7, 10, 0, 2, "ModuleCombiUK90S", "UK '90s" },
    { 8, 10, 1, 2, "ModuleCombiUKModern", "UK Modern" },
    { 13, 4, 2, 2, "ModuleCombiBlack2x12", "Black 2x12" },
    { 14, 1, 3, 2, "ModuleCombiTweed1x12", "Tweed 1x12" },
    { 15, 2, 0, 3, "ModuleCombiTweed4x10", "Tweed 4x10" },
    { 12, 9, 1, 3, "ModuleCombiBoutiqueCL", "Boutique CL" },
    { 11, 9, 2, 3, "ModuleCombiBoutiqueOD", "Boutique OD" },
    { 9, 11, 3, 3, "ModuleCombiUSModern", "US Modern" },
    { 10, 11, 0, 4, "ModuleCombiUSHiGain", "US HiGain" },
    { 16, 10, 1, 4, "ModuleCombiUKModern2", "UK Modern2" },
    { 17, 9, 2, 4, "ModuleCombiBoutiqueMetal", "Boutique Metal" },
    { 18, 6, 3, 4, "ModuleCombiModdedOD", "Modded OD" },
};

namespace
{
// Gives the row lookups one shared bounds check. The pointer refers to the static table, so nobody
// frees it.
const AmpCabCombination* combinationAt(int row)
{
    return row >= 0 && row < CTUEffectAttributes::kNumAmpCabCombinations
        ? &CTUEffectAttributes::sm_amAmpCabCombinations[row]
        : nullptr;
}
} // namespace

// With an invalid row both arguments keep their old values, so callers should set them beforehand.
void CTUEffectAttributes::GetAmpCabCombination(int row, int& ampModel, int& cabModel)
{
    if (const auto* combination = combinationAt(row))
    {
        ampModel = combination->m_iAmpModel;
        cabModel = combination->m_iCabModel;
    }
}

// Needs both models, because amp model 0 occurs twice, with cabinets 5 and 6. The pair (0, 6)
// returns row 2.
int CTUEffectAttributes::GetAmpCabCombination(int ampModel, int cabModel)
{
    for (int row = 0; row < kNumAmpCabCombinations; ++row)
        if (sm_amAmpCabCombinations[row].m_iAmpModel == ampModel && sm_amAmpCabCombinations[row].m_iCabModel == cabModel)
            return row;
    return -1;
}

// Searches the stored cells instead of computing the row. Cell (2, 4) gives amp 17 and cabinet 9;
// a cell outside the grid changes neither argument.
void CTUEffectAttributes::GetAmpCabCombination(int gridRow, int gridColumn, int& ampModel, int& cabModel)
{
    for (const auto& combination : sm_amAmpCabCombinations)
    {
        if (combination.m_iGridRow == gridRow && combination.m_iGridColumn == gridColumn)
        {
            ampModel = combination.m_iAmpModel;
            cabModel = combination.m_iCabModel;
            return;
        }
    }
}

// Compares with −1 because row 0 is a valid match, found for the pair (0, 5).
bool CTUEffectAttributes::IsAmpCabCombination(int ampModel, int cabModel)
{
    return GetAmpCabCombination(ampModel, cabModel) != -1;
}

// A row outside the table yields an empty string.
juce::String CTUEffectAttributes::GetAmpCabCombiName(int row)
{
    const auto* combination = combinationAt(row);
    return combination != nullptr ? juce::String(combination->m_sName) : juce::String();
}

juce::String CTUEffectAttributes::GetAmpCabCombiModuleImageName(int row)
{
    const auto* combination = combinationAt(row);
    return combination != nullptr ? juce::String(combination->m_sModuleImage) : juce::String();
}

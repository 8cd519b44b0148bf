/*
 * Pairs each model's kind and test name with a function that builds it, so that tests can create a
 * fresh model from a table row.
 */
#include "tests/dsp/amps/AmpModelTable.h"

namespace
{
// Returns the common base type, so that every instantiation fits the row's create pointer.
template <typename Model>
std::unique_ptr<CKSFXAmpModelVst> make(audioMasterCallback host)
{
    return std::make_unique<Model>(host);
}
} // namespace

// Tests index this table by kind, so a row's position must equal its iKind.
const SAmpModelRow kAmpModelRows[kNumAmpModels] = {
    { 0, "Kt12", make<CKSFXAmpKt12Vst> },
    { 1, "Kt12Tb", make<CKSFXAmpKt12TbVst> },
    { 2, "Kt24", make<CKSFXAmpKt24Vst> },
    { 3, "Kt24Tb", make<CKSFXAmpKt24TbVst> },
    { 4, "UkBlues", make<CKSFXAmpUkBluesVst> },
    { 5, "Uk68P", make<CKSFXAmpUk68PVst> },
    { 6, "Uk80S", make<CKSFXAmpUk80SVst> },
    { 7, "Uk90S", make<CKSFXAmpUk90SVst> },
    { 8, "UkModern", make<CKSFXAmpUkModernVst> },
    { 9, "Recto", make<CKSFXAmpRectoVst> },
    { 10, "UsHigain", make<CKSFXAmpUsHigainVst> },
    { 11, "BoutiqueOd", make<CKSFXAmpBoutiqueOdVst> },
    { 12, "BoutiqueCl", make<CKSFXAmpBoutiqueClVst> },
    { 13, "Black2X12", make<CKSFXAmpBlack2X12Vst> },
    { 14, "Tweed1X12", make<CKSFXAmpTweed1X12Vst> },
    { 15, "Tweed4X10", make<CKSFXAmpTweed4X10Vst> },
    { 16, "Jvm", make<CKSFXAmpJvmVst> },
    { 17, "Vh4", make<CKSFXAmpVh4Vst> },
    { 18, "Ecstasy", make<CKSFXAmpEcstasyVst> },
};

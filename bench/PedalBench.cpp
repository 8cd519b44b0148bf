/*
 * Registers the BM_Pedal template for four pedal classes, so that each is timed and reported as a
 * benchmark of its own.
 */
#include "bench/PedalBenchSupport.h"

#include "dsp/pedals/KSFXPdlMetalDistVst.h"
#include "dsp/pedals/KSFXPdlOctaveVst.h"
#include "dsp/pedals/KSFXPdlRingModulatorVst.h"
#include "dsp/pedals/KSFXPdlVolumeVst.h"

using tumbra::bench::BM_Pedal;

BENCHMARK_TEMPLATE(BM_Pedal, CKSFXPdlMetalDistVst);
BENCHMARK_TEMPLATE(BM_Pedal, CKSFXPdlOctaveVst);
BENCHMARK_TEMPLATE(BM_Pedal, CKSFXPdlRingModulatorVst);
BENCHMARK_TEMPLATE(BM_Pedal, CKSFXPdlVolumeVst);

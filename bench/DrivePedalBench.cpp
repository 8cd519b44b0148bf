#include "bench/PedalBenchSupport.h"

#include "dsp/pedals/KSFXPdlAcousticLeVst.h"
#include "dsp/pedals/KSFXPdlCompLeVst.h"
#include "dsp/pedals/KSFXPdlDriveModels.h"

using tumbra::bench::BM_Pedal;

BENCHMARK_TEMPLATE(BM_Pedal, CKSFXPdlDriveTrebleBoostVst);
BENCHMARK_TEMPLATE(BM_Pedal, CKSFXPdlDriveTubeOdVst);
BENCHMARK_TEMPLATE(BM_Pedal, CKSFXPdlDriveSuperOdVst);
BENCHMARK_TEMPLATE(BM_Pedal, CKSFXPdlDriveOrangeDistVst);
BENCHMARK_TEMPLATE(BM_Pedal, CKSFXPdlDriveOctaFuzzVst);
BENCHMARK_TEMPLATE(BM_Pedal, CKSFXPdlDriveBoutiqueVst);
BENCHMARK_TEMPLATE(BM_Pedal, CKSFXPdlDriveFatDistVst);
BENCHMARK_TEMPLATE(BM_Pedal, CKSFXPdlDriveFuzzVst);
BENCHMARK_TEMPLATE(BM_Pedal, CKSFXPdlCompLeVst);
BENCHMARK_TEMPLATE(BM_Pedal, CKSFXPdlAcousticLeVst);

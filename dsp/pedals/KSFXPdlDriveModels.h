#pragma once

#include "dsp/pedals/KSFXPdlDriveVst.h"

#include <array>

// The drive models: each is its identity, its descriptor table, its drive-record
// image and its DRIVE curve on the engine CKSFXPdlDriveVst.
//
// CKSFXPdlDriveModelVst gives a model class the operations every drive model
// overrides the same way; Model supplies kModel (texts and curve). A model's own
// constructor calls InitializeModel, so that the defaults reach its own overrides.
struct SDriveModel
{
    const char* szEffectName;
    const char* szProductString;
    bool bSquaredCurve; // DRIVE curve x² (else x)
    float fMinimumDrive;
};

using DriveParamTable = std::array<SParamDesc, CKSFXPdlDriveVst::kNumParams>;

template <class Model>
class CKSFXPdlDriveModelVst : public CKSFXPdlDriveVst
{
public:
    ~CKSFXPdlDriveModelVst() override = default;

    // The engine's operation, then DRIVE through the model's curve.
    void SetParameterFromGui(int index, float value) override
    {
        CKSFXPdlDriveVst::SetParameterFromGui(index, value);
        if (index == kDrive)
            ApplyDriveCurve({ Model::kModel.bSquaredCurve, Model::kModel.fMinimumDrive });
    }

    void InitializeDspRam() override { InitializeModelDspRam(); }
protected:
    explicit CKSFXPdlDriveModelVst(audioMasterCallback audioMaster) : CKSFXPdlDriveVst(audioMaster)
    {
        SetName(Model::kModel.szEffectName, Model::kModel.szProductString);
    }
};

class CKSFXPdlDriveTrebleBoostVst : public CKSFXPdlDriveModelVst<CKSFXPdlDriveTrebleBoostVst>
{
public:
    static constexpr SDriveModel kModel { "TREBLE BOOST", "TREBLE BOOST", true, 0.1f };
    static const SDriveRam sm_mInitRamFxPdlDriveTrebleBoost;
    static const DriveParamTable sm_amPdlDriveTrebleBoostParamDesc;
    explicit CKSFXPdlDriveTrebleBoostVst(audioMasterCallback audioMaster);
};

class CKSFXPdlDriveTubeOdVst : public CKSFXPdlDriveModelVst<CKSFXPdlDriveTubeOdVst>
{
public:
    static constexpr SDriveModel kModel { "TUBE OD", "TUBE OD", true, 0.2f };
    static const SDriveRam sm_mInitRamFxPdlDriveTubeOd;
    static const DriveParamTable sm_amPdlDriveTubeOdParamDesc;
    explicit CKSFXPdlDriveTubeOdVst(audioMasterCallback audioMaster);
};

class CKSFXPdlDriveSuperOdVst : public CKSFXPdlDriveModelVst<CKSFXPdlDriveSuperOdVst>
{
public:
    // The minimum is the single-precision value 0x3D958106.
    static constexpr SDriveModel kModel { "SUPER OD", "SUPER OD", false, 0.073f };
    static const SDriveRam sm_mInitRamFxPdlDriveSuperOd;
    static const DriveParamTable sm_amPdlDriveSuperOdParamDesc;
    explicit CKSFXPdlDriveSuperOdVst(audioMasterCallback audioMaster);
};

class CKSFXPdlDriveOrangeDistVst : public CKSFXPdlDriveModelVst<CKSFXPdlDriveOrangeDistVst>
{
public:
    static constexpr SDriveModel kModel { "ORANGE DIST", "ORANGE DIST", true, 0.1f };
    static const SDriveRam sm_mInitRamFxPdlDriveOrangeDist;
    static const DriveParamTable sm_amPdlDriveOrangeDistParamDesc;
    explicit CKSFXPdlDriveOrangeDistVst(audioMasterCallback audioMaster);
};

class CKSFXPdlDriveBoutiqueVst : public CKSFXPdlDriveModelVst<CKSFXPdlDriveBoutiqueVst>
{
public:
    static constexpr SDriveModel kModel { "BOUTIQUE", "BOUTIQUE", true, 0.09f };
    static const SDriveRam sm_mInitRamFxPdlDriveBoutique;
    static const DriveParamTable sm_amPdlDriveBoutiqueParamDesc;
    explicit CKSFXPdlDriveBoutiqueVst(audioMasterCallback audioMaster);
};

class CKSFXPdlDriveFatDistVst : public CKSFXPdlDriveModelVst<CKSFXPdlDriveFatDistVst>
{
public:
    static constexpr SDriveModel kModel { "FAT DIST", "FAT DIST", true, 0.01f };
    static const SDriveRam sm_mInitRamFxPdlDriveFatDist;
    static const DriveParamTable sm_amPdlDriveFatDistParamDesc;
    explicit CKSFXPdlDriveFatDistVst(audioMasterCallback audioMaster);
};

class CKSFXPdlDriveFuzzVst : public CKSFXPdlDriveModelVst<CKSFXPdlDriveFuzzVst>
{
public:
    static constexpr SDriveModel kModel { "FUZZ", "FUZZ", true, 0.1f };
    static const SDriveRam sm_mInitRamFxPdlDriveFuzz;
    static const DriveParamTable sm_amPdlDriveFuzzParamDesc;
    explicit CKSFXPdlDriveFuzzVst(audioMasterCallback audioMaster);
};

// The octave-up fuzz: its own stage in front of the clipper (a fixed resonant
// low-pass on the halved input, a full-wave rectifier, the pre high-pass), the user
// controls unsmoothed, and LEVEL applied at the very end.
class CKSFXPdlDriveOctaFuzzVst : public CKSFXPdlDriveModelVst<CKSFXPdlDriveOctaFuzzVst>
{
public:
    static constexpr SDriveModel kModel { " OCTAFUZZ", "OCTAFUZZ", true, 0.1f };
    static const SDriveRam sm_mInitRamFxPdlDriveOctaFuzz;
    static const DriveParamTable sm_amPdlDriveOctaFuzzParamDesc;
    explicit CKSFXPdlDriveOctaFuzzVst(audioMasterCallback audioMaster);

    void Process(float** inputs, float** outputs, int frames) override;
    void ProcessReplacing(float** inputs, float** outputs, int frames) override;
    // Indices 4 to 6 are placeholders: stored, nothing more (the pre EQ words hold the fixed low-pass).
    void SetParameterFromGui(int index, float value) override;
};

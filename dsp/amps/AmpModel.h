#pragma once

#include "dsp/amps/AmpVst.h"

// Which tone stack a model has: one of three precomputed bass tables (44.1 kHz
// designs, interpolated between node positions of the "BASS" control), or the
// whole stack designed at run time with type 1.
enum class EAmpToneTable
{
    A15,
    G8,
    G15,
    RunTime
};

// What tells one amplifier model from another besides its three tables.
struct SAmpModelIdentity
{
    const char* szName;     // display name and product string
    char acUniqueId[5];     // four-character id of the plug-in record
    EAmpToneTable eTone;
    bool bTrebleSquared;    // "TREBLE" gain t² (else t)
    bool bMiddleSquared;    // "MIDDLE" gain m² (else m)
    bool bPresenceReversed; // presence mix (1 − p)² (else p²)
};

// The part every model shares: construction and re-initialisation from its
// tables, the mapping of "TREBLE", "MIDDLE", "BASS" and "PRESENCE", and the
// interpolated bass band-pass. A model class adds only its tables.
class CKSFXAmpModelVst : public CKSFXAmpVst
{
public:
    CKSFXAmpModelVst(audioMasterCallback audioMaster, const SAmpModelIdentity& identity, const SAmpRam& initImage,
                     const ParamTable& paramDesc, const float (&circuit)[kNumCircuit]);

    void SetParameterFromGui(int index, float value) override;
    void InitializeDspRam() override;
    void SetSampleRate(float rate) override;

    // Table-driven models: the band-pass interpolated at the current "BASS".
    void UpdateBass(int time);

    // The init image of the amplifier block: the fixed taps, and for the table-driven
    // models the middle and treble high-passes designed for 44100 Hz.
    static SAmpRam MakeInitImage(const float (&circuit)[kNumCircuit], EAmpToneTable tone);

    static constexpr int kMaxBassNodes = 15;
    struct SBassNode
    {
        int iPosition; // "BASS" value of the node
        SBandPass mCoeffs;
    };
    // The precomputed bass nodes of a tone table (count written to *count).
    static void MakeBassNodes(const float* circuit, EAmpToneTable tone, SBassNode* nodes, int* count);

    const SAmpModelIdentity& Identity() const { return m_identity; }
    const SBassNode* BassNodes() const { return m_aBassNodes; }
    int NumBassNodes() const { return m_iNumBassNodes; }

private:
    void LoadTables();
    void ApplyDefaults();
    bool RunTimeToneStack() const { return m_identity.eTone == EAmpToneTable::RunTime; }

    const SAmpModelIdentity& m_identity;
    const ParamTable& m_paramDesc;
    const float* m_pCircuitTable;
    SBassNode m_aBassNodes[kMaxBassNodes] = {};
    int m_iNumBassNodes = 0;
};

/*
 * Holds the fixed data of twelve loudspeaker cabinet models and builds the model a caller asks for
 * by number. Each model has an init image, a table of default parameters and a set of response
 * taps, tied together by one SCabModel record. CreateCabVst picks the class, the class constructor
 * picks the record, and CKSFXCabVst receives it along with the host callback. No audio is
 * processed here. The tables are static constants, so the instances of a model share them and the
 * pointers in the records stay valid until the program ends.
 */
#include "dsp/cabinets/CabinetModels.h"

// Init images: tap 1 delay and extra delay of tap 2 (samples), tap gains, input gain.
const SCabRam CKSFXCabTweed1X8Vst::sm_mInitRamFxCabTweed1X8 = MakeInitRam(31, 1, 0.24243167f, 0.0f, 0.009765626f);
// The second delay counts on from the first, so both taps sit at 35 samples here. The second gain
// is 0, which silences that tap wherever it sits. Eight of the twelve models silence the second
// tap in this way.
const SCabRam CKSFXCabTweed1X12Vst::sm_mInitRamFxCabTweed1X12 = MakeInitRam(35, 0, 0.18212892f, 0.0f, 0.02212322f);
// Delays are sample counts, not times: 42 samples last 0.95 ms at 44.1 kHz but 0.875 ms at 48 kHz.
const SCabRam CKSFXCabTweed4X10Vst::sm_mInitRamFxCabTweed4X10 = MakeInitRam(42, 0, 0.16665651f, 0.0f, 0.023193361f);
// Both tap gains are 0, so neither tap adds anything and the two zero delays have no effect. Only
// the input gain matters in this image.
const SCabRam CKSFXCabBlack2X10Vst::sm_mInitRamFxCabBlack2X10 = MakeInitRam(0, 0, 0.0f, 0.0f, 0.02212322f);
// A negative gain flips the polarity of the delayed copy, so it cancels the frequencies that a
// positive gain of the same delay would reinforce. The input gain is the largest of the set, about
// 3.2 times or 10 dB above that of Tweed1X8.
const SCabRam CKSFXCabBlack2X12Vst::sm_mInitRamFxCabBlack2X12 = MakeInitRam(32, 0, -0.30300906f, 0.0f, 0.031250004f);
const SCabRam CKSFXCabNorbKt12Vst::sm_mInitRamFxCabNorbKt12 = MakeInitRam(31, 0, -0.2575684f, 0.0f, 0.01809931f);
const SCabRam CKSFXCabNorbKt24Vst::sm_mInitRamFxCabNorbKt24 = MakeInitRam(48, 0, 0.15151979f, 0.0f, 0.022727968f);
// The first of the four models with two working taps. The first tap is at 32 samples and the
// second at 32 + 25 = 57, so changing the first delay moves both. In each of the four models the
// two gains have opposite signs.
const SCabRam CKSFXCabKx100HVst::sm_mInitRamFxCabKx100H = MakeInitRam(32, 25, 0.15151979f, -0.16665651f, 0.013458254f);
const SCabRam CKSFXCabNorbKc410Vst::sm_mInitRamFxCabNorbKc410 = MakeInitRam(32, 25, -0.33331302f, 0.045440678f, 0.022845747f);
// Here the second tap lands at 48 + 21 = 69 samples, the longest total delay in the set. A delay
// line for these models has to hold at least that much history.
const SCabRam CKSFXCabUkH304X12Vst::sm_mInitRamFxCabUkH304X12 = MakeInitRam(48, 21, -0.21212772f, 0.19696048f, 0.02212322f);
// 27 samples is the shortest delay among the taps with a nonzero gain, and it is still longer than
// the 20 taps of the response.
const SCabRam CKSFXCabUkT754X12Vst::sm_mInitRamFxCabUkT754X12 = MakeInitRam(27, 0, 0.2727051f, 0.0f, 0.019531252f);
const SCabRam CKSFXCabUsV304X12Vst::sm_mInitRamFxCabUsV304X12 = MakeInitRam(47, 12, -0.19696048f, 0.13635255f, 0.022333862f);

// Defaults: HPF; low band Fc, gain, Q; bands 1, 2 and 3 the same.
const CKSFXCabVst::ParamTable CKSFXCabTweed1X8Vst::sm_amCabTweed1X8ParamDesc = MakeParamTable({ 60.0f, 90.0f, 5.1f, 1.1f, 190.0f, 1.5f, 0.5f, 3219.0f, 1.0f, 0.3f, 12000.0f, 0.0f, 0.6f });
// The thirteen values are positional and all floats, so a swapped pair still compiles. Read here:
// high-pass 120; low band 73, +9, Q 2.1; band 1 at 12000, -6.6, Q 0.3. Bands 2 and 3 both hold
// 1000, 0, 0.1, a zero-gain setting that five of the models use for these two bands.
const CKSFXCabVst::ParamTable CKSFXCabTweed1X12Vst::sm_amCabTweed1X12ParamDesc = MakeParamTable({ 120.0f, 73.0f, 9.0f, 2.1f, 12000.0f, -6.6f, 0.3f, 1000.0f, 0.0f, 0.1f, 1000.0f, 0.0f, 0.1f });
const CKSFXCabVst::ParamTable CKSFXCabTweed4X10Vst::sm_amCabTweed4X10ParamDesc = MakeParamTable({ 130.0f, 110.0f, 6.0f, 0.6f, 12000.0f, -6.6f, 0.3f, 1000.0f, 0.0f, 0.1f, 1000.0f, 0.0f, 0.1f });
const CKSFXCabVst::ParamTable CKSFXCabBlack2X10Vst::sm_amCabBlack2X10ParamDesc = MakeParamTable({ 200.0f, 100.0f, 8.0f, 2.0f, 2223.0f, -11.6f, 8.0f, 1861.0f, 5.0f, 2.8f, 12000.0f, -6.6f, 0.3f });
// The wide 12000 band sits in band 1 here but in band 3 for models that use the middle bands for
// something else. Code that looks for the treble cut must therefore not rely on a band number.
const CKSFXCabVst::ParamTable CKSFXCabBlack2X12Vst::sm_amCabBlack2X12ParamDesc = MakeParamTable({ 100.0f, 100.0f, 6.0f, 1.2f, 12000.0f, -13.0f, 0.3f, 1000.0f, 0.0f, 0.1f, 1000.0f, 0.0f, 0.1f });
const CKSFXCabVst::ParamTable CKSFXCabNorbKt12Vst::sm_amCabNorbKt12ParamDesc = MakeParamTable({ 80.0f, 94.0f, 8.0f, 1.4f, 12000.0f, -6.6f, 0.3f, 1000.0f, 0.0f, 0.1f, 1000.0f, 0.0f, 0.1f });
const CKSFXCabVst::ParamTable CKSFXCabNorbKt24Vst::sm_amCabNorbKt24ParamDesc = MakeParamTable({ 60.0f, 180.0f, 4.0f, 1.2f, 12000.0f, -6.6f, 0.3f, 1000.0f, 0.0f, 0.1f, 1000.0f, 0.0f, 0.1f });
// Bands need not rise in frequency: band 1 is at 322, band 2 at 2947 and band 3 at 1046. This is
// also the highest high-pass default, 248 against 60 to 200 elsewhere, and the only model with no
// band near 12000.
const CKSFXCabVst::ParamTable CKSFXCabKx100HVst::sm_amCabKx100HParamDesc = MakeParamTable({ 248.0f, 154.0f, 9.0f, 1.8f, 322.0f, 3.6f, 0.8f, 2947.0f, -2.2f, 3.0f, 1046.0f, -5.0f, 2.0f });
const CKSFXCabVst::ParamTable CKSFXCabNorbKc410Vst::sm_amCabNorbKc410ParamDesc = MakeParamTable({ 90.0f, 140.0f, 12.0f, 2.5f, 2313.0f, 2.5f, 1.6f, 1136.0f, -5.1f, 3.0f, 12000.0f, -9.0f, 0.4f });
// Band 1 is a deep, narrow cut. Taking Q as centre frequency over bandwidth, 600 / 8.4 gives a
// notch only about 71 wide, so a small change of its frequency moves it off the intended spot.
const CKSFXCabVst::ParamTable CKSFXCabUkH304X12Vst::sm_amCabUkH304X12ParamDesc = MakeParamTable({ 100.0f, 80.0f, 4.0f, 2.0f, 600.0f, -13.8f, 8.4f, 1408.0f, -7.9f, 5.0f, 12000.0f, -7.0f, 0.4f });
// Bands 1 and 2 mirror each other in gain, -5.1 at 1432 and +5.1 at 925, so the pair tilts the
// middle range instead of just lowering it.
const CKSFXCabVst::ParamTable CKSFXCabUkT754X12Vst::sm_amCabUkT754X12ParamDesc = MakeParamTable({ 90.0f, 120.0f, 6.0f, 2.0f, 1432.0f, -5.1f, 2.7f, 925.0f, 5.1f, 2.9f, 11580.0f, -8.0f, 0.4f });
const CKSFXCabVst::ParamTable CKSFXCabUsV304X12Vst::sm_amCabUsV304X12ParamDesc = MakeParamTable({ 110.0f, 100.0f, 9.0f, 1.8f, 2766.0f, -7.4f, 2.0f, 684.0f, -7.4f, 1.8f, 12000.0f, -3.0f, 0.4f });

// Response taps, largest exactly 1.0. Two are measured; the others come from
// dsp/cabinets/tools/cabinet_taps.py, which says per model what shapes it.
// Tweed1X8: measured response
const float CKSFXCabTweed1X8Vst::sm_afCabTweed1X8Taps[kNumFirTaps] = {
    0.1142416f, 0.4533176f, 0.8576635f, 1.0f, 0.7481766f, 0.2831435f, -0.1216848f, -0.3216952f, -0.3190101f, -0.1797379f,
    0.01405288f, 0.1769789f, 0.2672504f, 0.2754673f, 0.225389f, 0.1680312f, 0.1153838f, 0.05434423f, 0.0035816745f, -0.003476925f,
};
// Tweed1X12: open-back 12-inch: warm, slow break-up, some enclosure push
const float CKSFXCabTweed1X12Vst::sm_afCabTweed1X12Taps[kNumFirTaps] = {
    0.307209671f, 0.781974137f, 1.0f, 0.856435061f, 0.463948488f, 0.0159149468f, -0.320482224f, -0.459166646f, -0.402052194f, -0.21411112f,
    0.0144385928f, 0.203050643f, 0.303165972f, 0.304840207f, 0.2300217f, 0.118034907f, 0.00959205907f, -0.0655759647f, -0.0947503969f, -0.0817437544f,
};
// Tweed4X10: four open-back tens: the fullest low end of all models (largest DC gain)
const float CKSFXCabTweed4X10Vst::sm_afCabTweed4X10Taps[kNumFirTaps] = {
    0.295368552f, 0.774197698f, 1.0f, 0.851913035f, 0.453826636f, 0.0226986408f, -0.262191951f, -0.325682938f, -0.198377714f, 0.0237771664f,
    0.233006805f, 0.352706015f, 0.3574664f, 0.269375116f, 0.138293847f, 0.017297836f, -0.056828402f, -0.0724779665f, -0.0410596468f, 0.0126808584f,
};
// Black2X10: two closed tens with no reflections: the fastest attack (largest first tap)
const float CKSFXCabBlack2X10Vst::sm_afCabBlack2X10Taps[kNumFirTaps] = {
    0.34059f, 0.80749315f, 1.0f, 0.847463369f, 0.468479037f, 0.0380316302f, -0.300024718f, -0.471302509f, -0.47167924f, -0.346544892f,
    -0.162905991f, 0.0153950052f, 0.143811643f, 0.203193992f, 0.197451144f, 0.145961255f, 0.0742354766f, 0.00571533339f, -0.0435553454f, -0.0668721795f,
};
// Black2X12: two twelves, tighter than the tweeds
const float CKSFXCabBlack2X12Vst::sm_afCabBlack2X12Taps[kNumFirTaps] = {
    0.25753513f, 0.755340993f, 1.0f, 0.842410028f, 0.402100325f, -0.0914214477f, -0.438644052f, -0.545100927f, -0.429011583f, -0.183686316f,
    0.0761181638f, 0.259806246f, 0.325310111f, 0.280303568f, 0.166541725f, 0.0372399502f, -0.0631965473f, -0.111165054f, -0.105955802f, -0.0639354587f,
};
// NorbKt12: one modern twelve: mid-forward, moderate ring
const float CKSFXCabNorbKt12Vst::sm_afCabNorbKt12Taps[kNumFirTaps] = {
    0.250896066f, 0.770566046f, 1.0f, 0.805371463f, 0.347288877f, -0.121864863f, -0.41100049f, -0.454761118f, -0.301924199f, -0.0623014756f,
    0.152650818f, 0.271415144f, 0.276869833f, 0.196905792f, 0.081761606f, -0.0199892726f, -0.0779804215f, -0.0855031833f, -0.0551535599f, -0.00899573788f,
};
// NorbKt24: measured response
const float CKSFXCabNorbKt24Vst::sm_afCabNorbKt24Taps[kNumFirTaps] = {
    0.2417063f, 0.733511f, 1.0f, 0.8287426f, 0.4215116f, -0.04997393f, -0.4862044f, -0.7422351f, -0.6934983f, -0.3634484f,
    0.07045131f, 0.3603866f, 0.3683585f, 0.202055f, 0.06538147f, 0.01035062f, 0.01796413f, 0.07453302f, 0.0807465f, 0.013326578f,
};
// Kx100H: large closed 4x12 with a slow cone: the peak one tap later
const float CKSFXCabKx100HVst::sm_afCabKx100HTaps[kNumFirTaps] = {
    0.194040522f, 0.65329057f, 0.96038115f, 1.0f, 0.81526053f, 0.50801754f, 0.180899516f, -0.0904209986f, -0.265569419f, -0.336493075f,
    -0.318796784f, -0.241269752f, -0.136194244f, -0.0319750421f, 0.0512647368f, 0.103193998f, 0.122462109f, 0.114396885f, 0.0880807713f, 0.053541474f,
};
// NorbKc410: closed 4x10: bright, short ring
const float CKSFXCabNorbKc410Vst::sm_afCabNorbKc410Taps[kNumFirTaps] = {
    0.201131359f, 0.744124711f, 1.0f, 0.790236592f, 0.291682214f, -0.200460583f, -0.469186336f, -0.457615048f, -0.246392846f, 0.0229105074f,
    0.225631997f, 0.299953073f, 0.25280416f, 0.136443421f, 0.0143939788f, -0.0665479451f, -0.0892566815f, -0.0638463646f, -0.0155454166f, 0.0295012631f,
};
// UkH304X12: British 4x12 with heavy cones: late peak, long ring
const float CKSFXCabUkH304X12Vst::sm_afCabUkH304X12Taps[kNumFirTaps] = {
    0.153535232f, 0.587784886f, 0.920022666f, 1.0f, 0.838434339f, 0.527337253f, 0.17750825f, -0.120232016f, -0.312379867f, -0.384278625f,
    -0.351978272f, -0.249811754f, -0.117797576f, 0.00845189486f, 0.104004659f, 0.156903997f, 0.167151585f, 0.14351052f, 0.0993775427f, 0.0488162115f,
};
// UkT754X12: scooped British 4x12: the leanest low end of all models (smallest DC gain)
const float CKSFXCabUkT754X12Vst::sm_afCabUkT754X12Taps[kNumFirTaps] = {
    0.256331444f, 0.759610713f, 1.0f, 0.835478306f, 0.387396067f, -0.120608032f, -0.494107246f, -0.635959804f, -0.553629518f, -0.3269054f,
    -0.0611993186f, 0.1534224f, 0.266266823f, 0.270842582f, 0.194761753f, 0.0821459219f, -0.0240239054f, -0.094332695f, -0.117910817f, -0.100569285f,
};
// UsV304X12: American 4x12 with resonant cones: the deepest swing below zero
const float CKSFXCabUsV304X12Vst::sm_afCabUsV304X12Taps[kNumFirTaps] = {
    0.132576331f, 0.660667181f, 1.0f, 0.829442024f, 0.240443915f, -0.412739277f, -0.778590024f, -0.708106577f, -0.298914969f, 0.199783891f,
    0.539206147f, 0.590988576f, 0.384147555f, 0.0600329302f, -0.215350866f, -0.331679046f, -0.272195876f, -0.101356015f, 0.081159845f, 0.192107305f,
};

// Display name, id and tables of each model.
const SCabModel CKSFXCabTweed1X8Vst::sm_mCabTweed1X8Model = { "CAB TWEED 1X8", vstFourCharId("CT18"), &sm_mInitRamFxCabTweed1X8, sm_amCabTweed1X8ParamDesc.data(), sm_afCabTweed1X8Taps };
// The pointer fields have the same types for every model, so a record naming another model's
// image, defaults or taps would still compile. Keep the model name identical across the whole
// line. data() also drops the array length, so the reader of the record must know the row count by
// itself.
const SCabModel CKSFXCabTweed1X12Vst::sm_mCabTweed1X12Model = { "CAB TWEED 1X12", vstFourCharId("CT12"), &sm_mInitRamFxCabTweed1X12, sm_amCabTweed1X12ParamDesc.data(), sm_afCabTweed1X12Taps };
// Taps are scaled to a peak of 1.0, not to a fixed sum, so overall level depends on both the taps
// and the input gain. These taps sum to about 3.85; times the input gain of 0.0232 that gives
// about 0.089 at DC, before any filter.
const SCabModel CKSFXCabTweed4X10Vst::sm_mCabTweed4X10Model = { "CAB TWEED 4X10", vstFourCharId("CT41"), &sm_mInitRamFxCabTweed4X10, sm_amCabTweed4X10ParamDesc.data(), sm_afCabTweed4X10Taps };
const SCabModel CKSFXCabBlack2X10Vst::sm_mCabBlack2X10Model = { "CAB BLACK 2X10", vstFourCharId("CB21"), &sm_mInitRamFxCabBlack2X10, sm_amCabBlack2X10ParamDesc.data(), sm_afCabBlack2X10Taps };
const SCabModel CKSFXCabBlack2X12Vst::sm_mCabBlack2X12Model = { "CAB BLACK 2X12", vstFourCharId("CB21"), &sm_mInitRamFxCabBlack2X12, sm_amCabBlack2X12ParamDesc.data(), sm_afCabBlack2X12Taps };
const SCabModel CKSFXCabNorbKt12Vst::sm_mCabNorbKt12Model = { "CAB NORB KT12", vstFourCharId("CNK1"), &sm_mInitRamFxCabNorbKt12, sm_amCabNorbKt12ParamDesc.data(), sm_afCabNorbKt12Taps };
const SCabModel CKSFXCabNorbKt24Vst::sm_mCabNorbKt24Model = { "CAB NORB KT24", vstFourCharId("CNK2"), &sm_mInitRamFxCabNorbKt24, sm_amCabNorbKt24ParamDesc.data(), sm_afCabNorbKt24Taps };
const SCabModel CKSFXCabKx100HVst::sm_mCabKx100HModel = { "CAB KX100H", vstFourCharId("CB21"), &sm_mInitRamFxCabKx100H, sm_amCabKx100HParamDesc.data(), sm_afCabKx100HTaps };
const SCabModel CKSFXCabNorbKc410Vst::sm_mCabNorbKc410Model = { "CAB NORB KC410", vstFourCharId("CNK2"), &sm_mInitRamFxCabNorbKc410, sm_amCabNorbKc410ParamDesc.data(), sm_afCabNorbKc410Taps };
// The class name runs two parts together: UkH304X12 is H30 followed by 4X12, as the display name
// shows. The T75 and V30 models below follow the same pattern.
const SCabModel CKSFXCabUkH304X12Vst::sm_mCabUkH304X12Model = { "CAB UK H30 4X12", vstFourCharId("CUH3"), &sm_mInitRamFxCabUkH304X12, sm_amCabUkH304X12ParamDesc.data(), sm_afCabUkH304X12Taps };
// The taps sum to about 1.68, less than half the 3.85 of Tweed4X10, although both sets peak at
// 1.0.
const SCabModel CKSFXCabUkT754X12Vst::sm_mCabUkT754X12Model = { "CAB UK T75 4X12", vstFourCharId("CUT7"), &sm_mInitRamFxCabUkT754X12, sm_amCabUkT754X12ParamDesc.data(), sm_afCabUkT754X12Taps };
const SCabModel CKSFXCabUsV304X12Vst::sm_mCabUsV304X12Model = { "CAB US V30 4X12", vstFourCharId("CUV3"), &sm_mInitRamFxCabUsV304X12, sm_amCabUsV304X12ParamDesc.data(), sm_afCabUsV304X12Taps };

// Each constructor only forwards the callback and its own record, so the models differ in data,
// not in construction steps. The tables must be initialised before this runs; a global object in
// another source file that built a cabinet during start-up could not count on that.
CKSFXCabTweed1X8Vst::CKSFXCabTweed1X8Vst(audioMasterCallback audioMaster) : CKSFXCabVst(audioMaster, sm_mCabTweed1X8Model) {}
CKSFXCabTweed1X12Vst::CKSFXCabTweed1X12Vst(audioMasterCallback audioMaster) : CKSFXCabVst(audioMaster, sm_mCabTweed1X12Model) {}
CKSFXCabTweed4X10Vst::CKSFXCabTweed4X10Vst(audioMasterCallback audioMaster) : CKSFXCabVst(audioMaster, sm_mCabTweed4X10Model) {}
CKSFXCabBlack2X10Vst::CKSFXCabBlack2X10Vst(audioMasterCallback audioMaster) : CKSFXCabVst(audioMaster, sm_mCabBlack2X10Model) {}
CKSFXCabBlack2X12Vst::CKSFXCabBlack2X12Vst(audioMasterCallback audioMaster) : CKSFXCabVst(audioMaster, sm_mCabBlack2X12Model) {}
CKSFXCabNorbKt12Vst::CKSFXCabNorbKt12Vst(audioMasterCallback audioMaster) : CKSFXCabVst(audioMaster, sm_mCabNorbKt12Model) {}
CKSFXCabNorbKt24Vst::CKSFXCabNorbKt24Vst(audioMasterCallback audioMaster) : CKSFXCabVst(audioMaster, sm_mCabNorbKt24Model) {}
CKSFXCabKx100HVst::CKSFXCabKx100HVst(audioMasterCallback audioMaster) : CKSFXCabVst(audioMaster, sm_mCabKx100HModel) {}
CKSFXCabNorbKc410Vst::CKSFXCabNorbKc410Vst(audioMasterCallback audioMaster) : CKSFXCabVst(audioMaster, sm_mCabNorbKc410Model) {}
CKSFXCabUkH304X12Vst::CKSFXCabUkH304X12Vst(audioMasterCallback audioMaster) : CKSFXCabVst(audioMaster, sm_mCabUkH304X12Model) {}
CKSFXCabUkT754X12Vst::CKSFXCabUkT754X12Vst(audioMasterCallback audioMaster) : CKSFXCabVst(audioMaster, sm_mCabUkT754X12Model) {}
CKSFXCabUsV304X12Vst::CKSFXCabUsV304X12Vst(audioMasterCallback audioMaster) : CKSFXCabVst(audioMaster, sm_mCabUsV304X12Model) {}

// Creates the cabinet numbered kind, 0 to 11, and passes ownership to the caller through a
// base-class pointer. The caller must test the result, because an unknown number gives null. A
// failed allocation throws instead of returning null.
std::unique_ptr<CKSFXCabVst> CreateCabVst(int kind, audioMasterCallback audioMaster)
{
    // The numbers follow the order of the tables above. Renumbering a case makes an existing
    // number build a different cabinet, so a new model is best given the next free number, 12.
    switch (kind)
    {
    case 0: return std::make_unique<CKSFXCabTweed1X8Vst>(audioMaster);
    case 1: return std::make_unique<CKSFXCabTweed1X12Vst>(audioMaster);
    case 2: return std::make_unique<CKSFXCabTweed4X10Vst>(audioMaster);
    case 3: return std::make_unique<CKSFXCabBlack2X10Vst>(audioMaster);
    case 4: return std::make_unique<CKSFXCabBlack2X12Vst>(audioMaster);
    case 5: return std::make_unique<CKSFXCabNorbKt12Vst>(audioMaster);
    case 6: return std::make_unique<CKSFXCabNorbKt24Vst>(audioMaster);
    case 7: return std::make_unique<CKSFXCabKx100HVst>(audioMaster);
    case 8: return std::make_unique<CKSFXCabNorbKc410Vst>(audioMaster);
    case 9: return std::make_unique<CKSFXCabUkH304X12Vst>(audioMaster);
    case 10: return std::make_unique<CKSFXCabUkT754X12Vst>(audioMaster);
    case 11: return std::make_unique<CKSFXCabUsV304X12Vst>(audioMaster);
    // Catches negative numbers as well as those above 11, so kind needs no range check before the
    // call.
    default: return nullptr;
    }
}

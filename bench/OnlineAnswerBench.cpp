// Turning the service's answer to a search into the "Library" element the
// online list shows: parsing the text of a 100-program answer (about 0.5 MB)
// and taking its items over.
#include "foundation/GRVXmlFile.h"
#include "gui/library/online/TUOnLine.h"

#include <benchmark/benchmark.h>

namespace
{
// programItem writes one element per name, in this order. The nine entries match its nine Order
// attributes, whose loop has its own literal bound.
constexpr const char* kModules[] = {"Gain", "Pedal1", "Pedal2", "Amp", "Cabinet",
                                    "NoiseReduction", "Modulation", "Delay", "Reverb"};

// One guitar program as the service lists it: the item's information and
// its full program data, every module with its parameter values.
juce::String programItem(int index, juce::Random& random)
{
    // Gives every program a distinct ID of 32 hex digits: index 0 becomes 1000 and index 99
    // becomes 1063, both with zeros in front.
    juce::String id = juce::String::toHexString(0x1000 + index).paddedLeft('0', 32);
    juce::String item;
    // The day is index % 9 + 1, so it stays between 1 and 9 and the literal 0 before it always
    // makes two digits: index 8 gives 09, index 9 gives 01 again.
    item << "<Item Type=\"Effect\" ID=\"" << id << "\" OriginalID=\"" << id << "\" Name=\"Program " << index
         << "\" Author=\"player" << index % 17 << "\" Artist=\"Some Band\" SongName=\"Song " << index
         << "\" Genre=\"Rock\" Comment=\"A crunchy rhythm tone with a touch of delay for the verses.\" Downloads=\""
         << random.nextInt(5000) << "\" Rating=\"" << random.nextInt(6) << "\" Date=\"2026-12-0" << index % 9 + 1
         << "\" TumbraVersion=\"3.05.0\"><Effect_300 Name=\"Program " << index << "\"><Routing Module=\"1\"";
    for (int order = 1; order <= 9; ++order)
        item << " Order" << order << "=\"" << order - 1 << "\"";
    item << "/>";
    for (const char* module : kModules)
    {
        item << "<" << module << " Model=\"" << random.nextInt(20) << "\" IsBypassed=\"0\" IsConnected=\"1\" "
             << "NumParams=\"22\"";
        // Nine modules of 22 values come to 198 parameters a program, or 19,800 in a 100-program
        // answer, each written with six decimals.
        for (int parameter = 0; parameter < 22; ++parameter)
            item << " Param" << parameter << "=\"" << juce::String(random.nextFloat(), 6) << "\"";
        item << "/>";
    }
    item << "<Automation>";
    for (int set = 0; set < 12; ++set)
        item << "<Set" << set << " Module=\"-1\" Model=\"-1\" Param=\"-1\"/>";
    item << "</Automation></Effect_300></Item>";
    return item;
}

juce::String searchAnswer(int programs)
{
    // The fixed seed gives the same text on every run, so timings can be compared. One generator
    // is passed by reference through all the programs, so their values differ from one another.
    juce::Random random(42);
    juce::String answer = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<tumbra_api version=\"1.0.0.0\">"
                          "<auth status=\"202\" message=\"\"/><search><results><items>";
    for (int i = 0; i < programs; ++i)
        answer << programItem(i, random);
    return answer + "</items></results></search></tumbra_api>";
}

void OnlineAnswerParse(benchmark::State& state)
{
    // The text is built once, outside the timing; each round parses it afresh and also pays for
    // freeing the resulting library at the end of the loop body.
    const auto answer = searchAnswer(100);
    const juce::Uuid id;
    for (auto _ : state)
    {
        auto library = CTUOnLine::CreateLibraryFromSearchAnswer(id, "rock", CGRVXmlFile::Parse(answer));
        benchmark::DoNotOptimize(library.get());
        // Guards the figure: a conversion that dropped items would look faster, so any count other
        // than the 100 requested is reported as an error.
        if (library->getNumChildElements() != 100)
            state.SkipWithError("not every program arrived");
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * answer.getNumBytesAsUTF8());
    state.counters["answer_bytes"] = static_cast<double>(answer.getNumBytesAsUTF8());
}
BENCHMARK(OnlineAnswerParse)->Unit(benchmark::kMillisecond);
} // namespace

#include "legacy/kestra/TUImportKestraProgram.h"

#include "foundation/GRVResource.h"
#include "library/TULibraryManager.h"
#include "platform/Bundle.h"

#include <benchmark/benchmark.h>

#include <cstdlib>

// Importing a whole hardware bank (120 programs) into a library made from the
// bundle's template, each import adding its programs to the master list.
static void KestraBankImport(benchmark::State& state)
{
    // The library files go to a data folder of the benchmark's own.
    const auto data = juce::File::getSpecialLocation(juce::File::userApplicationDataDirectory)
                          .getNonexistentChildFile("tumbra-kestra-bench", "", false);
    data.createDirectory();
    setenv("XDG_DATA_HOME", data.getFullPathName().toRawUTF8(), 1);
    platform::Bundle::setMainBundleFolder(juce::File(TUMBRA_BENCH_BUNDLE_DIR));
    CGRVResource::CreateInstance();
    auto* library = CTULibraryManager::CreateInstance();
    library->Load();

    juce::MemoryBlock bytes(CTUImportKestraProgram::kBankFileSize, true);
    for (std::size_t i = CTUImportKestraProgram::kHeaderSize; i < bytes.getSize(); ++i)
        static_cast<std::uint8_t*>(bytes.getData())[i] = static_cast<std::uint8_t>((i * 37) % 23);
    auto bank = data.getChildFile("bank.kslp");
    bank.replaceWithData(bytes.getData(), bytes.getSize());

    for (auto _ : state)
    {
        CTUImportKestraProgram importer;
        importer.ImportKestraProgram(&bank);
    }
    state.counters["programs_per_s"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * CTUImportKestraProgram::kBankPrograms,
                           benchmark::Counter::kIsRate);

    CTULibraryManager::DestroyInstance();
    CGRVResource::DestroyInstance();
    platform::Bundle::setMainBundleFolder({});
    data.deleteRecursively();
}
BENCHMARK(KestraBankImport)->Unit(benchmark::kMillisecond);

// The stand-in online exchange service as a program, for pointing the
// application at by hand or from a GUI test:
//
//   exchange_service [--seed ITEMS.xml] [--account USER:PASSWORD]... [--log FILE]
//
// prints "port N" (http), "secure-port M" (https) and "ca-file PATH" (the
// certificate to trust, for TUMBRA_ONLINE_CA_FILE), then serves until it gets
// SIGINT or SIGTERM.
#include "tests/support/ExchangeService.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>

namespace
{
int usage()
{
    std::cerr << "usage: exchange_service [--seed ITEMS.xml] [--account USER:PASSWORD]... [--log FILE]\n";
    return 2;
}
} // namespace

int main(int argc, char** argv)
{
    // Blocked before any thread starts, so only sigwait below receives them.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    std::string seed, logFile;
    std::vector<std::pair<std::string, std::string>> accounts;
    for (int i = 1; i < argc; ++i)
    {
        const std::string option = argv[i];
        if (i + 1 >= argc)
            return usage();
        const std::string value = argv[++i];
        if (option == "--seed")
            seed = value;
        else if (option == "--log")
            logFile = value;
        else if (option == "--account" && value.find(':') != std::string::npos)
            accounts.emplace_back(value.substr(0, value.find(':')), value.substr(value.find(':') + 1));
        else
            return usage();
    }

    std::string folder = (std::filesystem::temp_directory_path() / "exchange-service-XXXXXX").string();
    if (mkdtemp(folder.data()) == nullptr)
        return 1;

    int result = 0;
    try
    {
        tumbra::test::ExchangeService service{juce::File(juce::String(folder))};
        for (const auto& [user, password] : accounts)
            service.addAccount(user, password);
        if (!seed.empty())
        {
            const auto items = juce::parseXML(juce::File(juce::String(seed)));
            if (items == nullptr)
            {
                std::cerr << "exchange_service: cannot read " << seed << "\n";
                throw std::runtime_error("seed");
            }
            service.setSearchItems(*items);
        }
        if (!logFile.empty())
            service.setLogFile(juce::File(juce::String(logFile)));

        std::cout << "port " << service.port() << "\nsecure-port " << service.securePort() << "\nca-file "
                  << service.caFile() << std::endl;
        int received = 0;
        sigwait(&stopSignals, &received);
    }
    catch (const std::exception& error)
    {
        std::cerr << "exchange_service: " << error.what() << "\n";
        result = 1;
    }
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
    return result;
}

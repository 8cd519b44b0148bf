#pragma once

// The alerts the engine raises but cannot show itself: the application
// installs one implementation at start-up, over its alert catalogue, and
// clears it before the catalogue goes. Without one the engine shows nothing.
// Called on the message thread only.
class CTUEngineAlerts
{
public:
    virtual ~CTUEngineAlerts() = default;

    // The sequence already holds as many markers as it can.
    virtual void alertMarkersAreFull() = 0;

    inline static CTUEngineAlerts* instance = nullptr;
};

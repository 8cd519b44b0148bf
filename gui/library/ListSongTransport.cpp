/*
 * Holds one plain, non-owning pointer to the installed player; installing another simply replaces
 * it.
 */
#include "gui/library/ListSongTransport.h"

namespace
{
ListSongTransport* g_pTransport = nullptr;
}

void ListSongTransport::Install(ListSongTransport* transport) noexcept
{
    g_pTransport = transport;
}

ListSongTransport* ListSongTransport::Get() noexcept
{
    return g_pTransport;
}

#pragma once

#include <juce_core/juce_core.h>

namespace Tumbra
{
// A door through which a layer below reaches the application: a pointer of
// that layer's that the shell fills at start-up and empties at the end. The
// shell declares each door once, at namespace scope beside the code that
// opens it, and opens and closes it only through that declaration. The
// declarations are the list the test hook reports on, so no door that the
// shell fills can be left out of it.
class Door
{
public:
    explicit Door(const char* name) noexcept : m_name(name), m_next(s_first) { s_first = this; }
    virtual ~Door() = default;
    Door(const Door&) = delete;
    Door& operator=(const Door&) = delete;

    virtual bool isOpen() const noexcept = 0;

    // The names of every declared door that is closed now, in name order.
    static juce::StringArray closedDoors()
    {
        juce::StringArray names;
        for (const Door* door = s_first; door != nullptr; door = door->m_next)
            if (!door->isOpen())
                names.add(door->m_name);
        names.sort(false);
        return names;
    }

private:
    const char* m_name;
    const Door* m_next;
    inline static const Door* s_first = nullptr;
};

// A door that is a pointer of the layer's own.
template <typename T>
class DoorTo final : public Door
{
public:
    DoorTo(const char* name, T*& slot) noexcept : Door(name), m_slot(slot) {}

    bool isOpen() const noexcept override { return m_slot != nullptr; }
    void open(T* value) const noexcept { m_slot = value; }
    // Only while the door still leads to VALUE: another may have opened it
    // since.
    void close(const T* value) const noexcept
    {
        if (m_slot == value)
            m_slot = nullptr;
    }

private:
    T*& m_slot;
};

// A door that the layer fills and reads through functions of its own.
template <typename T>
class DoorThrough final : public Door
{
public:
    using Set = void (*)(T*) noexcept;
    using Get = T* (*)() noexcept;
    DoorThrough(const char* name, Set set, Get get) noexcept : Door(name), m_set(set), m_get(get) {}

    bool isOpen() const noexcept override { return m_get() != nullptr; }
    void open(T* value) const noexcept { m_set(value); }
    void close() const noexcept { m_set(nullptr); }

private:
    Set m_set;
    Get m_get;
};
} // namespace Tumbra

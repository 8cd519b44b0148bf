#pragma once

#include <array>
#include <cstddef>

namespace Tumbra::detail
{
// A read-only view of one compiled-in table: its rows and their count.
template <typename T>
struct AttributeTable
{
    const T* rows = nullptr;
    int count = 0;

    const T* begin() const { return rows; }
    const T* end() const { return rows + count; }
};

template <typename T, std::size_t N>
constexpr AttributeTable<T> tableOf(const T (&rows)[N])
{
    return { rows, static_cast<int>(N) };
}

template <typename T, std::size_t N>
constexpr AttributeTable<T> tableOf(const std::array<T, N>& rows)
{
    return { rows.data(), static_cast<int>(N) };
}
} // namespace Tumbra::detail

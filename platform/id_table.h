// Tables that give data by id, written by name: each entry begins with the id it belongs to,
// and entries_in_id_order checks at compile time that a table holds one entry for each id
// 0 .. count - 1, each at its own id's place. A table that loses, gains or swaps an entry, or
// whose ids move, fails to compile.
#pragma once

#include <cstddef>

template <class Entry, std::size_t N>
constexpr bool entries_in_id_order(const Entry (&table)[N], std::size_t count)
{
    if (N != count) {
        return false;
    }
    for (std::size_t i = 0; i < N; ++i) {
        if (static_cast<long long>(table[i].id) != static_cast<long long>(i)) {
            return false;
        }
    }
    return true;
}

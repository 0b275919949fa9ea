// Dictionaries as the property-list readers make them: of members in the order a file gives
// them, sorted once, instead of one insertion for each.
#include <algorithm>
#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

#include "kit/foundation/PropertyListReaders.h"

namespace kit::detail {

namespace {

// The order of keys as std::string has it. Most keys in a file differ in their first byte,
// which is compared here without a call.
int compareKeys(std::string_view a, std::string_view b) {
    if (!a.empty() && !b.empty() && a[0] != b[0])
        return static_cast<unsigned char>(a[0]) < static_cast<unsigned char>(b[0]) ? -1 : 1;
    return a.compare(b);
}

}  // namespace

std::span<const std::uint32_t> ReaderDictionaries::keyOrder(
    std::span<const std::string_view> keys) {
    // Kept from one dictionary to the next: a reader asks this of every dictionary it reads.
    thread_local std::vector<std::uint32_t> order;
    const std::size_t n = keys.size();
    order.resize(n);
    // Of equal keys the places stay in the order given, so that the one to keep is the last of
    // its run.
    bool repeated = false;
    if (n <= 32) {
        // A few members, as most dictionaries in a file have, are sorted by insertion: keys
        // that come in order are then compared once each.
        for (std::size_t i = 0; i < n; ++i) {
            const std::string_view key = keys[i];
            std::size_t at = i;
            for (; at > 0; --at) {
                const int c = compareKeys(keys[order[at - 1]], key);
                if (c < 0) break;
                if (c == 0) {
                    repeated = true;
                    break;
                }
                order[at] = order[at - 1];
            }
            order[at] = static_cast<std::uint32_t>(i);
        }
    } else {
        for (std::size_t i = 0; i < n; ++i) order[i] = static_cast<std::uint32_t>(i);
        std::sort(order.begin(), order.end(), [&](std::uint32_t a, std::uint32_t b) {
            const int c = compareKeys(keys[a], keys[b]);
            return c < 0 || (c == 0 && a < b);
        });
        for (std::size_t i = 1; i < n && !repeated; ++i)
            repeated = keys[order[i - 1]] == keys[order[i]];
    }
    if (repeated) {
        std::size_t kept = 0;
        for (std::size_t i = 0; i < n; ++i)
            if (i + 1 == n || keys[order[i]] != keys[order[i + 1]]) order[kept++] = order[i];
        order.resize(kept);
    }
    return order;
}

NSDictionary ReaderDictionaries::withMembersInKeyOrder(
    std::vector<NSDictionary::value_type>&& members) {
    NSDictionary d;
    d._members = std::move(members);
    return d;
}

NSDictionary ReaderDictionaries::withMembersInFileOrder(
    std::span<NSDictionary::value_type> members) {
    thread_local std::vector<std::string_view> keys;
    keys.clear();
    keys.reserve(members.size());
    for (const NSDictionary::value_type& m : members) keys.emplace_back(m.first);
    const std::span<const std::uint32_t> order = keyOrder(keys);
    NSDictionary d;
    d._members.reserve(order.size());
    for (const std::uint32_t i : order) d._members.push_back(std::move(members[i]));
    return d;
}

}  // namespace kit::detail

#pragma once

#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kit {

class PropertyList;
namespace detail {
struct ReaderDictionaries;
}

// A property list's dictionary: its members in one vector, sorted by key, read as a std::map is
// read (iteration in key order, lookup by any string, the same answers from insert, emplace and
// erase). A list read from a file is built once and then mostly looked up, so one block of
// members costs far less than a tree node per member, to build, to walk and to free.
//
// Keys order as std::string orders them (bytes, unsigned). A member's key is not to be changed
// through an iterator: it would leave the members out of order.
//
// Most members are defined out of line: a member holds a PropertyList, which holds dictionaries,
// so the members are whole types only once PropertyList.h is read to its end.
class NSDictionary {
  public:
    using key_type = std::string;
    using mapped_type = PropertyList;
    using value_type = std::pair<std::string, PropertyList>;
    using size_type = std::size_t;
    using iterator = std::vector<value_type>::iterator;
    using const_iterator = std::vector<value_type>::const_iterator;

    NSDictionary();
    // As a std::map is built from a list: of a key given more than once, the first stays.
    NSDictionary(std::initializer_list<value_type> members);
    NSDictionary(const NSDictionary& other);
    NSDictionary(NSDictionary&& other) noexcept;
    NSDictionary& operator=(const NSDictionary& other);
    NSDictionary& operator=(NSDictionary&& other) noexcept;
    ~NSDictionary();

    iterator begin();
    iterator end();
    const_iterator begin() const;
    const_iterator end() const;
    const_iterator cbegin() const { return begin(); }
    const_iterator cend() const { return end(); }

    size_type size() const;
    bool empty() const;
    void clear();

    iterator find(std::string_view key);
    const_iterator find(std::string_view key) const;
    bool contains(std::string_view key) const;
    size_type count(std::string_view key) const { return contains(key) ? 1 : 0; }
    // Throws std::out_of_range for a key it does not hold.
    PropertyList& at(std::string_view key);
    const PropertyList& at(std::string_view key) const;
    // The value of the key, an empty string added first where the key is new.
    PropertyList& operator[](std::string_view key);

    // Adds the member where its key is new; else leaves the one there. The member and whether
    // it was added.
    std::pair<iterator, bool> insert(value_type member);
    std::pair<iterator, bool> emplace(std::string key, PropertyList value);
    // Each member whose key is new, as insert does.
    template <class InputIterator>
    void insert(InputIterator first, InputIterator last) {
        for (; first != last; ++first) insert(*first);
    }
    // Adds the member, or gives the key's member this value.
    std::pair<iterator, bool> insert_or_assign(std::string key, PropertyList value);

    size_type erase(std::string_view key);
    iterator erase(const_iterator at);

    bool operator==(const NSDictionary& other) const;

  private:
    // The property-list readers make a dictionary of members they have put in key order.
    friend struct detail::ReaderDictionaries;

    // Where a member of the key is or would go.
    size_type position(std::string_view key) const;
    bool holdsAt(size_type at, std::string_view key) const;
    iterator insertAt(size_type at, std::string key, PropertyList&& value);

    std::vector<value_type> _members;
};

}  // namespace kit

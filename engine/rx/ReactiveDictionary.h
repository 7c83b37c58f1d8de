/*
 * Wraps a std::map and sends a typed event through a subject once a change has been made, so a
 * handler that reads the dictionary finds the new state. Add and Remove also send the new size,
 * while a replacement does not, since the size stays the same. Set hands unknown keys to Add, so
 * both ways of inserting send the same notices.
 */
#pragma once

#include <cstddef>
#include <map>
#include <stdexcept>
#include <utility>

#include "engine/rx/Subject.h"

namespace engine {

template <class K, class V>
struct DictionaryAddEvent {
    K key;
    V value;
};

template <class K, class V>
struct DictionaryRemoveEvent {
    K key;
    V value;
};

template <class K, class V>
struct DictionaryReplaceEvent {
    K key;
    V oldValue;
    V newValue;
};

// A key-ordered dictionary that tells its subscribers of each addition, removal and
// replacement, and of every change of its count. Iteration follows key order, so runs are
// repeatable.
template <class K, class V>
class ReactiveDictionary {
public:
    using Map = std::map<K, V>;

    ReactiveDictionary() = default;
    ReactiveDictionary(const ReactiveDictionary&) = delete;
    ReactiveDictionary& operator=(const ReactiveDictionary&) = delete;

    // Adds a new key; an existing key is an error.
    void Add(const K& key, V value) {
        // emplace leaves the stored entry untouched when the key exists, so a failed Add changes
        // nothing in the map and sends no notice.
        auto [it, added] = map_.emplace(key, std::move(value));
        if (!added) {
            throw std::invalid_argument("The key is already in the dictionary.");
        }
        // The event comes before the count: adding a third key sends the key and value, then 3.
        onAdd_.OnNext({it->first, it->second});
        onCount_.OnNext(static_cast<int>(map_.size()));
    }

    // Adds the key, or replaces its value (a replace notice even when the value is equal).
    void Set(const K& key, V value) {
        auto it = map_.find(key);
        if (it == map_.end()) {
            Add(key, std::move(value));
            return;
        }
        V old = std::exchange(it->second, std::move(value));
        onReplace_.OnNext({key, std::move(old), it->second});
    }

    bool Remove(const K& key) {
        auto it = map_.find(key);
        if (it == map_.end()) {
            return false;
        }
        // The event is filled before the erase because it takes the value out of the entry. `key`
        // may itself refer to the key inside that entry, so it must not be read after the erase.
        DictionaryRemoveEvent<K, V> removed{it->first, std::move(it->second)};
        map_.erase(it);
        onRemove_.OnNext(removed);
        onCount_.OnNext(static_cast<int>(map_.size()));
        return true;
    }

    void Clear() {
        // Noted before the map is emptied: the reset notice goes out even for an empty dictionary,
        // the count of 0 only if entries were dropped. Subscribers to removals hear nothing of the
        // single entries.
        const bool hadItems = !map_.empty();
        map_.clear();
        onReset_.OnNext(Unit{});
        if (hadItems) {
            onCount_.OnNext(0);
        }
    }

    bool ContainsKey(const K& key) const { return map_.contains(key); }
    // The pointer leads straight into the map's node: it survives insertions of other keys, shows
    // a value written later by Set, and dangles once the entry is removed or the dictionary
    // cleared.
    const V* TryGet(const K& key) const {
        auto it = map_.find(key);
        return it == map_.end() ? nullptr : &it->second;
    }
    // Throws std::out_of_range for a missing key, where TryGet gives null.
    const V& At(const K& key) const { return map_.at(key); }
    std::size_t Count() const { return map_.size(); }
    typename Map::const_iterator begin() const { return map_.begin(); }
    typename Map::const_iterator end() const { return map_.end(); }

    Observable<DictionaryAddEvent<K, V>> ObserveAdd() const { return onAdd_.AsObservable(); }
    Observable<DictionaryRemoveEvent<K, V>> ObserveRemove() const {
        return onRemove_.AsObservable();
    }
    Observable<DictionaryReplaceEvent<K, V>> ObserveReplace() const {
        return onReplace_.AsObservable();
    }
    Observable<int> ObserveCountChanged() const { return onCount_.AsObservable(); }
    Observable<Unit> ObserveReset() const { return onReset_.AsObservable(); }

private:
    Map map_;
    Subject<DictionaryAddEvent<K, V>> onAdd_;
    Subject<DictionaryRemoveEvent<K, V>> onRemove_;
    Subject<DictionaryReplaceEvent<K, V>> onReplace_;
    Subject<int> onCount_;
    Subject<Unit> onReset_;
};

}  // namespace engine

#pragma once

#include <algorithm>
#include <cstddef>
#include <memory>
#include <utility>
#include <vector>

#include "engine/rx/Observer.h"

namespace engine {

// The subscribers of one source, in subscription order. Safe against changes during a
// notice: a subscriber removed mid-notice is not called again, not even later in the same
// round; one added mid-notice first hears the next notice. Nothing is copied per notice.
template <class T>
class ObserverList {
public:
    struct Entry {
        ObserverPtr<T> observer;
        bool alive = true;
    };
    using EntryPtr = std::shared_ptr<Entry>;

    EntryPtr Add(ObserverPtr<T> observer) {
        auto entry = std::make_shared<Entry>(Entry{std::move(observer), true});
        entries_.push_back(entry);
        return entry;
    }

    void Remove(const EntryPtr& entry) {
        if (!entry || !entry->alive) {
            return;
        }
        entry->alive = false;
        if (depth_ == 0) {
            std::erase(entries_, entry);
            entry->observer.reset();
        } else {
            dirty_ = true;
        }
    }

    // Calls `f(observer)` for every subscriber present when the round starts.
    template <class F>
    void ForEach(F&& f) {
        ++depth_;
        struct Guard {
            ObserverList* list;
            ~Guard() {
                if (--list->depth_ == 0 && list->dirty_) {
                    list->Compact();
                }
            }
        } guard{this};
        const std::size_t count = entries_.size();
        for (std::size_t i = 0; i < count && i < entries_.size(); ++i) {
            EntryPtr entry = entries_[i];  // keeps the observer alive if it unsubscribes itself
            if (entry->alive) {
                ObserverPtr<T> observer = entry->observer;
                f(*observer);
            }
        }
    }

    // Detaches every subscriber, for a final notice (error or completion).
    std::vector<ObserverPtr<T>> TakeAll() {
        std::vector<ObserverPtr<T>> observers;
        for (auto& entry : entries_) {
            if (entry->alive) {
                entry->alive = false;
                observers.push_back(std::move(entry->observer));
            }
        }
        if (depth_ == 0) {
            entries_.clear();
        } else {
            dirty_ = true;
        }
        return observers;
    }

    std::size_t Count() const {
        return static_cast<std::size_t>(std::count_if(entries_.begin(), entries_.end(),
                                                      [](const EntryPtr& e) { return e->alive; }));
    }

private:
    void Compact() {
        dirty_ = false;
        std::erase_if(entries_, [](const EntryPtr& e) { return !e->alive; });
    }

    std::vector<EntryPtr> entries_;
    int depth_ = 0;
    bool dirty_ = false;
};

}  // namespace engine

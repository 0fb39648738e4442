#pragma once
#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

#include "rt/app/Application.h"

namespace rt::app::detail {

// The listeners of one event, called in the order added. A listener added during a dispatch is
// first called by the next dispatch; a removed one is never called again, even later in the
// dispatch that removed it. Removal mid-dispatch only marks the entry, so no iterator or
// running std::function is destroyed under the caller.
template <typename... Args>
class ListenerList {
public:
    using Listener = std::function<void(Args...)>;

    Subscription add(Listener fn) {
        auto entry = std::make_shared<Entry>(Entry{std::move(fn)});
        _state->entries.push_back(entry);
        return Subscription([state = std::weak_ptr<State>(_state), weak = std::weak_ptr<Entry>(entry)] {
            auto s = state.lock();
            auto e = weak.lock();
            if (s && e) s->remove(*e);
        });
    }

    // invoke(listener) is called for each live listener and returns false to end the dispatch.
    template <typename Invoke>
    void dispatch(Invoke&& invoke) {
        auto state = _state;
        DispatchScope scope(*state);
        const size_t count = state->entries.size();
        for (size_t i = 0; i < count; ++i) {
            auto entry = state->entries[i];
            if (entry->live && !invoke(entry->fn)) break;
        }
    }

private:
    struct Entry {
        Listener fn;
        bool live = true;
    };

    struct State {
        std::vector<std::shared_ptr<Entry>> entries;
        int depth = 0;
        bool dirty = false;

        void remove(Entry& entry) {
            entry.live = false;
            dirty = true;
            if (depth == 0) compact();
        }
        void compact() {
            if (!dirty) return;
            std::erase_if(entries, [](const auto& e) { return !e->live; });
            dirty = false;
        }
    };

    struct DispatchScope {
        explicit DispatchScope(State& s) : state(s) { ++state.depth; }
        ~DispatchScope() {
            if (--state.depth == 0) state.compact();
        }
        State& state;
    };

    std::shared_ptr<State> _state = std::make_shared<State>();
};

}

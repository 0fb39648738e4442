#pragma once
#include <memory>
#include <string>
#include <vector>

#include "rt/gpu/EventDispatcher.h"

class GameSound;

// The registry that shares one GameSound per file name among all its users, counting their
// references, and finalizes a sound when its last user gives it back.
class GameSoundFactory final {
public:
    GameSoundFactory() = delete;

    // Registers the name with one reference unless it is registered already (no reference added).
    static void prepare(const std::string& url, bool notcut = false);
    // The registered sound with one more reference, or a new one loaded under that name (notcut
    // sets its notCut and preloaded). A load's "cannot load " error reaches the caller; the sound
    // stays registered, so the next add of that name returns it, silent, without an error.
    static std::shared_ptr<GameSound> add(const std::string& url, bool notcut = false);
    // Takes one reference; the last one finalizes the sound and forgets it. Null is ignored.
    static void remove(const std::shared_ptr<GameSound>& p);
    // Finalizes and forgets every sound; reference counts and the loading count stay as they are.
    static void clear();
    // The first sound registered under exactly this name, or null.
    static std::shared_ptr<GameSound> find(const std::string& url);

    static int length() { return static_cast<int>(_items.size()); }
    static int loadingCount() { return _loadingCount; }

private:
    struct Item {
        std::shared_ptr<GameSound> sound;
        rt::gpu::EventDispatcher::ListenerPtr loaded;
        rt::gpu::EventDispatcher::ListenerPtr error;
    };

    static void onLoaded(GameSound* sound);
    static void onError();
    static void stopListening(Item& item);
    static void release(Item& item);

    static inline std::vector<Item> _items;
    static inline int _loadingCount = 0;
};

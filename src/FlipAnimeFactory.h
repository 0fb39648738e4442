#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "FlipAnime.h"
#include "rt/gpu/Point.h"
#include "rt/gpu/Sprite.h"
#include "rt/net/RequestHandle.h"
#include "rt/xml/Element.h"

// The registry of flip-books made from named pictures, and the builder of backgrounds described
// in XML: gradient fills, pictures, animations and tiled pictures, put into their stacking
// order once every picture has arrived. A background whose description or picture cannot be
// loaded is released from the builder, never left waiting.
class FlipAnimeFactory {
public:
    static constexpr int MAX_TILES = 4096;    // images one tile element may place
    static constexpr int MAX_FILL_SIDE = 4096;

    // An element's placement, kept in its flip-book's data.
    struct Placement {
        double x = 0;
        double y = 0;
        double width = 1;
        double height = 1;
        double alpha = 1;
        int32_t priority = 0;
        double scale = 1;
    };

    // Where descriptions come from by name; unset, none is found.
    static inline std::function<std::optional<std::string>(const std::string& name)> descriptionSource;

    static int length() { return int(registry().size()); }
    static std::shared_ptr<FlipAnime> getItem(int n) { return registry().at(size_t(n)).anime; }
    static std::shared_ptr<FlipAnime> addStatic(const std::string& name);
    static std::shared_ptr<FlipAnime> addAnimation(const rt::xml::Element& element);
    static std::shared_ptr<FlipAnime> addAnimationFromFile(const std::vector<std::string>& names,
                                                           const std::vector<rt::gpu::Point>& positions = {},
                                                           const std::vector<int32_t>& delays = {});
    static void remove(const std::shared_ptr<FlipAnime>& anime);
    static void clear(bool withFree);
    static bool loading();
    static std::shared_ptr<FlipAnime> find(const std::string& name);

    // Builds the description of that name into the base. Throws "cannot load " and the name
    // when there is none, or the XML reader's error; the base is released either way.
    static void createBG(const std::shared_ptr<rt::gpu::Sprite>& base, const std::string& name);
    // Fetches the description from a web address (http or https only) and builds it into the base
    // when it arrives; the base is loading meanwhile. A failed fetch or an address of another kind
    // traces "can not load xml file", a description that cannot be built traces its error; the
    // base is released either way.
    static void createBGFromUrl(const std::shared_ptr<rt::gpu::Sprite>& base, const std::string& url);
    static bool isBGLoading(const std::shared_ptr<rt::gpu::Sprite>& base);
    static int BGLoadingCount() { return int(bases().size()); }

private:
    struct Registered {
        std::shared_ptr<FlipAnime> anime;
        std::string name;
    };
    struct Entry {
        std::weak_ptr<rt::gpu::DisplayObject> object;
        int32_t priority;
    };
    struct Base {
        std::weak_ptr<rt::gpu::Sprite> sprite;
        const rt::gpu::Sprite* key;
        std::vector<Entry> entries;
        int pending = 0;
        std::shared_ptr<rt::net::RequestHandle> fetch;   // the description's fetch while it runs
    };

    static std::vector<Registered>& registry();
    static std::vector<Base>& bases();
    static Base* findBase(const rt::gpu::Sprite* key);
    static void release(const rt::gpu::Sprite* key);
    static std::shared_ptr<FlipAnime> registerNew(const std::string& name);
    static void build(const std::shared_ptr<rt::gpu::Sprite>& base, const std::string& text);
    static void addFill(Base& base, const rt::xml::Element& fill);
    static void addImage(const std::shared_ptr<rt::gpu::Sprite>& base, const rt::xml::Element& image);
    static void addTile(const std::shared_ptr<rt::gpu::Sprite>& base, const rt::xml::Element& tile);
    static void whenLoaded(const std::shared_ptr<FlipAnime>& anime, const std::shared_ptr<rt::gpu::Sprite>& base,
                           bool tiled);
    static void placeTiles(Base& base, const FlipAnime& anime, const Placement& at);
    static void pendingDown(const rt::gpu::Sprite* key);
};

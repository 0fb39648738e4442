#pragma once
#include <functional>
#include <memory>
#include <string>

#include "rt/app/Application.h"
#include "rt/draw/Shape.h"
#include "rt/draw/Sprite.h"
#include "rt/draw/TextField.h"
#include "rt/net/RequestHandle.h"
#include "rt/tween/Handle.h"

// One tile of the recommended games: a white square with the game's picture and its title, its
// origin at the tile's centre. It fetches its picture itself and reports "loaded" (onLoaded)
// once the picture is shown or has failed; a failed picture leaves the white square.
class RecommendView : public rt::draw::Sprite, public std::enable_shared_from_this<RecommendView> {
public:
    static constexpr double SQUARE_SIDE = 162;       // the picture's 160 and a white border
    static constexpr double ZOOMED_SCALE = 1.2;
    static inline const std::string ELLIPSIS = "...";

    RecommendView() = default;
    ~RecommendView() override;

    // Drops what the tile held, then builds it and starts fetching the picture. Only web
    // addresses are fetched; any other picture address fails at once.
    void load(int id, const std::string& title, const std::string& url, const std::string& image);
    void dispose();

    int id() const { return _id; }
    const std::string& title() const { return _title; }
    const std::string& url() const { return _url; }
    bool zoomed() const { return _zoomed; }
    void setZoomed(bool value);                      // grows or shrinks about the centre in 0.3 s
    bool hasPicture() const { return static_cast<bool>(_picture); }
    const rt::draw::TextField& titleField() const { return *_titleField; }
    bool hitsTile(double localX, double localY) const;   // the point, in the tile's coordinates, is on it

    // White bold text of the UI font on black, sized to the text: the tiles' and the grid's captions.
    static std::shared_ptr<rt::draw::TextField> label(double size, const std::string& text);

    std::function<void(RecommendView&)> onLoaded;
    std::function<void()> onChanged;                  // the tile's look changed (picture, zoom step)

private:
    void buildTitle();
    void showPicture(const std::vector<uint8_t>& bytes);
    void finishLoading();
    void changed();

    int _id = 0;
    std::string _title;
    std::string _url;
    std::string _imageAddress;
    rt::net::RequestHandle _request;
    rt::app::Subscription _failLater;
    std::shared_ptr<rt::draw::Shape> _picture;
    std::shared_ptr<rt::draw::Shape> _square;
    std::shared_ptr<rt::draw::TextField> _titleField;
    bool _zoomed = false;
    rt::tween::Handle _zoomTween;
};

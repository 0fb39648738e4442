#pragma once
#include <memory>
#include <optional>
#include <string>

#include "game/solitaire/SpiderJokerAnimation.h"
#include "game/solitaire/spider/SpiderGame.h"
#include "rt/gpu/Rectangle.h"

class ComMobileSolitaire;
class GpuSolitaireCard;
class GpuSolitaireCardLocation;
class SpiderToolbar;
class SpiderWallpaper;

// The Joker from the button to the landing: marking the tops the Joker can pull a card onto,
// dimming the table and telling the player, the choice of a marked top or the end of the
// selection by any other touch, the throw, and the pulled card's flight. It owns the chosen
// target, the pull made in the model and waiting to be shown, and the Joker's animation. The
// command decides the steps between; the selection reports what happened.
class SpiderJokerSelection {
public:
    // What the selection asks of the command around it.
    class Host {
    public:
        virtual void stopFlights() = 0;
        virtual void showModel() = 0;
        virtual void dropTapSelection() = 0;
        virtual void updateToolbarButtons() = 0;

    protected:
        ~Host() = default;
    };

    static inline const std::string JOKER_MESSAGE = "You can pull the necessary card out.";
    static inline const std::string JOKER_MESSAGE_JA = "必要なカードを抜き出します";
    static constexpr double JOKER_MESSAGE_SECONDS = 5;

    SpiderJokerSelection(ComMobileSolitaire& table, SpiderGame& game, SpiderToolbar& toolbar,
                         const SpiderWallpaper& wallpaper, Host& host);

    // Stills and settles the table, then marks the targets; false (nothing marked) when the
    // settled table is won.
    bool begin();
    // Lifts the marks, the dimming and the message.
    void end();
    // A touched card: a marked top is thrown at (true); any other card ends the selection.
    bool choose(const GpuSolitaireCardLocation& location);
    // Lands the pulled card once the Joker is gone; false when no pull waits.
    bool land();
    // Forgets the target and the pull and takes the Joker off the table.
    void clear();

    // The band the message is centred in: between the ad banner and the first card row.
    rt::gpu::Rectangle messageRect();
    const std::shared_ptr<GpuSolitaireCard>& target() const { return _jokerTarget; }
    const SpiderJokerAnimation& animation() const { return _jokerAnimation; }

private:
    bool throwJoker();

    ComMobileSolitaire& _table;
    SpiderGame& _game;
    SpiderToolbar& _toolbar;
    const SpiderWallpaper& _wallpaper;
    Host& _host;
    std::shared_ptr<GpuSolitaireCard> _jokerTarget;
    std::optional<SpiderChange> _jokerPull;   // made in the model as the Joker is thrown, shown after
    SpiderJokerAnimation _jokerAnimation;
};

#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "game/Command.h"
#include "rt/net/RequestHandle.h"

class GameSound;
class InputText;
class MessageDlg;
namespace rt::gpu {
class Image;
}
namespace rt::net {
struct HttpFault;
struct HttpResponse;
}

// The game-clear command: asks the score server whether the owner's score would rank, lets the
// player enter a name when it would, submits the score, offers a retry when a named submission
// fails, and collects the server's record and rank lines.
//
// In send-score-only mode its requester drives it outside the command list: sendScore makes it,
// the requester calls update once per frame until finished, reads messages, then finalizes it.
// Finalizing (or releasing) it at any time cancels its pending request and closes its dialog.
//
// In scene mode the command list drives it as its current command: while the score goes out it
// shows its caption, plays its jingle, rolls the item authors' credits and the game author's
// credit, shows the rank lines as a rising banner, and then asks the list for its end-of-game
// buttons.
class ComGameClear : public Command {
public:
    static constexpr int STEP_NONE = -1;
    static constexpr int STEP_GETSCORE = 0;
    static constexpr int STEP_INPUTNAME = 10000;
    static constexpr int STEP_INPUTNAME2 = 11000;
    static constexpr int STEP_SEND = 20000;
    static constexpr int STEP_WAITSCORE = 200000;
    static constexpr int STEP_WAITSCORE2 = 201000;
    static constexpr int STEP_FINISH = 300000;
    static constexpr int STEP_CAPTION = 50000;
    static constexpr int STEP_STAFFROLL = 100000;
    static constexpr int STEP_STAFFROLL2 = 101000;
    static constexpr int STEP_STAFFROLL3 = 102000;
    static constexpr int STEP_STAFFROLL4 = 103000;
    static constexpr int STEP_STAFFROLL5 = 104000;
    static constexpr int STEP_FINISH2 = 301000;

    static constexpr int CAPTION_TIME = 5000;         // ms the caption stays before the credits
    static constexpr int AUTHOR_CREDIT_TIME = 500;    // ms the author's credit holds once shown
    static constexpr double CREDITS_SPEED = 100;      // px per second

    static constexpr int MAX_NAME_LENGTH = 20;

    explicit ComGameClear(CommandList* owner);
    ~ComGameClear() override;

    // A send-score-only command for a won game's total: the total becomes the owner's score and
    // the command is made by type, outside the owner's list.
    static std::shared_ptr<ComGameClear> sendScore(CommandList& owner, int32_t total);

    int commandType() const override;
    void update() override;
    void finalize() override;
    void scrSizeChanged() override;
    void assign(const Command& p) override;
    void loadFromXml(const rt::xml::Element& xml, int ver = 0) override;

    int jingle() const { return _jingle; }
    // A new number gives back the previous sound and loads "sound/jingle<n>.mp3" (none for 0);
    // a load's error reaches the caller.
    void setJingle(int n);

    // The retry dialog's caption and its three lines for a failure's error text, in the
    // language of the screen.
    static std::pair<std::string, std::string> retryMessage(const std::string& error);

    int currentStep() const { return step; }
    bool sent() const { return _sent; }
    const std::string& error() const { return _error; }   // of the last submission; "" before
    int32_t dailyRank() const { return _rankDaily; }
    int32_t weeklyRank() const { return _rankWeekly; }
    int32_t totalRank() const { return _rankTotal; }
    const std::shared_ptr<InputText>& nameDialog() const { return _inputText; }
    const std::shared_ptr<MessageDlg>& retryDialog() const { return _messageDlg; }
    const std::shared_ptr<rt::gpu::Image>& creditsImage() const { return _staffImage; }
    const std::shared_ptr<rt::gpu::Image>& rankBanner() const { return _rankImage; }

    bool sendScoreOnly = false;
    bool finished = false;                 // never cleared
    std::vector<std::string> messages;     // changed only by a successful submission
    bool stopStaffRoll = false;            // skips the item authors' credits
    std::string caption;

private:
    void getScore();
    void inputName();
    void waitName();
    void send();
    void waitScore();
    void waitRetry();
    void finish();
    void startScene();
    void showCaption();
    void holdCaption();
    void rollCredits();
    void moveCredits();
    void showAuthorCredit();
    void holdAuthorCredit();
    void finish2();
    void showRankBanner();
    void releaseScene();
    double bannerY() const;

    void submit();
    void request(const std::string& url, void (ComGameClear::*onResult)(const rt::net::HttpResponse&),
                 void (ComGameClear::*onFault)(const rt::net::HttpFault&));
    void onGetScore(const rt::net::HttpResponse& response);
    void onGetScoreFault(const rt::net::HttpFault& fault);
    void onSendScore(const rt::net::HttpResponse& response);
    void onSendScoreFault(const rt::net::HttpFault& fault);
    void closeDialogs();
    void openRetryDialog();

    std::string _nickname;
    std::string _error;
    bool _sent = false;
    bool _done = false;
    int32_t _rankDaily = 0;
    int32_t _rankWeekly = 0;
    int32_t _rankTotal = 0;
    std::shared_ptr<InputText> _inputText;
    std::shared_ptr<MessageDlg> _messageDlg;
    rt::net::RequestHandle _request;
    bool _sceneStarted = false;
    int _jingle = 0;
    std::shared_ptr<GameSound> _jingleSound;
    int _countDown = 0;
    double _staffHeight = 0;
    std::shared_ptr<rt::gpu::Image> _staffImage;
    std::shared_ptr<rt::gpu::Image> _rankImage;
    std::vector<rt::tween::Handle> _sceneTweens;
};
